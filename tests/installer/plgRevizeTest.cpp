// The review's unchecking: an unchecked change line leaves out exactly its statements, and running the
// reviewed batch sends the rest in order.
#include <gtest/gtest.h>

#include "HostTestPomocne.h"
#include "ScriptedDatabase.h"
#include "Tx.h"
#include "plgRevize.h"

namespace {

using Prikazy = std::vector<std::string>;

// A batch as the collectors build it: lines of one statement, a line of two (a change and what it needs),
// an informational line, and two lines whose statements are equal texts.
TRevize davka() {
  TRevize r;
  r.Tabulky = {{"GTabA",
                {{"X", {{"Atribut tohoto názvu v tabulce chybí", {"ALTER TABLE GTabA ADD X INT NULL"}}}},
                 {"Y",
                  {{"INT NULL -> BIGINT NULL",
                    {"DROP INDEX GTabA.IX__GTabA__Y", "ALTER TABLE GTabA ALTER COLUMN Y BIGINT NULL"}}}},
                 {"PK__GTabA__ID", {{"Omezení tohoto názvu v databázi chybí", {}}}}}},
               {"GTabB", {{"Z", {{"Atribut tohoto názvu v tabulce chybí", {"EXEC dbo.ep_Stejne"}}}}}}};
  r.Skupiny = {{"DBO.EP_X", {{"Uložená procedura tohoto názvu v databázi chybí", {"EXEC dbo.ep_Stejne"}}}}};
  r.Skript = {"DROP INDEX GTabA.IX__GTabA__Y", "ALTER TABLE GTabA ADD X INT NULL",
              "ALTER TABLE GTabA ALTER COLUMN Y BIGINT NULL", "EXEC dbo.ep_Stejne", "EXEC dbo.ep_Stejne"};
  return r;
}

const TZmena* radek(const TRevize& r, std::size_t tabulka, std::size_t objekt) {
  return &r.Tabulky.at(tabulka).Objekty.at(objekt).Zmeny.at(0);
}

}  // namespace

TEST(SkriptKeSpusteni, AnUncheckedLineLeavesOutExactlyItsStatements) {
  struct Pripad {
    const char* nazev;
    std::vector<std::pair<std::size_t, std::size_t>> odskrtnute;  // table and object of each unchecked line
    bool skupina;                                                 // the group's line unchecked too
    Prikazy ocekavane;
  } pripady[] = {
      {"nothing_unchecked",
       {},
       false,
       {"DROP INDEX GTabA.IX__GTabA__Y", "ALTER TABLE GTabA ADD X INT NULL",
        "ALTER TABLE GTabA ALTER COLUMN Y BIGINT NULL", "EXEC dbo.ep_Stejne", "EXEC dbo.ep_Stejne"}},
      {"a_line_of_one_statement",
       {{0, 0}},
       false,
       {"DROP INDEX GTabA.IX__GTabA__Y", "ALTER TABLE GTabA ALTER COLUMN Y BIGINT NULL", "EXEC dbo.ep_Stejne",
        "EXEC dbo.ep_Stejne"}},
      {"a_line_of_two_statements_wherever_they_stand",
       {{0, 1}},
       false,
       {"ALTER TABLE GTabA ADD X INT NULL", "EXEC dbo.ep_Stejne", "EXEC dbo.ep_Stejne"}},
      {"an_informational_line_leaves_out_nothing",
       {{0, 2}},
       false,
       {"DROP INDEX GTabA.IX__GTabA__Y", "ALTER TABLE GTabA ADD X INT NULL",
        "ALTER TABLE GTabA ALTER COLUMN Y BIGINT NULL", "EXEC dbo.ep_Stejne", "EXEC dbo.ep_Stejne"}},
      {"one_of_two_equal_statements_goes",
       {{1, 0}},
       false,
       {"DROP INDEX GTabA.IX__GTabA__Y", "ALTER TABLE GTabA ADD X INT NULL",
        "ALTER TABLE GTabA ALTER COLUMN Y BIGINT NULL", "EXEC dbo.ep_Stejne"}},
      {"both_equal_statements_go_when_both_lines_are_unchecked",
       {{1, 0}},
       true,
       {"DROP INDEX GTabA.IX__GTabA__Y", "ALTER TABLE GTabA ADD X INT NULL",
        "ALTER TABLE GTabA ALTER COLUMN Y BIGINT NULL"}},
      {"every_line_unchecked", {{0, 0}, {0, 1}, {0, 2}, {1, 0}}, true, {}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    TRevize r = davka();
    for (const auto& [t, o] : p.odskrtnute) r.Odskrtnute.push_back(radek(r, t, o));
    if (p.skupina) r.Odskrtnute.push_back(&r.Skupiny.at(0).Zmeny.at(0));
    EXPECT_EQ(SkriptKeSpusteni(r), p.ocekavane);
    // The batch itself is not changed by the review's choice.
    EXPECT_EQ(r.Skript.size(), 5u);
  }
}

namespace {

//! Confirms after unchecking the lines whose text it is given.
struct OdskrtavajiciRevize : IRevizeSkriptu {
  std::vector<std::string> texty;
  bool Potvrd(TRevize& r) override {
    for (const TZmenyTabulky& t : r.Tabulky)
      for (const TZmenyObjektu& o : t.Objekty)
        for (const TZmena& z : o.Zmeny)
          for (const std::string& text : texty)
            if (z.Text == text) r.Odskrtnute.push_back(&z);
    for (const TZmenySkupiny& g : r.Skupiny)
      for (const TZmena& z : g.Zmeny)
        for (const std::string& text : texty)
          if (z.Text == text) r.Odskrtnute.push_back(&z);
    return true;
  }
};

}  // namespace

TEST(ProverASpust, RunsTheCollectedScriptWithoutTheUncheckedLinesInItsOrder) {
  host::ScriptedDatabase db;
  host_test::TSpojeni spojeni(db);
  // The trigger stands for a whole one by its first line only; the order of the lines is what counts here.
  spojeni.BezKontrolyGramatiky("CREATE TRIGGER tr_A ON GTabA FOR INSERT AS");
  const host::Transcript& transcript = spojeni.transcript;
  Tx tx{spojeni.H()};
  tx.PridejDoSL_Tab("GTabA", "Stary", "Atribut tohoto názvu v tabulce přebývá",
                    "ALTER TABLE GTabA DROP COLUMN Stary", prZaZacatkem);
  tx.PridejDoSL_Tab("GTabA", "X", "Atribut tohoto názvu v tabulce chybí", "ALTER TABLE GTabA ADD X INT NULL",
                    prPredKoncem);
  tx.PridejDoSL_Tab("GTabA", "$TRIGGER$tr_A", "Trigger v databázi chybí",
                    "CREATE TRIGGER tr_A ON GTabA FOR INSERT AS", prNaKonec);
  tx.PridejDoSL_UProc("DBO.EP_X", "Uložená procedura se změnila", "ALTER PROCEDURE dbo.ep_X AS");
  OdskrtavajiciRevize revize;
  revize.texty = {"Atribut tohoto názvu v tabulce přebývá", "Uložená procedura se změnila"};
  ASSERT_TRUE(tx.Konec(revize));
  std::vector<std::string> spustene;
  for (const auto& e : transcript.ofOp("SpustSQL")) spustene.push_back(e["args"][0].get<std::string>());
  EXPECT_EQ(spustene,
            (Prikazy{"ALTER TABLE GTabA ADD X INT NULL", "CREATE TRIGGER tr_A ON GTabA FOR INSERT AS"}));
}
