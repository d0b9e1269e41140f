// The script review form offscreen: the tree it shows, unchecking single change lines, the backup offer, the
// run with its stop at a failing statement, silent mode, and the refusal to close while it runs.
#include <gtest/gtest.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "ScriptedDatabase.h"
#include "TsqAlterForm.h"
#include "plgRevizeStrom.h"
#include "plgVerze.h"
#include "ui/ObModal.h"

namespace {

// Texts of the statements handed to the host's SpustSQL, in call order. The whole transcript of
// the test is read, so a second run in one test adds to the count of the first. A statement that
// fails is listed too, which lets a test see where a run stopped.
std::vector<std::string> spustene(const host::Transcript& t) {
  std::vector<std::string> v;
  for (const auto& e : t.ofOp("SpustSQL")) v.push_back(e["args"][0].get<std::string>());
  return v;
}

//! A batch of three change lines of one table and a procedure with its rights line.
TRevize davka() {
  TRevize r;
  r.Tabulky = {
      {"GTabA",
       {{"Nazev", {{"Atribut tohoto názvu v tabulce chybí", {"ALTER TABLE GTabA ADD Nazev INT NULL"}}}},
        {"Stav",
         {{"Atribut tohoto názvu v tabulce přebývá – hodnoty má řádků: 3",
           {"ALTER TABLE GTabA DROP COLUMN Stav"}}}},
        {"$TRIGGER$et_GTabA",
         {{"Trigger v databázi chybí",
           {"CREATE TRIGGER et_GTabA ON GTabA FOR INSERT AS SET NOCOUNT ON"}}}}}}};
  r.Skupiny = {
      {"DBO.EP_A",
       {{"Uložená procedura tohoto názvu v databázi chybí", {"CREATE PROCEDURE dbo.ep_A AS SELECT 1"}},
        {"$PRAVA$Nastavení práv k nové uložené proceduře", {"GRANT ALL ON DBO.EP_A TO PUBLIC"}}}}};
  r.Skript = {"ALTER TABLE GTabA DROP COLUMN Stav", "ALTER TABLE GTabA ADD Nazev INT NULL",
              "CREATE TRIGGER et_GTabA ON GTabA FOR INSERT AS SET NOCOUNT ON",
              "CREATE PROCEDURE dbo.ep_A AS SELECT 1", "GRANT ALL ON DBO.EP_A TO PUBLIC"};
  return r;
}

// The connection base is built before H, which takes its session pointer from it. TestApp() runs
// in the constructor body, ahead of the first form a test creates, because Qt widgets need an
// application object.
struct Revize : ::testing::Test, host_test::TSpojeniNa<host::ScriptedDatabase> {
  Revize() { TestApp(); }
  TOrbeno H{session.get()};
};

//! The index of the model node with this text.
std::size_t uzel(const TsqAlterForm& f, const std::string& text) {
  for (std::size_t i = 0; i < f.Model().size(); ++i)
    if (f.Model()[i].Text == text) return i;
  ADD_FAILURE() << "no node " << text;
  return 0;
}

}  // namespace

// Checks the flat node list behind the tree, without a form. Parents stand before their children
// and are referred to by index, so both the order and the hierarchy are compared in one pass.
TEST(StromRevize, ShowsTablesObjectsGroupsAndItemsWithTheirSymbolsAndWithoutMarkers) {
  TRevize r = davka();
  // The two groups go in front of DBO.EP_A because the parent of a programmable object depends on
  // what precedes it: after these groups it belongs to the last of them.
  r.Skupiny.insert(
      r.Skupiny.begin(),
      {{"*** Definované přehledy a jejich akce ***$INFO$",
        {{"Konfigurace$VIEW$", {"/* Konfigurace */\rSELECT 1"}}, {"Akce pro přehled č.45$AKCE$", {"X"}}}},
       {"*** Externí hlášky ***$INFO$", {{"Doplnění externích hlášek$HLASKY$", {"Y"}}}}});
  const std::vector<TUzelRevize> u = StromRevize(r, "PlugVorkan62UniKaprolint");
  struct Ocekavany {
    const char* Text;
    TSymbolRevize Symbol;
    // Index of the parent in this same list, -1 for the root. The line about the surplus column is
    // at 5 with parent 4 (Stav), whose parent is 1 (GTabA), whose parent is 0.
    int Rodic;
    // True where the node must point to a change line; titles, tables and object names have none.
    bool Radek;
    // Number of rows taken from the note in the text: "– 3 rows hold values" gives 3 and
    // disappears from Text.
    int Ztrata;
  };
  const Ocekavany ocekavane[] = {
      {"PlugVorkan62UniKaprolint", srDatabaze, -1, false, 0},
      {"GTabA", srTabulka, 0, false, 0},
      {"Nazev", srAtribut, 1, false, 0},
      {"Atribut tohoto názvu v tabulce chybí", srZmena, 2, true, 0},
      {"Stav", srAtribut, 1, false, 0},
      {"Atribut tohoto názvu v tabulce přebývá", srZmena, 4, true, 3},
      {"et_GTabA", srTrigger, 1, false, 0},
      {"Trigger v databázi chybí", srZmena, 6, true, 0},
      {"*** Definované přehledy a jejich akce ***", srInfo, 0, false, 0},
      {"Konfigurace", srPrehled, 8, true, 0},
      {"Akce pro přehled č.45", srSystem, 8, true, 0},
      {"*** Externí hlášky ***", srInfo, 0, false, 0},
      {"Doplnění externích hlášek", srText, 11, true, 0},
      // A programmable object after a group hangs under that group.
      {"DBO.EP_A", srProcedura, 11, false, 0},
      {"Uložená procedura tohoto názvu v databázi chybí", srZmena, 13, true, 0},
      {"Nastavení práv k nové uložené proceduře", srPrava, 13, true, 0},
  };
  // The sizes must agree before the loop, which indexes the expected array by the length of the
  // real list.
  ASSERT_EQ(u.size(), std::size(ocekavane));
  for (std::size_t i = 0; i < u.size(); ++i) {
    SCOPED_TRACE(ocekavane[i].Text);
    EXPECT_EQ(u[i].Text, ocekavane[i].Text);
    EXPECT_EQ(u[i].Symbol, ocekavane[i].Symbol);
    EXPECT_EQ(u[i].Rodic, ocekavane[i].Rodic);
    EXPECT_EQ(u[i].Zmena != nullptr, ocekavane[i].Radek);
    EXPECT_EQ(u[i].Ztrata, ocekavane[i].Ztrata);
  }
  EXPECT_TRUE(u[0].Tucne);
  // Nodes 8 and 11 are the two group titles. They open with the root, while the table at 1 starts
  // collapsed.
  EXPECT_TRUE(u[0].Rozbalit && u[8].Rozbalit && u[11].Rozbalit);
  EXPECT_FALSE(u[1].Rozbalit);
}

TEST(StromRevize, ReadsTheDataLossNoteOnlyWhereItIsWhole) {
  struct Pripad {
    const char* Nazev;
    std::string Text, Bez;
    int Ztrata;
  } pripady[] = {
      {"note", "INT NULL -> BIT NULL – hodnoty má řádků: 12", "INT NULL -> BIT NULL", 12},
      {"no_note", "INT NULL -> BIGINT NULL", "INT NULL -> BIGINT NULL", 0},
      {"not_a_number", "X – hodnoty má řádků: mnoho", "X – hodnoty má řádků: mnoho", 0},
      {"no_dash", "X hodnoty má řádků: 12", "X hodnoty má řádků: 12", 0},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.Nazev);
    int z = -1;
    EXPECT_EQ(TextBezZtraty(p.Text, &z), p.Bez);
    EXPECT_EQ(z, p.Ztrata);
  }
}

// Ten inputs give nine counted statements, as the one holding just a comment is not counted. A
// leading comment and the USE/EXEC wrapper are looked through, so three creations are found.
// Dropping a column counts as a removal, while dropping and re-adding a constraint in one
// statement is a single change, as is the rename. GRANT falls among the others.
TEST(StromRevize, CountsStatementsByWhatTheyDoToObjects) {
  TPocetObjektu p;
  for (const char* s :
       {"CREATE TABLE dbo.GTabA(ID INT NOT NULL)", "/* Nový */\rCREATE PROCEDURE dbo.ep_A AS SELECT 1",
        "USE [Archiv]\rEXEC(N'CREATE TABLE dbo.GTabB(ID INT NOT NULL)')",
        "ALTER TABLE GTabA ADD Nazev INT NULL", "ALTER TABLE GTabA DROP COLUMN Stav",
        "ALTER TABLE GTabA DROP CONSTRAINT CK__GTabA__Stav \rALTER TABLE GTabA ADD CONSTRAINT "
        "CK__GTabA__Stav CHECK (Stav>0)",
        "DROP TRIGGER et_GTabA", "EXEC sp_rename N'GTabA.IX_x', N'IX__GTabA__Nazev', 'INDEX' ",
        "GRANT ALL ON DBO.EP_A TO PUBLIC", "/* Externí atributy */"})
    Zapocitej(p, s);
  EXPECT_EQ(p.Vytvoreno, 3);
  EXPECT_EQ(p.Zmeneno, 3);
  EXPECT_EQ(p.Odstraneno, 2);
  EXPECT_EQ(p.Ostatni, 1);
}

TEST_F(Revize, ShowsItsTextsAndTheTreeWithTheDataLossBesideItsLine) {
  TRevize r = davka();
  TsqAlterForm f(nullptr, H, r, false);
  EXPECT_EQ(f.windowTitle(), "Změna struktury databáze");
  EXPECT_EQ(f.lHorni->text(), "Byla detekována změna struktury.");
  EXPECT_EQ(f.lOtazka->text(), "Opravdu si přejete provést výše uvedené změny ?");
  EXPECT_TRUE(f.lOtazka->font().bold());
  EXPECT_EQ(f.lZaloha->text(), "Před provedením změn doporučujeme provést zálohu databáze.");
  EXPECT_TRUE(f.lZaloha->font().bold());
  EXPECT_EQ(f.bZalohovani->text(), "&Zálohování...");
  EXPECT_EQ(f.bProvest->text(), "&Provést");
  EXPECT_TRUE(f.bProvest->isDefault());
  EXPECT_EQ(f.bStorno->text(), "&Storno");
  EXPECT_EQ(f.lNapoveda->text(),
            "Alt+C zobrazí zaškrtávací políčka, jimiž lze jednotlivé řádky vynechat (Ctrl+D odznačí vše).");
  EXPECT_EQ(f.lVerze->text().toStdString(), TextVerze(5));
  EXPECT_EQ(f.aUkazSQL->text(), "&Ukaž SQL skript...");
  EXPECT_TRUE(f.bOdznacVse->isHidden());

  QTreeWidgetItem* koren = f.tvZmeny->topLevelItem(0);
  EXPECT_EQ(koren->text(0), "PlugVorkan62UniKaprolint");
  EXPECT_TRUE(koren->font(0).bold());
  EXPECT_TRUE(koren->isExpanded());
  // No check boxes until Alt+C.
  const QTreeWidgetItem* ztrata = f.Uzel(uzel(f, "Atribut tohoto názvu v tabulce přebývá"));
  EXPECT_FALSE(ztrata->data(0, Qt::CheckStateRole).isValid());
  EXPECT_EQ(ztrata->text(1), "3 řádků s hodnotami");
  EXPECT_EQ(f.Uzel(uzel(f, "Atribut tohoto názvu v tabulce chybí"))->text(1), "");

  TRevize jina;
  jina.Text = "Byla detekována změna struktury.\rUvedené tabulky v databázi chybí.";
  TsqAlterForm g(nullptr, H, jina, false);
  EXPECT_EQ(g.lHorni->text(), "Byla detekována změna struktury.\nUvedené tabulky v databázi chybí.");
}

// The unchecked line is the second statement of the script. The remaining four must keep their
// script order, so leaving one out neither shifts nor repeats the others.
TEST_F(Revize, UncheckingOneLineLeavesOutExactlyItsStatement) {
  TRevize r = davka();
  TsqAlterForm f(nullptr, H, r, false);
  // Has to come before the check states are read or changed, since the items carry none until
  // then.
  f.ZobrazZaskrtavani();
  EXPECT_FALSE(f.bOdznacVse->isHidden());
  EXPECT_TRUE(f.bOdznacVse->isEnabled());
  EXPECT_EQ(f.bOdznacVse->shortcut(), QKeySequence("Ctrl+D"));
  QTreeWidgetItem* pridani = f.Uzel(uzel(f, "Atribut tohoto názvu v tabulce chybí"));
  EXPECT_EQ(pridani->checkState(0), Qt::Checked);
  // Showing the boxes also opens the branch, otherwise the lines to be unchecked would stay hidden
  // under their collapsed parents.
  EXPECT_TRUE(pridani->parent()->isExpanded());
  pridani->setCheckState(0, Qt::Unchecked);
  f.bProvest->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(
      spustene(transcript),
      (std::vector<std::string>{"ALTER TABLE GTabA DROP COLUMN Stav",
                                "CREATE TRIGGER et_GTabA ON GTabA FOR INSERT AS SET NOCOUNT ON",
                                "CREATE PROCEDURE dbo.ep_A AS SELECT 1", "GRANT ALL ON DBO.EP_A TO PUBLIC"}));
  // The bar is scaled to the checked statements, 5 - 1 = 4, and therefore still ends full.
  EXPECT_EQ(f.pbPrubeh->maximum(), 4);
  EXPECT_EQ(f.pbPrubeh->value(), 4);
  EXPECT_TRUE(f.mPrikaz->toPlainText().isEmpty());
  EXPECT_TRUE(f.tvZmeny->isEnabled());
  EXPECT_TRUE(f.bStorno->isEnabled());
}

// Two forms share one summary. The first runs nothing but is still accepted, so declining the
// single changes differs from cancelling. The second never shows its boxes and must run the full
// script.
TEST_F(Revize, UncheckAllRunsNothingAndUncheckedLinesWithoutCheckBoxesShownStillRun) {
  TRevize r = davka();
  TSouhrnInstalace souhrn;
  {
    TsqAlterForm f(nullptr, H, r, false, &souhrn);
    f.ZobrazZaskrtavani();
    f.bOdznacVse->click();
    f.bProvest->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(spustene(transcript).empty());
  // Three table lines and two lines of the procedure were left out; they are counted as unchecked
  // and not as executed.
  EXPECT_EQ(souhrn.Neoznacene, 5);
  EXPECT_EQ(souhrn.Prikazy, 0);

  TRevize r2 = davka();
  TsqAlterForm g(nullptr, H, r2, false, &souhrn);
  g.bProvest->click();
  // The first form sent nothing, so these five all come from the second one.
  EXPECT_EQ(spustene(transcript).size(), 5u);
  EXPECT_EQ(souhrn.Prikazy, 5);
  // The trigger and the procedure are created, ADD Nazev is a change, DROP COLUMN a removal and
  // GRANT falls under the rest.
  EXPECT_EQ(souhrn.Objekty.Vytvoreno, 2);
  EXPECT_EQ(souhrn.Objekty.Zmeneno, 1);
  EXPECT_EQ(souhrn.Objekty.Odstraneno, 1);
  EXPECT_EQ(souhrn.Objekty.Ostatni, 1);
}

// The summary counts the statements left out, not the lines: one unchecked line that stands for two
// statements leaves out two.
TEST_F(Revize, AnUncheckedLineOfTwoStatementsCountsTwoLeftOut) {
  TRevize r = davka();
  const std::string vychozi = "ALTER TABLE GTabA ADD CONSTRAINT DF__GTabA__Nazev DEFAULT 0 FOR Nazev";
  r.Tabulky[0].Objekty[0].Zmeny[0].Prikazy.push_back(vychozi);
  r.Skript.insert(r.Skript.begin() + 2, vychozi);
  TSouhrnInstalace souhrn;
  TsqAlterForm f(nullptr, H, r, false, &souhrn);
  f.ZobrazZaskrtavani();
  f.Uzel(uzel(f, "Atribut tohoto názvu v tabulce chybí"))->setCheckState(0, Qt::Unchecked);
  f.bProvest->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(spustene(transcript).size(), 4u);
  EXPECT_EQ(souhrn.Neoznacene, 2);
  EXPECT_EQ(souhrn.Prikazy, 4);
  EXPECT_EQ(TextSouhrnu(souhrn, 0.0),
            "Kroků: 0, příkazů: 4, nezaškrtnutých: 2; vytvořeno: 2, změněno: 0, odstraněno: 1, "
            "ostatních: 1; registrací: 0; 0.0 s");
}

// With Registrace set, the UPDATE and INSERT go to a counter of their own and leave the object
// counts at zero. That keeps a repeated installation, which changes no structure, from reporting
// changes.
TEST_F(Revize, TheRegistrationsEveryInstallationWritesAgainAreCountedApartAndSaySo) {
  TRevize r;
  r.Text = "Vytvoření a změna základních přehledů, akcí a vazeb.";
  r.Skupiny = {{"*** Externí atributy ***$INFO$", {}},
               {"Ext.atribut TabStrom._SkladVyroba$EXATR$",
                {{"Ext.atribut TabStrom._SkladVyroba$EXATR$",
                  {"/* Ext.atribut TabStrom._SkladVyroba */\rUPDATE TabUzivAtr SET Skupina=N'A'"}}}}};
  r.Skript = {"/* Externí atributy */",
              "/* Ext.atribut TabStrom._SkladVyroba */\rUPDATE TabUzivAtr SET Skupina=N'A'",
              "/* Ext.atribut TabStrom._IzolacniSklad */\rINSERT TabUzivAtr(Externi) VALUES(1)"};
  r.Registrace = true;
  TSouhrnInstalace souhrn;
  TsqAlterForm f(nullptr, H, r, false, &souhrn);
  EXPECT_TRUE(f.property("alwaysRewritten").toBool());
  f.bProvest->click();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // The title made of a comment is sent to the server as well, hence three commands but two
  // registrations.
  EXPECT_EQ(souhrn.Prikazy, 3);
  EXPECT_EQ(souhrn.Registrace, 2) << "the group title writes nothing";
  EXPECT_EQ(
      souhrn.Objekty.Vytvoreno + souhrn.Objekty.Zmeneno + souhrn.Objekty.Odstraneno + souhrn.Objekty.Ostatni,
      0);
  // 0.25 lies exactly halfway between two tenths and has to be printed as 0.3.
  EXPECT_EQ(TextSouhrnu(souhrn, 0.25),
            "Kroků: 0, příkazů: 3, nezaškrtnutých: 0; vytvořeno: 0, změněno: 0, "
            "odstraněno: 0, ostatních: 0; registrací: 2; 0.3 s");

  TRevize zmeny = davka();
  TsqAlterForm g(nullptr, H, zmeny, false, &souhrn);
  EXPECT_FALSE(g.property("alwaysRewritten").toBool());
}

TEST_F(Revize, AFailingStatementStopsTheRunAndLeavesOnlyCancel) {
  db.fail("ALTER TABLE GTabA ADD Nazev INT NULL", host::SqlError(1205, 13, "Transaction was deadlocked."));
  TRevize r = davka();
  TsqAlterForm f(nullptr, H, r, false);
  f.bProvest->click();
  EXPECT_EQ(spustene(transcript), (std::vector<std::string>{"ALTER TABLE GTabA DROP COLUMN Stav",
                                                            "ALTER TABLE GTabA ADD Nazev INT NULL"}));
  EXPECT_EQ(f.Chyba(), "Transaction was deadlocked.");
  ASSERT_EQ(transcript.ofOp("Chyba").size(), 1u);
  EXPECT_EQ(transcript.ofOp("Chyba")[0]["args"][0], "Transaction was deadlocked.");
  EXPECT_FALSE(f.Bezi());
  EXPECT_FALSE(f.bProvest->isEnabled());
  EXPECT_FALSE(f.bZalohovani->isEnabled());
  EXPECT_TRUE(f.bStorno->isEnabled());
  EXPECT_TRUE(f.tvZmeny->isEnabled());
  EXPECT_EQ(f.pbPrubeh->value(), 2);
  EXPECT_EQ(f.mPrikaz->toPlainText(), "ALTER TABLE GTabA ADD Nazev INT NULL");
  // Pressing execute again does nothing; cancel closes the form.
  f.bProvest->click();
  EXPECT_EQ(spustene(transcript).size(), 2u);
  f.bStorno->click();
  EXPECT_EQ(f.result(), QDialog::Rejected);
}

// Goes through ProverASpust, the path a caller uses, and checks that both ways of not finishing
// give false. The error text survives in the reviewer after its form has closed.
TEST_F(Revize, TheReviewIsDeclinedWhenAStatementFailsOrTheUserCancels) {
  db.fail("GRANT ALL ON DBO.EP_A TO PUBLIC", host::SqlError(50000, 16, "Nelze."));
  obui::ScopedModalDriver ovladac([](QDialog& d) {
    auto& f = dynamic_cast<TsqAlterForm&>(d);
    f.bProvest->click();
    // A successful run accepts the form by itself; after a failure the form waits, and Storno is
    // the way out.
    if (f.result() != QDialog::Accepted) f.bStorno->click();
    return f.result();
  });
  TRevizeFormularem revize(nullptr, H, false);
  TRevize r = davka();
  EXPECT_FALSE(ProverASpust(H, revize, r));
  EXPECT_EQ(revize.Chyba(), "Nelze.");
  // GRANT is the last statement, so all five were attempted before the failure.
  EXPECT_EQ(spustene(transcript).size(), 5u);

  // Takes over from the first driver, which is still in scope. The count below stays at 5, showing
  // that the second review sent nothing.
  obui::ScopedModalDriver storno([](QDialog& d) {
    d.reject();
    return d.result();
  });
  TRevize r2 = davka();
  EXPECT_FALSE(ProverASpust(H, revize, r2));
  EXPECT_EQ(spustene(transcript).size(), 5u);
}

TEST_F(Revize, SilentModeRunsTheScriptByItselfWithoutTheModalSeam) {
  // This driver is a tripwire: it fails the test if a silent review reaches the modal call.
  // Returning Rejected then ends the dialog instead of leaving the test waiting.
  obui::ScopedModalDriver nikdo([](QDialog&) {
    ADD_FAILURE() << "a silent review waited for an answer";
    return int(QDialog::Rejected);
  });
  TRevizeFormularem revize(nullptr, H, true);
  TRevize r = davka();
  EXPECT_TRUE(ProverASpust(H, revize, r));
  EXPECT_EQ(spustene(transcript).size(), 5u);
  EXPECT_TRUE(transcript.ofOp("Chyba").empty());

  // A failure in silent mode closes the form by itself, without asking the host to show it.
  db.fail("CREATE PROCEDURE dbo.ep_A AS SELECT 1", host::SqlError(1205, 13, "Transaction was deadlocked."));
  TRevize r2 = davka();
  EXPECT_FALSE(ProverASpust(H, revize, r2));
  EXPECT_EQ(revize.Chyba(), "Transaction was deadlocked.");
  // Five from the first run plus four from this one: the procedure is the fourth statement and the
  // GRANT after it is not sent.
  EXPECT_EQ(spustene(transcript).size(), 9u);
  EXPECT_TRUE(transcript.ofOp("Chyba").empty());
}

// Without a display nobody sees a silent review: it paints nothing, while the bar keeps the place of each
// statement as it runs (the host prints it) and the form ends as a shown one does.
TEST_F(Revize, ASilentReviewWithoutADisplayPaintsNothingAndEndsAsAShownReviewDoes) {
  ASSERT_FALSE(obui::hasDisplay());
  TMalbyOken malby("TsqAlterForm");
  {
    TRevize r = davka();
    TsqAlterForm f(nullptr, H, r, true);
    std::vector<int> mista;
    session->setStatementObserver([&](const std::string&) { mista.push_back(f.pbPrubeh->value()); });
    EXPECT_EQ(f.Ukaz(), QDialog::Accepted);
    session->setStatementObserver(nullptr);
    EXPECT_EQ(mista, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(f.pbPrubeh->maximum(), 5);
    EXPECT_EQ(f.pbPrubeh->value(), 5);
    EXPECT_TRUE(f.mPrikaz->toPlainText().isEmpty());
    EXPECT_TRUE(f.bStorno->isEnabled());
  }
  {
    // A statement that fails stays in the memo, the bar at its place.
    db.fail("CREATE TRIGGER et_GTabA ON GTabA FOR INSERT AS SET NOCOUNT ON",
            host::SqlError(1205, 13, "Transaction was deadlocked."));
    TRevize r = davka();
    TsqAlterForm f(nullptr, H, r, true);
    EXPECT_EQ(f.Ukaz(), QDialog::Rejected);
    EXPECT_EQ(f.pbPrubeh->value(), 3);
    EXPECT_EQ(f.mPrikaz->toPlainText(), "CREATE TRIGGER et_GTabA ON GTabA FOR INSERT AS SET NOCOUNT ON");
  }
  EXPECT_EQ(malby.Pocet, 0);
}

// The observer is called while a statement is being executed, which is the moment a user could
// press the window's close button or Escape. Both routes, close() and reject(), are tried.
TEST_F(Revize, ClosingIsRefusedWhileTheStatementsRun) {
  TRevize r = davka();
  TsqAlterForm f(nullptr, H, r, false);
  // The form must really be shown, otherwise the visibility checks would say nothing about a
  // refused close.
  f.show();
  int pokusy = 0;
  session->setStatementObserver([&](const std::string&) {
    ++pokusy;
    f.close();
    f.reject();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Bezi());
  });
  f.bProvest->click();
  // The observer holds references to locals of this test, while the session belongs to the fixture
  // and outlives them.
  session->setStatementObserver(nullptr);
  EXPECT_EQ(pokusy, 5);
  // Five refused attempts must leave no trace: the result is still Accepted, and the form closes
  // once the run is over.
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_FALSE(f.isVisible());
}

TEST_F(Revize, BackupOpensTheHostFunctionForTheCurrentDatabase) {
  // The database name contains an apostrophe so that the quoting of the filter is put to the test:
  // Orbeno'Test has to become N'Orbeno''Test'.
  db.answer("SELECT DB_NAME()", {host::ResultSet{{""}, {{com::Variant::fromUtf8("Orbeno'Test")}}}});
  TRevize r = davka();
  TsqAlterForm f(nullptr, H, r, false);
  f.bZalohovani->click();
  const auto otevreno = transcript.ofOp("OtevriPrehled");
  ASSERT_EQ(otevreno.size(), 1u);
  EXPECT_EQ(otevreno[0]["args"], (nlohmann::json{138, "#TabZalohy.database_name=N'Orbeno''Test'"}));
}

TEST_F(Revize, ShowSqlIsOfferedOnLinesWithStatementsAndShowsThemThroughTheHost) {
  TRevize r = davka();
  // A second statement on the same line shows that they are joined by a carriage return in their
  // order. Skript is left as it was, since nothing is executed here.
  r.Tabulky[0].Objekty[0].Zmeny[0].Prikazy.push_back(
      "ALTER TABLE GTabA ADD CONSTRAINT DF__GTabA__Nazev DEFAULT 0 FOR Nazev");
  TsqAlterForm f(nullptr, H, r, false);
  f.tvZmeny->setCurrentItem(f.Uzel(uzel(f, "GTabA")));
  // A table node has no statements of its own, so the action is off. Moving the current item to a
  // change line turns it on.
  EXPECT_FALSE(f.aUkazSQL->isEnabled());
  f.tvZmeny->setCurrentItem(f.Uzel(uzel(f, "Atribut tohoto názvu v tabulce chybí")));
  ASSERT_TRUE(f.aUkazSQL->isEnabled());
  f.aUkazSQL->trigger();
  const auto info = transcript.ofOp("Informace");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(
      info[0]["args"][0],
      "ALTER TABLE GTabA ADD Nazev INT NULL\rALTER TABLE GTabA ADD CONSTRAINT DF__GTabA__Nazev DEFAULT 0 "
      "FOR Nazev");
}

// A line that notes what the database holds shows the server's text, and the run leaves it out: it is no
// statement.
TEST_F(Revize, ShowSqlOfALineNotingTheDatabasesDefinitionShowsItAndTheRunSendsNothingOfIt) {
  TRevize r = davka();
  const std::string kodVDB = "/* ALTER TABLE GTabA ADD CONSTRAINT CK__GTabA__Stav CHECK (([Stav]='*/')) */";
  r.Tabulky[0].Objekty[1].Zmeny.push_back(
      TZmena("Omezení tohoto názvu se v databázi změnilo (kód v DB)", {}, kodVDB));
  TsqAlterForm f(nullptr, H, r, false);
  QTreeWidgetItem* radek = f.Uzel(uzel(f, "Omezení tohoto názvu se v databázi změnilo (kód v DB)"));
  EXPECT_EQ(radek->toolTip(0).toStdString(), kodVDB);
  f.tvZmeny->setCurrentItem(radek);
  ASSERT_TRUE(f.aUkazSQL->isEnabled());
  f.aUkazSQL->trigger();
  const auto info = transcript.ofOp("Informace");
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(info[0]["args"][0], kodVDB);
  f.bProvest->click();
  EXPECT_EQ(spustene(transcript), davka().Skript);
}
