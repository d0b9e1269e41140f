// Run-time services: browse numbers, coded values, literals, server version names, fonts, the module's
// path, published properties, and the configuration command's browse.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeOrbeno.h"
#include "plgChyba.h"
#include "plgKonfig.h"
#include "plgMain.h"

namespace {

// Returns the text of the EPlgChyba that f throws. The fixed text for a normal return makes a
// comparison fail when nothing was thrown, and an exception of another type escapes and fails the
// test.
std::string Chyba(const std::function<void()>& f) {
  try {
    f();
  } catch (const EPlgChyba& e) {
    return e.what();
  }
  return "(no exception)";
}

// The prefix is four characters with the underscore, must stand at the start and may be the whole
// name. "hvw" is therefore too short.
TEST(JePohledPluginu, RecognisesTheViewPrefixInAnyCase) {
  EXPECT_TRUE(JePohledPluginu("hvw_GTabX"));
  EXPECT_TRUE(JePohledPluginu("HVW_x"));
  EXPECT_TRUE(JePohledPluginu("hvw_"));
  EXPECT_FALSE(JePohledPluginu("hvw"));
  EXPECT_FALSE(JePohledPluginu("xhvw_a"));
  EXPECT_FALSE(JePohledPluginu(""));
}

TEST(CisloPrehleduPluginu, AddsTheOffsetToTheRegisteredNumber) {
  auto f = fake::Orbeno::Novy();
  // The scripted answer is keyed by the SQL text, so this also pins the doubling of the quote
  // inside the name. The browse number is the registered one plus 100000: 7 becomes 100007.
  f->FOdpovedi["SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_A''b'"] = fake::Jedna("Cislo", 7);
  EXPECT_EQ(CisloPrehleduPluginu(fake::Obal(f), "hvw_A'b", "Přehled"), 100007);
}

TEST(CisloPrehleduPluginu, IsZeroForOtherViewsWithoutAsking) {
  auto f = fake::Orbeno::Novy();
  EXPECT_EQ(CisloPrehleduPluginu(fake::Obal(f), "TabKmenZbozi", "Zboží"), 0);
  // No statement was sent, so the prefix alone decided the result.
  EXPECT_TRUE(f->FSQL.empty());
}

TEST(CisloPrehleduPluginu, UnregisteredBrowseAsksForTheInstallation) {
  auto f = fake::Orbeno::Novy();
  // A result with the column but no rows stands for a browse that was never registered.
  f->FOdpovedi["SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_X'"] = fake::Vysledek{{"Cislo"}, {}};
  EXPECT_EQ(
      Chyba([&] { CisloPrehleduPluginu(fake::Obal(f), "hvw_X", "Palety"); }),
      "Nebyl nalezen def.přehled \001hvw_X\001 (Palety)!\r\r\001Je třeba spustit instalaci pluginu!\001");
}

TEST(NazevPrehleduZCisla, LooksUpPluginBrowsesOnly) {
  auto f = fake::Orbeno::Novy();
  f->FOdpovedi["SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=5"] =
      fake::Jedna("NazevSys", Variant(u"hvw_P"));
  f->FOdpovedi["SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=6"] = fake::Vysledek{{"NazevSys"}, {}};
  // Numbers below the offset of 100000 are not plug-in browses and give an empty name without a
  // query. For 100005 the offset is taken off and Cislo=5 is looked up.
  EXPECT_EQ(NazevPrehleduZCisla(fake::Obal(f), 99999), "");
  EXPECT_TRUE(f->FSQL.empty());
  EXPECT_EQ(NazevPrehleduZCisla(fake::Obal(f), 100005), "hvw_P");
  // The message shows the number without the offset, 6 and not 100006.
  EXPECT_EQ(Chyba([&] { NazevPrehleduZCisla(fake::Obal(f), 100006); }),
            "Nebyl nalezen def.přehled číslo \0016\001!\r\r\001Je třeba spustit instalaci pluginu!\001");
}

// Pairs are separated by \r or \r\n and split at the first equals sign, so "A=x=y" gives "x=y". A
// value missing from the list is shown as itself.
TEST(KonverzeZobraz, ShowsTheListedTextOrTheValue) {
  const std::string stav = "0=Plánovaný\r1=Běžící\r2=Ukončený";
  EXPECT_EQ(KonverzeZobraz(stav, Variant(1)), "Běžící");
  EXPECT_EQ(KonverzeZobraz(stav, Variant(std::int64_t(2))), "Ukončený");
  EXPECT_EQ(KonverzeZobraz(stav, Variant(5)), "5");
  EXPECT_EQ(KonverzeZobraz("A=Ano\r\nN=Ne", Variant(u"N")), "Ne");
  EXPECT_EQ(KonverzeZobraz("A=x=y", Variant(u"A")), "x=y");
}

// Null and empty values look for an entry keyed NULL and fall back to the standard text when the
// list has none.
TEST(KonverzeZobraz, NullShowsTheNullEntryOrMessage7) {
  EXPECT_EQ(KonverzeZobraz("0=Ne\r1=Ano", Variant::null()), "(není)");
  EXPECT_EQ(KonverzeZobraz("0=Ne\r1=Ano", Variant()), "(není)");
  EXPECT_EQ(KonverzeZobraz("NULL=Nezadáno\r0=Ne", Variant::null()), "Nezadáno");
}

// The output is joined by \r\n whichever break the input used, and a trailing break adds no empty
// pair.
TEST(KonverzeObrat, TurnsEveryPairRound) {
  EXPECT_EQ(KonverzeObrat("0=Plánovaný\r1=Běžící\r\n2=Ukončený\r"), "Plánovaný=0\r\nBěžící=1\r\nUkončený=2");
  EXPECT_EQ(KonverzeObrat(""), "");
}

TEST(NaplnSeznamZKonverze, FillsTextsInOrderOrSortedWithTheirValues) {
  fake::Aplikace();
  QComboBox c;
  // The first flag sorts by text and the second stores the values as integers. The last argument
  // names the text to select, here the second in list order.
  NaplnSeznamZKonverze(&c, "2=Ukončený\r0=Plánovaný\r1=Běžící", false, true, std::string("Plánovaný"));
  ASSERT_EQ(c.count(), 3);
  EXPECT_EQ(c.itemText(0), "Ukončený");
  EXPECT_EQ(c.itemData(0).toInt(), 2);
  EXPECT_EQ(c.itemData(0).typeId(), QMetaType::Int);
  EXPECT_EQ(c.currentIndex(), 1);

  // The count is still three after a second fill, so earlier items are removed first. Sorting
  // moves each value with its text: "Běžící" comes first and keeps its "1".
  NaplnSeznamZKonverze(&c, "2=Ukončený\r0=Plánovaný\r1=Běžící", true, false);
  ASSERT_EQ(c.count(), 3);
  EXPECT_EQ(c.itemText(0), "Běžící");
  EXPECT_EQ(c.itemText(1), "Plánovaný");
  EXPECT_EQ(c.itemText(2), "Ukončený");
  EXPECT_EQ(c.itemData(0).toString(), "1");

  // "A" cannot be stored as an integer, so asking for integer values raises an error.
  EXPECT_THROW(NaplnSeznamZKonverze(&c, "A=Ano", false, true), EPlgChyba);
}

TEST(SqlDatum, ZeroIsNullWithoutQuotes) {
  EXPECT_EQ(SqlDatum(com::DateTime{0}), "NULL");
  // Day 45322 is 2024-01-31. The .75, which is 18:00, is dropped because only the date is written.
  EXPECT_EQ(SqlDatum(com::DateTime{45322.75}), "'20240131'");
  EXPECT_EQ(SqlDatumCas(com::DateTime{0}, true), "NULL");
  EXPECT_EQ(SqlDatumCas(com::DateTime{0}, false), "NULL");
}

TEST(SqlDatumCas, IncludesMillisecondsAndQuotesWhenAsked) {
  // 13:45:07 is 49507 seconds, divided by the 86400 seconds of a day; the 123 milliseconds are
  // added as their own fraction of a day.
  const double cas = (13 * 3600 + 45 * 60 + 7) / 86400.0 + 123 / 86400000.0;
  EXPECT_EQ(SqlDatumCas(com::DateTime{45322 + cas}, false), "20240131 13:45:07.123");
  EXPECT_EQ(SqlDatumCas(com::DateTime{45322 + cas}, true), "'20240131 13:45:07.123'");
}

TEST(SqlFloat, UsesTheFormatWithAFullStop) {
  EXPECT_EQ(SqlFloat(1234.5, "%.6f"), "1234.500000");
  EXPECT_EQ(SqlFloat(10000000.0, "%.2f"), "10000000.00");
  EXPECT_EQ(SqlFloat(-0.375, "%.1f"), "-0.4");
  // Not-a-number has no SQL literal, so it is refused and never reaches a statement.
  EXPECT_THROW(SqlFloat(std::nan(""), "%.2f"), EPlgChyba);
}

TEST(SqlBinary, WritesTwoHexDigitsPerByte) {
  EXPECT_EQ(SqlBinary({0x00, 0xAB, 0x10, 0xFF}), "0x00AB10FF");
  EXPECT_EQ(SqlBinary({}), "0x");
}

// A version number holds the major version in its top byte, the minor in the next and the build in
// the low 16 bits. 0x0B0013C2 is thus 11.0 build 5058. The table runs from the newest release to
// the oldest.
TEST(NazevVerzeServeru, NamesTheHighestReachedRelease) {
  struct {
    long long verze;
    const char* nazev;
  } prahy[] = {
      {0x0C000000, "2014"},        {0x0B0013C2, "2012 SP2"},    {0x0B000BB8, "2012 SP1"},
      {0x0B000000, "2012"},        {0x0A321770, "2008 R2 SP3"}, {0x0A320FA0, "2008 R2 SP2"},
      {0x0A3209C4, "2008 R2 SP1"}, {0x0A320000, "2008 R2"},     {0x0A001770, "2008 SP4"},
      {0x0A00157C, "2008 SP3"},    {0x0A000FA0, "2008 SP2"},    {0x0A0009E3, "2008 SP1"},
      {0x0A000000, "2008"},        {0x09000FC3, "2005 SP3"},    {0x09000BE2, "2005 SP2"},
      {0x090007FF, "2005 SP1"},    {0x09000000, "2005"},        {0x080007F7, "2000 SP4"},
      {0x080002F8, "2000 SP3"},    {0x08000216, "2000 SP2"},    {0x08000180, "2000 SP1"},
      {0x07320000, "2000"},        {0x07000427, "7.00 SP4"},    {0x070003C1, "7.00 SP3"},
      {0x0700034A, "7.00 SP2"},    {0x070002BB, "7.00 SP1"},
  };
  // Each threshold names its release; one below it names the release before.
  const char* predchozi = "7.00";
  // Runs from the oldest threshold upwards, so predchozi holds the next lower release. For the
  // last row, 0x070002BB gives "7.00 SP1" and 0x070002BA still "7.00".
  for (int i = int(std::size(prahy)) - 1; i >= 0; --i) {
    EXPECT_EQ(NazevVerzeServeru(prahy[i].verze), std::string("MS SQL Server ") + prahy[i].nazev);
    EXPECT_EQ(NazevVerzeServeru(prahy[i].verze - 1), std::string("MS SQL Server ") + predchozi)
        << prahy[i].nazev;
    predchozi = prahy[i].nazev;
  }
  // Numbers above the highest threshold keep its name, and numbers below the lowest give the base
  // release.
  EXPECT_EQ(NazevVerzeServeru(0x0F000000), "MS SQL Server 2014");
  EXPECT_EQ(NazevVerzeServeru(0), "MS SQL Server 7.00");
  // 2012 SP2 begins above 0x0B0013C1.
  EXPECT_EQ(NazevVerzeServeru(0x0B0013C1), "MS SQL Server 2012 SP1");
}

// Names are compared without regard to case, and Microsoft Sans Serif is preferred when Tahoma is
// installed too. The successor is returned in its standard spelling even if the list has "tahoma".
// With neither installed, the old name stays.
TEST(NahradPismo, ReplacesTheOldSystemFontByAnInstalledSuccessor) {
  const QStringList oba = {"Arial", "Microsoft Sans Serif", "Tahoma"};
  EXPECT_EQ(NahradPismo("MS Sans Serif", oba), "Microsoft Sans Serif");
  EXPECT_EQ(NahradPismo("ms sans SERIF", oba), "Microsoft Sans Serif");
  EXPECT_EQ(NahradPismo("MS Sans Serif", QStringList{"tahoma"}), "Tahoma");
  EXPECT_EQ(NahradPismo("MS Sans Serif", QStringList{"Arial"}), "MS Sans Serif");
  EXPECT_EQ(NahradPismo("Arial", oba), "Arial");
  fake::Aplikace();
  EXPECT_EQ(NahradPismo("Verdana"), "Verdana");
}

TEST(CestaPluginu, IsTheFullPathOfTheModuleHoldingTheCode) {
  // In this test program the plug-in's code is linked into the program itself.
  const std::string cesta = CestaPluginu();
  EXPECT_TRUE(std::filesystem::path(cesta).is_absolute());
  // On Linux /proc/self/exe links to the running program. The comparison asks whether both paths
  // lead to the same file, so differently written paths do not matter.
  EXPECT_TRUE(std::filesystem::equivalent(cesta, "/proc/self/exe"));
}

TEST(plgSetPropertiesOfObjectRTTI, SetsNumbersEnumerationsBooleansAndTexts) {
  fake::Aplikace();
  QLineEdit e;
  // Names and values are paired by position. Enumerations accept a key name or a number, flags
  // accept key names joined by |, and a boolean accepts 0. Qt cuts the text to maxLength, so
  // "abcdefgh" ends as "abcde".
  plgSetPropertiesOfObjectRTTI(&e, {"maxLength", "echoMode", "readOnly", "text", "alignment", "frame"},
                               {Variant(5), Variant(u"Password"), Variant(true), Variant(u"abcdefgh"),
                                Variant(u"AlignRight|AlignVCenter"), Variant(0)});
  EXPECT_EQ(e.maxLength(), 5);
  EXPECT_EQ(e.echoMode(), QLineEdit::Password);
  EXPECT_TRUE(e.isReadOnly());
  EXPECT_EQ(e.text(), "abcde");
  EXPECT_EQ(e.alignment(), Qt::AlignRight | Qt::AlignVCenter);
  EXPECT_FALSE(e.hasFrame());
  plgSetPropertiesOfObjectRTTI(&e, {"echoMode"}, {Variant(0)});
  EXPECT_EQ(e.echoMode(), QLineEdit::Normal);
}

// Values are not converted between kinds: the text "5" is refused for a numeric property. The
// number after the property name is the variant's type code, 8 for text and 1 for null. An
// unhandled property type is reported by its Qt type number.
TEST(plgSetPropertiesOfObjectRTTI, RaisesForUnhandledPropertyAndValueKinds) {
  fake::Aplikace();
  QLineEdit e;
  EXPECT_EQ(Chyba([&] { plgSetPropertiesOfObjectRTTI(&e, {"geometry"}, {Variant(1)}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: nezapojeny typ property (" +
                std::to_string(QMetaType::QRect) + ")");
  EXPECT_EQ(Chyba([&] { plgSetPropertiesOfObjectRTTI(&e, {"maxLength"}, {Variant(u"5")}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: nezapojeny typ variantu (maxLength,8)");
  EXPECT_EQ(Chyba([&] { plgSetPropertiesOfObjectRTTI(&e, {"text"}, {Variant::null()}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: nezapojeny typ variantu (text,1)");
  EXPECT_EQ(Chyba([&] { plgSetPropertiesOfObjectRTTI(&e, {"echoMode"}, {Variant(u"Hvezdicky")}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: neznama hodnota vyctu (echoMode,Hvezdicky)");
  EXPECT_EQ(Chyba([&] { plgSetPropertiesOfObjectRTTI(&e, {"nic"}, {Variant(1)}); }),
            "plgMain.plgSetPropertiesOfObjectRTTI: neznama property (nic)");
  // Two names with one value cannot be paired, which is an error.
  EXPECT_THROW(plgSetPropertiesOfObjectRTTI(&e, {"text", "maxLength"}, {Variant(u"x")}), EPlgChyba);
}

// The configuration command of the plug-in menu opens the configuration browse by its number.
TEST(VlastniInicializacePluginu, ConfigurationCommandOpensTheConfigurationBrowse) {
  auto f = fake::Orbeno::Novy();
  f->FCisloPrehledu = 871;
  f->FKodPrikazu = -4;
  f->FOdpovedi["SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_GTabKonfiguraceUniKaprolint'"] =
      fake::Jedna("Cislo", 12);
  Konfigurace().VlastniInicializacePluginu(fake::Obal(f));
  // The registered number 12 plus the offset of 100000 gives 100012. The browse is opened by
  // number, so the list of those opened by name stays empty.
  EXPECT_EQ(f->FOtevrenePrehledyCislo, (std::vector<std::pair<std::int32_t, bool>>{{100012, false}}));
  EXPECT_TRUE(f->FOtevrenePrehledy.empty());
}

TEST(VlastniInicializacePluginu, OtherCommandsOpenNothing) {
  // Browse and command must both match: the first two pairs have the right browse with another
  // command, the third has the right command from another browse.
  for (auto [prehled, kod] : {std::pair{871, -1}, std::pair{871, 0}, std::pair{45, -4}}) {
    auto f = fake::Orbeno::Novy();
    f->FCisloPrehledu = prehled;
    f->FKodPrikazu = kod;
    Konfigurace().VlastniInicializacePluginu(fake::Obal(f));
    EXPECT_TRUE(f->FOtevrenePrehledyCislo.empty());
    EXPECT_TRUE(f->FSQL.empty());
  }
}

}  // namespace
