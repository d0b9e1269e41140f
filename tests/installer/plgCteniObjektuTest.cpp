#include <gtest/gtest.h>

#include "HostTestPomocne.h"
#include "ScriptedDatabase.h"
#include "plgChyba.h"
#include "plgCteniObjektu.h"
#include "plgFatal.h"

namespace {

using Radky = std::vector<std::string>;

com::Variant T(const char* s) {
  return com::Variant::fromUtf8(s);
}

// A catalog of two plug-in tables and the host's current database "Helios", read through the scripted
// database.
struct Cteni : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  TplgKatalog kat;
  // Has to be declared after kat, which it is built from. It goes on seeing kat, so entries that a
  // test adds later are visible to the functions called with k.
  TKontextInstalace k{TOrbeno(session.get()), kat};
  host_test::TChybyBuilduVyjimkou chyby;

  void SetUp() override {
    // Slot 0 stays empty, so that the index of a table equals its SelfIdent. The procedure,
    // function and external trigger lists below also begin with a default slot 0, which yields no
    // object.
    kat.Tabulky.resize(3);
    kat.Tabulky[1] = TplgTabulkaDef{};
    kat.Tabulky[1]->SelfIdent = 1;
    kat.Tabulky[1]->JmenoSys = "GTabA";
    kat.Tabulky[2] = TplgTabulkaDef{};
    kat.Tabulky[2]->SelfIdent = 2;
    kat.Tabulky[2]->JmenoSys = "GTabB";
    kat.UProc.resize(1);
    kat.Funkce.resize(1);
    kat.ExtTrigger.resize(1);
    // FAktDB is the host's current database and FTestDB the one being examined. They start out
    // equal; a test that wants another database examined changes FTestDB alone.
    k.FAktDB = "Helios";
    k.FTestDB = "Helios";
    // An entry with the legislation set {5} is left out under this value, while {3} or an empty
    // set lets it in.
    k.Legislativa = 3;
  }

  // The defaults describe a procedure for every legislation in the current database: an empty set
  // sets no limit and an empty database name stands for FAktDB.
  void procedura(const char* text, TplgMnozinaLegislativa leg = {}, const char* databaze = "") {
    kat.UProc.push_back(TplgUlozenaProcedura{leg, databaze, text});
  }
  void funkce(const char* text) { kat.Funkce.push_back(TplgUzivatelskaFunkce{{}, "", text}); }
  void externi(const char* tabulka, const char* text, TplgMnozinaLegislativa leg = {}) {
    kat.ExtTrigger.push_back(TplgExterniTrigger{tabulka, leg, text});
  }
  // Turns the outcome into text, so that a table of cases can hold expected errors and "(no
  // error)" in the same column. An exception of another type is not caught here and fails the
  // test.
  std::string chybaBuildu(const std::function<void()>& f) {
    try {
      f();
    } catch (const EPlgChyba& e) {
      return e.what();
    }
    return "(no error)";
  }
};

}  // namespace

// CRLF counts as one break, but in "A\r\r\nB\r\n" the first CR is a break of its own, which gives
// the empty line between A and B. The break at the very end opens no further line, and an empty
// text has no lines at all, not one empty line.
TEST(RozdelNaRadky, SplitsAtEveryKindOfLineBreakAndKeepsInnerEmptyLines) {
  EXPECT_EQ(RozdelNaRadky("A\r\nB\rC\nD"), (Radky{"A", "B", "C", "D"}));
  EXPECT_EQ(RozdelNaRadky("A\r\r\nB\r\n"), (Radky{"A", "", "B"}));
  EXPECT_EQ(RozdelNaRadky(""), Radky{});
}

// The tolerance covers the end of the text alone. In the first case the right side splits into
// five lines, the last two blank, and still equals the three on the left. A blank line at the
// start, a doubled blank inside a line or a keyword in other letter case makes the texts differ.
TEST(TextyShodne, IgnoresTrailingLineBreaksAndBlanksOnlyAndLineBreakKind) {
  struct Pripad {
    const char* nazev;
    const char* a;
    const char* b;
    bool shodne;
  } pripady[] = {
      {"trailing_blank_lines", "CREATE PROC a\rAS\rSELECT 1", "CREATE PROC a\r\nAS\r\nSELECT 1\r\n\r\n  \r\n",
       true},
      {"cr_against_lf", "A\rB", "A\nB", true},
      {"keyword_case", "CREATE PROC a AS SELECT 1", "CREATE PROC a AS select 1", false},
      {"inner_blank", "SELECT  1", "SELECT 1", false},
      {"leading_blank_line", "\rSELECT 1", "SELECT 1", false},
      {"trailing_blanks_inside_last_text_line", "SELECT 1  ", "SELECT 1", true},
  };
  for (const Pripad& p : pripady)
    EXPECT_EQ(TextyShodne(RozdelNaRadky(p.a), RozdelNaRadky(p.b)), p.shodne) << p.nazev;
}

// The search is for the bare upper-case letters, not for a whole word, so it stops at "CREATEd"
// inside the comment and passes over "create". When nothing matches, the text comes back uncut.
TEST(OdCreate, CutsAtTheFirstUpperCaseCreate) {
  EXPECT_EQ(OdCreate("-- create the report\r\n/* CREATEd */CREATE PROC x"), "CREATEd */CREATE PROC x");
  EXPECT_EQ(OdCreate("-- create only\r\nALTER PROC x"), "-- create only\r\nALTER PROC x");
}

TEST(JmenoObjektu, ProceduresAndFunctionsAreKeyedWithTheOwnerAndRememberWhereItGoes) {
  const std::size_t bez = std::string::npos;
  struct Pripad {
    const char* nazev;
    Radky text;
    bool funkce;
    // Upper case, without brackets, owner and name joined by a dot. DBO is supplied when the text
    // names no owner, any other owner is kept, and a text without a name gives an empty key.
    std::string klic;
    // Zero-based offset in the whole text with a line break counted as one character; npos when an
    // owner is already there or no name is found. For the name on the next line, "CREATE
    // PROCEDURE" fills 0 to 15, the break is 16, two blanks are 17 and 18, so ep_Z stands at 19.
    std::size_t pozice;
  } pripady[] = {
      {"without_owner", {"CREATE PROCEDURE ep_X", "AS SELECT 1"}, false, "DBO.EP_X", 17},
      {"bracketed_owner", {"CREATE PROC [dbo].[ep_Y] @a INT"}, false, "DBO.EP_Y", bez},
      {"lower_case_owner", {"CREATE PROC dbo.ep_Y"}, false, "DBO.EP_Y", bez},
      {"name_on_the_next_line", {"CREATE PROCEDURE", "  ep_Z", "AS"}, false, "DBO.EP_Z", 19},
      {"tab_before_the_name", {"CREATE PROCEDURE\tep_T\tAS"}, false, "DBO.EP_T", 17},
      {"bracketed_name_without_owner", {"CREATE PROCEDURE [ep_B] AS"}, false, "DBO.EP_B", 17},
      {"other_owner_stays", {"CREATE PROCEDURE abc.ep_O AS"}, false, "ABC.EP_O", bez},
      {"function_with_owner", {"CREATE FUNCTION dbo.[fn_A] (@x INT)"}, true, "DBO.FN_A", bez},
      {"function_without_owner", {"create function fn_B(@x INT) RETURNS INT"}, true, "DBO.FN_B", 16},
      {"no_name", {"SELECT 1"}, false, "", bez},
  };
  for (const Pripad& p : pripady) {
    TJmenoObjektu j = p.funkce ? JmenoUzivatelskeFunkce(p.text) : JmenoUlozeneProcedury(p.text);
    EXPECT_EQ(j.Klic, p.klic) << p.nazev;
    EXPECT_EQ(j.Pozice, p.pozice) << p.nazev;
  }
}

TEST(JmenoObjektu, OwnerGoesInWhereTheNameStands) {
  Radky r{"CREATE PROCEDURE", "  ep_Z", "AS"};
  // The offset is turned back into a line and a column: 19 less the 16 characters and the break of
  // the first line is column 2 of the second, so the indentation stays before the owner.
  VlozVlastnika(r, JmenoUlozeneProcedury(r).Pozice);
  EXPECT_EQ(r, (Radky{"CREATE PROCEDURE", "  dbo.ep_Z", "AS"}));
  // For a bracketed name the position is that of the bracket, so the owner lands in front of it
  // and not inside.
  Radky b{"CREATE PROCEDURE [ep_B] AS"};
  VlozVlastnika(b, JmenoUlozeneProcedury(b).Pozice);
  EXPECT_EQ(b, (Radky{"CREATE PROCEDURE dbo.[ep_B] AS"}));
}

// The key is the table followed directly by the trigger name, in upper case and with no separator.
// An owner of the trigger is dropped, but an owner written before the table is kept and becomes
// part of the key.
TEST(JmenoTriggeru, NameWithoutOwnerTableWithItAndTheKeyJoinsBoth) {
  const Radky a{"CREATE TRIGGER [dbo].[tr_GTabA_U] ON [dbo].[GTabA]", "FOR UPDATE AS"};
  EXPECT_EQ(JmenoTriggeru(a), "tr_GTabA_U");
  EXPECT_EQ(TabulkaTriggeru(a), "dbo.GTabA");
  EXPECT_EQ(KlicTriggeru(a), "DBO.GTABATR_GTABA_U");
  const Radky b{"CREATE TRIGGER tr_X ON", "GTabB FOR INSERT AS"};
  EXPECT_EQ(JmenoTriggeru(b), "tr_X");
  EXPECT_EQ(TabulkaTriggeru(b), "GTabB");
  EXPECT_EQ(KlicTriggeru(b), "GTABBTR_X");
}

// A bracketed name is read as the server reads it: blanks, an " ON " and a doubled "]]" inside the brackets
// belong to the name, and the table is the one after the name.
TEST(JmenoTriggeru, BracketedNameIsReadWholeWithItsOwnBlanksAndBrackets) {
  const Radky a{"CREATE TRIGGER [tr a]]b ON x; --] ON [dbo].[GTab A] FOR INSERT AS"};
  EXPECT_EQ(JmenoTriggeru(a), "tr a]b ON x; --");
  EXPECT_EQ(TabulkaTriggeru(a), "dbo.GTab A");
  const Radky b{"CREATE TRIGGER [dbo].[tr_q'; DROP TABLE GTabLogWMS; --] ON GTabLogWMS", "AFTER INSERT AS"};
  EXPECT_EQ(JmenoTriggeru(b), "tr_q'; DROP TABLE GTabLogWMS; --");
  EXPECT_EQ(TabulkaTriggeru(b), "GTabLogWMS");
}

// Of the four entries two remain: the second fails on the legislation, the third on the database.
// The last one shows that database names are compared without regard to case, as "helios" matches
// "Helios".
TEST_F(Cteni, ProcedureSourceKeepsTheDatabaseAndLegislationAndGetsTheOwner) {
  procedura("CREATE PROCEDURE ep_X\rAS\rSELECT 1");
  procedura("CREATE PROCEDURE dbo.ep_JinaLegislativa AS", {5});
  procedura("CREATE PROCEDURE dbo.ep_JinaDatabaze AS", {}, "Sklad");
  procedura("CREATE PROC dbo.ep_W AS", {3}, "helios");
  std::vector<TObjektVDB> z = ZdrojUlozenychProcedur(k);
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(z[0].Klic, "DBO.EP_X");
  EXPECT_EQ(z[0].Radky, (Radky{"CREATE PROCEDURE dbo.ep_X", "AS", "SELECT 1"}));
  EXPECT_EQ(z[1].Klic, "DBO.EP_W");
  EXPECT_EQ(z[1].Radky, (Radky{"CREATE PROC dbo.ep_W AS"}));

  // Entries without a database belong to FAktDB, not to whichever database is examined, so they
  // drop out here and just the one that names Sklad is left.
  k.FTestDB = "Sklad";
  z = ZdrojUlozenychProcedur(k);
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].Klic, "DBO.EP_JINADATABAZE");
}

// The prefix, the owner and the plug-in's identifier are checked, and the message carries the
// normalised key. The identifier is found in any letter case, as p_KAPX passes for "Kap". A
// procedure starting with ep_ does without it, but a function starting with ef_ does not.
TEST_F(Cteni, NameRulesOfProceduresAndFunctionsStopTheProgram) {
  struct Pripad {
    const char* text;
    bool funkce;
    const char* identifikator;
    std::string chyba;
  } pripady[] = {
      {"CREATE PROCEDURE Xyz AS", false, "", "DBO.XYZ - chybí prefix v názvu uložené procedury!"},
      {"CREATE PROCEDURE abc.ep_X AS", false, "", "ABC.EP_X - uložená procedura musí mít vlastníka 'dbo.'!"},
      {"CREATE PROCEDURE dbo.p_X AS", false, "Kap",
       "DBO.P_X - chybí identifikátor 'Kap' v názvu uložené procedury!"},
      {"CREATE PROCEDURE dbo.ep_X AS", false, "Kap", "(no error)"},
      {"CREATE PROCEDURE dbo.p_KAPX AS", false, "Kap", "(no error)"},
      {"CREATE FUNCTION fX() RETURNS INT", true, "", "DBO.FX - chybí prefix v názvu uživatelské funkce!"},
      {"CREATE FUNCTION abc.f_X() RETURNS INT", true, "",
       "ABC.F_X - uživatelská funkce musí mít vlastníka 'dbo.'!"},
      {"CREATE FUNCTION dbo.hf_X() RETURNS INT", true, "",
       "DBO.HF_X - uživatelská funkce nesmí začínat prefixem 'hf_'!"},
      {"CREATE FUNCTION dbo.ef_X() RETURNS INT", true, "Kap",
       "DBO.EF_X - chybí identifikátor 'Kap' v názvu uživatelské funkce!"},
  };
  for (const Pripad& p : pripady) {
    // Drops the entry of the previous case and keeps slot 0. An offending entry left behind would
    // raise its own error again and spoil the result of the next case.
    kat.UProc.resize(1);
    kat.Funkce.resize(1);
    kat.IdentifikatorPluginu = p.identifikator;
    if (p.funkce)
      funkce(p.text);
    else
      procedura(p.text);
    EXPECT_EQ(chybaBuildu([&] { p.funkce ? ZdrojUzivatelskychFunkci(k) : ZdrojUlozenychProcedur(k); }),
              p.chyba)
        << p.text;
  }
}

// Triggers of the plug-in's tables come first, then the external ones. GTabB is left out because
// its table lies in Sklad, and the second external trigger because of its legislation.
TEST_F(Cteni, TriggerSourceHoldsInstallableTablesAndExternalTriggersOfTheCurrentDatabase) {
  kat.Tabulky[1]->DefiniceTriggeru = "CREATE TRIGGER tr_GTabA ON GTabA FOR INSERT AS\rSELECT 1";
  kat.Tabulky[2]->DefiniceTriggeru = "CREATE TRIGGER tr_GTabB ON GTabB FOR INSERT AS";
  kat.Tabulky[2]->Databaze = "Sklad";
  externi("TabUmisteni", "CREATE TRIGGER et_TabUmisteni_WMS ON TabUmisteni FOR INSERT AS");
  externi("TabKmenZbozi", "CREATE TRIGGER et_TabKmenZbozi_X ON TabKmenZbozi FOR INSERT AS", {5});
  std::vector<TObjektVDB> z = ZdrojTriggeru(k);
  ASSERT_EQ(z.size(), 2u);
  EXPECT_EQ(z[0].Klic, "GTABATR_GTABA");
  EXPECT_EQ(z[0].Radky, (Radky{"CREATE TRIGGER tr_GTabA ON GTabA FOR INSERT AS", "SELECT 1"}));
  EXPECT_EQ(z[1].Klic, "TABUMISTENIET_TABUMISTENI_WMS");

  // An external trigger carries no database of its own and counts for the current one, so with
  // Sklad examined just the trigger of GTabB remains.
  k.FTestDB = "Sklad";
  z = ZdrojTriggeru(k);
  ASSERT_EQ(z.size(), 1u);
  EXPECT_EQ(z[0].Klic, "GTABBTR_GTABB");
}

// The reader's query for own tables leaves out names made of et_ and the table name. An own
// trigger named so would never be found on the server again, hence the error while the source is
// built.
TEST_F(Cteni, OwnTableTriggerNamedEtStopsTheProgram) {
  kat.Tabulky[1]->DefiniceTriggeru = "CREATE TRIGGER et_GTabA ON GTabA FOR INSERT AS";
  EXPECT_EQ(chybaBuildu([&] { ZdrojTriggeru(k); }),
            "et_GTabA - název triggeru nesmí začínat na \001et_\001 !");
}

// Each stored row arrives as two halves of up to 2000 characters, each closed by a "|" that the
// reader removes; the mark keeps blanks at the end of a half from being lost. Rows with the same
// id are joined before the cut at CREATE, so a break may fall inside a name, as in "dbo.ep_" and
// "W AS".
TEST_F(Cteni, ProcedureReaderJoinsRowsAndHalvesAndCutsAtCreate) {
  procedura("CREATE PROCEDURE ep_X AS");
  procedura("CREATE PROC dbo.ep_W AS");
  // The names asked for are those of the source keys without the owner, in upper case and in
  // catalog order.
  db.answer(
      "SELECT c.id,\rSUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM "
      "sysobjects\r"
      "JOIN syscomments c ON sysobjects.id=c.id\rWHERE sysobjects.name IN(N'EP_X',N'EP_W') AND "
      "sysobjects.xtype='P'\rORDER BY c.id,c.colid",
      {host::ResultSet{{"id", "", ""},
                       {{com::Variant(10), T("-- create první\r\nCREATE PROCEDURE dbo.ep_X  |"), T("|")},
                        {com::Variant(10), T("\r\nAS SELECT 1|"), T("  |")},
                        {com::Variant(11), T("CREATE PROC dbo.ep_|"), T("W AS|")}}}});
  // The rights of PUBLIC on the procedures found; the server gives the name as created.
  db.answer(
      "SELECT sysobjects.name\rFROM sysprotects\rJOIN sysobjects ON sysprotects.id=sysobjects.id\r"
      "WHERE sysobjects.name IN(N'EP_X',N'EP_W') AND sysobjects.xtype='P'\r"
      "AND sysprotects.uid=0 AND sysprotects.action IN(193,224) AND sysprotects.protecttype IN(204,205)",
      {host::ResultSet{{"name"}, {{T("ep_W")}}}});
  std::vector<TObjektVDB> d = CtiUlozeneProcedury(k, ZdrojUlozenychProcedur(k));
  EXPECT_TRUE(db.unmatched().empty());
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].Klic, "DBO.EP_X");
  EXPECT_EQ(d[0].Radky, (Radky{"CREATE PROCEDURE dbo.ep_X  ", "AS SELECT 1  "}));
  EXPECT_FALSE(d[0].PravaPublic);
  EXPECT_EQ(d[1].Klic, "DBO.EP_W");
  EXPECT_EQ(d[1].Radky, (Radky{"CREATE PROC dbo.ep_W AS"}));
  // The rights query answered "ep_W" while the key holds EP_W, so the two are matched regardless
  // of case. EP_X is not among its rows and stays without the right.
  EXPECT_TRUE(d[1].PravaPublic);
}

TEST_F(Cteni, FunctionReaderAsksForTheThreeFunctionKinds) {
  funkce("CREATE FUNCTION dbo.fn_A() RETURNS INT AS BEGIN RETURN 1 END");
  db.answer(
      "SELECT c.id,\rSUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM "
      "sysobjects\r"
      "JOIN syscomments c ON sysobjects.id=c.id\rWHERE sysobjects.name IN(N'FN_A') AND "
      "sysobjects.xtype IN('FN','IF','TF')\rORDER BY c.id, c.colid",
      {host::ResultSet{{"id", "", ""}, {{com::Variant(7), T("CREATE FUNCTION [dbo].[fn_A] ()|"), T("|")}}}});
  db.answer(
      "SELECT sysobjects.name\rFROM sysprotects\rJOIN sysobjects ON sysprotects.id=sysobjects.id\r"
      "WHERE sysobjects.name IN(N'FN_A') AND sysobjects.xtype IN('FN','IF','TF')\r"
      "AND sysprotects.uid=0 AND sysprotects.action IN(193,224) AND sysprotects.protecttype IN(204,205)",
      {host::ResultSet{{"name"}, {}}});
  std::vector<TObjektVDB> d = CtiUzivatelskeFunkce(k, ZdrojUzivatelskychFunkci(k));
  EXPECT_TRUE(db.unmatched().empty());
  ASSERT_EQ(d.size(), 1u);
  // The key is taken from the text the server returned, and its brackets do not matter.
  EXPECT_EQ(d[0].Klic, "DBO.FN_A");
  EXPECT_FALSE(d[0].PravaPublic);
}

// An empty list of names would produce "IN()", which is not valid SQL, so the readers return an
// empty result before building a statement.
TEST_F(Cteni, ReadersWithNothingToAskRunNoQuery) {
  EXPECT_TRUE(CtiUlozeneProcedury(k, {}).empty());
  EXPECT_TRUE(CtiUzivatelskeFunkce(k, {}).empty());
  EXPECT_TRUE(CtiTriggery(k).empty());  // FTabWhere empty, no external trigger
  EXPECT_TRUE(db.executed().empty());
}

TEST_F(Cteni, TriggerReaderSkipsEtTriggersOfOwnTablesAndKeepsOnlyTheCatalogsOnHostTables) {
  // Has to come before CtiTriggery, because it fills FTabWhere with the table names for the first
  // query. It sends no statement itself, as the list of executed ones below shows.
  NactiInstalovaneTabulky(k);
  externi("TabUmisteni", "CREATE TRIGGER et_TabUmisteni_WMS ON TabUmisteni FOR INSERT AS");
  // The same host table in other letters: the second query must name TabUmisteni once, in the
  // spelling that came first.
  externi("tabumisteni", "CREATE TRIGGER et_TabUmisteni_Druhy ON TabUmisteni FOR DELETE AS");
  const std::string vlastni =
      "SELECT syscomments.id,\rOBJECTPROPERTY(sysobjects.id,'ExecIsTriggerDisabled'),\r"
      "SUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\r"
      "FROM sysobjects, syscomments, sysobjects o2\rWHERE sysobjects.xtype='TR'\r"
      "AND sysobjects.id=syscomments.id\rAND o2.id=sysobjects.parent_obj\rAND o2.name IN(N'GTabA',N'GTabB')\r"
      "AND sysobjects.name NOT LIKE N'et_'+o2.name+N'%'\rORDER BY syscomments.id,syscomments.colid";
  const std::string hostitelske =
      "SELECT syscomments.id,\rOBJECTPROPERTY(sysobjects.id,'ExecIsTriggerDisabled'),\r"
      "SUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\r"
      "FROM sysobjects, syscomments, sysobjects o2\rWHERE sysobjects.xtype='TR'\r"
      "AND sysobjects.id=syscomments.id\rAND o2.id=sysobjects.parent_obj\rAND o2.name IN(N'TabUmisteni')\r"
      "AND sysobjects.name LIKE N'et_'+o2.name+N'%'\rORDER BY syscomments.id,syscomments.colid";
  // Both rows of id 5 form one trigger, with the table name in the second row. Its disabled flag
  // stays 1 from the first row although the second says 0.
  db.answer(vlastni, {host::ResultSet{
                         {"id", "", "", ""},
                         {{com::Variant(5), com::Variant(1), T("/* x */ CREATE TRIGGER tr_A ON|"), T("|")},
                          {com::Variant(5), com::Variant(0), T(" GTabA FOR INSERT AS|"), T("|")},
                          {com::Variant(6), com::Variant(0), T("CREATE TRIGGER tr_B ON GTabB|"), T("|")}}}});
  // The host tables may carry et_ triggers that are not in the catalog. The first of these matches
  // no catalog key and is dropped, while the second matches in spite of its lower case.
  db.answer(hostitelske,
            {host::ResultSet{{"id", "", "", ""},
                             {{com::Variant(8), com::Variant(0),
                               T("CREATE TRIGGER et_TabUmisteni_Cizi ON TabUmisteni|"), T("|")},
                              {com::Variant(9), com::Variant(1),
                               T("CREATE TRIGGER et_tabumisteni_wms ON TabUmisteni|"), T("|")}}}});
  std::vector<TObjektVDB> d = CtiTriggery(k);
  EXPECT_EQ(db.executed(), (std::vector<std::string>{vlastni, hostitelske}));
  EXPECT_TRUE(db.unmatched().empty());
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0].Klic, "GTABATR_A");
  EXPECT_EQ(d[0].Radky, (Radky{"CREATE TRIGGER tr_A ON GTabA FOR INSERT AS"}));
  EXPECT_EQ(d[0].Vypnuto, 1);
  EXPECT_EQ(d[1].Klic, "GTABBTR_B");
  EXPECT_EQ(d[1].Vypnuto, 0);
  EXPECT_EQ(d[2].Klic, "TABUMISTENIET_TABUMISTENI_WMS");
  EXPECT_EQ(d[2].Vypnuto, 1);
}

// External triggers sit on host tables of the current database, so with another database examined
// the second query is not sent. "NOT LIKE" identifies the one that remains as the query for own
// tables.
TEST_F(Cteni, TriggerReaderOfAnotherDatabaseReadsOnlyOwnTables) {
  kat.Tabulky[1]->Databaze = "Sklad";
  kat.Tabulky[2]->Databaze = "Sklad";
  k.FTestDB = "Sklad";
  NactiInstalovaneTabulky(k);
  externi("TabUmisteni", "CREATE TRIGGER et_TabUmisteni_WMS ON TabUmisteni FOR INSERT AS");
  CtiTriggery(k);
  ASSERT_EQ(db.executed().size(), 1u);
  EXPECT_NE(db.executed()[0].find("NOT LIKE"), std::string::npos);
}

TEST_F(Cteni, QueryErrorEndsTheRead) {
  procedura("CREATE PROCEDURE dbo.ep_X AS");
  // The pattern fits any statement, so the very first query fails. The SqlError reaches the caller
  // as EPlgChyba with the server's text alone, without the number 208 or the level 16.
  db.fail(".*", host::SqlError(208, 16, "Invalid object name 'syscomments'."));
  try {
    CtiUlozeneProcedury(k, ZdrojUlozenychProcedur(k));
    ADD_FAILURE() << "the read went on after the query failed";
  } catch (const EPlgChyba& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid object name 'syscomments'.");
  }
}
