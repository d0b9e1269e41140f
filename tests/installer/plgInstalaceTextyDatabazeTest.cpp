// What the database says is data: objects planted with hostile names and definitions on the plug-in's tables
// after a clean installation are repaired by a silent installation that leaves every table with its rows,
// and the installation after it finds nothing to change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "InstalaceTestPomocne.h"
#include "SimDatabase.h"
#include "plgChyba.h"
#include "plgCteniObjektu.h"
#include "plgKatalog.h"
#include "plgPorovnani.h"

namespace {

using Pripojeni = host_test::TSpojeni;

struct TextyDatabaze : ::testing::Test {
  host::SimDatabase db;
  host_test::TKatalogVorkan katalog{db};
  TplgKatalog& kat = katalog.kat;

  //! A silent installation; false, with the failure reported, when it did not complete.
  bool instaluj(std::unique_ptr<Pripojeni>& p) {
    try {
      return instalace_test::TichaInstalace(db, kat, p);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the installation failed: " << e.what();
      return false;
    }
  }

  //! Every table of the current database with its row count.
  std::map<std::string, std::size_t> radky() {
    std::map<std::string, std::size_t> m;
    for (const host::SimTable& t : db.state().currentDatabase().tables) m[t.name] = t.rows.size();
    return m;
  }

  host::SimTable& tabulka(const std::string& jmeno) {
    host::SimTable* t = db.state().currentDatabase().table(jmeno);
    if (!t) throw std::logic_error("no table " + jmeno);
    return *t;
  }
};

const host::SimConstraint* omezeni(const host::SimTable& t, const std::string& jmeno) {
  for (const auto& c : t.constraints)
    if (c.name == jmeno) return &c;
  return nullptr;
}

}  // namespace

TEST_F(TextyDatabaze, PlantedNamesAndDefinitionsAreRepairedAsDataAndEveryTableKeepsItsRows) {
  // The catalog's first procedure, by its name without the owner.
  const TplgUlozenaProcedura* procedura = kat.DefiniceUlozeneProcedury(1);
  ASSERT_NE(procedura, nullptr);
  const std::string klic = JmenoUlozeneProcedury(RozdelNaRadky(procedura->Text)).Klic;
  ASSERT_EQ(klic.rfind("DBO.", 0), 0u) << klic;
  const std::string jmenoProcedury = klic.substr(4);

  struct Case {
    const char* name;
    std::string podstrcene;  //!< the SQL that plants the object
    std::function<void(TextyDatabaze&)> opraveno;
  } cases[] = {
      {"check_whose_definition_closes_a_comment",
       "ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint ADD CONSTRAINT CK__GTabKonfiguraceUniKaprolint__ID "
       "CHECK (ID=0 OR N'*/ DROP TABLE GTabLogWMS /*'=N'')",
       [](TextyDatabaze& f) {
         const host::SimConstraint* c =
             omezeni(f.tabulka("GTabKonfiguraceUniKaprolint"), "CK__GTabKonfiguraceUniKaprolint__ID");
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->text, "([ID]=(0))");
       }},
      {"check_named_as_statements",
       "ALTER TABLE GTabLogWMS ADD CONSTRAINT [CK_q; DROP TABLE GTabLogWMS; --] CHECK (TypAkce>=0)",
       [](TextyDatabaze& f) {
         EXPECT_EQ(omezeni(f.tabulka("GTabLogWMS"), "CK_q; DROP TABLE GTabLogWMS; --"), nullptr);
       }},
      {"default_named_with_a_closing_bracket",
       "ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT DF__GTabKonfiguraceUniKaprolint__ID\r"
       "ALTER TABLE GTabKonfiguraceUniKaprolint ADD CONSTRAINT [DF_x]] DROP TABLE GTabLogWMS --] "
       "DEFAULT 0 FOR ID",
       [](TextyDatabaze& f) {
         const host::SimTable& t = f.tabulka("GTabKonfiguraceUniKaprolint");
         EXPECT_EQ(omezeni(t, "DF_x] DROP TABLE GTabLogWMS --"), nullptr);
         const host::SimConstraint* c = omezeni(t, "DF__GTabKonfiguraceUniKaprolint__ID");
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->text, "((0))");
       }},
      {"index_renamed_with_a_quote_and_semicolons",
       "EXEC sp_rename N'GTabPreskladneniAZajisteni.IX__GTabPreskladneniAZajisteni__Autor', "
       "N'IX_q''; DROP TABLE GTabLogWMS; --', 'INDEX'",
       [](TextyDatabaze& f) {
         const host::SimTable& t = f.tabulka("GTabPreskladneniAZajisteni");
         ASSERT_EQ(t.indexes.size(), 1u);
         EXPECT_EQ(t.indexes[0].name, "IX__GTabPreskladneniAZajisteni__Autor");
         EXPECT_EQ(t.indexes[0].columns, std::vector<std::string>{"Autor"});
       }},
      {"index_with_a_quote_and_semicolons_on_an_unknown_column",
       "ALTER TABLE GTabLogWMS ADD Navic INT NULL\r"
       "CREATE INDEX [IX_n'; DROP TABLE GTabLogWMS; --] ON GTabLogWMS (Navic)",
       [](TextyDatabaze& f) {
         const host::SimTable& t = f.tabulka("GTabLogWMS");
         EXPECT_EQ(t.column("Navic"), nullptr);
         EXPECT_TRUE(t.indexes.empty());
       }},
      {"unknown_column_named_as_a_condition_and_a_statement",
       "ALTER TABLE GTabLogWMS ADD [TypAkce IS NULL; DROP TABLE GTabLogWMS; --] INT NULL",
       [](TextyDatabaze& f) {
         EXPECT_EQ(f.tabulka("GTabLogWMS").column("TypAkce IS NULL; DROP TABLE GTabLogWMS; --"), nullptr);
       }},
      {"trigger_named_with_a_quote_and_semicolons",
       "CREATE TRIGGER [tr_q'; DROP TABLE GTabLogWMS; --] ON GTabLogWMS AFTER INSERT AS SET NOCOUNT ON",
       [](TextyDatabaze& f) {
         for (const host::SimModule& m : f.db.state().currentDatabase().modules)
           EXPECT_NE(m.name, "tr_q'; DROP TABLE GTabLogWMS; --");
       }},
      {"procedure_body_that_closes_a_comment",
       "ALTER PROCEDURE dbo." + jmenoProcedury + " AS SELECT N'*/ DROP TABLE GTabLogWMS /*' AS Text",
       [&](TextyDatabaze& f) {
         for (const host::SimModule& m : f.db.state().currentDatabase().modules) {
           if (StejneBezVelikosti(m.name, jmenoProcedury)) {
             EXPECT_EQ(m.text.find("DROP TABLE GTabLogWMS"), std::string::npos) << m.text;
           }
         }
       }},
      {"computed_expression_that_closes_a_comment",
       "ALTER TABLE GTabPozadNaPreskladDoVyroby DROP COLUMN Stav\r"
       "ALTER TABLE GTabPozadNaPreskladDoVyroby ADD Stav AS "
       "CONVERT(int, CASE WHEN N'*/ DROP TABLE GTabLogWMS /*'=N'' THEN 1 ELSE 0 END)",
       [](TextyDatabaze& f) {
         const host::SimColumn* c = f.tabulka("GTabPozadNaPreskladDoVyroby").column("Stav");
         ASSERT_NE(c, nullptr);
         EXPECT_EQ(c->computed.find("DROP TABLE"), std::string::npos) << c->computed;
       }},
  };
  const host::SimState prazdny = db.state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db.state() = prazdny;
    std::unique_ptr<Pripojeni> p;
    ASSERT_TRUE(instaluj(p));
    db.setup("INSERT INTO GTabLogWMS(TypAkce) VALUES (1)\rINSERT INTO GTabLogWMS(TypAkce) VALUES (2)");
    const std::map<std::string, std::size_t> pred = radky();

    db.setup(c.podstrcene);
    // Each row goes on to the next when its repair fails, so that every row shows its own outcome.
    if (!instaluj(p)) {
      ADD_FAILURE() << "the repair did not complete";
      continue;
    }
    EXPECT_EQ(instalace_test::ZaznamVerze(db), "020020170914|1");
    EXPECT_EQ(radky(), pred);
    c.opraveno(*this);
    EXPECT_EQ(p->Nepochopene(), std::vector<std::string>{});

    std::unique_ptr<Pripojeni> znovu;
    EXPECT_TRUE(instaluj(znovu));
    EXPECT_EQ(znovu->Zmeny(), std::vector<std::string>{});
  }
}
