/*
 * Checks how the version stored in the database is read and compared with the library's, which
 * refusals follow, and the exact scripts that record the version and write to the journal. The
 * fixture scripts the single row that the version query returns, and StavInstalace turns it into
 * two texts: one refuses everything, the other just commands, and an empty text means no
 * objection. The expectations are tied to this build's storage form, 020020170914, so they have to
 * move together with it.
 */
#include <gtest/gtest.h>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "ScriptedDatabase.h"
#include "plgVerze.h"
#include "plgVerzeVDB.h"

namespace {

using instalace_test::kDotazVerze;

struct Brana : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  TOrbeno H{session.get()};

  // Has to be called before StavInstalace, which runs the query. The second column is the flag
  // saying whether the last installation completed its changes.
  void radek(const char* verze, int ok) {
    db.answer(kDotazVerze,
              {host::ResultSet{{"VerzePluginu", ""}, {{com::Variant::fromUtf8(verze), com::Variant(ok)}}}});
  }
};

}  // namespace

TEST(TextVerze, StorageFormOfThisBuild) {
  EXPECT_EQ(TextVerze(6), "020020170914");
}

TEST_F(Brana, MissingRowReadsAsNeverInstalled) {
  // A missing record arrives as a row of twelve zeros with flag 0 and not as an empty result. It
  // then compares as older than any version whose digits are not all zero.
  db.answer(kDotazVerze, {host::ResultSet{{"", ""}, {{com::Variant(u"000000000000"), com::Variant(0)}}}});
  TVerzeVDB v = CtiVerziVDatabazi(H);
  EXPECT_EQ(v.Verze, "000000000000");
  EXPECT_FALSE(v.ZmenyOK);
  EXPECT_TRUE(db.unmatched().empty());
  TStavInstalace s = StavInstalace(H);
  // An older database must not block everything, since the installation that the second message
  // asks for still has to be possible.
  EXPECT_EQ(s.OdmitnoutVse, "");
  EXPECT_EQ(s.OdmitnoutPrikazy,
            "Verze pluginu je vyšší než verze v databázi!\r\001Je třeba spustit instalaci pluginu!\001\r\r"
            "Verze v DB: 000000000000\rVerze pluginu: 020020170914");
}

TEST_F(Brana, ComparisonIsOrdinalAndCaseBlind) {
  // The argument is the version from the database, and the library's own version is the other
  // side, so a higher argument means a newer database.
  EXPECT_EQ(PorovnejVerzi("020020170914"), pvShodna);
  EXPECT_EQ(PorovnejVerzi("020020170915"), pvDatabazeNovejsi);
  EXPECT_EQ(PorovnejVerzi("020020170913"), pvDatabazeStarsi);
  EXPECT_EQ(PorovnejVerzi("000000000000"), pvDatabazeStarsi);
  // The second character decides: 'A' ranks above '2', whatever the digits behind it are.
  EXPECT_EQ(PorovnejVerzi("0A0020170914"), pvDatabazeNovejsi);
}

TEST(PorovnejVerzi, StoredVersionsOfAnotherLengthOrLetterCase) {
  // The comparison goes character by character, not by numeric value. The eleven-digit 20020170914
  // is newer because its first '2' beats '0', although it is shorter, while 02002017091 agrees to
  // its end and is older for being shorter.
  struct Pripad {
    const char* nazev;
    const char* instalovana;
    const char* knihovna;  // empty: this build's storage form, 020020170914
    TPorovnaniVerzi ocekavano;
  } pripady[] = {
      {"shorter_prefix_is_older", "02002017091", "", pvDatabazeStarsi},
      {"longer_with_the_same_prefix_is_newer", "0200201709140", "", pvDatabazeNovejsi},
      {"empty_is_older", "", "", pvDatabazeStarsi},
      {"eleven_digits_without_the_leading_zero_compare_by_their_characters", "20020170914", "",
       pvDatabazeNovejsi},
      {"a_letter_beats_a_digit", "0200201709a0", "", pvDatabazeNovejsi},
      {"an_upper_case_letter_beats_a_digit", "0200201709A0", "", pvDatabazeNovejsi},
      {"upper_case_letters_equal_lower_case", "0A0B20170914", "0a0b20170914", pvShodna},
      {"lower_case_letters_equal_upper_case", "0a0b20170914", "0A0B20170914", pvShodna},
      {"upper_case_newer_by_a_digit", "0A0B20170915", "0a0b20170914", pvDatabazeNovejsi},
      {"upper_case_older_by_a_letter", "0A0A20170914", "0a0b20170914", pvDatabazeStarsi},
      {"lower_case_newer_by_a_letter_than_upper_case", "0a0c20170914", "0A0B20170914", pvDatabazeNovejsi},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    // An empty library version selects the one-argument call, which compares with this build.
    if (*p.knihovna)
      EXPECT_EQ(PorovnejVerzi(p.instalovana, p.knihovna), p.ocekavano);
    else
      EXPECT_EQ(PorovnejVerzi(p.instalovana), p.ocekavano);
  }
}

TEST_F(Brana, NewerDatabaseRefusesEverything) {
  // One step above the build in the last digit. The completed flag does not help: a database newer
  // than the library is refused outright.
  radek("020020170915", 1);
  TStavInstalace s = StavInstalace(H);
  EXPECT_EQ(s.OdmitnoutVse,
            "Verze pluginu je nižší než verze v databázi!\r\rVerze v DB: 020020170915\rVerze pluginu: "
            "020020170914");
}

TEST_F(Brana, EqualVersionWithUnfinishedChangesAsksForAnInstallation) {
  // The versions match, so the flag alone causes this refusal, and the message names no versions.
  radek("020020170914", 0);
  TStavInstalace s = StavInstalace(H);
  EXPECT_EQ(s.OdmitnoutVse, "");
  EXPECT_EQ(s.OdmitnoutPrikazy,
            "Při minulé instalaci nebyly korektně provedeny všechny změny!\r\001Je třeba spustit instalaci "
            "pluginu!\001");
}

TEST_F(Brana, EqualAndCompleteLetsCommandsThrough) {
  radek("020020170914", 1);
  TStavInstalace s = StavInstalace(H);
  // Both texts are empty only when the versions are equal and the changes are complete.
  EXPECT_EQ(s.OdmitnoutVse, "");
  EXPECT_EQ(s.OdmitnoutPrikazy, "");
}

TEST(SkriptZapisVerze, WritesTheRecordWithEveryValueAsALiteral) {
  // The EXISTS test picks UPDATE or INSERT, so saving again changes the plugin's record instead of
  // adding a second one. The flag appears in both branches.
  EXPECT_EQ(SkriptZapisVerze("020020170914", true),
            "DECLARE @VerzePluginu NVARCHAR(12)\rSET @VerzePluginu = N'020020170914'\r"
            "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint')\r"
            "UPDATE TabPluginInfo SET\rVerzePluginu=@VerzePluginu,\rNazevObjektu=N'GO',\r"
            "NazevVerejny=N'Univerzální plugin pro Kaprolint',\rZmenyOK=1\rWHERE "
            "NazevSys=N'PlugVorkan62UniKaprolint'\r"
            "ELSE\rINSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
            "VALUES(@VerzePluginu,N'PlugVorkan62UniKaprolint',N'GO',N'Univerzální plugin pro Kaprolint',1)");
  // The trailing \r ties the match to the UPDATE branch, where the flag ends its line.
  EXPECT_NE(SkriptZapisVerze("000000000000", false).find("ZmenyOK=0\r"), std::string::npos);
}

TEST(ZapisDoZurnalu, NamesThePluginAndCutsTheTextTo255Characters) {
  EXPECT_EQ(SkriptZapisDoZurnalu(0, 8, "020020170914 změnových skriptů: 3"),
            "EXEC dbo.hp_ZapisDoZurnalu 0,8,N'PlugVorkan62UniKaprolint - 020020170914 změnových skriptů: 3'");
  std::string dlouhy;
  // In UTF-8 this letter takes two bytes, so the test would fail if the limit were counted in
  // bytes instead of characters.
  for (int i = 0; i < 300; ++i) dlouhy += "ž";
  // 24 characters of the name, 3 of " - ", then 228 of the text make 255.
  std::string ocekavany = "PlugVorkan62UniKaprolint - ";
  for (int i = 0; i < 228; ++i) ocekavany += "ž";
  EXPECT_EQ(SkriptZapisDoZurnalu(1, 80, dlouhy), "EXEC dbo.hp_ZapisDoZurnalu 1,80,N'" + ocekavany + "'");
  // The apostrophe is doubled for the SQL literal; left single, it would end the string early.
  EXPECT_EQ(SkriptZapisDoZurnalu(0, 1, "it's"),
            "EXEC dbo.hp_ZapisDoZurnalu 0,1,N'PlugVorkan62UniKaprolint - it''s'");
}
