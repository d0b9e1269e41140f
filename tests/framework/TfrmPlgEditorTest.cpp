// The record editor: layout and captions, a read-only record, the save question on Cancel, the remembered
// window size, the checks of derived editors and the binding of data controls to the record.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "FormyTestHost.h"
#include "TfrmPlgEditor.h"
#include "TfrmPlgEditor_Vorkan.h"

namespace {

// Nazev has just a full public name, while Mnozstvi has a short one as well. The label tests
// depend on this: the short name wins where it exists, giving "Mn." but "Název".
TplgTabulkaDef Tabulka() {
  TplgTabulkaDef t;
  t.JmenoSys = "GTabZkouska";
  t.Atributy = {
      {.JmenoSys = "ID", .Typ = taIdentity},
      {.JmenoSys = "Nazev", .JmenoVerejne = "Název", .Typ = taNVarChar, .Delka = 20, .Hint = "Název položky"},
      {.JmenoSys = "Mnozstvi", .JmenoVerejne = "Množství", .JmenoVerejneZkr = "Mn.", .Typ = taInt},
  };
  return t;
}

const char* const kKlic = "N'TfrmPlgEditor0'";

// Answers of the host's three-way question.
const int kAno = 1, kNe = 2, kStorno = 0;

// The read of the remembered size, expected first in the statement log and also the key for
// scripting its answer. It selects by login and form, so each user has a size of their own.
std::string Nacteni() {
  return std::string(
             "SELECT FormLeft,FormTop,FormWidth,FormHeight,Maximized\rFROM TabVelikostEditOkna\rWHERE "
             "LoginName = SUSER_SNAME() AND FormIdent = ") +
         kKlic;
}

struct Editor : formy::Hostitel {
  // Declared before `zaznam`, whose fields the constructor builds from it.
  TplgTabulkaDef tabulka = Tabulka();
  TplgQuery zaznam;
  explicit Editor(TRezimZaznamu rezim = TRezimZaznamu::rzExistujici) {
    // The order is fixed: fields first, then a row in the given mode, then a value in that row.
    zaznam.VytvorPole(tabulka);
    zaznam.VlozRadek(rezim);
    // Loads the value without marking the field as changed. Otherwise an untouched editor would
    // ask to save on Cancel.
    TplgQuery::NactiHodnotu(zaznam.PoleJmenem("Nazev"), Variant::fromUtf8("Paleta"));
  }
  std::vector<std::string> dotazy() const { return texty("DotazTriVolby"); }
};

TEST(TfrmPlgEditor, HasTheToolBarPagesAndBottomButtonsWithTheirTexts) {
  Editor e;
  TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
  f.setWindowTitle("Karta");
  f.show();
  EXPECT_NE(f.findChild<QWidget*>("TBPrior"), nullptr);
  EXPECT_NE(f.findChild<QWidget*>("TBNext"), nullptr);
  EXPECT_EQ(f.A_Prior->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
  EXPECT_EQ(f.A_Next->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
  EXPECT_EQ(f.PageControlEdit->tabText(0), "1 - TabSheetEdit1");
  EXPECT_EQ(f.tbAkce->text(), "Akce");
  EXPECT_EQ(f.miOriginalniVelikost->text(), "Původní velikost");
  EXPECT_TRUE(f.tbAkce->isVisible());
  EXPECT_EQ(f.ButtonOK->text(), "OK");
  EXPECT_TRUE(f.ButtonOK->isDefault());
  EXPECT_TRUE(f.ButtonOK->isVisible());
  EXPECT_EQ(f.ButtonStorno->text(), "Storno");
  EXPECT_EQ(f.ButtonOK->size(), QSize(75, 25));
  EXPECT_EQ(f.ButtonStorno->size(), QSize(75, 25));
  EXPECT_EQ(f.EditProFocusPredButtonOK->width(), 0);
  EXPECT_EQ(f.windowTitle(), "Karta");
  EXPECT_EQ(f.EditProFocusPredButtonOK->nextInFocusChain(), f.ButtonOK);
}

// Going forward, focus that lands on the empty edit is passed to OK at once. Going back from OK it
// has to be skipped, or it would send the focus straight to OK again and the data controls could
// not be reached with Shift+Tab.
TEST(TfrmPlgEditor, EmptyEditBeforeOkPassesTheFocusOnUnlessComingBackFromOk) {
  Editor e;
  TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
  auto* nazev = new QLineEdit(f.TabSheetEdit1);
  f.SetLabelAndDBEdit(nullptr, nazev, "Nazev");
  auto* mnozstvi = new QLineEdit(f.TabSheetEdit1);
  f.SetLabelAndDBEdit(nullptr, mnozstvi, "Mnozstvi");
  f.show();
  // QApplication::focusWidget() reports a control only while a window of the application is
  // active, so without this the focus checks would see null.
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(f.isActiveWindow());
  // The first data control is active, and the sheets' controls come before the buttons.
  EXPECT_EQ(QApplication::focusWidget(), nazev);
  EXPECT_EQ(nazev->nextInFocusChain(), mnozstvi);
  EXPECT_EQ(mnozstvi->nextInFocusChain(), f.EditProFocusPredButtonOK);
  f.EditProFocusPredButtonOK->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), f.ButtonOK);
  // Qt reports Shift+Tab as Key_Backtab, and the event goes directly to OK as the control being
  // left.
  QKeyEvent zpet(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
  QApplication::sendEvent(f.ButtonOK, &zpet);
  EXPECT_EQ(QApplication::focusWidget(), mnozstvi);
}

TEST(TfrmPlgEditor, RecordLockedByAnotherUserIsReadOnlyAndClosesWithoutAsking) {
  Editor e(TRezimZaznamu::rzBlokovanyJinym);
  TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
  f.setWindowTitle("Karta");
  f.show();
  EXPECT_EQ(f.windowTitle(), "Karta (pouze ke čtení)");
  EXPECT_FALSE(f.ButtonOK->isVisible());
  EXPECT_TRUE(f.ButtonStorno->isDefault());
  EXPECT_EQ(f.ButtonStorno->text(), "Zavřít");
  // Even with this flag raised, closing a record locked by someone else must not offer to save it.
  f.FBylaZmenaNeDB = true;
  f.accept();
  EXPECT_FALSE(f.isVisible());
  // accept() on a read-only record ends as Rejected, so the caller does not take it as something
  // to save.
  EXPECT_EQ(f.result(), QDialog::Rejected);
  EXPECT_TRUE(e.dotazy().empty());
}

// Yes ends as Accepted with the new text kept. No puts "Paleta" back in both the record and the
// control. Storno keeps the form open with "Krabice" still typed in. An unchanged record closes
// without a question.
TEST(TfrmPlgEditor, CancelAsksToSaveOnlyAChangedRecordAndFollowsTheAnswer) {
  struct {
    const char* nazev;
    bool zmenit;
    std::optional<int> odpoved;
    bool otevreny;
    int vysledek;
    std::string nazevPo;
  } pripady[] = {
      {"unchanged_asks_nothing", false, std::nullopt, false, QDialog::Rejected, "Paleta"},
      {"yes_saves", true, kAno, false, QDialog::Accepted, "Krabice"},
      {"no_discards", true, kNe, false, QDialog::Rejected, "Paleta"},
      {"cancel_stays_open", true, kStorno, true, QDialog::Rejected, "Krabice"},
  };
  for (const auto& p : pripady) {
    Editor e;
    // The unchanged case queues no answer, as no question is expected.
    if (p.odpoved) e.answers.push("DotazTriVolby", *p.odpoved);
    TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
    auto* nazev = new QLineEdit(f.TabSheetEdit1);
    auto* popisek = new QLabel(f.TabSheetEdit1);
    f.SetLabelAndDBEdit(popisek, nazev, "Nazev");
    f.show();
    if (p.zmenit) nazev->setText("Krabice");
    f.reject();
    EXPECT_EQ(e.dotazy(), p.zmenit ? std::vector<std::string>{"Uložit změny ?"} : std::vector<std::string>{})
        << p.nazev;
    EXPECT_EQ(f.isVisible(), p.otevreny) << p.nazev;
    // A form that stayed open has no result yet, so the value in the last row of the table is not
    // compared.
    if (!p.otevreny) {
      EXPECT_EQ(f.result(), p.vysledek) << p.nazev;
    }
    EXPECT_EQ(e.zaznam.Text(e.zaznam.PoleJmenem("Nazev")).value_or(""), p.nazevPo) << p.nazev;
    EXPECT_EQ(nazev->text().toStdString(), p.nazevPo) << p.nazev;
  }
}

TEST(TfrmPlgEditor, QuestionAnsweredYesSavesThroughTheActionSetsEditor) {
  // The action set saves what its editor accepted; the editor's answer is what decides.
  Editor e;
  e.answers.push("DotazTriVolby", kAno);
  TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
  auto* mnozstvi = new QLineEdit(f.TabSheetEdit1);
  f.SetLabelAndDBEdit(nullptr, mnozstvi, "Mnozstvi");
  f.show();
  mnozstvi->setText("12");
  // Answering Yes inside reject() turns the cancel into an accept: the text "12" reaches the
  // record, its field is marked as changed, and the result tells the caller to save.
  f.reject();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  const TplgPole& p = e.zaznam.PoleJmenem("Mnozstvi");
  EXPECT_TRUE(p.Zmeneno);
  EXPECT_EQ(p.Hodnota.toUtf8(), "12");
}

// The coordinates of a maximized window say nothing about its normal size, so NULLs are stored
// with Maximized=1. The statement updates the user's row if there is one and inserts it otherwise.
// The editor lives in an inner block so that the log is compared after it is gone.
TEST(TfrmPlgEditor, MaximizedWindowStoresNullCoordinates) {
  Editor e;
  {
    TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
    f.show();
    f.showMaximized();
    f.reject();
  }
  const std::string zapis = std::string(
      "IF EXISTS(SELECT*FROM TabVelikostEditOkna\rWHERE LoginName = SUSER_SNAME() AND "
      "FormIdent = N'TfrmPlgEditor0')\rUPDATE TabVelikostEditOkna SET\rFormLeft=NULL,\r"
      "FormTop=NULL,\rFormWidth=NULL,\rFormHeight=NULL,\rMaximized=1\rWHERE LoginName = "
      "SUSER_SNAME() AND FormIdent = N'TfrmPlgEditor0'\rELSE\rINSERT TabVelikostEditOkna(\r"
      "FormIdent, FormLeft, FormTop, FormWidth, FormHeight, Maximized)\r"
      "VALUES(N'TfrmPlgEditor0',NULL,NULL,NULL,NULL,1)");
  EXPECT_EQ(e.spojeni.Davky(), (std::vector<std::string>{Nacteni(), zapis}));
}

TEST(TfrmPlgEditor, RememberedSizeIsTakenAndTheRowDeletedBackAtTheOriginal) {
  Editor e;
  // The remembered row holds left 20, top 30, width 500 and height 420, not maximized, and is
  // expected back as QRect(20, 30, 500, 420).
  e.db.answer(
      Nacteni(),
      {host::ResultSet{{"FormLeft", "FormTop", "FormWidth", "FormHeight", "Maximized"},
                       {{Variant(std::int32_t(20)), Variant(std::int32_t(30)), Variant(std::int32_t(500)),
                         Variant(std::int32_t(420)), Variant(std::int32_t(0))}}}});
  {
    TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
    f.show();
    EXPECT_EQ(f.geometry(), QRect(20, 30, 500, 420));
    // Back at the original 398 by 346 there is nothing left to remember, so closing deletes the
    // user's row instead of storing that size.
    f.miOriginalniVelikost->trigger();
    EXPECT_EQ(f.size(), QSize(398, 346));
    f.reject();
  }
  EXPECT_EQ(e.spojeni.Davky(), (std::vector<std::string>{Nacteni(),
                                                         "DELETE FROM TabVelikostEditOkna\rWHERE LoginName = "
                                                         "SUSER_SNAME() AND FormIdent = N'TfrmPlgEditor0'"}));
}

// Opening and closing alone costs one read. A write here would store a size the user never chose.
TEST(TfrmPlgEditor, UntouchedSizeWritesNothing) {
  Editor e;
  {
    TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
    f.show();
    f.reject();
  }
  EXPECT_EQ(e.spojeni.Davky(), (std::vector<std::string>{Nacteni()}));
}

TEST(TfrmPlgEditor, SizeStatementsThatFailAreShownAndTheEditorGoesOn) {
  Editor e;
  // The pattern covers the read as well as the write of the size, so both fail.
  e.db.fail(".*TabVelikostEditOkna.*", host::SqlError(208, 16, "Invalid object name 'TabVelikostEditOkna'."));
  {
    TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
    f.show();
    EXPECT_TRUE(f.isVisible());
    // Maximizing makes the size differ, which forces a write on closing. That gives the second
    // message; the first comes from the read on opening.
    f.showMaximized();
    f.accept();
    // A failure over the window's size must not spoil the record: the editor still ends as
    // Accepted.
    EXPECT_EQ(f.result(), QDialog::Accepted);
  }
  const auto chyby = e.texty("Chyba");
  ASSERT_EQ(chyby.size(), 2u);
  for (const auto& c : chyby)
    EXPECT_NE(c.find("Invalid object name 'TabVelikostEditOkna'."), std::string::npos) << c;
}

// Both overrides leave out the call to the base method, which the editor notices and reports.
// `vysledek` sets what the check returns.
class TedBezInherited : public TfrmPlgEditor {
 public:
  using TfrmPlgEditor::TfrmPlgEditor;
  bool vysledek = true;

 protected:
  void OpenAllQueries() override {}
  bool Validace() override { return vysledek; }
};

TEST(TfrmPlgEditor, OverridesThatSkipTheBaseAreReportedAndTheEditorGoesOn) {
  Editor e;
  TedBezInherited f(nullptr, e.H(), nullptr, e.zaznam);
  f.show();
  EXPECT_EQ(e.texty("Chyba"), std::vector<std::string>{"plgEdit - Není voláno inherited v OpenAllQueries!"});
  // The refusal keeps the form open, and the second message comes from this accept(). The first
  // one was already shown when the form opened.
  f.vysledek = false;
  f.accept();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(e.texty("Chyba"), (std::vector<std::string>{"plgEdit - Není voláno inherited v OpenAllQueries!",
                                                        "plgEdit - Není voláno inherited ve Validace!"}));
  // The missing base call is only reported; whether the editor closes still depends on the value
  // the override returns.
  f.vysledek = true;
  f.accept();
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST(TfrmPlgEditor, LabelsTakeTheAttributesNamesAndReportEmptyFields) {
  Editor e(TRezimZaznamu::rzNovy);
  TfrmPlgEditor f(nullptr, e.H(), nullptr, e.zaznam);
  auto* sheet2 = new QWidget();
  f.PageControlEdit->addTab(sheet2, "Druhá");
  auto* lNazev = new QLabel(f.TabSheetEdit1);
  auto* eNazev = new QLineEdit(f.TabSheetEdit1);
  auto* lMn = new QLabel(sheet2);
  auto* eMn = new QLineEdit(sheet2);
  auto* lX = new QLabel(sheet2);
  auto* eX = new QLineEdit(sheet2);
  std::vector<QWidget*> prvni, druhy, treti;
  // The index passed with a control is the last list it goes into, counting from 0. With 0 eNazev
  // goes into the first list, with 2 eMn goes into all three, and with -1 eX goes into none.
  std::vector<std::vector<QWidget*>*> seznamy{&prvni, &druhy, &treti};
  f.SetLabelAndDBEdit(lNazev, eNazev, "Nazev", &seznamy, 0);
  f.SetLabelAndDBEdit(lMn, eMn, "Mnozstvi", &seznamy, 2);
  f.SetLabelAndDBEdit(lX, eX, "Neni", &seznamy, -1);
  EXPECT_EQ(lNazev->text(), "Název");
  EXPECT_EQ(eNazev->toolTip(), "Název položky");
  EXPECT_EQ(lMn->text(), "Mn.");
  EXPECT_EQ(lX->text(), "???");
  EXPECT_EQ(prvni, (std::vector<QWidget*>{eNazev, eMn}));
  EXPECT_EQ(druhy, (std::vector<QWidget*>{eMn}));
  EXPECT_EQ(treti, (std::vector<QWidget*>{eMn}));
  f.show();
  // Showing the form adds the accelerator mark and the colon to the label. GetEditCaption removes
  // both again, so messages can quote the plain name.
  EXPECT_EQ(lNazev->text(), "&Název:");
  EXPECT_EQ(f.GetEditCaption(eNazev), "Název");

  // Blanks alone count as not filled in.
  eNazev->setText("   ");
  EXPECT_FALSE(f.TestujVyplnenost(eNazev, e.zaznam.PoleJmenem("Nazev")));
  EXPECT_FALSE(f.TestujVyplnenost(eMn, e.zaznam.PoleJmenem("Mnozstvi")));
  // The second check failed on a control of the second page, so that page was brought forward for
  // the user to see it.
  EXPECT_EQ(f.PageControlEdit->currentIndex(), 1);
  // The field's name is enclosed in \001 characters. An octal escape takes at most three digits,
  // so the letter that follows is not read as part of it.
  EXPECT_EQ(e.texty("Informace"),
            (std::vector<std::string>{"Prázdná nebo chybně zadaná položka \001Název\001 !",
                                      "Prázdná nebo chybně zadaná položka \001Mn.\001 !"}));
  eMn->setText("7");
  EXPECT_TRUE(f.TestujVyplnenost(eMn, e.zaznam.PoleJmenem("Mnozstvi")));
  EXPECT_TRUE(f.BylaZmena());
}

TEST(TfrmPlgEditor_Vorkan, ReadOnlyRecordMakesTheDataControlsReadOnly) {
  struct {
    const char* nazev;
    TRezimZaznamu rezim;
    bool jenCteni;
  } pripady[] = {{"locked", TRezimZaznamu::rzBlokovanyJinym, true},
                 {"editable", TRezimZaznamu::rzExistujici, false}};
  for (const auto& p : pripady) {
    Editor e(p.rezim);
    TfrmPlgEditor_Vorkan f(nullptr, e.H(), nullptr, e.zaznam);
    auto* nazev = new QLineEdit(f.TabSheetEdit1);
    f.SetLabelAndDBEdit(nullptr, nazev, "Nazev");
    f.show();
    EXPECT_EQ(f.isReadOnly(), p.jenCteni) << p.nazev;
    EXPECT_EQ(nazev->isReadOnly(), p.jenCteni) << p.nazev;
    // The lock works through the single controls. The page control stays enabled so that the other
    // pages can still be opened and read.
    EXPECT_TRUE(f.PageControlEdit->isEnabled()) << p.nazev;
  }
}

}  // namespace
