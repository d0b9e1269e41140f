#include <gtest/gtest.h>

#include <deque>

#include "HostSession.h"
#include "InstalaceTestPomocne.h"
#include "ScriptedDatabase.h"
#include "plgChyba.h"
#include "plgKonfig.h"
#include "plgKroky.h"

namespace {

const std::string kSys = "N'PlugVorkan62UniKaprolint'";

//! The script in its transaction, written out from the template.
std::string obal(const std::string& verze, const std::string& skript) {
  return "/* skript: " + verze + " */\rBEGIN TRANSACTION\r" +
         "IF(SELECT VerzePluginu FROM TabPluginInfo WITH(TABLOCKX) WHERE NazevSys=" + kSys + ")>=N'" + verze + "'\r" +
         "BEGIN\rROLLBACK\r"
         "RAISERROR(N'Změnový skript už byl proveden někým jiným - informace by měla být v žurnálu !', 16, 1)\r"
         "RETURN\rEND\r" +
         skript + "\rCOMMIT";
}

//! The record statement with ZmenyOK 0, written out from the template.
std::string zapis0(const std::string& verze) {
  return "DECLARE @VerzePluginu NVARCHAR(12)\rSET @VerzePluginu = N'" + verze + "'\r" +
         "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=" + kSys + ")\r" +
         "UPDATE TabPluginInfo SET\rVerzePluginu=@VerzePluginu,\rNazevObjektu=N'GO',\r"
         "NazevVerejny=N'Univerzální plugin pro Kaprolint',\rZmenyOK=0\rWHERE NazevSys=" + kSys + "\r" +
         "ELSE\rINSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
         "VALUES(@VerzePluginu," + kSys + ",N'GO',N'Univerzální plugin pro Kaprolint',0)";
}

std::string zurnal(int kod, const std::string& text) {
  return "EXEC dbo.hp_ZapisDoZurnalu 0," + std::to_string(kod) + ",N'PlugVorkan62UniKaprolint - " + text + "'";
}

//! Keeps every batch it is shown and answers from a queue (yes when it is empty).
using instalace_test::ZaznamRevize;

TplgTabulkaDef tabulka(int id, const std::string& jmeno, const std::string& databaze = "", std::uint8_t vlastnosti = 0) {
  TplgTabulkaDef t;
  t.SelfIdent = id;
  t.JmenoSys = jmeno;
  t.Databaze = databaze;
  t.DalsiVlastnosti = vlastnosti;
  t.Atributy = {{.JmenoSys = "ID", .Typ = taIdentity}};
  return t;
}

struct ZmenoveSkripty : ::testing::Test {
  host::ScriptedDatabase db;
  host::Transcript transcript;
  host::Answers answers;
  com::ComPtr<host::HostSession> session = host::HostSession::create({}, db, transcript, answers);
  TOrbeno H{session.get()};
  TplgKatalog kat;
  TKontextInstalace k{H, kat};
  ZaznamRevize revize;

  ZmenoveSkripty() {
    k.FAktDB = k.FTestDB = "Orbeno";
    kat.Tabulky = {std::nullopt};
    kat.Zmeny = {{}};
  }
  void skript(std::uint32_t datum, const std::string& text) { kat.Zmeny.push_back({std::int64_t(plgVerze(2, 0, datum)), text}); }
  void objekt(const std::string& jmeno, bool existuje) {
    db.answer("SELECT OBJECT_ID(N'" + jmeno + "','U')",
              {host::ResultSet{{""}, {{existuje ? com::Variant(1205579333) : com::Variant::null()}}}});
  }
  //! What ran through the host: statements, and conversions as "PrevodNaUnicode:" + tables.
  std::vector<std::string> probehlo() const {
    std::vector<std::string> v;
    for (const auto& e : transcript.entries()) {
      if (e["op"] == "SpustSQL") v.push_back(e["args"][0].get<std::string>());
      if (e["op"] == "PrevodNaUnicode") v.push_back("PrevodNaUnicode:" + e["args"][0].get<std::string>());
    }
    return v;
  }
};

}  // namespace

TEST_F(ZmenoveSkripty, FirstInstallationSkipsEveryScript) {
  skript(0x20170401, "UPDATE GTabA SET X=1");
  skript(0x20170501, "UNICODE");
  EXPECT_TRUE(ProvedZmenoveSkripty(k, revize, "000000000000"));
  EXPECT_TRUE(revize.videno.empty());
  EXPECT_TRUE(transcript.entries().empty());
}

TEST_F(ZmenoveSkripty, ThreeNewerScriptsAreReviewedTogetherUpToTheLibraryVersion) {
  skript(0x20170101, "SELECT 'older'");
  skript(0x20170301, "SELECT 'installed'");
  skript(0x20170401, "UPDATE GTabA SET X=1");
  skript(0x20170501, "UPDATE GTabA SET X=2");
  skript(0x20170601, "UPDATE GTabA SET X=3");
  ASSERT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));

  ASSERT_EQ(revize.videno.size(), 1u);
  const TRevize& r = revize.videno[0];
  EXPECT_EQ(r.Text, "");
  ASSERT_EQ(r.Tabulky.size(), 1u);
  EXPECT_EQ(r.Tabulky[0].Tabulka, "Update z verze 020020170301 na verzi 020020170914.");
  EXPECT_TRUE(r.Tabulky[0].Objekty.empty());
  const std::vector<std::string> skript = {
      obal("020020170401", "UPDATE GTabA SET X=1"), zapis0("020020170401"),
      obal("020020170501", "UPDATE GTabA SET X=2"), zapis0("020020170501"),
      obal("020020170601", "UPDATE GTabA SET X=3"), zapis0("020020170601")};
  EXPECT_EQ(r.Skript, skript);

  std::vector<std::string> ocekavane = skript;
  ocekavane.push_back(zurnal(8, "020020170914 změnových skriptů: 3"));
  EXPECT_EQ(probehlo(), ocekavane);
}

TEST_F(ZmenoveSkripty, UnicodeMarkerSplitsTheScriptsAroundTheConversion) {
  kat.Tabulky = {std::nullopt,
                 tabulka(1, "GTabA"),
                 tabulka(2, "GTabBezPrevodu", "", plgTabBezUnicode),
                 tabulka(3, "GTabArchiv", "Archiv"),
                 tabulka(4, "GTabJesteNeni", "Archiv"),
                 tabulka(5, "GTabPohled", "", plgTabNeniVDB)};
  objekt("dbo.GTabA", true);
  objekt("dbo.GTabArchiv", true);
  objekt("dbo.GTabJesteNeni", false);
  skript(0x20170401, "UPDATE GTabA SET X=1");
  skript(0x20170501, "unicode");
  skript(0x20170601, "UPDATE GTabA SET X=3");
  ASSERT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));

  ASSERT_EQ(revize.videno.size(), 2u);
  EXPECT_EQ(revize.videno[0].Tabulky[0].Tabulka, "Update z verze 020020170301 na verzi 020020170401.");
  EXPECT_EQ(revize.videno[1].Tabulky[0].Tabulka, "Update z verze 020020170501 na verzi 020020170914.");
  EXPECT_EQ(probehlo(), (std::vector<std::string>{
                            obal("020020170401", "UPDATE GTabA SET X=1"), zapis0("020020170401"),
                            zurnal(8, "020020170401 změnových skriptů: 1"),
                            "USE [Orbeno]", "PrevodNaUnicode:dbo.GTabA",
                            "USE [Archiv]", "PrevodNaUnicode:dbo.GTabArchiv",
                            "USE [Orbeno]",
                            zapis0("020020170501"), zurnal(80, "020020170501 Převod do UNICODE"),
                            obal("020020170601", "UPDATE GTabA SET X=3"), zapis0("020020170601"),
                            zurnal(8, "020020170914 změnových skriptů: 1")}));
  EXPECT_EQ(k.FTestDB, "Orbeno");
}

TEST_F(ZmenoveSkripty, FailedConversionReturnsToTheCurrentDatabaseAndKeepsTheScriptVersion) {
  kat.Tabulky = {std::nullopt, tabulka(1, "GTabA"), tabulka(2, "GTabArchiv", "Archiv")};
  objekt("dbo.GTabA", true);
  db.fail("SELECT OBJECT_ID\\(N'dbo\\.GTabArchiv','U'\\)", host::SqlError(208, 16, "Invalid object name."));
  skript(0x20170401, "UPDATE GTabA SET X=1");
  skript(0x20170501, "UNICODE");
  try {
    ProvedZmenoveSkripty(k, revize, "020020170301");
    ADD_FAILURE() << "the failed conversion went unnoticed";
  } catch (const EPlgChyba& e) {
    // The server's own text reaches the person.
    EXPECT_EQ(std::string(e.what()), "Invalid object name.");
  }
  EXPECT_EQ(probehlo(), (std::vector<std::string>{obal("020020170401", "UPDATE GTabA SET X=1"), zapis0("020020170401"),
                                                  zurnal(8, "020020170401 změnových skriptů: 1"), "USE [Orbeno]",
                                                  "PrevodNaUnicode:dbo.GTabA", "USE [Archiv]", "USE [Orbeno]"}));
}

TEST_F(ZmenoveSkripty, MarkerFirstConvertsBeforeAnyScript) {
  kat.Tabulky = {std::nullopt, tabulka(1, "GTabA")};
  objekt("dbo.GTabA", true);
  skript(0x20170401, "UNICODE");
  skript(0x20170501, "UPDATE GTabA SET X=2");
  ASSERT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));
  ASSERT_EQ(revize.videno.size(), 1u);
  EXPECT_EQ(revize.videno[0].Tabulky[0].Tabulka, "Update z verze 020020170401 na verzi 020020170914.");
  EXPECT_EQ(probehlo(), (std::vector<std::string>{"USE [Orbeno]", "PrevodNaUnicode:dbo.GTabA", "USE [Orbeno]",
                                                  zapis0("020020170401"), zurnal(80, "020020170401 Převod do UNICODE"),
                                                  obal("020020170501", "UPDATE GTabA SET X=2"), zapis0("020020170501"),
                                                  zurnal(8, "020020170914 změnových skriptů: 1")}));
}

TEST_F(ZmenoveSkripty, DeclinedReviewFailsTheStepAndRunsNothing) {
  skript(0x20170401, "UPDATE GTabA SET X=1");
  revize.odpovedi = {false};
  EXPECT_FALSE(ProvedZmenoveSkripty(k, revize, "020020170301"));
  EXPECT_EQ(revize.videno.size(), 1u);
  EXPECT_TRUE(probehlo().empty());
}

TEST_F(ZmenoveSkripty, NothingNewerMeansNoReview) {
  skript(0x20170301, "UPDATE GTabA SET X=1");
  EXPECT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));
  EXPECT_TRUE(revize.videno.empty());
  EXPECT_TRUE(probehlo().empty());
}

TEST_F(ZmenoveSkripty, MarkerOvertakenByAnEarlierListedNewerScriptEndsTheWalk) {
  // Out of version order: the walk must not repeat for ever waiting for a marker that is no longer newer.
  skript(0x20170601, "UPDATE GTabA SET X=3");
  skript(0x20170501, "UNICODE");
  ASSERT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));
  ASSERT_EQ(revize.videno.size(), 1u);
  EXPECT_EQ(revize.videno[0].Tabulky[0].Tabulka, "Update z verze 020020170301 na verzi 020020170601.");
  EXPECT_EQ(probehlo(), (std::vector<std::string>{obal("020020170601", "UPDATE GTabA SET X=3"), zapis0("020020170601"),
                                                  zurnal(8, "020020170601 změnových skriptů: 1")}));
}
