/*
 * Checks how ProvedZmenoveSkripty brings an installed database from its recorded version up to the
 * library's by running the change scripts that are newer. The first fixture answers queries from a
 * script and compares the exact statements, conversions and journal calls that went through the
 * host, in order. The second runs the same function on a simulated server and compares what is
 * left in the table and in the version record, after failures, reruns and competing installers
 * too. In both, a test first fills kat.Zmeny through skript() and then passes the version that the
 * installer believes is installed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <latch>
#include <memory>
#include <thread>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "ScriptedDatabase.h"
#include "SimDatabase.h"
#include "plgChyba.h"
#include "plgKonfig.h"
#include "plgKroky.h"
#include "plgVerzeVDB.h"

namespace {

// Already quoted as an N'' literal, so it is pasted into the SQL as it stands.
const std::string kSys = "N'PlugVorkan62UniKaprolint'";

//! The record statement with ZmenyOK 0, written out from the template.
std::string zapis0(const std::string& verze) {
  // The tests compare whole strings, so each \r and space counts. The row is updated when it
  // exists and inserted otherwise, and both branches set ZmenyOK to 0.
  return "DECLARE @VerzePluginu NVARCHAR(12)\rSET @VerzePluginu = N'" + verze + "'\r" +
         "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=" + kSys + ")\r" +
         "UPDATE TabPluginInfo SET\rVerzePluginu=@VerzePluginu,\rNazevObjektu=N'GO',\r"
         "NazevVerejny=N'Univerzální plugin pro Kaprolint',\rZmenyOK=0\rWHERE NazevSys=" +
         kSys + "\r" +
         "ELSE\rINSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
         "VALUES(@VerzePluginu," +
         kSys + ",N'GO',N'Univerzální plugin pro Kaprolint',0)";
}

//! The script in its transaction with its record before COMMIT, any error rolling both back, written out
//! from the template.
std::string obal(const std::string& verze, const std::string& skript) {
  // The version test sits inside the transaction and takes TABLOCKX, which is held until COMMIT or
  // ROLLBACK. A second installer therefore waits there and then reads the version the first one
  // wrote. Versions are twelve digits, so comparing them as text orders them correctly: a record
  // of 020020170401 stops script 020020170401 and lets 020020170501 through. With no row the
  // comparison is unknown and the script runs.
  return "/* skript: " + verze + " */\rSET XACT_ABORT ON\rBEGIN TRANSACTION\r" +
         "IF(SELECT VerzePluginu FROM TabPluginInfo WITH(TABLOCKX) WHERE NazevSys=" + kSys + ")>=N'" + verze +
         "'\r" +
         "BEGIN\rROLLBACK\r"
         "RAISERROR(N'Změnový skript už byl proveden někým jiným - informace by měla být v žurnálu !', 16, "
         "1)\r"
         "RETURN\rEND\r" +
         skript + "\r" + zapis0(verze) + "\rCOMMIT\rSET XACT_ABORT OFF";
}

std::string zurnal(int kod, const std::string& text) {
  // The tests expect code 8 after a group of scripts and code 80 after a Unicode conversion.
  return "EXEC dbo.hp_ZapisDoZurnalu 0," + std::to_string(kod) + ",N'PlugVorkan62UniKaprolint - " + text +
         "'";
}

//! Keeps every batch it is shown and answers from a queue (yes when it is empty).
using instalace_test::ZaznamRevize;

TplgTabulkaDef tabulka(int id, const std::string& jmeno, const std::string& databaze = "",
                       std::uint8_t vlastnosti = 0) {
  // An empty databaze leaves the table in the current database; the conversion tests expect USE
  // [Orbeno] for such tables.
  TplgTabulkaDef t;
  t.SelfIdent = id;
  t.JmenoSys = jmeno;
  t.Databaze = databaze;
  t.DalsiVlastnosti = vlastnosti;
  t.Atributy = {{.JmenoSys = "ID", .Typ = taIdentity}};
  return t;
}

// The base class is constructed before the members, so session already exists when H is built from
// it.
struct ZmenoveSkripty : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  TOrbeno H{session.get()};
  TplgKatalog kat;
  TKontextInstalace k{H, kat};
  ZaznamRevize revize;

  ZmenoveSkripty() {
    k.FAktDB = k.FTestDB = "Orbeno";
    // Position 0 is a placeholder in both lists. Tests that add tables put SelfIdent 1 at position
    // 1, and the first script added lands at position 1 as well.
    kat.Tabulky = {std::nullopt};
    kat.Zmeny = {{}};
  }
  void skript(std::uint32_t datum, const std::string& text) {
    // The date is given as hex digits that read like the date itself: 0x20170401 with 2 and 0
    // becomes version 020020170401 in the expected texts.
    kat.Zmeny.push_back({std::int64_t(plgVerze(2, 0, datum)), text});
  }
  void objekt(const std::string& jmeno, bool existuje) {
    // OBJECT_ID gives a number for a table that exists and NULL for one that does not; only that
    // difference matters to the tests.
    db.answer("SELECT OBJECT_ID(N'" + jmeno + "','U')",
              {host::ResultSet{{""}, {{existuje ? com::Variant(1205579333) : com::Variant::null()}}}});
  }
  //! What ran through the host: statements, and conversions as "PrevodNaUnicode:" + tables.
  std::vector<std::string> probehlo() const {
    std::vector<std::string> v;
    // Both kinds go into one list in the order they ran, so a test can prove that a conversion
    // fell between two scripts. Entries with another op are left out.
    for (const auto& e : transcript.entries()) {
      if (e["op"] == "SpustSQL") v.push_back(e["args"][0].get<std::string>());
      if (e["op"] == "PrevodNaUnicode") v.push_back("PrevodNaUnicode:" + e["args"][0].get<std::string>());
    }
    return v;
  }
};

}  // namespace

// A version of all zeros means nothing is installed yet, so there is nothing to change. The whole
// transcript must be empty, not just the statements, and the UNICODE marker is passed over like
// the ordinary script.
TEST_F(ZmenoveSkripty, FirstInstallationSkipsEveryScript) {
  skript(0x20170401, "UPDATE GTabA SET X=1");
  skript(0x20170501, "UNICODE");
  EXPECT_TRUE(ProvedZmenoveSkripty(k, revize, "000000000000"));
  EXPECT_TRUE(revize.videno.empty());
  EXPECT_TRUE(transcript.entries().empty());
}

TEST_F(ZmenoveSkripty, ThreeNewerScriptsAreReviewedTogetherUpToTheLibraryVersion) {
  skript(0x20170101, "SELECT 'older'");
  // Equal to the installed version, so it must not run again: only strictly newer scripts count.
  skript(0x20170301, "SELECT 'installed'");
  skript(0x20170401, "UPDATE GTabA SET X=1");
  skript(0x20170501, "UPDATE GTabA SET X=2");
  skript(0x20170601, "UPDATE GTabA SET X=3");
  ASSERT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));

  ASSERT_EQ(revize.videno.size(), 1u);
  // One review covers the whole group. Its heading travels as the name of a single table entry
  // without objects, while Text stays empty.
  const TRevize& r = revize.videno[0];
  EXPECT_EQ(r.Text, "");
  ASSERT_EQ(r.Tabulky.size(), 1u);
  // The upper end is the library's version, 0914, and not that of the last script, 0601, because
  // no marker closes this group.
  EXPECT_EQ(r.Tabulky[0].Tabulka, "Update z verze 020020170301 na verzi 020020170914.");
  EXPECT_TRUE(r.Tabulky[0].Objekty.empty());
  const std::vector<std::string> skript = {obal("020020170401", "UPDATE GTabA SET X=1"),
                                           obal("020020170501", "UPDATE GTabA SET X=2"),
                                           obal("020020170601", "UPDATE GTabA SET X=3")};
  EXPECT_EQ(r.Skript, skript);

  std::vector<std::string> ocekavane = skript;
  // Each script has a transaction of its own, but the group gets a single journal entry with its
  // count, written after the last script.
  ocekavane.push_back(zurnal(8, "020020170914 změnových skriptů: 3"));
  EXPECT_EQ(probehlo(), ocekavane);
}

TEST_F(ZmenoveSkripty, UnicodeMarkerSplitsTheScriptsAroundTheConversion) {
  // Only tables 1 and 3 may be converted. Tables 2 and 5 are excluded by their flags, and table 4
  // because the database answers that it does not exist yet.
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
  // Lower case here and upper case in the other tests: the marker is recognised either way.
  skript(0x20170501, "unicode");
  skript(0x20170601, "UPDATE GTabA SET X=3");
  ASSERT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));

  ASSERT_EQ(revize.videno.size(), 2u);
  // A group that ends at a marker is named after its own last script, 0401. The next group starts
  // from the marker's version, 0501, since the conversion has been recorded by then. The
  // conversion itself is not reviewed, which is why there are two reviews and not three.
  EXPECT_EQ(revize.videno[0].Tabulky[0].Tabulka, "Update z verze 020020170301 na verzi 020020170401.");
  EXPECT_EQ(revize.videno[1].Tabulky[0].Tabulka, "Update z verze 020020170501 na verzi 020020170914.");
  EXPECT_EQ(
      probehlo(),
      (std::vector<std::string>{
          obal("020020170401", "UPDATE GTabA SET X=1"), zurnal(8, "020020170401 změnových skriptů: 1"),
          "USE [Orbeno]", "PrevodNaUnicode:dbo.GTabA", "USE [Archiv]", "PrevodNaUnicode:dbo.GTabArchiv",
          "USE [Orbeno]", zapis0("020020170501"), zurnal(80, "020020170501 Převod do UNICODE"),
          obal("020020170601", "UPDATE GTabA SET X=3"), zurnal(8, "020020170914 změnových skriptů: 1")}));
  // The conversion visited Archiv, so the context has to point at the current database again
  // before the later scripts run.
  EXPECT_EQ(k.FTestDB, "Orbeno");
}

TEST_F(ZmenoveSkripty, FailedConversionReturnsToTheCurrentDatabaseAndKeepsTheScriptVersion) {
  kat.Tabulky = {std::nullopt, tabulka(1, "GTabA"), tabulka(2, "GTabArchiv", "Archiv")};
  objekt("dbo.GTabA", true);
  // The statement to fail is given as a regular expression, hence the escaped brackets and dot.
  db.fail("SELECT OBJECT_ID\\(N'dbo\\.GTabArchiv','U'\\)", host::SqlError(208, 16, "Invalid object name."));
  skript(0x20170401, "UPDATE GTabA SET X=1");
  skript(0x20170501, "UNICODE");
  try {
    ProvedZmenoveSkripty(k, revize, "020020170301");
    // ADD_FAILURE lets the test go on, so the list of statements below is still compared.
    ADD_FAILURE() << "the failed conversion went unnoticed";
  } catch (const EPlgChyba& e) {
    // The server's own text reaches the person.
    EXPECT_EQ(std::string(e.what()), "Invalid object name.");
  }
  // The last USE brings the connection back after the error. No record for 020020170501 follows,
  // so the version stays at 020020170401 and the conversion remains due on the next run.
  EXPECT_EQ(probehlo(),
            (std::vector<std::string>{obal("020020170401", "UPDATE GTabA SET X=1"),
                                      zurnal(8, "020020170401 změnových skriptů: 1"), "USE [Orbeno]",
                                      "PrevodNaUnicode:dbo.GTabA", "USE [Archiv]", "USE [Orbeno]"}));
}

// With no script before the marker there is no empty group to review: the conversion runs first,
// and the only review starts from the marker's version.
TEST_F(ZmenoveSkripty, MarkerFirstConvertsBeforeAnyScript) {
  kat.Tabulky = {std::nullopt, tabulka(1, "GTabA")};
  objekt("dbo.GTabA", true);
  skript(0x20170401, "UNICODE");
  skript(0x20170501, "UPDATE GTabA SET X=2");
  ASSERT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));
  ASSERT_EQ(revize.videno.size(), 1u);
  EXPECT_EQ(revize.videno[0].Tabulky[0].Tabulka, "Update z verze 020020170401 na verzi 020020170914.");
  EXPECT_EQ(probehlo(),
            (std::vector<std::string>{"USE [Orbeno]", "PrevodNaUnicode:dbo.GTabA", "USE [Orbeno]",
                                      zapis0("020020170401"), zurnal(80, "020020170401 Převod do UNICODE"),
                                      obal("020020170501", "UPDATE GTabA SET X=2"),
                                      zurnal(8, "020020170914 změnových skriptů: 1")}));
}

TEST_F(ZmenoveSkripty, DeclinedReviewFailsTheStepAndRunsNothing) {
  skript(0x20170401, "UPDATE GTabA SET X=1");
  // Refusal is reported by the return value and not by an exception, and it leaves no journal
  // entry either.
  revize.odpovedi = {false};
  EXPECT_FALSE(ProvedZmenoveSkripty(k, revize, "020020170301"));
  EXPECT_EQ(revize.videno.size(), 1u);
  EXPECT_TRUE(probehlo().empty());
}

TEST_F(ZmenoveSkripty, NothingNewerMeansNoReview) {
  // The script carries exactly the installed version, so the step succeeds without asking anyone
  // or writing to the journal.
  skript(0x20170301, "UPDATE GTabA SET X=1");
  EXPECT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));
  EXPECT_TRUE(revize.videno.empty());
  EXPECT_TRUE(probehlo().empty());
}

TEST_F(ZmenoveSkripty, MarkerOvertakenByAnEarlierListedNewerScriptEndsTheWalk) {
  // Out of version order: the walk must not repeat for ever waiting for a marker that is no longer newer.
  skript(0x20170601, "UPDATE GTabA SET X=3");
  // Once 0601 has been applied, the version reached is above 0501, so the marker no longer counts
  // as newer and no conversion is expected.
  skript(0x20170501, "UNICODE");
  ASSERT_TRUE(ProvedZmenoveSkripty(k, revize, "020020170301"));
  ASSERT_EQ(revize.videno.size(), 1u);
  // The heading and the journal both end at 0601 and not at the library's 0914, because the group
  // was still closed by the marker.
  EXPECT_EQ(revize.videno[0].Tabulky[0].Tabulka, "Update z verze 020020170301 na verzi 020020170601.");
  EXPECT_EQ(probehlo(), (std::vector<std::string>{obal("020020170601", "UPDATE GTabA SET X=3"),
                                                  zurnal(8, "020020170601 změnových skriptů: 1")}));
}

namespace {

// Change scripts run on the simulated server: the table they change, the record of an older installation,
// and one host connection per installer.
struct ZmenoveSkriptySim : ::testing::Test {
  host::SimDatabase db;
  TplgKatalog kat;

  //! One installer on a connection of its own, as two hosts started together would be.
  struct Instalator {
    // The order of these members matters: relace is built on *spojeni, and k on relace.H().
    // Destruction runs the other way round, so the connection goes last.
    std::unique_ptr<host::Database> spojeni;
    host_test::TSpojeni relace;
    TKontextInstalace k;
    ZaznamRevize revize;
    Instalator(host::SimDatabase& db, TplgKatalog& kat)
        : spojeni(db.connect()), relace(*spojeni), k(relace.H(), kat) {
      k.FAktDB = k.FTestDB = "Orbeno";
    }
  };

  ZmenoveSkriptySim() {
    kat.Tabulky = {std::nullopt};
    kat.Zmeny = {{}};
    db.setup(
        "CREATE TABLE GTabA(ID INT NOT NULL PRIMARY KEY, X INT NOT NULL)\nINSERT INTO GTabA(ID, X) VALUES "
        "(1, 0)");
    // The older installation is complete, which zaznam() shows as 020020170301|1. A script that
    // records itself turns the flag to 0.
    db.setPluginInfo("PlugVorkan62UniKaprolint", "020020170301", true);
  }
  void skript(std::uint32_t datum, const std::string& text) {
    kat.Zmeny.push_back({std::int64_t(plgVerze(2, 0, datum)), text});
  }
  int x() {
    // Row 0, column 1 is X of the row inserted with ID 1.
    return static_cast<int>(db.state().currentDatabase().table("GTabA")->rows.at(0).at(1).toInt64());
  }
  std::string zaznam() { return instalace_test::ZaznamVerze(db); }
};

}  // namespace

TEST_F(ZmenoveSkriptySim, AScriptWhoseSecondStatementFailsLeavesTheFirstUndoneAndTheVersionUnchanged) {
  // The duplicate key ends only its statement under the server's defaults; the script must still not
  // stay half applied.
  skript(0x20170401, "UPDATE GTabA SET X=X+1\rINSERT INTO GTabA(ID, X) VALUES (1, 5)");
  Instalator a(db, kat);
  try {
    ProvedZmenoveSkripty(a.k, a.revize, "020020170301");
    FAIL() << "the failing script was reported as applied";
  } catch (const EPlgChyba& e) {
    EXPECT_NE(std::string(e.what()).find("PRIMARY KEY"), std::string::npos) << e.what();
  }
  EXPECT_EQ(x(), 0);
  EXPECT_EQ(db.state().currentDatabase().table("GTabA")->rows.size(), 1u);
  EXPECT_EQ(zaznam(), "020020170301|1");
  // The journal entry belongs to a finished group, so a failed script leaves none.
  EXPECT_EQ(db.journal().size(), 0u);
}

TEST_F(ZmenoveSkriptySim, ACutAtAnyStatementLeavesScriptAndRecordBothOrNeitherAndARerunAppliesItOnce) {
  skript(0x20170401, "UPDATE GTabA SET X=X+1");
  skript(0x20170501, "UPDATE GTabA SET X=X+10");
  // Filled by an undisturbed run on a separate server, so that the loop below can fail each
  // statement position in turn.
  int celkem = 0;
  {
    host::SimDatabase vzor;
    vzor.setup(
        "CREATE TABLE GTabA(ID INT NOT NULL PRIMARY KEY, X INT NOT NULL)\nINSERT INTO GTabA(ID, X) VALUES "
        "(1, 0)");
    vzor.setPluginInfo("PlugVorkan62UniKaprolint", "020020170301", true);
    Instalator a(vzor, kat);
    ASSERT_TRUE(ProvedZmenoveSkripty(a.k, a.revize, "020020170301"));
    celkem = vzor.statementCount();
  }
  // Keeps the loop from passing without having tested anything, should the count come out almost
  // empty.
  ASSERT_GT(celkem, 2);
  for (int k = 1; k <= celkem; ++k) {
    SCOPED_TRACE("failing statement " + std::to_string(k));
    host::SimDatabase d;
    d.setup(
        "CREATE TABLE GTabA(ID INT NOT NULL PRIMARY KEY, X INT NOT NULL)\nINSERT INTO GTabA(ID, X) VALUES "
        "(1, 0)");
    d.setPluginInfo("PlugVorkan62UniKaprolint", "020020170301", true);
    d.failAt(k, host::SqlError(2627, 14, "Violation of PRIMARY KEY constraint 'PK__X'."));
    {
      // The inner block closes this installer's connection before the state is read, as a host
      // that stopped would.
      Instalator a(d, kat);
      try {
        ProvedZmenoveSkripty(a.k, a.revize, "020020170301");
      } catch (const EPlgChyba&) {
      }
    }
    // The increments differ so that the sum tells what ran: 0 for nothing, 1 for the first script,
    // 11 for both. A value of 2 would mean the first ran twice, and 10 that the second ran without
    // it.
    const int hodnota =
        static_cast<int>(d.state().currentDatabase().table("GTabA")->rows.at(0).at(1).toInt64());
    // Drops the flag after the bar and keeps the twelve digits of the version.
    const std::string verze = instalace_test::ZaznamVerze(d).substr(0, 12);
    // What ran is exactly what the record says ran.
    const int ocekavana = verze == "020020170301"   ? 0
                          : verze == "020020170401" ? 1
                          : verze == "020020170501" ? 11
                                                    : -1;
    EXPECT_EQ(hodnota, ocekavana) << "record " << verze;

    // The next installation starts from the recorded version and applies each script once in all.
    Instalator b(d, kat);
    // When both scripts were already recorded before the cut, this call finds nothing newer and X
    // stays 11.
    ASSERT_TRUE(ProvedZmenoveSkripty(b.k, b.revize, verze));
    EXPECT_EQ(d.state().currentDatabase().table("GTabA")->rows.at(0).at(1).toInt64(), 11);
    EXPECT_EQ(instalace_test::ZaznamVerze(d), "020020170501|0");
  }
}

TEST_F(ZmenoveSkriptySim, AnInstallerThatReadTheOldVersionGetsMessage31AndAppliesNothing) {
  skript(0x20170401, "UPDATE GTabA SET X=X+1");
  Instalator a(db, kat), b(db, kat);
  // Both read the old version before either applies anything.
  const std::string videlA = CtiVerziVDatabazi(a.k.H).Verze, videlB = CtiVerziVDatabazi(b.k.H).Verze;
  // After this the record holds 020020170401 while videlB is still 020020170301. The script
  // therefore looks newer to b, and only the version test inside the batch can stop it.
  ASSERT_TRUE(ProvedZmenoveSkripty(a.k, a.revize, videlA));
  try {
    ProvedZmenoveSkripty(b.k, b.revize, videlB);
    FAIL() << "the script was applied a second time";
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(e.what(), "Změnový skript už byl proveden někým jiným - informace by měla být v žurnálu !");
  }
  EXPECT_EQ(x(), 1);
  EXPECT_EQ(zaznam(), "020020170401|0");
}

// Two installers started together on two threads, each with its own host connection to the one database.
// It needs a simulated server that serves two connections at once.
TEST_F(ZmenoveSkriptySim, TwoInstallersStartedTogetherApplyTheScriptExactlyOnce) {
  skript(0x20170401, "UPDATE GTabA SET X=X+1");
  Instalator a(db, kat), b(db, kat);
  const std::string videlA = CtiVerziVDatabazi(a.k.H).Verze, videlB = CtiVerziVDatabazi(b.k.H).Verze;
  // Releases both threads only when both have arrived, so that their runs overlap as far as
  // possible.
  std::latch start(2);
  std::string chybaA, chybaB;
  // Errors are stored because an exception that left a thread function would end the whole
  // process. Each thread writes a string of its own.
  auto instaluj = [&](Instalator& i, const std::string& videl, std::string& chyba) {
    start.arrive_and_wait();
    try {
      // A refusal must not pass for success: this text matches neither side of the final check.
      if (!ProvedZmenoveSkripty(i.k, i.revize, videl)) chyba = "declined";
    } catch (const EPlgChyba& e) {
      chyba = e.what();
    }
  };
  std::thread ta(instaluj, std::ref(a), videlA, std::ref(chybaA));
  std::thread tb(instaluj, std::ref(b), videlB, std::ref(chybaB));
  // Both threads must be finished before the strings and the database are read.
  ta.join();
  tb.join();
  EXPECT_EQ(x(), 1);
  EXPECT_EQ(zaznam(), "020020170401|0");
  // One applied it, the other was told that someone else had.
  const std::string jina = "Změnový skript už byl proveden někým jiným - informace by měla být v žurnálu !";
  // Either thread may win, so both outcomes are accepted, but exactly one must have succeeded.
  EXPECT_TRUE((chybaA.empty() && chybaB == jina) || (chybaB.empty() && chybaA == jina))
      << chybaA << " / " << chybaB;
}
