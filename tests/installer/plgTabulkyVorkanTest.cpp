// The plug-in's own tables against the simulated server: every column after a fresh installation, computed
// columns as servers of several generations store them, and silent installations over columns that hold
// values.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "SimDatabase.h"
#include "plgChyba.h"
#include "plgFatal.h"
#include "plgInstalace.h"
#include "plgKatalog.h"
#include "plgRevizeHostitel.h"

namespace {

using instalace_test::ZaznamVerze;

using Pripojeni = host_test::TSpojeni;

struct TabulkyVorkan : ::testing::Test {
  // Members are initialised in the order they are declared, so db has to stay above katalog, which
  // is constructed from it, and katalog above kat, which refers into it.
  host::SimDatabase db;
  host_test::TKatalogVorkan katalog{db};
  TplgKatalog& kat = katalog.kat;

  //! A silent installation on a new connection; the connection stays for inspection.
  bool instaluj(std::unique_ptr<Pripojeni>& p) { return instalace_test::TichaInstalace(db, kat, p); }

  //! The rows of a query, each row's values joined by "|".
  std::vector<std::string> radky(const std::string& sql) {
    host_test::KeKontroleGramatiky({sql}, host_test::BeziciTest());
    std::vector<std::string> v;
    const host::BatchResult vysledek = db.execute(sql);
    for (const auto& r : vysledek.resultSets.at(0).rows) {
      std::string t;
      for (std::size_t i = 0; i < r.size(); ++i) t += (i ? "|" : "") + r[i].toUtf8();
      v.push_back(t);
    }
    return v;
  }

  //! The journal entries of kind 1.
  std::vector<std::string> zurnal1() {
    // Texts come back in journal order, and from everything written since the journal was last
    // emptied. A test that wants the entries of one installation therefore clears the journal just
    // before running it.
    std::vector<std::string> v;
    for (const auto& z : db.state().journal)
      if (z.kind == 1) v.push_back(z.text);
    return v;
  }
};

//! "Table.Column type[ IDENTITY] NULL|NOT NULL[ DEFAULT stored][ AS ...]" as the database holds it.
std::string popis(const host::SimTable& t, const host::SimColumn& c) {
  // The order of the parts is fixed by the literals in the first test. For example, a numeric
  // column that is NOT NULL and has a default comes out as "GTabLogX.Y numeric(19,6) NOT NULL
  // DEFAULT ((0.0))", so a change here means rewriting that list.
  std::string s = t.name + "." + c.name + " " + c.type.name;
  if (c.type.hasLength()) s += "(" + std::to_string(c.type.length) + ")";
  if (c.type.isNumeric())
    s += "(" + std::to_string(c.type.precision) + "," + std::to_string(c.type.scale) + ")";
  if (c.identity) s += " IDENTITY";
  s += c.nullable ? " NULL" : " NOT NULL";
  // A default is held as a constraint of the table, not as a property of the column, so it is
  // found through its one column name. The loop does not stop at the first hit: a second default
  // on the same column would be appended too and break the comparison.
  for (const auto& k : t.constraints)
    if (k.kind == host::SimConstraint::Kind::Default && k.columns.size() == 1 && k.columns[0] == c.name)
      s += " DEFAULT " + k.text;
  // Just the mark is written, not the formula. The list thus checks that a column is computed,
  // while its stored text is left to the test of the CONVERT forms.
  if (c.isComputed()) s += " AS";
  return s;
}

}  // namespace

// The comparison works in both directions: a missing column, a surplus one or a differing
// attribute makes the two lists unequal. A column added to the catalogue's GTab tables therefore
// needs its line here.
TEST_F(TabulkyVorkan, FreshInstallationGivesEveryColumnOfTheTenTablesItsTypeLengthNullabilityAndDefault) {
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(p));
  // Written from the warehouse schema; the view of inactive labels is not a table of the database.
  std::vector<std::string> ocekavano = {
      "GTabKonfiguraceUniKaprolint.ID int NOT NULL DEFAULT ((0))",
      "GTabKonfiguraceUniKaprolint.Kategorie1Rad nvarchar(2) NULL",
      "GTabKonfiguraceUniKaprolint.Kategorie2Rad nvarchar(2) NULL",
      "GTabKonfiguraceUniKaprolint.TiskFormManJed int NULL",
      "GTabKonfiguraceUniKaprolint.TiskFormBal int NULL",
      "GTabKonfiguraceUniKaprolint.SkladyVC nvarchar(255) NULL",

      "GTabOpozdenaRealizace.ID int IDENTITY NOT NULL",
      "GTabOpozdenaRealizace.IDDokZbo int NOT NULL",
      "GTabOpozdenaRealizace.IDPohybManJedPrevod int NULL",
      "GTabOpozdenaRealizace.RealizovatNavazDoklad bit NOT NULL DEFAULT ((0))",
      "GTabOpozdenaRealizace.StavRealizace smallint NULL",
      "GTabOpozdenaRealizace.DatumRealizace datetime NULL",
      "GTabOpozdenaRealizace.PocetPokusu int NULL",
      "GTabOpozdenaRealizace.DatPorizeni datetime NOT NULL DEFAULT (getdate())",
      "GTabOpozdenaRealizace.Autor nvarchar(128) NOT NULL DEFAULT (suser_sname())",

      "GTabVazbaManJedDoklad.ID int NOT NULL",
      "GTabVazbaManJedDoklad.Blokovano bit NOT NULL DEFAULT ((0))",
      "GTabVazbaManJedDoklad.IDDoklad int NULL",
      "GTabVazbaManJedDoklad.IDPrikaz int NULL",
      "GTabVazbaManJedDoklad.IDVydejky int NULL",
      "GTabVazbaManJedDoklad.IDBP int NULL",
      "GTabVazbaManJedDoklad.NeuplneBP bit NOT NULL DEFAULT ((0))",
      "GTabVazbaManJedDoklad.CisloBaleni int NULL",
      "GTabVazbaManJedDoklad.SkladVzniku nvarchar(30) NULL",

      "GTabPozadNaPreskladDoVyroby.ID int IDENTITY NOT NULL",
      "GTabPozadNaPreskladDoVyroby.IDPrikaz int NOT NULL",
      "GTabPozadNaPreskladDoVyroby.Doklad int NOT NULL",
      "GTabPozadNaPreskladDoVyroby.nizsi int NOT NULL",
      "GTabPozadNaPreskladDoVyroby.SkladZdroj nvarchar(30) NOT NULL",
      "GTabPozadNaPreskladDoVyroby.SkladCil nvarchar(30) NOT NULL",
      "GTabPozadNaPreskladDoVyroby.Mnozstvi numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPozadNaPreskladDoVyroby.MnozstviPreskl numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPozadNaPreskladDoVyroby.MnozstviNepreskl numeric(19,6) NULL AS",
      "GTabPozadNaPreskladDoVyroby.Stav int NULL AS",
      "GTabPozadNaPreskladDoVyroby.DatumPreskl datetime NULL",
      "GTabPozadNaPreskladDoVyroby.AutorPreskl nvarchar(128) NULL",
      "GTabPozadNaPreskladDoVyroby.DatPorizeni datetime NOT NULL DEFAULT (getdate())",
      "GTabPozadNaPreskladDoVyroby.Autor nvarchar(128) NOT NULL DEFAULT (suser_sname())",

      "GTabPreskladneniAZajisteni.ID int IDENTITY NOT NULL",
      "GTabPreskladneniAZajisteni.IDPrikaz int NOT NULL",
      "GTabPreskladneniAZajisteni.IDStroje int NOT NULL",
      "GTabPreskladneniAZajisteni.nizsi int NOT NULL",
      "GTabPreskladneniAZajisteni.PozadDatVyskl datetime NULL",
      "GTabPreskladneniAZajisteni.MnozstviDokVP numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPreskladneniAZajisteni.PozadMnozstvi numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPreskladneniAZajisteni.ZajisteneMnozstvi numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPreskladneniAZajisteni.Rezervovano numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPreskladneniAZajisteni.VirtSSVyroba numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPreskladneniAZajisteni.ZbyvaKPreskladneni numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPreskladneniAZajisteni.SpotrebovanyMat numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPreskladneniAZajisteni.Sklad nvarchar(30) NULL",
      "GTabPreskladneniAZajisteni.Stav int NOT NULL",
      "GTabPreskladneniAZajisteni.Autor nvarchar(128) NOT NULL DEFAULT (suser_sname())",

      "GTabLogNamatkoveKontroly.ID int IDENTITY NOT NULL",
      "GTabLogNamatkoveKontroly.IDManJed int NOT NULL",
      "GTabLogNamatkoveKontroly.SSCC nvarchar(18) NOT NULL",
      "GTabLogNamatkoveKontroly.IDKmenZbozi int NOT NULL",
      "GTabLogNamatkoveKontroly.VyrCislo nvarchar(100) NULL",
      "GTabLogNamatkoveKontroly.Mnozstvi numeric(19,6) NOT NULL",
      "GTabLogNamatkoveKontroly.IDUmisteni int NULL",
      "GTabLogNamatkoveKontroly.Stav int NOT NULL",
      "GTabLogNamatkoveKontroly.DatPorizeni datetime NOT NULL DEFAULT (getdate())",
      "GTabLogNamatkoveKontroly.Autor nvarchar(128) NOT NULL DEFAULT (suser_sname())",

      "GTabLogWMS.ID int IDENTITY NOT NULL",
      "GTabLogWMS.TypAkce int NOT NULL",
      "GTabLogWMS.IDManJed int NULL",
      "GTabLogWMS.IDManJedCil int NULL",
      "GTabLogWMS.IDUmisteni int NULL",
      "GTabLogWMS.IDUmisteniCil int NULL",
      "GTabLogWMS.DatPorizeni datetime NOT NULL DEFAULT (getdate())",
      "GTabLogWMS.Autor nvarchar(128) NOT NULL DEFAULT (suser_sname())",

      "GTabPozadNaVychystani.ID int IDENTITY NOT NULL",
      "GTabPozadNaVychystani.Sklad nvarchar(30) NOT NULL",
      "GTabPozadNaVychystani.IDDokZbo int NOT NULL",
      "GTabPozadNaVychystani.IDPohZbo int NOT NULL",
      "GTabPozadNaVychystani.IDKmenZbozi int NOT NULL",
      "GTabPozadNaVychystani.Mnozstvi numeric(19,6) NOT NULL",
      "GTabPozadNaVychystani.IDNadManJed int NULL",
      "GTabPozadNaVychystani.IDManJed int NULL",
      "GTabPozadNaVychystani.IDManJedPol int NULL",
      "GTabPozadNaVychystani.IDMainManJed int NULL AS",
      "GTabPozadNaVychystani.DatPorizeni datetime NOT NULL DEFAULT (getdate())",
      "GTabPozadNaVychystani.Autor nvarchar(128) NOT NULL DEFAULT (suser_sname())",

      "GTabPlanVyrComes.ID int IDENTITY NOT NULL",
      "GTabPlanVyrComes.IDPrikaz int NOT NULL",
      "GTabPlanVyrComes.IDStroje int NOT NULL",
      "GTabPlanVyrComes.OdhadZac datetime NULL",
      "GTabPlanVyrComes.OdhadKon datetime NULL",
      "GTabPlanVyrComes.MnozstviPlan numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPlanVyrComes.ZbyvaVyrobit numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPlanVyrComes.MnozstviNeodvedene numeric(19,6) NOT NULL DEFAULT ((0.0))",
      "GTabPlanVyrComes.Stav int NOT NULL",
      "GTabPlanVyrComes.Autor nvarchar(128) NOT NULL DEFAULT (suser_sname())",
  };
  std::vector<std::string> skutecne;
  for (const auto& t : db.state().currentDatabase().tables) {
    // rfind with position 0 can match at the start of the name only, so this is a prefix test.
    // Tables with other names in the simulated database are left out, while an unexpected GTab
    // table would still be collected and reported.
    if (t.name.rfind("GTab", 0) != 0) continue;
    for (const auto& c : t.columns) skutecne.push_back(popis(t, c));
  }
  // Computed columns follow the regular ones in the database; the order of the tables is the database's own.
  std::sort(ocekavano.begin(), ocekavano.end());
  // Both lists are sorted the same way, so the literals can stay grouped by table. The position of
  // a column within its table is consequently not checked, but duplicates still count.
  std::sort(skutecne.begin(), skutecne.end());
  EXPECT_EQ(skutecne, ocekavano);
  EXPECT_EQ(db.state().currentDatabase().table("GTabNeaktivniStitky"), nullptr);
}

// The stored text of the computed columns is altered directly in the simulated database, as if
// another server had saved it. A repeated installation must recognise the formula as its own and
// issue no change.
TEST_F(TabulkyVorkan, ComputedColumnsStoredInAnyServersFormOfTheConvertStyleChangeNothing) {
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(p));
  // The CONVERT of the state columns as 2008-era servers store it (",(0)"), then as recent ones (no style).
  const auto prepis = [&](bool bezStylu) {
    int prepsano = 0;
    for (auto& t : db.state().currentDatabase().tables)
      for (auto& c : t.columns) {
        // Computed columns whose stored text does not open with a CONVERT are passed over, as is
        // the case for IDMainManJed, which is why two columns are counted below and not three.
        if (!c.isComputed() || c.computed.rfind("(CONVERT(", 0) != 0) continue;
        std::string text = c.computed;
        // Both spellings of the style are tried, because the text may hold either when the lambda
        // runs. The closing brackets belong to the ending, so an ",(0)" or ",0" inside the formula
        // is not taken for the style.
        for (const std::string styl : {",(0)))", ",0))"}) {
          if (text.size() > styl.size() && text.compare(text.size() - styl.size(), styl.size(), styl) == 0) {
            // With bezStylu false, "(CONVERT([int],[a],0))" loses its last four characters and
            // becomes "(CONVERT([int],[a],(0)))". With true, that text loses its last six and
            // becomes "(CONVERT([int],[a]))". The brackets balance in both results.
            text = text.substr(0, text.size() - styl.size()) + (bezStylu ? "))" : ",(0)))");
            break;
          }
        }
        EXPECT_EQ(text.find(bezStylu ? ",(0)" : ",0))"), std::string::npos) << text;
        c.computed = text;
        ++prepsano;
      }
    // Guards against an empty run: if no column passed the filter, the installation would find
    // nothing altered and the checks after it would succeed without testing anything.
    EXPECT_EQ(prepsano, 2);  // MnozstviNepreskl and Stav
  };
  // The order matters. Removing the style first would leave no ending for the other pass to find,
  // and the form without a style would be tested twice.
  for (bool bezStylu : {false, true}) {
    SCOPED_TRACE(bezStylu ? "without a style" : "style (0)");
    prepis(bezStylu);
    // Taken as a copy before the installation, and the table is looked up again afterwards, so the
    // comparison shows whether the stored text itself was left as it was.
    const std::string pred =
        db.state().currentDatabase().table("GTabPozadNaPreskladDoVyroby")->columns.back().computed;
    ASSERT_TRUE(instaluj(p));
    // The connection in p was replaced by the call above, so the list covers this installation and
    // not the statements that first created the tables.
    EXPECT_EQ(p->Zmeny(), std::vector<std::string>{});
    EXPECT_EQ(db.state().currentDatabase().table("GTabPozadNaPreskladDoVyroby")->columns.back().computed,
              pred);
    // The part after the bar is 1 when an installation has run to its end. It stays 0 when one is
    // stopped by an exception, as the last test shows.
    EXPECT_EQ(ZaznamVerze(db), "020020170914|1");
  }
}

TEST_F(TabulkyVorkan, SilentInstallationKeepsAnUnknownColumnThatHoldsValuesAndNotesItInTheJournal) {
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(p));
  db.setup(
      "ALTER TABLE GTabLogWMS ADD Poznamka NVARCHAR(50) NULL\r"
      "INSERT INTO GTabLogWMS(TypAkce, Poznamka) VALUES (1, N'ruční zápis')\r"
      "INSERT INTO GTabLogWMS(TypAkce) VALUES (2)");
  db.state().journal.clear();
  ASSERT_TRUE(instaluj(p));
  EXPECT_EQ(p->Zmeny(), std::vector<std::string>{});
  EXPECT_NE(db.state().currentDatabase().table("GTabLogWMS")->column("Poznamka"), nullptr);
  EXPECT_EQ(zurnal1(),
            std::vector<std::string>{
                "PlugVorkan62UniKaprolint - GTabLogWMS.Poznamka – hodnoty má řádků: 1, sloupec zůstává"});
  EXPECT_EQ(ZaznamVerze(db), "020020170914|1");
  EXPECT_EQ(p->Nepochopene(), std::vector<std::string>{});

  // Once no row holds a value the column goes.
  db.setup("UPDATE GTabLogWMS SET Poznamka=NULL");
  db.state().journal.clear();
  ASSERT_TRUE(instaluj(p));
  EXPECT_EQ(p->Zmeny(), std::vector<std::string>{"ALTER TABLE GTabLogWMS DROP COLUMN [Poznamka]"});
  EXPECT_EQ(db.state().currentDatabase().table("GTabLogWMS")->column("Poznamka"), nullptr);
  EXPECT_EQ(zurnal1(), std::vector<std::string>{});
}

TEST_F(TabulkyVorkan,
       SilentInstallationStopsBeforeAChangeOfItsOwnColumnWouldLoseValuesAndLeavesTheRecordIncomplete) {
  std::unique_ptr<Pripojeni> p;
  ASSERT_TRUE(instaluj(p));
  db.setup(
      "ALTER TABLE GTabLogWMS ALTER COLUMN TypAkce NVARCHAR(10) NOT NULL\r"
      "INSERT INTO GTabLogWMS(TypAkce) VALUES (N'1')");
  try {
    instaluj(p);
    ADD_FAILURE() << "the installation went on";
  } catch (const EPlgChyba& e) {
    EXPECT_STREQ(
        e.what(),
        "GTabLogWMS.TypAkce: NVARCHAR(10) NOT NULL -> INT NOT NULL nelze provést bez ztráty hodnot – "
        "hodnoty má řádků: 1.");
  }
  EXPECT_EQ(ZaznamVerze(db), "020020170914|0");
  EXPECT_EQ(db.state().currentDatabase().table("GTabLogWMS")->column("TypAkce")->type.name, "nvarchar");

  // Without rows the change is made.
  db.setup("DELETE FROM GTabLogWMS");
  ASSERT_TRUE(instaluj(p));
  EXPECT_EQ(p->Zmeny(), std::vector<std::string>{"ALTER TABLE GTabLogWMS ALTER COLUMN TypAkce INT NOT NULL"});
  EXPECT_EQ(p->Nepochopene(), std::vector<std::string>{});
  EXPECT_EQ(ZaznamVerze(db), "020020170914|1");
}

// Drifts a DBA makes to the plug-in's own tables, each repaired whole or refused before anything changes.
// A refusal names what stands in the way and leaves the database as it was; once a DBA removes the cause
// the next run repairs it, and a run after that finds nothing to change. A repair cut by an error at its
// last statement leaves the object as the DBA left it, and the rerun completes it.
TEST_F(TabulkyVorkan, EveryDriftIsRepairedWholeOrRefusedBeforeAnythingChanges) {
  struct Case {
    const char* name;
    const char* drift;
    //! The text of the refusal; empty when the repair runs.
    std::string refusal;
    //! The statement of the repair an error cuts (a pattern), and what the object is meanwhile.
    const char* cut;
    //! What a DBA does about a refusal.
    const char* remedy;
    //! A query whose answer shows the object: as the DBA left it after a refusal or a cut, and as the
    //! catalog declares it once repaired.
    const char* query;
    std::vector<std::string> drifted, repaired;
    //! A table whose primary key the drift leaves nonclustered and the repair clustered, with every other
    //! index of it nonclustered.
    const char* clustering = nullptr;
    //! Constraints and indexes ("Table.Name") that a refusal or a cut leaves in place.
    std::vector<std::string> kept = {};
    //! A column ("Table.Column") as the drift leaves it, and as the catalog declares it once repaired.
    const char* column = nullptr;
    std::string columnDrifted = {}, columnRepaired = {};
  } cases[] = {
      {"indexed_column_type_changed_altered_with_its_index_whole_or_not_at_all",
       "DROP INDEX GTabVazbaManJedDoklad.IX__GTabVazbaManJedDoklad__IDDoklad\r"
       "ALTER TABLE GTabVazbaManJedDoklad ALTER COLUMN IDDoklad BIGINT NULL\r"
       "CREATE INDEX IX__GTabVazbaManJedDoklad__IDDoklad ON GTabVazbaManJedDoklad (IDDoklad)\r"
       "INSERT INTO GTabVazbaManJedDoklad(ID, IDDoklad) VALUES (1, 5)",
       "",
       "ALTER COLUMN IDDoklad INT",
       "",
       "SELECT IDDoklad FROM GTabVazbaManJedDoklad",
       {"5"},
       {"5"},
       nullptr,
       {"GTabVazbaManJedDoklad.IX__GTabVazbaManJedDoklad__IDDoklad"},
       "GTabVazbaManJedDoklad.IDDoklad",
       "GTabVazbaManJedDoklad.IDDoklad bigint NULL",
       "GTabVazbaManJedDoklad.IDDoklad int NULL"},
      {"keyed_column_type_changed_altered_with_its_key_default_and_check_whole_or_not_at_all",
       "ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT PK__GTabKonfiguraceUniKaprolint__ID\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT DF__GTabKonfiguraceUniKaprolint__ID\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint ALTER COLUMN ID BIGINT NOT NULL\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint ADD CONSTRAINT PK__GTabKonfiguraceUniKaprolint__ID PRIMARY "
       "KEY "
       "(ID)\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint ADD CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID CHECK "
       "([ID]=0)\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint ADD CONSTRAINT DF__GTabKonfiguraceUniKaprolint__ID DEFAULT 0 "
       "FOR ID",
       "",
       "ALTER COLUMN ID INT",
       "",
       nullptr,
       {},
       {},
       nullptr,
       {"GTabKonfiguraceUniKaprolint.PK__GTabKonfiguraceUniKaprolint__ID",
        "GTabKonfiguraceUniKaprolint.CK__GTabKonfiguraceUniKaprolint__ID",
        "GTabKonfiguraceUniKaprolint.DF__GTabKonfiguraceUniKaprolint__ID"},
       "GTabKonfiguraceUniKaprolint.ID",
       "GTabKonfiguraceUniKaprolint.ID bigint NOT NULL DEFAULT ((0))",
       "GTabKonfiguraceUniKaprolint.ID int NOT NULL DEFAULT ((0))"},
      {"check_loosened_with_a_row_the_catalogs_check_refuses",
       "ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint ADD CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID CHECK "
       "([ID]>=0)\r"
       "INSERT INTO GTabKonfiguraceUniKaprolint(ID) VALUES (1)",
       "GTabKonfiguraceUniKaprolint.CK__GTabKonfiguraceUniKaprolint__ID: CHECK (([ID]=0)) nelze vytvořit – "
       "podmínku porušuje řádků: 1; nejprve je opravte nebo smažte.",
       "",
       "DELETE FROM GTabKonfiguraceUniKaprolint WHERE ID=1",
       "SELECT COUNT(*) FROM GTabKonfiguraceUniKaprolint",
       {"2"},
       {"1"}},
      {"check_dropped_with_a_row_the_catalogs_check_refuses",
       "ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID\r"
       "INSERT INTO GTabKonfiguraceUniKaprolint(ID) VALUES (2)",
       "GTabKonfiguraceUniKaprolint.CK__GTabKonfiguraceUniKaprolint__ID: CHECK (([ID]=0)) nelze vytvořit – "
       "podmínku porušuje řádků: 1; nejprve je opravte nebo smažte.",
       "",
       "DELETE FROM GTabKonfiguraceUniKaprolint WHERE ID=2",
       "SELECT COUNT(*) FROM GTabKonfiguraceUniKaprolint",
       {"2"},
       {"1"}},
      {"check_loosened_replaced_whole_or_not_at_all",
       "ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint ADD CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID CHECK "
       "([ID]>=0)",
       "",
       "ADD CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID CHECK",
       "",
       nullptr,
       {},
       {}},
      {"default_changed_replaced_whole_or_not_at_all",
       "ALTER TABLE GTabLogWMS DROP CONSTRAINT DF__GTabLogWMS__Autor\r"
       "ALTER TABLE GTabLogWMS ADD CONSTRAINT DF__GTabLogWMS__Autor DEFAULT (N'dba') FOR Autor",
       "",
       "ADD CONSTRAINT DF__GTabLogWMS__Autor DEFAULT",
       "",
       nullptr,
       {},
       {}},
      {"index_over_other_columns_replaced_whole_or_not_at_all",
       "DROP INDEX GTabVazbaManJedDoklad.IX__GTabVazbaManJedDoklad__IDDoklad\r"
       "CREATE INDEX IX__GTabVazbaManJedDoklad__IDDoklad ON GTabVazbaManJedDoklad (IDPrikaz)",
       "",
       "CREATE NONCLUSTERED INDEX IX__GTabVazbaManJedDoklad__IDDoklad",
       "",
       nullptr,
       {},
       {}},
      {"not_null_column_holding_nulls",
       "ALTER TABLE GTabOpozdenaRealizace ALTER COLUMN IDDokZbo INT NULL\r"
       "INSERT INTO GTabOpozdenaRealizace(StavRealizace) VALUES (1)",
       "GTabOpozdenaRealizace.IDDokZbo: INT NULL -> INT NOT NULL nelze provést – hodnotu NULL má řádků: 1; "
       "nejprve je vyplňte nebo smažte.",
       "",
       "UPDATE GTabOpozdenaRealizace SET IDDokZbo=7",
       "SELECT COUNT(*) FROM GTabOpozdenaRealizace WHERE IDDokZbo IS NULL",
       {"1"},
       {"0"}},
      {"renamed_table",
       "EXEC sp_rename 'GTabLogWMS', 'GTabLogWMS_stary'",
       "Tabulku GTabLogWMS nelze vytvořit: její omezení DF__GTabLogWMS__Autor patří tabulce GTabLogWMS_stary "
       "– "
       "nebyla tabulka přejmenována? Správce databáze ji musí přejmenovat zpět nebo smazat.",
       "",
       "EXEC sp_rename 'GTabLogWMS_stary', 'GTabLogWMS'",
       nullptr,
       {},
       {}},
      {"primary_key_dropped_while_a_dbas_clustered_index_exists",
       "ALTER TABLE GTabLogWMS DROP CONSTRAINT PK__GTabLogWMS__ID\r"
       "CREATE CLUSTERED INDEX IX_dba ON GTabLogWMS (TypAkce)",
       "",
       "ADD CONSTRAINT PK__GTabLogWMS__ID PRIMARY KEY",
       "",
       nullptr,
       {},
       {},
       "GTabLogWMS"},
      {"primary_key_made_nonclustered",
       "ALTER TABLE GTabLogWMS DROP CONSTRAINT PK__GTabLogWMS__ID\r"
       "ALTER TABLE GTabLogWMS ADD CONSTRAINT PK__GTabLogWMS__ID PRIMARY KEY NONCLUSTERED (ID)",
       "",
       "ADD CONSTRAINT PK__GTabLogWMS__ID PRIMARY KEY",
       "",
       nullptr,
       {},
       {},
       "GTabLogWMS"},
      {"identity_column_made_bigint",
       "ALTER TABLE GTabLogWMS DROP CONSTRAINT PK__GTabLogWMS__ID\r"
       "ALTER TABLE GTabLogWMS ALTER COLUMN ID BIGINT NOT NULL\r"
       "ALTER TABLE GTabLogWMS ADD CONSTRAINT PK__GTabLogWMS__ID PRIMARY KEY (ID)",
       "GTabLogWMS.ID: BIGINT IDENTITY(1,1) NOT NULL -> INT IDENTITY(1,1) NOT NULL instalace provést nemůže, "
       "server sloupec identity nezmění; správce databáze musí tabulku vytvořit znovu se sloupcem podle "
       "definice, naplnit ji pod IDENTITY_INSERT, přejmenovat ji na místo staré a obnovit její klíče a "
       "závislé objekty.",
       "",
       nullptr,
       nullptr,
       {},
       {}},
      {"identity_column_lost_its_identity_when_a_dba_created_the_table_again",
       "DROP TABLE GTabLogWMS\r"
       "CREATE TABLE GTabLogWMS(ID INT NOT NULL, TypAkce INT NOT NULL, IDManJed INT NULL, IDManJedCil INT "
       "NULL, "
       "IDUmisteni INT NULL, IDUmisteniCil INT NULL, "
       "DatPorizeni DATETIME NOT NULL CONSTRAINT DF__GTabLogWMS__DatPorizeni DEFAULT (getdate()), "
       "Autor NVARCHAR(128) NOT NULL CONSTRAINT DF__GTabLogWMS__Autor DEFAULT (suser_sname()), "
       "CONSTRAINT PK__GTabLogWMS__ID PRIMARY KEY (ID))\r"
       "INSERT INTO GTabLogWMS(ID, TypAkce) VALUES (7, 1)\r"
       "CREATE TABLE TabDbaLogWMS(ID INT NOT NULL, IDLogWMS INT NULL CONSTRAINT FK__TabDbaLogWMS__IDLogWMS "
       "FOREIGN KEY REFERENCES GTabLogWMS(ID))\r"
       "INSERT INTO TabDbaLogWMS(ID, IDLogWMS) VALUES (1, 7)",
       "GTabLogWMS.ID: INT NOT NULL -> INT IDENTITY(1,1) NOT NULL instalace provést nemůže, server sloupec "
       "identity nezmění; správce databáze musí tabulku vytvořit znovu se sloupcem podle definice, naplnit "
       "ji "
       "pod IDENTITY_INSERT, přejmenovat ji na místo staré a obnovit její klíče a závislé objekty.",
       "",
       nullptr,
       "SELECT g.ID, d.ID FROM GTabLogWMS g JOIN TabDbaLogWMS d ON d.IDLogWMS=g.ID",
       {"7|1"},
       {},
       nullptr,
       {"GTabLogWMS.PK__GTabLogWMS__ID", "TabDbaLogWMS.FK__TabDbaLogWMS__IDLogWMS"},
       "GTabLogWMS.ID",
       "GTabLogWMS.ID int NOT NULL",
       ""},
  };
  std::unique_ptr<Pripojeni> p;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db.state() = host::SimDatabase().state();
    ASSERT_TRUE(instaluj(p));
    db.setup(c.drift);
    const std::string drift = db.contents({"ZmenyOK"});
    if (c.query) EXPECT_EQ(radky(c.query), c.drifted);
    // "key clustered|indexes clustered" of the table.
    auto clusterovani = [&]() {
      const host::SimTable* t = db.state().currentDatabase().table(c.clustering);
      std::string s = "no key";
      for (const auto& k : t->constraints)
        if (k.kind == host::SimConstraint::Kind::PrimaryKey) s = k.clustered ? "key clustered" : "key not";
      int indexy = 0;
      for (const auto& i : t->indexes) indexy += i.clustered;
      return s + "|" + std::to_string(indexy);
    };
    if (c.clustering) EXPECT_NE(clusterovani(), "key clustered|0");
    // Whether each object of `kept` is in the database, and the column as the database describes it.
    auto zustalo = [&]() {
      for (const std::string& o : c.kept) {
        const std::size_t tecka = o.find('.');
        const host::SimTable* t = db.state().currentDatabase().table(o.substr(0, tecka));
        const std::string jmeno = o.substr(tecka + 1);
        bool je = false;
        for (const auto& k : t->constraints) je = je || k.name == jmeno;
        for (const auto& i : t->indexes) je = je || i.name == jmeno;
        EXPECT_TRUE(je) << o << " is gone";
      }
    };
    auto sloupec = [&]() {
      const std::string s = c.column;
      const host::SimTable* t = db.state().currentDatabase().table(s.substr(0, s.find('.')));
      return popis(*t, *t->column(s.substr(s.find('.') + 1)));
    };
    if (c.column) EXPECT_EQ(sloupec(), c.columnDrifted);
    if (!c.refusal.empty()) {
      try {
        instaluj(p);
        ADD_FAILURE() << "the installation went on";
      } catch (const EPlgChyba& e) {
        EXPECT_EQ(std::string(e.what()), c.refusal);
      }
      EXPECT_EQ(db.contents({"ZmenyOK"}), drift) << "the refused repair changed the database";
      zustalo();
      EXPECT_NE(ZaznamVerze(db), "020020170914|1");
      if (!c.remedy) continue;
      db.setup(c.remedy);
    }
    if (*c.cut) {
      db.failMatching(c.cut, host::SqlError(547, 16, "The ALTER TABLE statement conflicted."));
      try {
        instaluj(p);
        ADD_FAILURE() << "the cut went unnoticed";
      } catch (const EPlgChyba& e) {
        EXPECT_STREQ(e.what(), "The ALTER TABLE statement conflicted.");
      }
      EXPECT_EQ(db.contents({"ZmenyOK"}), drift) << "the cut repair left the object half replaced";
      zustalo();
      if (c.column) EXPECT_EQ(sloupec(), c.columnDrifted);
    }
    ASSERT_TRUE(instaluj(p));
    if (c.query) EXPECT_EQ(radky(c.query), c.repaired);
    if (c.clustering) EXPECT_EQ(clusterovani(), "key clustered|0");
    zustalo();
    if (c.column) EXPECT_EQ(sloupec(), c.columnRepaired);
    ASSERT_TRUE(instaluj(p));
    EXPECT_EQ(p->Zmeny(), std::vector<std::string>{});
    EXPECT_EQ(ZaznamVerze(db), "020020170914|1");
    EXPECT_EQ(p->Nepochopene(), std::vector<std::string>{});
  }
}
