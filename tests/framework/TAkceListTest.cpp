// The result list window: creation, counts, interrupting, the end of the run, listing and saving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "QtApp.h"
#include "TAkceList.h"
#include "TAkceListModel.h"
#include "ui/ObModal.h"

namespace {

using P = TAkceListRadky::TPolozkaSloupcu;

// "ID" has no width and is therefore hidden. The progress maximum is 10. A null stop pointer makes
// a list that cannot be interrupted. The caller ends the list with Kill or setModalAndKill.
TAkceList* Novy(bool* stop) {
  return TAkceList::CreateAkce("Realizace dokladů", {P{"Doklad"}, P{80}, P{"Výsledek"}, P{200}, P{"ID"}}, 0,
                               10, stop);
}

TEST(TAkceList, CreationSetsTheColumnsTheButtonAndTheCaption) {
  TestApp();
  TAkceList* l = Novy(nullptr);
  EXPECT_EQ(l->windowTitle().toStdString(), "Realizace dokladů");
  // Without a stop flag there is nothing to interrupt, so the button is already "OK" but stays
  // disabled while the run lasts.
  EXPECT_EQ(l->ButtonOK->text(), "OK");
  EXPECT_FALSE(l->ButtonOK->isEnabled());
  EXPECT_FALSE(l->ListView1->isColumnHidden(0));
  EXPECT_EQ(l->ListView1->columnWidth(0), 80);
  EXPECT_TRUE(l->ListView1->isColumnHidden(2));
  EXPECT_EQ(l->Model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "Výsledek");
  // Progres sets the position itself and ProgresPlus moves it by one: 3, then 4.
  l->Progres(3);
  l->ProgresPlus();
  EXPECT_EQ(l->ProgressBar1->value(), 4);
  l->Progres(99);
  EXPECT_EQ(l->ProgressBar1->value(), 10) << "held at the maximum";
  // Kill also clears the caller's pointer, so the ended list cannot be reached through it.
  TAkceList::Kill(l);
  EXPECT_EQ(l, nullptr);

  // The flag starts as true to show that creation resets it; a value left from an earlier run
  // would otherwise look like an interruption at once.
  bool stop = true;
  TAkceList* s = Novy(&stop);
  EXPECT_FALSE(stop);
  EXPECT_EQ(s->ButtonOK->text().toStdString(), "Přerušit");
  EXPECT_TRUE(s->ButtonOK->isEnabled());
  TAkceList::Kill(s);
}

TEST(TAkceList, RowsCountInTheStatusPanelsAndTheGridFollowsTheRows) {
  TestApp();
  TAkceList* l = Novy(nullptr);
  l->AddRadek(FStRuning, {"P1", "běží", "1"});
  l->EditLastRadek(FStOk, {1}, {"hotovo\rs poznámkou"});
  l->AddRadek(FStError, {"P2", "chyba", "2"});
  l->AddRadek(FStError, {"P3", "chyba", "3"});
  EXPECT_EQ(l->TextPanelu(0), "1");
  EXPECT_EQ(l->TextPanelu(1), "0");
  EXPECT_EQ(l->TextPanelu(2), "2");
  // Each panel names what it counts, and the last column takes the width left.
  const auto panely = l->StatusBar1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  QStringList tipy;
  for (const QWidget* p : panely)
    if (!p->toolTip().isEmpty()) tipy << p->toolTip();
  EXPECT_EQ(tipy, (QStringList{"OK: 1", "upozornění: 0", "chyby: 2"}));
  EXPECT_TRUE(l->ListView1->horizontalHeader()->stretchLastSection());
  EXPECT_EQ(l->Model->rowCount(), 4);
  EXPECT_EQ(l->Model->data(l->Model->index(1, 1), Qt::DisplayRole).toString().toStdString(), "s poznámkou");
  EXPECT_FALSE(l->Model->data(l->Model->index(0, 0), Qt::DecorationRole).isNull());
  EXPECT_TRUE(l->Model->data(l->Model->index(1, 0), Qt::DecorationRole).isNull()) << "continuation line";
  TAkceList::Kill(l);
}

TEST(TAkceList, TheButtonAsksBeforeInterruptingAndPrerusitMarksTheCaptionAndTheRow) {
  TestApp();
  // The driver captures both variables by reference, so the answer can be changed between the two
  // clicks.
  int odpoved = QMessageBox::No;
  QString otazka;
  obui::ScopedModalDriver r([&](QDialog& d) {
    // The cast to a reference throws if a dialog other than a message box opens.
    otazka = dynamic_cast<QMessageBox&>(d).text();
    return odpoved;
  });
  bool stop = false;
  TAkceList* l = Novy(&stop);
  l->AddRadek(FStRuning, {"P1", "běží", "1"});
  l->ButtonOK->click();
  EXPECT_EQ(otazka.toStdString(), "Přerušit akci ?");
  EXPECT_FALSE(stop);
  odpoved = QMessageBox::Yes;
  l->ButtonOK->click();
  // The list only sets the caller's flag; stopping the work is up to the code that reads it.
  EXPECT_TRUE(stop);
  EXPECT_EQ(l->windowTitle().toStdString(), "Realizace dokladů  Přerušeno uživatelem");
  EXPECT_EQ(l->GetDataLastRadek(1), "běží") << "no column was named";

  // Here a column is named, so the text replaces "běží" in it. The row stays in the running state,
  // and a later EditLastRadek would still replace it instead of adding one.
  l->Prerusit(1, "");
  EXPECT_EQ(l->GetDataLastRadek(1), "Přerušeno uživatelem");
  EXPECT_EQ(l->GetStavLastRadek(), FStRuning);
  EXPECT_EQ(l->windowTitle().toStdString(), "Realizace dokladů  Přerušeno uživatelem")
      << "an empty message adds nothing";
  TAkceList::Kill(l);
}

TEST(TAkceList, SetModalAndKillWaitsForTheUserUnlessAllWentWell) {
  TestApp();
  struct {
    const char* nazev;
    int stav;
    bool goWhenAllOK, ceka;
  } pripady[] = {{"all_ok_goes", FStOk, true, false},
                 {"all_ok_but_asked_to_wait", FStOk, false, true},
                 {"warning_waits", FStWarning, true, true},
                 {"error_waits", FStError, true, true}};
  for (const auto& p : pripady) {
    // The starting values are the opposite of what is expected, so a driver that was not called
    // cannot pass for a correct dialog.
    bool cekal = false, tlacitkoOK = false, ukladani = false, vypisovani = true;
    obui::ScopedModalDriver r([&](QDialog& d) {
      // The widgets are read while the dialog is open, because the list is gone once
      // setModalAndKill returns.
      auto& l = dynamic_cast<TAkceList&>(d);
      cekal = true;
      tlacitkoOK = l.ButtonOK->text() == "OK" && l.ButtonOK->isEnabled();
      ukladani = l.tbSave->isEnabled();
      vypisovani = l.tbVypisovaniVysledku->isEnabled();
      // At the end of the run the button closes the list. If it still asked about interrupting,
      // the message box would reach this driver and the cast above would throw.
      l.ButtonOK->click();
      return l.result();
    });
    // With a stop flag the button starts as "Přerušit", so finding "OK" in the driver proves that
    // the end of the run changed it.
    bool stop = false;
    TAkceList* l = Novy(&stop);
    EXPECT_FALSE(l->tbSave->isEnabled()) << p.nazev;
    l->AddRadek(p.stav, {"P1", "x", "1"});
    // Only the first case passes without a dialog: goWhenAllOK is set and the row is OK. A single
    // warning is enough to wait.
    TAkceList::setModalAndKill(l, p.goWhenAllOK);
    EXPECT_EQ(l, nullptr) << p.nazev;
    EXPECT_EQ(cekal, p.ceka) << p.nazev;
    if (p.ceka) {
      EXPECT_TRUE(tlacitkoOK) << p.nazev;
      EXPECT_TRUE(ukladani) << p.nazev;
      EXPECT_FALSE(vypisovani) << p.nazev;
    }
  }
}

TEST(TAkceList, AtTheEndAHeadlessRunPrintsTheRowsWithoutTheHiddenColumns) {
  TestApp();
  std::string vypis;
  obui::ScopedModalDriver r([&](QDialog& d) {
    vypis = obui::describeDialog(d);
    return int(QDialog::Rejected);
  });
  TAkceList* l = Novy(nullptr);
  l->AddRadek(FStError, {"P1", "chyba\rdruhý řádek", "tajne"});
  TAkceList::setModalAndKill(l, true);
  EXPECT_NE(vypis.find("dialog TAkceList \"Realizace dokladů\"\n"), std::string::npos) << vypis;
  // Each row with its state, which the window shows as its icon; the totals of the status bar.
  EXPECT_NE(vypis.find("  row ListView1: [error] P1 | chyba\n  row ListView1:  | druhý řádek\n"),
            std::string::npos)
      << vypis;
  EXPECT_NE(vypis.find("  totals: ok: 0 | warning: 0 | error: 1\n"), std::string::npos) << vypis;
  EXPECT_EQ(vypis.find("tajne"), std::string::npos) << vypis;
  EXPECT_NE(vypis.find("  buttons: Uložit | Vypisování výsledku (disabled) | OK\n"), std::string::npos)
      << vypis;
}

TEST(TAkceList, ListingOffHidesTheGridBehindItsLabel) {
  TestApp();
  TAkceList* l = Novy(nullptr);
  l->tbVypisovaniVysledku->setChecked(false);
  EXPECT_FALSE(l->Vypisovani());
  EXPECT_FALSE(l->ListView1->isVisible());
  // A Qt widget is visible only when its window is, so this also shows that creation has already
  // opened the list.
  EXPECT_TRUE(l->LabelVypisIsDead->isVisible());
  l->AddRadek(FStOk, {"P1", "x", "1"});
  EXPECT_EQ(l->TextPanelu(0), "1") << "rows still count";
  l->tbVypisovaniVysledku->setChecked(true);
  EXPECT_TRUE(l->ListView1->isVisible());
  TAkceList::Kill(l);
}

TEST(TAkceList, CtrlAndKeypadPlusShowTheHiddenColumnsUntilReleased) {
  TestApp();
  TAkceList* l = Novy(nullptr);
  l->AddRadek(FStOk, {"P1", "x", "klíč 1"});
  // Both modifiers are needed to stand for Ctrl with the plus of the numeric keypad.
  const auto mod = Qt::ControlModifier | Qt::KeypadModifier;
  QKeyEvent stisk(QEvent::KeyPress, Qt::Key_Plus, mod);
  QApplication::sendEvent(l->ListView1, &stisk);
  EXPECT_FALSE(l->ListView1->isColumnHidden(2));
  // The column was defined without a width, so showing it must also give it one.
  EXPECT_GT(l->ListView1->columnWidth(2), 0);
  QKeyEvent pusteni(QEvent::KeyRelease, Qt::Key_Plus, mod);
  QApplication::sendEvent(l->ListView1, &pusteni);
  EXPECT_TRUE(l->ListView1->isColumnHidden(2));
  // Releasing the key hides only the columns that were hidden before.
  EXPECT_FALSE(l->ListView1->isColumnHidden(0));
  TAkceList::Kill(l);
}

TEST(TAkceList, TheSizeIsRememberedForTheNextList) {
  TestApp();
  TAkceList* l = Novy(nullptr);
  l->resize(700, 420);
  // The size is stored when the list ends and applied when the next one is created.
  TAkceList::Kill(l);
  TAkceList* dalsi = Novy(nullptr);
  EXPECT_EQ(dalsi->size(), QSize(700, 420));
  // Leaves 502 x 353 as the remembered size, so that lists created later do not start with this
  // test's 700 x 420.
  dalsi->resize(502, 353);
  TAkceList::Kill(dalsi);
}

TEST(TAkceList, GetTypChybyByTheErrorCode) {
  // 99992 and 99995 count as success, 99996 and 99997 as warnings. The last two cases are
  // neighbouring codes that must remain errors.
  struct {
    int kod;
    int stav;
  } pripady[] = {{99992, FStOk},      {99995, FStOk},    {99996, FStWarning},
                 {99997, FStWarning}, {99991, FStError}, {99998, FStError}};
  for (const auto& p : pripady)
    EXPECT_EQ(TAkceList::GetTypChyby(EPlgChybaSKodem("x", p.kod)), p.stav) << p.kod;
  // The code is taken from the exception's type, so the same digits in the text of a plain
  // EPlgChyba have no effect.
  EXPECT_EQ(TAkceList::GetTypChyby(EPlgChyba("Chyba 99996")), FStError) << "a text is not a code";
}

TEST(TAkceList, SavingWritesTheChosenRowsToTheFileTheDialogGave) {
  TestApp();
  const auto cesta = std::filesystem::temp_directory_path() / "akcelist_ulozit_test.txt";
  TAkceList* l = Novy(nullptr);
  l->AddRadek(FStOk, {"P1", "hotovo", "1"});
  l->AddRadek(FStError, {"P2", "chyba", "2"});
  QString filtr, pripona;
  obui::ScopedModalDriver r([&](QDialog& d) {
    auto& f = dynamic_cast<QFileDialog&>(d);
    filtr = f.nameFilters().join(";");
    pripona = f.defaultSuffix();
    f.selectFile(QString::fromStdString(cesta.string()));
    return int(QDialog::Accepted);
  });
  l->menuSave->actions()[3]->trigger();  // "Uložit chyby"
  EXPECT_EQ(l->menuSave->actions()[3]->text().toStdString(), "Uložit chyby");
  EXPECT_EQ(pripona, "txt");
  EXPECT_EQ(filtr.toStdString(), "TXT (*.txt);* (*.*)");
  std::ifstream f(cesta, std::ios::binary);
  const std::string obsah((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(obsah, "     Doklad  V\xFDsledek  \r\nErr  P2      chyba     \r\n");
  std::filesystem::remove(cesta);
  TAkceList::Kill(l);
}

TEST(TAkceList, AnExistingFileIsOverwrittenOnlyWhenTheUserAgrees) {
  TestApp();
  const auto cesta = std::filesystem::temp_directory_path() / "akcelist_prepsat_test.txt";
  for (const bool prepsat : {false, true}) {
    SCOPED_TRACE(prepsat);
    std::ofstream(cesta, std::ios::binary) << "puvodni";
    TAkceList* l = Novy(nullptr);
    l->AddRadek(FStOk, {"P1", "hotovo", "1"});
    std::vector<std::string> otazky;
    obui::ScopedModalDriver r([&](QDialog& d) {
      if (auto* f = qobject_cast<QFileDialog*>(&d)) {
        f->selectFile(QString::fromStdString(cesta.string()));
        return int(QDialog::Accepted);
      }
      otazky.push_back(dynamic_cast<QMessageBox&>(d).text().toStdString());
      return int(prepsat ? QMessageBox::Yes : QMessageBox::No);
    });
    l->SaveListView({true, {}});
    EXPECT_EQ(otazky, std::vector<std::string>{"Soubor " + cesta.string() +
                                               " již existuje.\rPřejete si ho přepsat ?"});
    std::ifstream f(cesta, std::ios::binary);
    const std::string obsah((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (prepsat)
      EXPECT_NE(obsah.find("P1"), std::string::npos) << obsah;
    else
      EXPECT_EQ(obsah, "puvodni");
    TAkceList::Kill(l);
  }
  std::filesystem::remove(cesta);
}

TEST(TAkceList, AFileThatCannotBeWrittenIsShownAsAnErrorAndTheListStays) {
  TestApp();
  TAkceList* l = Novy(nullptr);
  l->AddRadek(FStOk, {"P1", "hotovo", "1"});
  // A file name taken by a folder cannot be written.
  const auto slozka = std::filesystem::temp_directory_path() / "akcelist_slozka.txt";
  std::filesystem::create_directories(slozka);
  std::string chyba;
  obui::ScopedModalDriver r([&](QDialog& d) {
    // Two dialogs come in turn: the file dialog, which is given the folder's name, and then the
    // message box with the error.
    if (auto* f = qobject_cast<QFileDialog*>(&d)) {
      f->selectFile(QString::fromStdString(slozka.string()));
      return int(QDialog::Accepted);
    }
    chyba = dynamic_cast<QMessageBox&>(d).text().toStdString();
    return int(QMessageBox::Ok);
  });
  l->SaveListView({true, {}});
  EXPECT_EQ(chyba, "Soubor " + slozka.string() + " nelze vytvořit.");
  // The failure is reported in a message and not thrown to the caller, and the list stays open
  // with its rows.
  EXPECT_TRUE(l->isVisible());
  std::filesystem::remove(slozka);
  TAkceList::Kill(l);
}

}  // namespace
