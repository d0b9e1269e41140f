#include <gtest/gtest.h>

#include "HostTestPomocne.h"
#include "ScriptedDatabase.h"
#include "SimDatabase.h"
#include "Tx.h"
#include "plgChyba.h"
#include "plgCteniObjektu.h"
#include "plgFatal.h"
#include "plgKroky.h"

namespace {

using Prikazy = std::vector<std::string>;

com::Variant T(const char* s) {
  return com::Variant::fromUtf8(s);
}

// Carriage returns and padding are part of the expected text. Each half of a syscomments text ends
// in a '|' marker, which the radek helpers imitate. Ordering by id and colid keeps the pieces of
// one long definition together and in sequence.
const char* const kSqlProcedury =
    "SELECT c.id,\rSUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM sysobjects\r"
    "JOIN syscomments c ON sysobjects.id=c.id\rWHERE sysobjects.name IN(%s) AND sysobjects.xtype='P'\r"
    "ORDER BY c.id,c.colid";

// Takes a finished list such as N'EP_X',N'EP_STEJNA', with the quoting already done, and puts it
// in place of %s in a copy of the pattern.
std::string sqlProcedury(const std::string& jmena) {
  std::string s = kSqlProcedury;
  return s.replace(s.find("%s"), 2, jmena);
}

// The xtype argument brings its own operator, because procedures compare with ='P' and functions
// with a leading-space IN('FN','IF','TF').
std::string sqlPrava(const std::string& jmena, const char* xtype) {
  return "SELECT sysobjects.name\rFROM sysprotects\rJOIN sysobjects ON sysprotects.id=sysobjects.id\r"
         "WHERE sysobjects.name IN(" +
         jmena + ") AND sysobjects.xtype" + xtype +
         "\r"
         "AND sysprotects.uid=0 AND sysprotects.action IN(193,224) AND sysprotects.protecttype IN(204,205)";
}

//! A new object with its rights as one unit, written out: any error rolls both back.
std::string celek(const std::string& create, const std::string& klic) {
  // CREATE PROCEDURE has to be the first statement of its batch, so the definition runs through
  // EXEC inside the transaction. The caller passes create with its quotes already doubled for that
  // literal: 'x' has to arrive as ''x''.
  return "SET XACT_ABORT ON\rBEGIN TRANSACTION\rEXEC(N'" + create + "')\rGRANT ALL ON " + klic +
         " TO PUBLIC\rCOMMIT TRANSACTION\rSET XACT_ABORT OFF";
}

// The like argument is LIKE or NOT LIKE. The same text therefore asks either for the triggers
// named et_ plus the table name on a host table, or for the remaining triggers on the plugin's own
// tables.
std::string sqlTriggery(const std::string& tabulky, const std::string& like) {
  return "SELECT syscomments.id,\rOBJECTPROPERTY(sysobjects.id,'ExecIsTriggerDisabled'),\r"
         "SUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\r"
         "FROM sysobjects, syscomments, sysobjects o2\rWHERE sysobjects.xtype='TR'\r"
         "AND sysobjects.id=syscomments.id\rAND o2.id=sysobjects.parent_obj\rAND o2.name IN(" +
         tabulky + ")\rAND sysobjects.name " + like +
         " N'et_'+o2.name+N'%'\rORDER BY syscomments.id,syscomments.colid";
}

// One database "Helios" answered by the scripted database, a fresh catalog and the phase's collector.
struct Synchronizace : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  TplgKatalog kat;
  // Initialised from kat, so kat must stay declared above it. Entries that a test adds to kat
  // later still reach the steps through this context.
  TKontextInstalace k{TOrbeno(session.get()), kat};
  host_test::TChybyBuilduVyjimkou chyby;

  void SetUp() override {
    // Element 0 of each list is an empty entry and definitions start at index 1. A list with
    // nothing but that entry counts as an empty catalog.
    kat.UProc.resize(1);
    kat.Funkce.resize(1);
    kat.ExtTrigger.resize(1);
    kat.Tabulky.resize(1);
    // Equal names mean that the database being checked is also the current one. A test that needs
    // another database changes FTestDB.
    k.FAktDB = "Helios";
    k.FTestDB = "Helios";
  }

  void tabulka(const char* jmeno, const char* trigger) {
    TplgTabulkaDef d;
    // The size before push_back is the index the definition is about to get, so the first table
    // added receives 1.
    d.SelfIdent = static_cast<TplgTabulka>(kat.Tabulky.size());
    d.JmenoSys = jmeno;
    d.DefiniceTriggeru = trigger;
    kat.Tabulky.push_back(d);
  }
  // The texts used here are shorter than 2001 characters, so the first half holds the whole text
  // plus the marker and the second half holds the marker alone.
  static std::vector<com::Variant> radek(int id, int vypnuto, const char* text) {
    return {com::Variant(id), com::Variant(vypnuto), T((std::string(text) + "|").c_str()), T("|")};
  }
  // Procedure and function queries return no disabled flag, so their rows have three columns
  // instead of four.
  static std::vector<com::Variant> radek(int id, const char* text) {
    return {com::Variant(id), T((std::string(text) + "|").c_str()), T("|")};
  }
};

// The change lines of one group or object, as texts.
std::vector<std::string> texty(const std::vector<TZmena>& zmeny) {
  // Drops the commands attached to each line; a test that cares about Prikazy has to look at the
  // TZmena itself.
  std::vector<std::string> v;
  for (const TZmena& z : zmeny) v.push_back(z.Text);
  return v;
}

}  // namespace

TEST_F(Synchronizace, ProceduresMissingChangedEqualAndUnknown) {
  // This definition names no owner. The query still asks for EP_X, the group key becomes DBO.EP_X,
  // and the created text gains the dbo. prefix.
  kat.UProc.push_back({{}, "", "CREATE PROCEDURE ep_X\rAS\rSELECT 1"});
  kat.UProc.push_back({{}, "", "CREATE PROCEDURE dbo.ep_Stejna\rAS\rSELECT 2"});
  kat.UProc.push_back({{}, "", "CREATE PROCEDURE dbo.ep_Zmena\rAS\rSELECT 3"});
  // The names are asked for in catalog order, X before STEJNA, while the results further down come
  // sorted by key.
  db.answer(sqlProcedury("N'EP_X',N'EP_STEJNA',N'EP_ZMENA'"),
            {host::ResultSet{
                {"id", "", ""},
                {radek(1, "CREATE PROCEDURE dbo.ep_Cizi AS SELECT 0"),
                 // a comment before CREATE and trailing blank lines: still the same procedure
                 radek(2, "/* verze 1 */\r\nCREATE PROCEDURE dbo.ep_Stejna\r\nAS\r\nSELECT 2\r\n\r\n  \r\n"),
                 // only the case of a keyword differs: altered
                 radek(3, "CREATE PROCEDURE dbo.ep_Zmena\r\nAS\r\nselect 3")}}});
  // PUBLIC lost its right on the equal procedure and on the unknown one; the unknown one stays as it is.
  db.answer(sqlPrava("N'EP_CIZI',N'EP_STEJNA',N'EP_ZMENA'", "='P'"),
            {host::ResultSet{{"name"}, {{T("ep_Zmena")}}}});
  // The rights answer lists ep_Zmena in mixed case and must still match the upper-case key
  // DBO.EP_ZMENA; otherwise an extra GRANT would appear after the ALTER.
  Tx tx(k);
  KrokUlozeneProcedury(k, tx);
  EXPECT_TRUE(db.unmatched().empty());
  // Line ends that are a bare \r in the catalog are sent as \r\n, so a definition matches server
  // text that uses \r\n.
  const std::string novaSPravy = celek("CREATE PROCEDURE dbo.ep_X\r\nAS\r\nSELECT 1", "DBO.EP_X");
  // Statements follow the sorted keys: STEJNA, X, ZMENA. The equal procedure yields just a GRANT,
  // the missing one a single unit, and the changed one an ALTER without a GRANT, since its right
  // was reported.
  EXPECT_EQ(tx.XSL(), (Prikazy{"GRANT ALL ON DBO.EP_STEJNA TO PUBLIC", novaSPravy,
                               "ALTER PROCEDURE dbo.ep_Zmena\r\nAS\r\nSELECT 3"}));
  // There is no fourth group for ep_Cizi: a procedure unknown to the catalog is neither dropped
  // nor reported.
  ASSERT_EQ(tx.SL_UProc().size(), 3u);
  EXPECT_EQ(tx.SL_UProc()[0].Skupina, "DBO.EP_STEJNA");
  EXPECT_EQ(texty(tx.SL_UProc()[0].Zmeny),
            std::vector<std::string>{"$PRAVA$Nastavení práv k nové uložené proceduře"});
  EXPECT_EQ(tx.SL_UProc()[1].Skupina, "DBO.EP_X");
  EXPECT_EQ(texty(tx.SL_UProc()[1].Zmeny),
            (std::vector<std::string>{"Uložená procedura tohoto názvu v databázi chybí",
                                      "$PRAVA$Nastavení práv k nové uložené proceduře"}));
  // The creation line carries the whole unit; the rights line only says that it grants them.
  EXPECT_EQ(tx.SL_UProc()[1].Zmeny[0].Prikazy, Prikazy{novaSPravy});
  EXPECT_EQ(tx.SL_UProc()[1].Zmeny[1].Prikazy, Prikazy{});
  EXPECT_EQ(tx.SL_UProc()[2].Skupina, "DBO.EP_ZMENA");
  EXPECT_EQ(texty(tx.SL_UProc()[2].Zmeny), std::vector<std::string>{"Uložená procedura se změnila"});
  // Both indexes at zero put these three statements at or after IndexKonec, the same zone that
  // altered and created triggers take.
  EXPECT_EQ(tx.IndexZacatek(), 0);
  EXPECT_EQ(tx.IndexKonec(), 0);
}

TEST_F(Synchronizace, ProcedureMergeComparesTheEntryFoundFurtherOn) {
  // Database entries before the searched key are left alone, but the entry found is still compared.
  std::vector<TObjektVDB> zdroj{{"DBO.EP_B", {"CREATE PROC dbo.ep_B AS SELECT 2"}}};
  // Both lists are in ascending key order, as a merge needs. EP_A sorts before the searched EP_B,
  // so it is passed over without a statement, and EP_B is then compared and found different.
  std::vector<TObjektVDB> databaze{{"DBO.EP_A", {"CREATE PROC dbo.ep_A AS"}},
                                   {"DBO.EP_B", {"CREATE PROC dbo.ep_B AS SELECT 1"}}};
  // A default TOrbeno is enough, because the comparison works on the two lists it is handed and
  // runs no query.
  Tx tx{TOrbeno()};
  // The database list comes first and the source second. Both have the same type, so swapping them
  // would compile and reverse the meaning.
  tx.KontrolujUlozeneProcedury(databaze, zdroj);
  EXPECT_EQ(tx.XSL(), Prikazy{"ALTER PROC dbo.ep_B AS SELECT 2"});

  // A database key found further on in the source makes the source entries before it missing.
  Tx tx2{TOrbeno()};
  // The first database key is EP_C, past the source's EP_A, so EP_A is missing. EP_C then meets
  // its equal and adds nothing.
  std::vector<TObjektVDB> zdroj2{{"DBO.EP_A", {"CREATE PROC dbo.ep_A AS"}},
                                 {"DBO.EP_C", {"CREATE PROC dbo.ep_C AS"}}};
  std::vector<TObjektVDB> databaze2{{"DBO.EP_C", {"CREATE PROC dbo.ep_C AS"}}};
  tx2.KontrolujUlozeneProcedury(databaze2, zdroj2);
  EXPECT_EQ(tx2.XSL(), Prikazy{celek("CREATE PROC dbo.ep_A AS", "DBO.EP_A")});
}

TEST_F(Synchronizace, FunctionsUseTheirOwnMessages) {
  // The name has to end at the parenthesis, giving FN_NOVA for the query and DBO.FN_NOVA for the
  // GRANT.
  kat.Funkce.push_back({{}, "", "CREATE FUNCTION fn_Nova()\rRETURNS INT AS BEGIN RETURN 1 END"});
  kat.Funkce.push_back({{}, "", "CREATE FUNCTION dbo.fn_Zmena() RETURNS INT AS BEGIN RETURN 2 END"});
  // Written out in full because the xtype condition and the spacing in ORDER BY differ from the
  // procedure query.
  db.answer(
      "SELECT c.id,\rSUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM "
      "sysobjects\r"
      "JOIN syscomments c ON sysobjects.id=c.id\rWHERE sysobjects.name IN(N'FN_NOVA',N'FN_ZMENA') AND "
      "sysobjects.xtype IN('FN','IF','TF')\rORDER BY c.id, c.colid",
      {host::ResultSet{{"id", "", ""},
                       {radek(4, "CREATE FUNCTION dbo.fn_Zmena() RETURNS INT AS BEGIN RETURN 1 END")}}});
  // FN_NOVA is absent from this list, as the database did not return it and there are no rights to
  // ask about. The empty result means that fn_Zmena has lost its grant.
  db.answer(sqlPrava("N'FN_ZMENA'", " IN('FN','IF','TF')"), {host::ResultSet{{"name"}, {}}});
  Tx tx(k);
  KrokUzivatelskeFunkce(k, tx);
  EXPECT_TRUE(db.unmatched().empty());
  // A new function gets its grant inside the unit. An existing one that is both changed and
  // without rights gets two separate statements, ALTER first.
  EXPECT_EQ(
      tx.XSL(),
      (Prikazy{celek("CREATE FUNCTION dbo.fn_Nova()\r\nRETURNS INT AS BEGIN RETURN 1 END", "DBO.FN_NOVA"),
               "ALTER FUNCTION dbo.fn_Zmena() RETURNS INT AS BEGIN RETURN 2 END",
               "GRANT ALL ON DBO.FN_ZMENA TO PUBLIC"}));
  ASSERT_EQ(tx.SL_UProc().size(), 2u);
  EXPECT_EQ(texty(tx.SL_UProc()[0].Zmeny),
            (std::vector<std::string>{"Uživatelská funkce tohoto názvu v databázi chybí",
                                      "$PRAVA$Nastavení práv k nové uživatelské funkci"}));
  EXPECT_EQ(texty(tx.SL_UProc()[1].Zmeny),
            (std::vector<std::string>{"Uživatelská funkce se změnila",
                                      "$PRAVA$Nastavení práv k nové uživatelské funkci"}));
}

TEST_F(Synchronizace, NothingInTheCatalogAsksNothingAndChangesNothing) {
  Tx tx(k);
  KrokUlozeneProcedury(k, tx);
  KrokUzivatelskeFunkce(k, tx);
  // Without names there must be no query at all; an empty IN() list would not be valid SQL.
  EXPECT_TRUE(db.executed().empty());
  EXPECT_TRUE(tx.XSL().empty());
}

TEST_F(Synchronizace, TriggersDroppedEnabledAlteredAndCreatedInTheirZones) {
  tabulka("GTabA", "CREATE TRIGGER tr_GTabA_Zmena ON GTabA FOR UPDATE AS\rSELECT 1");
  tabulka("GTabB", "CREATE TRIGGER tr_GTabB ON GTabB FOR INSERT AS\rSELECT 2");
  tabulka("GTabC", "CREATE TRIGGER tr_GTabC ON GTabC FOR DELETE AS\rSELECT 3");
  kat.ExtTrigger.push_back(
      {"TabUmisteni", {}, "CREATE TRIGGER et_TabUmisteni_WMS ON TabUmisteni FOR INSERT AS\rSELECT 4"});
  db.answer(
      sqlTriggery("N'GTabA',N'GTabB',N'GTabC'", "NOT LIKE"),
      {host::ResultSet{{"id", "", "", ""},
                       {// not in the catalog: dropped
                        radek(1, 0, "CREATE TRIGGER tr_GTabA_Stary ON GTabA FOR UPDATE AS\r\nSELECT 0"),
                        // disabled, text unchanged: only enabled
                        radek(2, 1, "CREATE TRIGGER tr_GTabA_Zmena ON GTabA FOR UPDATE AS\r\nSELECT 1\r\n"),
                        // disabled and changed: enabled and altered
                        radek(3, 1, "CREATE TRIGGER tr_GTabB ON GTabB FOR INSERT AS\r\nSELECT 20")}}});
  db.answer(
      sqlTriggery("N'TabUmisteni'", "LIKE"),
      {host::ResultSet{{"id", "", "", ""},
                       {// another maker's trigger on the host table is never read, so never dropped
                        radek(9, 0, "CREATE TRIGGER et_TabUmisteni_Cizi ON TabUmisteni FOR INSERT AS")}}});
  Tx tx(k);
  KrokTriggery(k, tx);
  EXPECT_TRUE(db.unmatched().empty());
  EXPECT_EQ(tx.XSL(),
            (Prikazy{"DROP TRIGGER [tr_GTabA_Stary]", "ALTER TABLE [GTabA] ENABLE TRIGGER [tr_GTabA_Zmena]",
                     "ALTER TABLE [GTabB] ENABLE TRIGGER [tr_GTabB]",
                     "ALTER TRIGGER tr_GTabB ON GTabB FOR INSERT AS\r\nSELECT 2",
                     "CREATE TRIGGER tr_GTabC ON GTabC FOR DELETE AS\r\nSELECT 3",
                     "CREATE TRIGGER et_TabUmisteni_WMS ON TabUmisteni FOR INSERT AS\r\nSELECT 4"}));
  EXPECT_EQ(tx.IndexZacatek(), 0);
  EXPECT_EQ(tx.IndexKonec(), 3);

  const std::vector<TZmenyTabulky>& t = tx.SL_Tab();
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].Tabulka, "GTabA");
  ASSERT_EQ(t[0].Objekty.size(), 2u);
  EXPECT_EQ(t[0].Objekty[0].Objekt, "$TRIGGER$tr_GTabA_Stary");
  EXPECT_EQ(texty(t[0].Objekty[0].Zmeny), std::vector<std::string>{"Trigger v databázi přebývá"});
  EXPECT_EQ(t[0].Objekty[1].Objekt, "$TRIGGER$tr_GTabA_Zmena");
  EXPECT_EQ(texty(t[0].Objekty[1].Zmeny), std::vector<std::string>{"Trigger je v databázi vypnut"});
  EXPECT_EQ(t[1].Tabulka, "GTabB");
  EXPECT_EQ(texty(t[1].Objekty[0].Zmeny),
            (std::vector<std::string>{"Trigger v databázi se změnil", "Trigger je v databázi vypnut"}));
  EXPECT_EQ(t[2].Tabulka, "GTabC");
  EXPECT_EQ(texty(t[2].Objekty[0].Zmeny), std::vector<std::string>{"Trigger v databázi chybí"});
  EXPECT_EQ(t[3].Tabulka, "TabUmisteni");
  EXPECT_EQ(t[3].Objekty[0].Objekt, "$TRIGGER$et_TabUmisteni_WMS");
}

TEST_F(Synchronizace, TriggerMovedToAnotherTableIsDroppedAndCreated) {
  tabulka("GTabA", "");
  tabulka("GTabB", "CREATE TRIGGER tr_X ON GTabB FOR INSERT AS");
  db.answer(sqlTriggery("N'GTabA',N'GTabB'", "NOT LIKE"),
            {host::ResultSet{{"id", "", "", ""},
                             {radek(1, 1, "CREATE TRIGGER [tr_X] ON [dbo].[GTabA] FOR INSERT AS")}}});
  Tx tx(k);
  KrokTriggery(k, tx);
  EXPECT_EQ(tx.XSL(), (Prikazy{"DROP TRIGGER [tr_X]", "CREATE TRIGGER tr_X ON GTabB FOR INSERT AS"}));
  ASSERT_EQ(tx.SL_Tab().size(), 2u);
  EXPECT_EQ(tx.SL_Tab()[0].Tabulka, "GTabA");
  EXPECT_EQ(tx.SL_Tab()[1].Tabulka, "GTabB");
}

TEST_F(Synchronizace, TriggersOfAnotherDatabaseLeaveExternalTriggersOut) {
  tabulka("GTabA", "CREATE TRIGGER tr_GTabA ON GTabA FOR INSERT AS");
  // Assigns the table to the database checked below; the entry at index 1 is the one tabulka has
  // just added.
  kat.Tabulky[1]->Databaze = "Sklad";
  kat.ExtTrigger.push_back(
      {"TabUmisteni", {}, "CREATE TRIGGER et_TabUmisteni_WMS ON TabUmisteni FOR INSERT AS"});
  k.FTestDB = "Sklad";
  Tx tx(k);
  KrokTriggery(k, tx);
  // No LIKE query for TabUmisteni was sent, so external triggers are left out before anything is
  // asked. The query that was sent has no scripted answer, and the trigger then counts as missing.
  EXPECT_EQ(db.executed(), Prikazy{sqlTriggery("N'GTabA'", "NOT LIKE")});
  EXPECT_EQ(tx.XSL(), Prikazy{"CREATE TRIGGER tr_GTabA ON GTabA FOR INSERT AS"});
}

namespace {

// Agrees without unchecking any line, so Konec runs the whole plan.
struct Potvrzeni : IRevizeSkriptu {
  bool Potvrd(TRevize&) override { return true; }
};

// The simulated database holds what the server would: texts as sent, disabled flags, names without regard to
// case.
struct SynchronizaceSim : ::testing::Test, host_test::TSpojeniNa<host::SimDatabase> {
  TplgKatalog kat;
  TKontextInstalace k{TOrbeno(session.get()), kat};
  Potvrzeni potvrzeni;

  SynchronizaceSim() {
    kat.Tabulky.resize(2);
    // Index 1 has to be given a definition before its members are set through ->, since resize
    // leaves the entry empty.
    kat.Tabulky[1] = TplgTabulkaDef{};
    kat.Tabulky[1]->SelfIdent = 1;
    kat.Tabulky[1]->JmenoSys = "GTabA";
    kat.Tabulky[1]->DefiniceTriggeru = "CREATE TRIGGER tr_GTabA ON GTabA FOR INSERT AS\rSET NOCOUNT ON";
    // The quotes in 'x' are there on purpose: they show whether the text survives each level of
    // literal it is wrapped in.
    kat.UProc = {{}, {{}, "", "CREATE PROCEDURE ep_X\rAS\rSELECT 'x'"}};
    kat.Funkce = {{}, {{}, "", "CREATE FUNCTION dbo.fn_A()\rRETURNS INT AS BEGIN RETURN 1 END"}};
    kat.ExtTrigger = {
        {}, {"TabHost", {}, "CREATE TRIGGER et_TabHost_WMS ON TabHost FOR INSERT AS\rSET NOCOUNT ON"}};
    k.FAktDB = k.FTestDB = "Orbeno";
    // Both tables must exist before the first run, because the triggers are created on them.
    // TabHost is not in kat.Tabulky; just the external trigger refers to it.
    k.H.SpustSQL("CREATE TABLE GTabA(ID INT NOT NULL)");
    k.H.SpustSQL("CREATE TABLE TabHost(ID INT NOT NULL)");
  }

  //! The statements of one installation of the three object kinds, run as the review would run them.
  std::vector<std::string> instaluj() {
    // Both phases are planned before either is run, so the second plan describes the database as
    // it was before the first phase made its changes.
    Tx faze1(k);
    KrokTriggery(k, faze1);
    Tx faze2(k);
    KrokUlozeneProcedury(k, faze2);
    KrokUzivatelskeFunkce(k, faze2);
    // The statements are copied before Konec, so the returned list does not depend on what running
    // does to the Tx.
    std::vector<std::string> skript = faze1.XSL();
    skript.insert(skript.end(), faze2.XSL().begin(), faze2.XSL().end());
    // EXPECT is used because an ASSERT macro cannot return from a function that yields a value.
    EXPECT_TRUE(faze1.Konec(potvrzeni));
    EXPECT_TRUE(faze2.Konec(potvrzeni));
    return skript;
  }
};

}  // namespace

TEST_F(SynchronizaceSim, InstallationCreatesEverythingAndASecondRunChangesNothing) {
  // The doubled quotes around x belong to the EXEC literal; the check of the stored text further
  // down finds them single again.
  EXPECT_EQ(instaluj(),
            (Prikazy{"CREATE TRIGGER tr_GTabA ON GTabA FOR INSERT AS\r\nSET NOCOUNT ON",
                     "CREATE TRIGGER et_TabHost_WMS ON TabHost FOR INSERT AS\r\nSET NOCOUNT ON",
                     celek("CREATE PROCEDURE dbo.ep_X\r\nAS\r\nSELECT ''x''", "DBO.EP_X"),
                     celek("CREATE FUNCTION dbo.fn_A()\r\nRETURNS INT AS BEGIN RETURN 1 END", "DBO.FN_A")}));
  host::SimSchema& s = db.state().currentDatabase();
  for (const char* jmeno : {"ep_X", "fn_A"}) {
    const host::SimModule* m = s.module(jmeno);
    ASSERT_NE(m, nullptr) << jmeno;
    EXPECT_EQ(m->grants, std::vector<std::string>{"PUBLIC"}) << jmeno;
  }
  // The text reaches the server exactly as the catalog gives it, through the literal of the unit.
  EXPECT_EQ(s.module("ep_X")->text, "CREATE PROCEDURE dbo.ep_X\r\nAS\r\nSELECT 'x'");
  // With everything in place, the text read back and the grants must compare as equal, otherwise
  // each installation would repeat the work.
  EXPECT_EQ(instaluj(), Prikazy{});
}

TEST_F(SynchronizaceSim, RightsRevokedByHandAreGrantedAgainAndNothingElse) {
  instaluj();
  // Clears the grants but leaves the texts alone, so the next plan must hold GRANT statements and
  // no ALTER.
  db.state().currentDatabase().module("ep_X")->grants.clear();
  db.state().currentDatabase().module("fn_A")->grants.clear();
  EXPECT_EQ(instaluj(), (Prikazy{"GRANT ALL ON DBO.EP_X TO PUBLIC", "GRANT ALL ON DBO.FN_A TO PUBLIC"}));
  EXPECT_EQ(db.state().currentDatabase().module("ep_X")->grants, std::vector<std::string>{"PUBLIC"});
  EXPECT_EQ(instaluj(), Prikazy{});
}

TEST_F(SynchronizaceSim, AGrantThatFailsLeavesNoProcedureBehind) {
  kat.Funkce = {{}};
  // The pattern is anchored at GRANT although the batch starts with SET XACT_ABORT, so the failure
  // strikes a statement inside the unit, after the procedure has been created.
  db.failMatching("^GRANT ALL ON DBO\\.EP_X",
                  host::SqlError(15151, 16, "Cannot find the object 'DBO.EP_X'."));
  Tx faze2(k);
  KrokUlozeneProcedury(k, faze2);
  EXPECT_THROW(faze2.Konec(potvrzeni), EPlgChyba);
  // A null module shows that the rollback also removed the procedure created just before the
  // failing grant.
  EXPECT_EQ(db.state().currentDatabase().module("ep_X"), nullptr);
  // The next run finds the procedure missing and creates it with its rights.
  Tx znovu(k);
  // A new Tx reads the database afresh. Only its plan is checked here, it is not run.
  KrokUlozeneProcedury(k, znovu);
  EXPECT_EQ(znovu.XSL(), Prikazy{celek("CREATE PROCEDURE dbo.ep_X\r\nAS\r\nSELECT ''x''", "DBO.EP_X")});
}

TEST_F(SynchronizaceSim, WithDatabaseSwitchingTheUnitRunsWholeInItsDatabase) {
  db.addDatabase("Sklad");
  // Index 1 is the procedure's definition. Its database and FTestDB must agree, while the current
  // database stays Orbeno.
  kat.UProc[1].Databaze = "Sklad";
  kat.Funkce = {{}};
  k.FTestDB = "Sklad";
  Tx faze2(k);
  faze2.SetPrepinat(true);
  KrokUlozeneProcedury(k, faze2);
  // The unit is wrapped once more, so its quotes double again: 'x' is ''x'' in the unit and
  // ''''x'''' here. The six quotes after x are those four plus two that close the inner literal.
  // The outer EXEC makes the unit a batch of its own, running after USE has switched the database.
  EXPECT_EQ(faze2.XSL(),
            Prikazy{"USE [Sklad]\rEXEC(N'SET XACT_ABORT ON\rBEGIN TRANSACTION\r"
                    "EXEC(N''CREATE PROCEDURE dbo.ep_X\r\nAS\r\nSELECT ''''x'''''')\r"
                    "GRANT ALL ON DBO.EP_X TO PUBLIC\rCOMMIT TRANSACTION\rSET XACT_ABORT OFF')"});
  ASSERT_TRUE(faze2.Konec(potvrzeni));
  host::SimModule* m = db.state().database("Sklad")->module("ep_X");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->text, "CREATE PROCEDURE dbo.ep_X\r\nAS\r\nSELECT 'x'");
  EXPECT_EQ(m->grants, std::vector<std::string>{"PUBLIC"});
  // The current database must stay untouched; a missing USE would have put the procedure here.
  EXPECT_EQ(db.state().database("Orbeno")->module("ep_X"), nullptr);
  // Fails if the simulator reported a statement as not understood, which could otherwise pass
  // unnoticed. An entry without that flag counts as understood.
  for (const auto& e : transcript.ofOp("SpustSQL"))
    EXPECT_TRUE(e.value("result", nlohmann::json::object()).value("understood", true)) << e.dump();
}

TEST_F(SynchronizaceSim, ChangesBehindThePluginsBackAreUndoneInOneRun) {
  instaluj();
  k.H.SpustSQL("ALTER TABLE GTabA DISABLE TRIGGER tr_GTabA");
  k.H.SpustSQL("CREATE TRIGGER tr_Cizi ON GTabA FOR DELETE AS SET NOCOUNT ON");
  k.H.SpustSQL("CREATE TRIGGER et_TabHost_Cizi ON TabHost FOR DELETE AS SET NOCOUNT ON");
  k.H.SpustSQL("ALTER PROCEDURE dbo.ep_X\r\nAS\r\nSELECT 2");
  k.H.SpustSQL("CREATE PROCEDURE dbo.ep_Cizi AS SELECT 0");
  EXPECT_EQ(instaluj(), (Prikazy{"DROP TRIGGER [tr_Cizi]", "ALTER TABLE [GTabA] ENABLE TRIGGER [tr_GTabA]",
                                 "ALTER PROCEDURE dbo.ep_X\r\nAS\r\nSELECT 'x'"}));
  EXPECT_EQ(instaluj(), Prikazy{});
}

namespace {

//! Confirms after unchecking the procedure's lines with the given text.
struct Odskrtnuti : IRevizeSkriptu {
  // To be set before Konec; it has to equal the whole text of a change line, including a $PRAVA$
  // prefix.
  std::string text;
  bool Potvrd(TRevize& r) override {
    // Iterates by reference because the addresses of the lines are stored in Odskrtnute; a copy
    // made by the loop would be gone before Konec looks at it.
    for (const TZmenySkupiny& g : r.Skupiny)
      for (const TZmena& z : g.Zmeny)
        if (z.Text == text) r.Odskrtnute.push_back(&z);
    // Unchecking lines is not a refusal, so the rest of the plan may still run.
    return true;
  }
};

}  // namespace

TEST_F(SynchronizaceSim, UncheckingTheCreationLeavesOutTheWholeUnitAndTheRightsLineAlone) {
  kat.Funkce = {{}};
  struct Pripad {
    const char* nazev;
    const char* odskrtnuty;
    bool vytvorena;
  } pripady[] = {
      {"creation_unchecked_nothing_runs", "Uložená procedura tohoto názvu v databázi chybí", false},
      // The rights line only tells what the unit does; the unit runs whole.
      {"rights_line_unchecked_the_unit_still_runs", "$PRAVA$Nastavení práv k nové uložené proceduře", true},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    Tx faze2(k);
    KrokUlozeneProcedury(k, faze2);
    // The plan is the same in both cases, because unchecking takes effect later, inside Konec.
    ASSERT_EQ(faze2.XSL(), Prikazy{celek("CREATE PROCEDURE dbo.ep_X\r\nAS\r\nSELECT ''x''", "DBO.EP_X")});
    Odskrtnuti revize;
    revize.text = p.odskrtnuty;
    // Konec reports success even when the one creation was unchecked and nothing was left to run.
    ASSERT_TRUE(faze2.Konec(revize));
    host::SimModule* m = db.state().currentDatabase().module("ep_X");
    EXPECT_EQ(m != nullptr, p.vytvorena);
    if (m) {
      EXPECT_EQ(m->grants, std::vector<std::string>{"PUBLIC"});
    }
    // Brings the database back to a state without the procedure, so the next case plans a creation
    // again. The guard is needed because the first case creates nothing.
    k.H.SpustSQL("IF OBJECT_ID(N'dbo.ep_X') IS NOT NULL DROP PROCEDURE dbo.ep_X");
  }
}
