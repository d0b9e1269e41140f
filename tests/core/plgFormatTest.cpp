// The Delphi-style formatter: specifiers, index specifiers, widths, and mismatches that raise.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "plgChyba.h"
#include "plgFormat.h"

namespace {

// One row of the table below. GoogleTest makes jmeno part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct Pripad {
  const char* jmeno;
  const char* format;
  std::vector<TFmtArg> args;
  std::string ocekavano;
};

// GoogleTest finds this overload through the argument's namespace and shows the format of a failed
// case instead of the raw bytes of the struct.
void PrintTo(const Pripad& p, std::ostream* os) {
  *os << '"' << p.format << '"';
}

// The formatter keeps a running argument position, and an index moves it. In "%s %1:s %s" the
// first specifier takes argument 0, the index takes 1 and the last goes on with 2. In "%2:s %0:s
// %s" the index 0 sets the position back, so the plain specifier takes 1 and the result is "c a
// b". Arguments left over at the end are ignored.
class FormatPripady : public ::testing::TestWithParam<Pripad> {};

TEST_P(FormatPripady, ProducesTheText) {
  const Pripad& p = GetParam();
  EXPECT_EQ(Format(p.format, p.args), p.ocekavano);
}

// Width and precision count characters, not bytes: "čř" is four bytes, yet in width 4 it gets two
// blanks. Width never shortens a text, while precision cuts text but only adds zeros to whole
// numbers. In "[%*.*s]" the stars take 4 and 2 from the arguments, so "abc" is cut to "ab" and
// padded to four; negative stars count as not given. A negative int keeps 32 bits, so -1 becomes
// FFFFFFFF. An argument's own percent signs are not read again, so "%.2d." comes out as it went
// in.
INSTANTIATE_TEST_SUITE_P(
    Format, FormatPripady,
    ::testing::Values(
        Pripad{"text", "a%sc", {"b"}, "abc"}, Pripad{"text_utf8", "[%s]", {"čř\001'"}, "[čř\001']"},
        Pripad{"negative_int", "%d", {-42}, "-42"}, Pripad{"int64", "%d", {9000000000LL}, "9000000000"},
        Pripad{"uint64_above_int64", "%d", {18446744073709551615ULL}, "18446744073709551615"},
        Pripad{"unsigned", "%u", {42u}, "42"}, Pripad{"unsigned_of_negative_int", "%u", {-1}, "4294967295"},
        Pripad{"hex_upper_case", "%x", {255}, "FF"},
        Pripad{"hex_with_precision", "%.8x", {0x20150300}, "20150300"},
        Pripad{"hex_of_negative_int", "%x", {-1}, "FFFFFFFF"},
        Pripad{"precision_pads_with_zeros", "%.2d", {5}, "05"},
        Pripad{"precision_never_cuts_digits", "%.2d", {123}, "123"},
        Pripad{"precision_after_sign", "%.3d", {-5}, "-005"}, Pripad{"percent", "100%%", {}, "100%"},
        Pripad{"percent_between", "%d%%%s", {5, "x"}, "5%x"},
        Pripad{"width_right_aligns", "[%5s]", {"ab"}, "[   ab]"},
        Pripad{"minus_left_aligns", "[%-5s]", {"ab"}, "[ab   ]"},
        Pripad{"width_counts_characters", "[%4s]", {"čř"}, "[  čř]"},
        Pripad{"width_never_cuts", "[%2s]", {"abcd"}, "[abcd]"},
        Pripad{"width_and_precision_on_int", "[%5.3d]", {7}, "[  007]"},
        Pripad{"star_width", "[%*d]", {5, 42}, "[   42]"}, Pripad{"star_precision", "%.*d", {4, 7}, "0007"},
        Pripad{"star_width_and_precision", "[%*.*s]", {4, 2, "abc"}, "[  ab]"},
        Pripad{"negative_star_means_none", "[%*.*s]", {-3, -1, "abc"}, "[abc]"},
        Pripad{"text_precision_cuts_characters", "%.3s", {"čřžýá"}, "čřž"},
        Pripad{"index_then_plain_continues", "%s %1:s %s", {"a", "b", "c"}, "a b c"},
        Pripad{"index_backwards", "%2:s %0:s %s", {"a", "b", "c"}, "c a b"},
        Pripad{"index_repeats", "%0:s%0:s%0:s", {"x"}, "xxx"},
        Pripad{"index_with_width", "[%1:-3s]", {"a", "b"}, "[b  ]"},
        Pripad{"index_on_int", "%1:d-%0:d", {1, 2}, "2-1"},
        Pripad{"extra_arguments_unused", "%s", {"a", "b"}, "a"},
        Pripad{"upper_case_type", "%S=%D", {"a", 1}, "a=1"},
        Pripad{"fixed_default_two_decimals", "%f", {1.5}, "1.50"},
        Pripad{"fixed_full_stop", "%.6f", {-1234.5}, "-1234.500000"},
        Pripad{"fixed_no_decimals", "%.0f", {2.0}, "2"},
        Pripad{"fixed_large", "%.2f", {1e20}, "100000000000000000000.00"},
        Pripad{"language_placeholder_survives", "B%s", {"%.2d."}, "B%.2d."}),
    [](const ::testing::TestParamInfo<Pripad>& i) { return std::string(i.param.jmeno); });

// A case that must raise. It carries no expected text, since the message follows from the format
// alone.
struct Chybny {
  const char* jmeno;
  const char* format;
  std::vector<TFmtArg> args;
};

// Chybny is a type of its own and needs its own overload; the one for Pripad doesn't apply to it.
void PrintTo(const Chybny& p, std::ostream* os) {
  *os << '"' << p.format << '"';
}

// A second fixture is needed because a fixture is bound to one parameter type.
class FormatChyby : public ::testing::TestWithParam<Chybny> {};

TEST_P(FormatChyby, RaisesNamingTheFormat) {
  const Chybny& p = GetParam();
  // Caught by hand and not with EXPECT_THROW, because the message is checked as well as the type.
  try {
    Format(p.format, p.args);
    // Reached when the formatter accepts the arguments; FAIL records that and leaves the test.
    FAIL() << "no exception for " << p.format;
  } catch (const EPlgChyba& e) {
    // The message quotes the whole format, not just the specifier that failed.
    EXPECT_EQ(std::string(e.what()),
              "Format '" + std::string(p.format) + "' invalid or incompatible with argument");
  }
}

// Nothing is converted: "5" is no number for %d, 1 no float for %f and 1.0 no whole number. In
// "%2:s%s" the plain specifier asks for argument 3 of three, numbered 0 to 2. In "%*d" with only
// 5, the star uses it as the width and no value is left. Width 99999999999 doesn't fit into 32
// bits; 2000000000 does and is refused all the same, so a width has a limit of its own and can't
// ask for a gigantic text.
INSTANTIATE_TEST_SUITE_P(
    Format, FormatChyby,
    ::testing::Values(Chybny{"missing_argument", "%s %s", {"a"}}, Chybny{"no_arguments", "%d", {}},
                      Chybny{"index_past_arguments", "%3:s", {"a", "b", "c"}},
                      Chybny{"plain_after_last_index", "%2:s%s", {"a", "b", "c"}},
                      Chybny{"star_without_argument", "%*d", {}},
                      Chybny{"star_consumes_the_value", "%*d", {5}}, Chybny{"star_of_text", "%*d", {"5", 1}},
                      Chybny{"text_for_int", "%d", {"5"}}, Chybny{"int_for_text", "%s", {5}},
                      Chybny{"double_for_int", "%d", {1.0}}, Chybny{"int_for_float", "%f", {1}},
                      Chybny{"text_for_hex", "%x", {"ff"}}, Chybny{"unknown_type", "%q", {1}},
                      Chybny{"percent_at_end", "abc%", {}}, Chybny{"flags_at_end", "abc%-5", {"a"}},
                      Chybny{"index_at_end", "abc%1:", {"a", "b"}},
                      Chybny{"huge_width", "%99999999999s", {"a"}},
                      Chybny{"huge_index", "%99999999999:s", {"a"}},
                      Chybny{"huge_star_width", "%*s", {2000000000, "a"}}),
    [](const ::testing::TestParamInfo<Chybny>& i) { return std::string(i.param.jmeno); });

// A C locale whose decimal point is a comma: an installed one, else one built for the test.
bool CarkovaLokalizace() {
  // On success setlocale has already switched LC_NUMERIC, so true means that the comma is in force
  // and the caller has to restore the earlier locale. A null result changes nothing, and the next
  // name is tried.
  if (std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8") || std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) return true;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "plgFormatTest-locale";
  // Raises no error when the directory is left over from an earlier run.
  std::filesystem::create_directories(dir);
  {
    // The surrounding block closes the stream, so the source is on disk in full before localedef
    // reads it.
    std::ofstream src(dir / "carka.src");
    src << "LC_NUMERIC\ndecimal_point \"<U002C>\"\nthousands_sep \"<U00A0>\"\ngrouping 3;3\nEND LC_NUMERIC\n";
  }
  // The -c option makes localedef write its output despite warnings, which a source with nothing
  // but LC_NUMERIC gives rise to.
  const std::string cmd = "localedef -c -i '" + (dir / "carka.src").string() + "' -f UTF-8 '" +
                          (dir / "xx_CARKA.UTF-8").string() + "' >/dev/null 2>&1";
  (void)std::system(cmd.c_str());
  ::setenv("LOCPATH", dir.c_str(), 1);
  // Success is judged here and not by the exit code of localedef. LOCPATH has to be set during
  // this call, as it tells the C library where to look for the new locale.
  const bool ok = std::setlocale(LC_NUMERIC, "xx_CARKA.UTF-8") != nullptr;
  ::unsetenv("LOCPATH");
  return ok;
}

// Qt sets the C locale from the environment; numbers in SQL must keep their full stop regardless.
TEST(Format, FloatsKeepTheFullStopUnderACommaLocale) {
  // Copied into a string, because a later setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string predtim = std::setlocale(LC_NUMERIC, nullptr);
  // A machine without such a locale can't answer the question, so the test is skipped and not
  // failed.
  if (!CarkovaLokalizace()) GTEST_SKIP() << "no locale with a decimal comma available";
  char c[16];
  // The control: snprintf obeys the locale, so "1,5" proves that the comma is active. Without it
  // the test could pass under a locale with a full stop and show nothing.
  std::snprintf(c, sizeof c, "%.1f", 1.5);
  const std::string f = Format("%.2f|%e|%g", {1.5, 1.5, 0.25});
  // Restored before the assertions, since a failed ASSERT leaves the function and the comma would
  // stay on for later tests.
  std::setlocale(LC_NUMERIC, predtim.c_str());
  ASSERT_STREQ(c, "1,5") << "the locale does not use a decimal comma";
  EXPECT_EQ(f, "1.50|1.50000000000000e+00|0.25");
}

// The external attribute upsert: 28 arguments, re-used by index; every placeholder must take the
// argument its position names.
TEST(Format, ExternalAttributeTemplateFillsEveryPlaceholderWithItsArgument) {
  // The opening specifiers take arguments 0 to 4. Then "%2:s" and the plain one after it take 2
  // and 3, and "%5:s" starts a run that ends with 27 at Kopirovat. The second WHERE and the VALUES
  // list jump back to 2 in the same way, and VALUES jumps again to 5. Argument 4 is thus used in
  // the EXEC line alone.
  const char* sablona =
      "BEGIN TRANSACTION\rDECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Externi = "
      "%d\r"
      "SET @DatPorizeni = GETDATE()\rSET @Autor = %s\rIF @Externi = 1\rBEGIN\rEXEC dbo.hp_ExterniTabulka "
      "%s,%s,%s\r"
      "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rIF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=%2:s "
      "AND "
      "NazevAtrSys=%s)\rUPDATE TabUzivAtr "
      "SET\rNazevAtrVer=%5:s,\rNazevAtrVerZkr=%s,\rTypAtr=%s,\rMaskaAtr=%s,\r"
      "VerejnyAtr=%s,\rSirkaSloupceAtr=%d,\rSumovatAtr=%s,\rPoznamkaAtr=%s,\rDefiniceAtr=%s,\rExtEd_BrowseID="
      "%s,\r"
      "ExtEd_Atr=%s,\rExtEd_PrimaEditace=%d,\rExtEd_Zalozka=%s,\rExtEd_Poradi=%d,\rSkupina=%s,\rExtEd_"
      "Podminka=%s,\r"
      "ProcPruhAtr=%d,\rBarvaAtr=%d,\rKonverzeAtr=%s,\rTiskAtr=%s,\rBublinaAtr=%s,\rStavAtr=%d,\rKopirovat=%"
      "d\r"
      "WHERE NazevTabulkySys=%2:s AND NazevAtrSys=%s\rELSE\rINSERT TabUzivAtr(Externi, NazevTabulkySys, "
      "NazevAtrSys, "
      "NazevAtrVer, NazevAtrVerZkr,\rTypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, "
      "PoznamkaAtr,\r"
      "DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,\rExtEd_Zalozka, ExtEd_Poradi, Skupina, "
      "ExtEd_Podminka, ProcPruhAtr,\rBarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat)\r"
      "VALUES(@Externi,%2:s,%s,%5:s,%s,%s,%s,%s,%d,%s,%s,%s,%s,%s,%d,%s,%d,%s,%s,%d,%d,%s,%s,%s,%d,%d)\r"
      "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";
  // Whole-number arguments are 1000 + position, texts "sN".
  std::vector<TFmtArg> a;
  for (int i = 0; i < 28; ++i) {
    // These positions must match the %d placeholders: a text there, or a number under %s, would
    // raise. A change of a column's type in the template has to be repeated here.
    const bool cislo = i == 0 || i == 10 || i == 16 || i == 18 || i == 21 || i == 22 || i == 26 || i == 27;
    if (cislo)
      a.emplace_back(1000 + i);
    else
      a.emplace_back("s" + std::to_string(i));
  }
  // Written out by hand and not derived from the template, so a mistake of the formatter can't
  // repeat itself in the expectation.
  const std::string ocekavano =
      "BEGIN TRANSACTION\rDECLARE @Externi BIT, @DatPorizeni DATETIME, @Autor NVARCHAR(128)\rSET @Externi = "
      "1000\r"
      "SET @DatPorizeni = GETDATE()\rSET @Autor = s1\rIF @Externi = 1\rBEGIN\rEXEC dbo.hp_ExterniTabulka "
      "s2,s3,s4\r"
      "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rEND\rIF EXISTS(SELECT*FROM TabUzivAtr WHERE NazevTabulkySys=s2 AND "
      "NazevAtrSys=s3)\rUPDATE TabUzivAtr "
      "SET\rNazevAtrVer=s5,\rNazevAtrVerZkr=s6,\rTypAtr=s7,\rMaskaAtr=s8,\r"
      "VerejnyAtr=s9,\rSirkaSloupceAtr=1010,\rSumovatAtr=s11,\rPoznamkaAtr=s12,\rDefiniceAtr=s13,\rExtEd_"
      "BrowseID=s14,\r"
      "ExtEd_Atr=s15,\rExtEd_PrimaEditace=1016,\rExtEd_Zalozka=s17,\rExtEd_Poradi=1018,\rSkupina=s19,\r"
      "ExtEd_Podminka=s20,\rProcPruhAtr=1021,\rBarvaAtr=1022,\rKonverzeAtr=s23,\rTiskAtr=s24,\rBublinaAtr="
      "s25,\r"
      "StavAtr=1026,\rKopirovat=1027\r"
      "WHERE NazevTabulkySys=s2 AND NazevAtrSys=s3\rELSE\rINSERT TabUzivAtr(Externi, NazevTabulkySys, "
      "NazevAtrSys, "
      "NazevAtrVer, NazevAtrVerZkr,\rTypAtr, MaskaAtr, VerejnyAtr, SirkaSloupceAtr, SumovatAtr, "
      "PoznamkaAtr,\r"
      "DefiniceAtr, ExtEd_BrowseID, ExtEd_Atr, ExtEd_PrimaEditace,\rExtEd_Zalozka, ExtEd_Poradi, Skupina, "
      "ExtEd_Podminka, ProcPruhAtr,\rBarvaAtr, KonverzeAtr, TiskAtr, BublinaAtr,StavAtr,Kopirovat)\r"
      "VALUES(@Externi,s2,s3,s5,s6,s7,s8,s9,1010,s11,s12,s13,s14,s15,1016,s17,1018,s19,s20,1021,1022,s23,s24,"
      "s25,"
      "1026,1027)\r"
      "IF @@ERROR<>0 GOTO CHYBAROLLBACK\rCOMMIT\rRETURN\rCHYBAROLLBACK:\rROLLBACK";
  EXPECT_EQ(Format(sablona, a), ocekavano);
  // One argument short is a programming error, not a shorter statement.
  a.pop_back();
  // With 27 arguments the last position is 26, so Kopirovat in the UPDATE part is the first to ask
  // for one that is missing.
  EXPECT_THROW(Format(sablona, a), EPlgChyba);
}

// The action registration: after "%2:s" the plain specifiers go on from argument 3, and "%11:s" jumps.
TEST(Format, ActionRegistrationInsertRepeatsArgumentsFromTheIndex) {
  // After "%2:s" the plain specifiers take 3 to 9 in turn, with 7 and 9 as the whole numbers under
  // %d. Arguments 0, 1 and 10 are passed but not used, so the output has no t0, t1 or t10.
  const char* sablona =
      "VALUES(3,@Cislo,@GUID,%2:s,%s,0,ISNULL(%s,0),%s,%s,%d,@DatPorizeni,@Autor,%s,%d,%11:s)";
  std::vector<TFmtArg> a = {"t0", "t1", "t2", "t3", "t4", "t5", "t6", 7, "t8", 9, "t10", "t11"};
  EXPECT_EQ(Format(sablona, a),
            "VALUES(3,@Cislo,@GUID,t2,t3,0,ISNULL(t4,0),t5,t6,7,@DatPorizeni,@Autor,t8,9,t11)");
}

// The installed-version query repeats the system name with "%0:s" and then takes the next argument.
TEST(Format, InstalledVersionQueryContinuesAfterIndexZero) {
  // The first %s takes argument 0, "%0:s" takes it again, and the position is then 1, so the last
  // %s gets the twelve zeros.
  EXPECT_EQ(
      Format(
          "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=%s)\rSELECT VerzePluginu, CAST(ZmenyOK AS INT) "
          "FROM TabPluginInfo WHERE NazevSys=%0:s\rELSE\rSELECT %s, CAST(0 AS INT)",
          {"N'P'", "N'000000000000'"}),
      "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'P')\rSELECT VerzePluginu, CAST(ZmenyOK AS INT) "
      "FROM TabPluginInfo WHERE NazevSys=N'P'\rELSE\rSELECT N'000000000000', CAST(0 AS INT)");
}

}  // namespace
