#include <gtest/gtest.h>

#include <deque>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "ScriptedDatabase.h"
#include "SimDatabase.h"
#include "plgChyba.h"
#include "plgInstalace.h"
#include "plgPrikazInstalace.h"
#include "plgRevizeHostitel.h"
#include "plgVerze.h"

namespace {

// Already quoted as an SQL literal, so it goes into the expected statements as it stands.
const std::string kSys = "N'PlugVorkan62UniKaprolint'";

using instalace_test::kDotazVerze;
using instalace_test::Tabulka;
using instalace_test::ZaznamVerze;

// The check for the table makes the statement repeatable on a connection that has already
// announced a restart.
const char* const kRestart =
    "IF OBJECT_ID(N'tempdb..#RestartPlease', N'U')IS NULL CREATE TABLE #RestartPlease(ID INT NOT NULL)";

//! The record statement, written out from the template.
std::string zapis(const std::string& verze, int ok) {
  const std::string o = std::to_string(ok);
  // A run sends this twice: before the first step with the old version and 0, after the last with
  // the new version and 1. A run that ends in between leaves the 0 in ZmenyOK.
  return "DECLARE @VerzePluginu NVARCHAR(12)\rSET @VerzePluginu = N'" + verze + "'\r" +
         "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=" + kSys + ")\r" +
         "UPDATE TabPluginInfo SET\rVerzePluginu=@VerzePluginu,\rNazevObjektu=N'GO',\r"
         "NazevVerejny=N'Univerzální plugin pro Kaprolint',\rZmenyOK=" +
         o + "\rWHERE NazevSys=" + kSys + "\r" +
         "ELSE\rINSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
         "VALUES(@VerzePluginu," +
         kSys + ",N'GO',N'Univerzální plugin pro Kaprolint'," + o + ")";
}

// The journal entry that closes a run, with "OK" or "ERROR" as the outcome. Its code 77 is what
// the simulated tests look for in the journal.
std::string vysledek(const std::string& v) {
  return "EXEC dbo.hp_ZapisDoZurnalu 0,77,N'PlugVorkan62UniKaprolint - Instalace " + v + " - " +
         TextVerze(5) + "'";
}

// Written out by hand in the order of the steps, so that it can be compared with what
// RegistrujKroky registers. Step n has index n - 1.
const std::vector<std::string> kNazvy = {"Změnové skripty",
                                         "Kontrola externích atributů",
                                         "Kontrola tabulek",
                                         "Kontrola jednotlivých atributů",
                                         "Kontrola unikátních klíčů",
                                         "Kontrola integritních omezení",
                                         "Kontrola cizích klíčů",
                                         "Kontrola triggerů",
                                         "Kontrola indexů",
                                         "Kontrola def.přehledů a externích akcí",
                                         "Kontrola uložených procedur",
                                         "Kontrola uživatelských funkcí"};

// Before a step runs, its title is sent to the server as an SQL comment. The tests use that as a
// marker of the order and as a place where a chosen step can be made to fail.
std::string komentar(int krok) {
  return "/* " + kNazvy[krok - 1] + " */";
}

using instalace_test::ZaznamRevize;

//! A configuration of this plug-in whose own installation step can refuse and whose restart flag can vary.
struct TKonfigTestu : TPluginKonfig {
  bool vlastni = true;
  int volano = 0;
  // The call is counted before the answer is given, so a refusal counts as well; a count of 0
  // means that the run ended before it got here.
  bool VlastniInstalacniProcedura(const TOrbeno&) override {
    ++volano;
    return vlastni;
  }
};

// Takes just the executed statements out of the transcript. Queries that read the version or the
// database name are not among them, so the expected lists leave them out.
std::vector<std::string> spustene(const host::Transcript& t) {
  std::vector<std::string> v;
  for (const auto& e : t.ofOp("SpustSQL")) v.push_back(e["args"][0].get<std::string>());
  return v;
}

struct Instalace : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  TOrbeno H{session.get()};
  TplgKatalog kat;
  ZaznamRevize revize;
  std::unique_ptr<TKonfigTestu> konfigurace = VytvorKonfiguraci<TKonfigTestu>();
  //! The runs of the recording steps: "step@database", with "+Tx" when a phase collector was there.
  std::vector<std::string> behy;
  //! Steps that fail (return false) and a step that records a change for a database.
  int selhava = 0;
  // 0 stands for no step, since steps are numbered from 1.
  int meniKrok = 0;
  std::string meniDB;

  Instalace() {
    kat.Tabulky = {std::nullopt, Tabulka(1, "GTabA")};
    kat.Zmeny = {{}};
    kat.UProc = {{}};
    kat.Funkce = {{}};
    kat.ExtTrigger = {{}};
    // The record found at the start: an older version marked complete. Its version is repeated in
    // the first record statement, now with 0.
    db.answer(kDotazVerze,
              {host::ResultSet{{"", ""}, {{com::Variant::fromUtf8("020020170301"), com::Variant(1)}}}});
    // Makes Orbeno the current database, to which tables without a database belong and to which a
    // run has to return.
    db.answer("SELECT DB_NAME()", {host::ResultSet{{""}, {{com::Variant::fromUtf8("Orbeno")}}}});
  }

  //! Twelve steps with the plug-in's titles that record how they ran.
  void zaznamoveKroky(TInstalace& i) {
    // Stands in for RegistrujKroky, so a test calls one or the other. The step number is captured
    // by value because the functions run later, inside Proved, when the loop is long over.
    for (int krok = 1; krok <= 12; ++krok)
      i.PridejKrok(kNazvy[krok - 1], [this, krok](TInstalace& i) {
        // A collector is there in steps 3 to 9 and 11 to 12, and not in 1, 2 and 10.
        behy.push_back(std::to_string(krok) + "@" + i.Kontext().FTestDB + (i.LokT() ? "+Tx" : ""));
        // The collector is used without a check, so meniKrok may name just a step that has one.
        if (krok == meniKrok && i.Kontext().FTestDB == meniDB)
          i.LokT()->PridejDoSL_Tab("GTabB", "X", "Atribut tohoto názvu v tabulce chybí",
                                   "ALTER TABLE GTabB ADD X INT NULL", prPredKoncem);
        return krok != selhava;
      });
  }
};

}  // namespace

// The limit is enforced by PridejKrok at the moment of adding, before anything has been run.
TEST_F(Instalace, RegistersTwelveStepsWithTheirTitlesAndRefusesAThirteenth) {
  TInstalace i(H, kat, revize, false, *konfigurace);
  i.RegistrujKroky();
  std::vector<std::string> nazvy;
  for (const auto& k : i.Kroky()) nazvy.push_back(k.nazev);
  EXPECT_EQ(nazvy, kNazvy);
  try {
    i.PridejKrok("navic", [](TInstalace&) { return true; });
    FAIL() << "a thirteenth step was accepted";
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(e.what(), "Chybny pocet kroku !!");
  }
}

TEST_F(Instalace, AllObjectsInTheCurrentDatabaseRunEveryStepOnceWithoutUse) {
  // A procedure without a database belongs to the current one, so it does not make the run switch
  // databases.
  kat.UProc = {{}, {.Text = "CREATE PROCEDURE dbo.ep_A AS SELECT 1"}};
  TInstalace i(H, kat, revize, false, *konfigurace);
  zaznamoveKroky(i);
  std::vector<std::string> prubeh;
  i.Prubeh = [&](const std::string& text, int pozice, int maximum) {
    prubeh.push_back(text + "|" + std::to_string(pozice) + "/" + std::to_string(maximum));
  };
  ASSERT_TRUE(i.Proved());

  EXPECT_EQ(behy, (std::vector<std::string>{"1@Orbeno", "2@Orbeno", "3@Orbeno+Tx", "4@Orbeno+Tx",
                                            "5@Orbeno+Tx", "6@Orbeno+Tx", "7@Orbeno+Tx", "8@Orbeno+Tx",
                                            "9@Orbeno+Tx", "10@Orbeno", "11@Orbeno+Tx", "12@Orbeno+Tx"}));
  // With a single database there is no USE at all, and with nothing collected no change statement
  // stands between the step comments.
  std::vector<std::string> ocekavane = {zapis("020020170301", 0)};
  for (int krok = 1; krok <= 12; ++krok) ocekavane.push_back(komentar(krok));
  ocekavane.push_back(zapis("020020170914", 1));
  ocekavane.push_back(vysledek("OK"));
  EXPECT_EQ(spustene(transcript), ocekavane);
  EXPECT_FALSE(i.Prepinat());
  // A phase that collected no change is not put to the review.
  EXPECT_TRUE(revize.videno.empty());

  ASSERT_EQ(transcript.ofOp("Informace").size(), 1u);
  EXPECT_EQ(transcript.ofOp("Informace")[0]["args"][0], "Aplikace Orbeno bude ukončena.");
  EXPECT_EQ(konfigurace->volano, 1);
  EXPECT_FALSE(i.Pracuji());
  // Twelve steps run once each and the import at the end counts as one more, which makes 13.
  EXPECT_EQ(i.Maximum(), 13);
  EXPECT_EQ(i.Pozice(), 13);
  ASSERT_GE(prubeh.size(), 4u);
  // The import reports its text twice, before and after its position is counted, so 12/13 is
  // followed by 13/13 under the same title.
  EXPECT_EQ(prubeh[prubeh.size() - 4], "Hotovo|12/13");
  EXPECT_EQ(prubeh[prubeh.size() - 3], "Import formulářů, filtrů a opisů|12/13");
  EXPECT_EQ(prubeh[prubeh.size() - 2], "Import formulářů, filtrů a opisů|13/13");
  EXPECT_EQ(prubeh.back(), "===  hotovo  ===|13/13");
}

TEST_F(Instalace, TablesInASecondDatabaseRunThePhaseStepsTwiceWithWrappedStatements) {
  kat.Tabulky.push_back(Tabulka(2, "GTabB", "Archiv"));
  meniKrok = 4;
  // The change is meant for Archiv alone. The recording step compares the examined database too,
  // so its pass over Orbeno records nothing.
  meniDB = "Archiv";
  TInstalace i(H, kat, revize, false, *konfigurace);
  zaznamoveKroky(i);
  ASSERT_TRUE(i.Proved());

  EXPECT_TRUE(i.Prepinat());
  EXPECT_EQ(i.Databaze(), (std::vector<std::string>{"Orbeno", "Archiv"}));
  // Steps 1, 2 and 10 run once, the other nine once per database: 3 + 9 * 2 = 21, and the import
  // makes 22.
  EXPECT_EQ(i.Maximum(), 22);
  EXPECT_EQ(i.Pozice(), 22);
  std::vector<std::string> ocekavane = {zapis("020020170301", 0), komentar(1), komentar(2)};
  std::vector<std::string> behyOcekavane = {"1@Orbeno", "2@Orbeno"};
  // A step goes through both databases before the next one starts, and the USE precedes the step's
  // comment, so the comment already runs in the right database.
  auto faze = [&](int od, int po) {
    for (int krok = od; krok <= po; ++krok)
      for (const char* db : {"Orbeno", "Archiv"}) {
        ocekavane.push_back(std::string("USE [") + db + "]");
        ocekavane.push_back(komentar(krok));
        behyOcekavane.push_back(std::to_string(krok) + "@" + db + "+Tx");
      }
  };
  faze(3, 9);
  // The change was recorded in step 4 but runs after step 9, when the phase is complete and
  // confirmed. EXEC gives the statement a batch of its own behind the USE; some statements, such
  // as CREATE TRIGGER, must be the first in their batch.
  ocekavane.push_back("USE [Archiv]\rEXEC(N'ALTER TABLE GTabB ADD X INT NULL')");
  // Step 10 is not repeated per database, so the connection goes back first. The same return after
  // step 12 puts the final record into the current database.
  ocekavane.push_back("USE [Orbeno]");
  ocekavane.push_back(komentar(10));
  behyOcekavane.push_back("10@Orbeno");
  faze(11, 12);
  ocekavane.push_back("USE [Orbeno]");
  ocekavane.push_back(zapis("020020170914", 1));
  ocekavane.push_back(vysledek("OK"));
  EXPECT_EQ(spustene(transcript), ocekavane);
  EXPECT_EQ(behy, behyOcekavane);
  // One review for the whole run: the first phase had one change, and the second had none and
  // asked nothing.
  ASSERT_EQ(revize.videno.size(), 1u);
  EXPECT_EQ(revize.videno[0].Skript,
            (std::vector<std::string>{"USE [Archiv]\rEXEC(N'ALTER TABLE GTabB ADD X INT NULL')"}));
}

TEST_F(Instalace, DecliningTheChangeScriptReviewEndsWithTheErrorEntry) {
  // The script's version lies between the installed 2017-03-01 and the new 2017-09-14, so it is
  // due. The date is written as hexadecimal digits that read like the decimal ones in
  // "020020170301".
  kat.Zmeny.push_back({std::int64_t(plgVerze(2, 0, 0x20170401)), "UPDATE GTabA SET Nazev=N''"});
  revize.odpovedi = {false};
  TInstalace i(H, kat, revize, false, *konfigurace);
  i.RegistrujKroky();
  EXPECT_FALSE(i.Proved());
  // The refusal ends the run inside step 1. The script's UPDATE was not sent, the final record is
  // missing, and so the 0 written at the start stays.
  EXPECT_EQ(spustene(transcript),
            (std::vector<std::string>{zapis("020020170301", 0), komentar(1), vysledek("ERROR")}));
  EXPECT_EQ(konfigurace->volano, 0);
  EXPECT_TRUE(transcript.ofOp("Informace").empty());
  EXPECT_FALSE(i.Pracuji());
}

TEST_F(Instalace, DecliningAPhaseReviewWritesTheErrorEntryAndReturnsToTheCurrentDatabase) {
  kat.Tabulky.push_back(Tabulka(2, "GTabB", "Archiv"));
  // Step 9 is the last of the first phase, so the review follows directly after its pass over
  // Archiv.
  meniKrok = 9;
  meniDB = "Archiv";
  revize.odpovedi = {false};
  TInstalace i(H, kat, revize, false, *konfigurace);
  zaznamoveKroky(i);
  EXPECT_FALSE(i.Proved());
  const std::vector<std::string> s = spustene(transcript);
  ASSERT_GE(s.size(), 3u);
  // The error entry comes straight after the comment of step 9, which shows that the refused ALTER
  // TABLE was never sent. The switch back to the current database is the last statement.
  EXPECT_EQ(s[s.size() - 3], komentar(9));
  EXPECT_EQ(s[s.size() - 2], vysledek("ERROR"));
  EXPECT_EQ(s.back(), "USE [Orbeno]");
  EXPECT_EQ(behy.back(), "9@Archiv+Tx");
}

// A step that returns false ends the run like a refusal: no exception, an error entry and false
// from Proved. The steps after it are not started.
TEST_F(Instalace, AFailingStepStopsTheInstallationAtOnce) {
  selhava = 2;
  TInstalace i(H, kat, revize, false, *konfigurace);
  zaznamoveKroky(i);
  EXPECT_FALSE(i.Proved());
  EXPECT_EQ(behy, (std::vector<std::string>{"1@Orbeno", "2@Orbeno"}));
  EXPECT_EQ(spustene(transcript), (std::vector<std::string>{zapis("020020170301", 0), komentar(1),
                                                            komentar(2), vysledek("ERROR")}));
}

TEST_F(Instalace, AHostErrorPropagatesWithoutJournalEntryAfterSwitchingBack) {
  kat.Tabulky.push_back(Tabulka(2, "GTabB", "Archiv"));
  // A regular expression, hence the escaped asterisks. It hits the title comment of step 7, before
  // the function of that step is called.
  db.fail("/\\* Kontrola cizích klíčů \\*/", host::SqlError(1205, 13, "Transaction was deadlocked."));
  TInstalace i(H, kat, revize, false, *konfigurace);
  zaznamoveKroky(i);
  try {
    i.Proved();
    FAIL() << "no error";
  } catch (const EPlgChyba& e) {
    // The host's error comes out of Proved as EPlgChyba with the server's text, in contrast to a
    // failing step, which is reported by the return value.
    EXPECT_STREQ(e.what(), "Transaction was deadlocked.");
  }
  const std::vector<std::string> s = spustene(transcript);
  EXPECT_EQ(s.back(), "USE [Orbeno]");
  for (const std::string& prikaz : s)
    EXPECT_EQ(prikaz.find("hp_ZapisDoZurnalu"), std::string::npos) << prikaz;
  // Step 7 failed on its comment in the first database, so the last recorded run is step 6 in the
  // second. The connection was in Orbeno or Archiv depending on the step, and the USE above has to
  // be sent even while the exception is on its way.
  EXPECT_EQ(behy.back(), "6@Archiv+Tx");
  EXPECT_FALSE(i.Pracuji());
}

// The plug-in's own step comes after step 12 and before the final record. Its refusal makes Proved
// return false, and neither the record with 1, nor a result entry, nor the closing message
// follows.
TEST_F(Instalace, RefusedOwnInstallationStepLeavesTheRecordIncomplete) {
  konfigurace->vlastni = false;
  TInstalace i(H, kat, revize, false, *konfigurace);
  zaznamoveKroky(i);
  EXPECT_FALSE(i.Proved());
  EXPECT_EQ(konfigurace->volano, 1);
  const std::vector<std::string> s = spustene(transcript);
  EXPECT_EQ(s.back(), komentar(12));
  EXPECT_TRUE(transcript.ofOp("Informace").empty());
}

TEST_F(Instalace, SilentModeAsksNothingAndAnnouncesARestartOnlyWhenConfigured) {
  for (bool restart : {true, false}) {
    SCOPED_TRACE(restart);
    // A new connection for each round, so its transcript holds a single run and the last
    // statements can be counted from the end.
    host_test::TSpojeni spojeni2(db, {}, answers);
    const host::Transcript& t = spojeni2.transcript;
    TOrbeno h = spojeni2.H();
    konfigurace->FPluginJeVyzadovanRestartOrbenou = restart;
    // A recorded change forces a review, without which the absence of questions would prove
    // nothing about silent mode.
    meniKrok = 5;
    meniDB = "Orbeno";
    TRevizeHostitel tiche(h, true);
    TInstalace i(h, kat, tiche, true, *konfigurace);
    zaznamoveKroky(i);
    ASSERT_TRUE(i.Proved());
    EXPECT_TRUE(t.ofOp("Dotaz").empty());
    EXPECT_TRUE(t.ofOp("Informace").empty());
    const std::vector<std::string> sql = spustene(t);
    ASSERT_GE(sql.size(), 2u);
    // The confirmed change ran, then the final record and entry.
    EXPECT_NE(std::find(sql.begin(), sql.end(), "ALTER TABLE GTabB ADD X INT NULL"), sql.end());
    // The restart request follows the result entry, so it is sent after an installation that has
    // already been completed. Without the setting the entry itself is last.
    if (restart) {
      EXPECT_EQ(sql.back(), kRestart);
      EXPECT_EQ(sql[sql.size() - 2], vysledek("OK"));
    } else {
      EXPECT_EQ(sql.back(), vysledek("OK"));
    }
  }
}

TEST(RevizeHostitel, AsksTheHostWithTheBatchAndItsChangeLines) {
  host::ScriptedDatabase db;
  host_test::TSpojeni spojeni(db);
  // One answer is queued for two questions; the first uses it up.
  spojeni.answers.push("Dotaz", orbeno::doAno);
  const host::Transcript& transcript = spojeni.transcript;
  TOrbeno H = spojeni.H();
  TRevizeHostitel revize(H, false);
  TRevize r;
  // Markers between dollar signs, such as $TRIGGER$ or $INFO$, belong to the data and are removed
  // for display. Tables and groups start at the margin and each level below is indented by two
  // more blanks.
  r.Tabulky = {
      {"GTabA",
       {{"Nazev", {{"Atribut tohoto názvu v tabulce chybí", {"ALTER TABLE GTabA ADD Nazev INT NULL"}}}},
        {"$TRIGGER$et_GTabA", {{"Trigger chybí", {"CREATE TRIGGER et_GTabA"}}}}}}};
  r.Skupiny = {{"Přehledy$INFO$", {}}, {"hvw_GTabA$VIEW$", {{"$PRAVA$Práva", {"GRANT"}}}}};
  // The statements themselves do not appear in the question, neither these nor those attached to
  // the single changes.
  r.Skript = {"ALTER TABLE GTabA ADD Nazev INT NULL"};
  EXPECT_TRUE(revize.Potvrd(r));
  // The host's default answer to the second question is "no".
  TRevize druha;
  // Takes the place of the standard first sentence, with which the question for the first batch
  // opens. A table without details is shown as its name alone.
  druha.Text = "Byla detekována změna struktury.\rUvedené tabulky v databázi chybí.";
  druha.Tabulky = {{"GTabA", {}}};
  EXPECT_FALSE(revize.Potvrd(druha));

  const auto dotazy = transcript.ofOp("Dotaz");
  ASSERT_EQ(dotazy.size(), 2u);
  EXPECT_EQ(dotazy[0]["args"][0],
            "Byla detekována změna struktury.\r\rGTabA\r  Nazev\r    Atribut tohoto názvu v tabulce chybí\r"
            "  et_GTabA\r    Trigger chybí\rPřehledy\rhvw_GTabA\r  Práva\r\r"
            "Opravdu si přejete provést výše uvedené změny ?");
  EXPECT_EQ(dotazy[0]["args"][1], orbeno::dtAnoNe);
  EXPECT_EQ(dotazy[1]["args"][0],
            "Byla detekována změna struktury.\rUvedené tabulky v databázi chybí.\r\rGTabA\r\r"
            "Opravdu si přejete provést výše uvedené změny ?");
}

TEST(RevizeHostitel, ConfirmsEveryBatchSilently) {
  host::ScriptedDatabase db;
  host_test::TSpojeni spojeni(db);
  const host::Transcript& transcript = spojeni.transcript;
  TRevizeHostitel revize(spojeni.H(), true);
  TRevize r;
  r.Skript = {"SELECT 1"};
  EXPECT_TRUE(revize.Potvrd(r));
  // An empty transcript means more than no question: confirming silently does not touch the host
  // in any way.
  EXPECT_TRUE(transcript.entries().empty());
}

// One fitting parameter anywhere in the list is enough, and whatever follows the two letters is
// ignored, as in "-xXinstall". "XXX" fails for want of the leading sign, "-X" for want of the
// second letter, and an empty list gives false.
TEST(ParametrTicheInstalace, NeedsADashOrSlashThenXXInAnyCase) {
  struct Pripad {
    std::vector<std::string> parametry;
    bool ticha;
  };
  const Pripad pripady[] = {
      {{"-XX"}, true},           {{"/xx"}, true},  {{"-xXinstall"}, true},
      {{"/login", "-XX"}, true}, {{"-X"}, false},  {{"XXX"}, false},
      {{"-XY"}, false},          {{"+XX"}, false}, {{}, false},
  };
  for (const Pripad& p : pripady) {
    // The cases have no names, so the joined parameters identify the failing one.
    std::string popis;
    for (const auto& s : p.parametry) popis += s + " ";
    EXPECT_EQ(ParametrTicheInstalace(p.parametry), p.ticha) << popis;
  }
}

// ---- Against the simulated server: the installation's own steps end to end. ----

namespace {

// The simulated server keeps its tables, record and journal between runs, so a test can install
// twice and see what the second run makes of the result of the first.
struct InstalaceSim : ::testing::Test, host_test::TSpojeniNa<host::SimDatabase> {
  TOrbeno H{session.get()};
  TplgKatalog kat;
  std::unique_ptr<TKonfigTestu> konfigurace = VytvorKonfiguraci<TKonfigTestu>();

  InstalaceSim() {
    kat.Tabulky = {std::nullopt, Tabulka(1, "GTabWmsA"), Tabulka(2, "GTabWmsB")};
    kat.Zmeny = {{}};
    kat.UProc = {{}};
    kat.Funkce = {{}};
    kat.ExtTrigger = {{}};
  }
  std::string zaznam() { return ZaznamVerze(db); }
  // Every call builds a new TInstalace with the real steps over the same catalog and connection.
  // The silent flag is passed separately from the review, which has its own, so a caller has to
  // give both the same value.
  bool instaluj(IRevizeSkriptu& revize, bool ticha) {
    TInstalace i(H, kat, revize, ticha, *konfigurace);
    i.RegistrujKroky();
    return i.Proved();
  }
};

}  // namespace

TEST_F(InstalaceSim, FreshInstallationCreatesTheTablesAndCompletesTheRecord) {
  TRevizeHostitel tiche(H, true);
  ASSERT_TRUE(instaluj(tiche, true));
  EXPECT_EQ(zaznam(), "020020170914|1");
  EXPECT_NE(db.state().currentDatabase().table("GTabWmsA"), nullptr);
  EXPECT_NE(db.state().currentDatabase().table("GTabWmsB"), nullptr);
  ASSERT_FALSE(db.journal().empty());
  EXPECT_EQ(db.journal().back().code, 77);
  EXPECT_EQ(db.journal().back().text, "PlugVorkan62UniKaprolint - Instalace OK - " + TextVerze(5));
  EXPECT_TRUE(transcript.ofOp("Dotaz").empty());
  // The restart table shows that the configuration asks for a restart by default; silent mode
  // leaves this table instead of a message.
  EXPECT_NE(db.state().temp.table("#RestartPlease"), nullptr);

  // A second installation finds nothing to change; outside silent mode it asks only about the host
  // registrations, which every installation writes again.
  answers.push("Dotaz", orbeno::doAno);
  TRevizeHostitel revize(H, false);
  ASSERT_TRUE(instaluj(revize, false));
  const auto dotazy = transcript.ofOp("Dotaz");
  // A single question means that neither change scripts nor missing tables were found again.
  ASSERT_EQ(dotazy.size(), 1u);
  // Searching backwards from position 0 can match just at the start, so a result of 0 means that
  // the question begins with this text.
  EXPECT_EQ(dotazy[0]["args"][0].get<std::string>().rfind(
                "Vytvoření a změna základních přehledů, akcí a vazeb.\r", 0),
            0u);
  EXPECT_EQ(zaznam(), "020020170914|1");
}

TEST_F(InstalaceSim, DecliningTheChangeScriptsLeavesTheRecordAtTheOldVersionIncomplete) {
  // The record starts out complete, so the 0 expected below can come just from the interrupted
  // run.
  db.setPluginInfo("PlugVorkan62UniKaprolint", "020020170301", true);
  kat.Zmeny.push_back(
      {std::int64_t(plgVerze(2, 0, 0x20170401)), "CREATE TABLE dbo.GTabSkript(ID INT NOT NULL)"});
  TRevizeHostitel revize(H, false);  // no answer: the host says "no"
  EXPECT_FALSE(instaluj(revize, false));
  // The old version stays because the script that leads on from it has not run, and the 0 shows
  // that an installation was begun.
  EXPECT_EQ(zaznam(), "020020170301|0");
  EXPECT_EQ(db.state().currentDatabase().table("GTabSkript"), nullptr);
  ASSERT_FALSE(db.journal().empty());
  EXPECT_EQ(db.journal().back().text, "PlugVorkan62UniKaprolint - Instalace ERROR - " + TextVerze(5));
}

TEST_F(InstalaceSim, ConfirmedChangeScriptRunsInItsTransactionAndTheInstallationCompletes) {
  db.setPluginInfo("PlugVorkan62UniKaprolint", "020020170301", true);
  // GTabSkript is not a table of the catalog, so if it exists afterwards, the script must have
  // created it.
  kat.Zmeny.push_back(
      {std::int64_t(plgVerze(2, 0, 0x20170401)), "CREATE TABLE dbo.GTabSkript(ID INT NOT NULL)"});
  answers.push("Dotaz", orbeno::doAno);  // the change script
  answers.push("Dotaz", orbeno::doAno);  // the missing tables
  answers.push("Dotaz", orbeno::doAno);  // phase 1, should it find anything
  TRevizeHostitel revize(H, false);
  ASSERT_TRUE(instaluj(revize, false));
  EXPECT_NE(db.state().currentDatabase().table("GTabSkript"), nullptr);
  EXPECT_EQ(zaznam(), "020020170914|1");
  const auto dotazy = transcript.ofOp("Dotaz");
  ASSERT_FALSE(dotazy.empty());
  // The question about change scripts names the range of versions instead of tables, and it comes
  // before the questions about the structure.
  EXPECT_EQ(dotazy[0]["args"][0],
            "Byla detekována změna struktury.\r\rUpdate z verze 020020170301 na verzi 020020170914.\r\r"
            "Opravdu si přejete provést výše uvedené změny ?");
  // The entry about the scripts is written during the run and others follow it, so the whole
  // journal is searched and not its last entry.
  bool zapsano = false;
  for (const auto& z : db.journal())
    zapsano = zapsano || z.text == "PlugVorkan62UniKaprolint - 020020170914 změnových skriptů: 1";
  EXPECT_TRUE(zapsano);
}

TEST_F(InstalaceSim, ATableInASecondDatabaseIsCreatedThereAndTheConnectionReturns) {
  // The installation creates the table but not the database, so Archiv has to be there before it
  // starts.
  db.addDatabase("Archiv");
  kat.Tabulky[2]->Databaze = "Archiv";
  TRevizeHostitel tiche(H, true);
  ASSERT_TRUE(instaluj(tiche, true));
  // Each database is looked up by name, since the current one alone would not show whether
  // GTabWmsB was created in the wrong place.
  EXPECT_NE(db.state().database("Orbeno")->table("GTabWmsA"), nullptr);
  EXPECT_EQ(db.state().database("Orbeno")->table("GTabWmsB"), nullptr);
  EXPECT_NE(db.state().database("Archiv")->table("GTabWmsB"), nullptr);
  EXPECT_EQ(db.state().current, "Orbeno");
  EXPECT_EQ(zaznam(), "020020170914|1");

  answers.push("Dotaz", orbeno::doAno);  // the host registrations
  TRevizeHostitel revize(H, false);
  ASSERT_TRUE(instaluj(revize, false));
  // Had the second run looked for GTabWmsB in Orbeno, it would have found the table missing and
  // asked about it as well.
  EXPECT_EQ(transcript.ofOp("Dotaz").size(), 1u);
}

TEST_F(InstalaceSim, AStatementThatFailsEndsTheInstallationWithTheRecordIncomplete) {
  db.setPluginInfo("PlugVorkan62UniKaprolint", "020020170301", true);
  // Tables are created in catalog order, so GTabWmsA is there before this statement fails.
  db.failMatching("CREATE TABLE dbo\\.GTabWmsB.*",
                  host::SqlError(1101, 17, "Could not allocate a new page."));
  TRevizeHostitel tiche(H, true);
  try {
    instaluj(tiche, true);
    FAIL() << "no error";
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(e.what(), "Could not allocate a new page.");
  }
  // The version record was set to 0 before the first step and the exception skipped the final one,
  // so the old version remains, marked incomplete.
  EXPECT_EQ(zaznam(), "020020170301|0");
  // The statement before the failing one stays run.
  EXPECT_NE(db.state().currentDatabase().table("GTabWmsA"), nullptr);
  EXPECT_EQ(db.state().currentDatabase().table("GTabWmsB"), nullptr);
  // Code 77 belongs to the result entry. An exception leaves the run without one, neither OK nor
  // ERROR.
  for (const auto& z : db.journal()) EXPECT_NE(z.code, 77) << z.text;
}
