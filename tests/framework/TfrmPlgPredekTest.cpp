// The base forms: size limits, centring, the host minimized instead, remembered sizes, the action menu,
// accelerators and the OK validation.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <stdexcept>

#include "FormyTestHost.h"
#include "TPrvekHistorie.h"
#include "TfrmPlgPredek_Vorkan.h"
#include "plgAplikace.h"

// Drives the two base forms through real widgets and checks the visible result. The plain form is
// tested alone; the Vorkan form is built on the handle of a formy::Hostitel, given actions, child
// widgets or bindings, and then prepared with Priprav or shown. The remembered sizes and the
// application's main window are shared by the whole process, so the tests that depend on them
// clear or restore them. The empty subclasses give the size history distinct class names.
class TfrmTestA : public TfrmPlgPredek_Vorkan {
  Q_OBJECT
 public:
  using TfrmPlgPredek_Vorkan::TfrmPlgPredek_Vorkan;
};
// Adds no behaviour; a second class is needed to show that a size stored for one is not applied to
// the other.
class TfrmTestB : public TfrmPlgPredek_Vorkan {
  Q_OBJECT
 public:
  using TfrmPlgPredek_Vorkan::TfrmPlgPredek_Vorkan;
};

namespace {

// A binding whose answer the test chooses; it may also fail like a broken handler.
struct TestNapoj : TObjNapoj {
  // An empty TOrbeno and a null pointer are enough for the base, because the overrides below use
  // neither.
  TestNapoj() : TObjNapoj(TOrbeno(), nullptr) {}
  bool ok = true;
  bool vyjimka = false;
  // Counts the calls of napln, so a test can tell one filling from a repeated one.
  int naplneno = 0;
  void napln(bool) override { ++naplneno; }
  void update(bool) override {}
  bool dataOK() override {
    if (vyjimka) throw std::runtime_error("Chyba kontroly");
    return ok;
  }
};

TEST(TfrmPlgPredek, RemovesOnlyTheDesignLimitsOfExactly600And800) {
  TestApp();
  struct {
    const char* nazev;
    int maxSirka, maxVyska, ocekavanaSirka, ocekavanaVyska;
  } pripady[] = {{"design_values", 800, 600, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX},
                 {"own_height_kept", 800, 500, QWIDGETSIZE_MAX, 500},
                 {"own_width_kept", 801, 600, 801, QWIDGETSIZE_MAX}};
  // Width and height are judged separately and by equality: 800x500 loses only its width limit,
  // while 801x600 keeps 801 because the value is not exactly 800.
  for (const auto& p : pripady) {
    TfrmPlgPredek f;
    f.setMaximumSize(p.maxSirka, p.maxVyska);
    f.Priprav();
    EXPECT_EQ(f.maximumWidth(), p.ocekavanaSirka) << p.nazev;
    EXPECT_EQ(f.maximumHeight(), p.ocekavanaVyska) << p.nazev;
  }
  // No Priprav here: the constructor alone must give the design size.
  TfrmPlgPredek f;
  EXPECT_EQ(f.size(), QSize(312, 213));
}

TEST(TfrmPlgPredek, CentresInTheWorkAreaWithTruncatingDivision) {
  // Half of the free space is added to the area's origin: (1024 - 313) / 2 = 355, and 40 + (728 -
  // 213) / 2 = 297.
  EXPECT_EQ(TfrmPlgPredek::StredVOblasti(QRect(0, 40, 1024, 728), QSize(313, 213)), QPoint(355, 297));
  EXPECT_EQ(TfrmPlgPredek::StredVOblasti(QRect(100, 0, 300, 200), QSize(301, 203)), QPoint(100, -1));
  // A form wider than the area: -3 div 2 is -1 (toward zero), not -2.
  EXPECT_EQ(TfrmPlgPredek::StredVOblasti(QRect(0, 0, 100, 100), QSize(103, 100)), QPoint(-1, 0));
}

TEST(TfrmPlgPredek, MinimizingMinimizesTheHostInstead) {
  TestApp();
  QWidget hlavni;
  // The window starts disabled so that the isEnabled check below proves that minimizing the form
  // enabled it again.
  hlavni.setEnabled(false);
  hlavni.show();
  // Kept and put back at the end, since the application would otherwise hold a pointer to a local
  // window that is gone.
  QWidget* puvodni = Aplikace().HlavniOkno;
  Aplikace().HlavniOkno = &hlavni;
  TfrmPlgPredek f;
  f.show();
  f.setWindowState(Qt::WindowMinimized);
  EXPECT_FALSE(f.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(hlavni.windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(hlavni.isEnabled());
  Aplikace().HlavniOkno = puvodni;
}

TEST(TfrmPlgPredek_Vorkan, RemembersTheSizePerClass) {
  formy::Hostitel h;
  // Sizes stored by an earlier test in the same process would change the starting sizes checked
  // here.
  HistorieOken().clear();
  {
    // The block destroys this form before the last one is prepared, so the size can only come back
    // through the history.
    TfrmTestA a(nullptr, h.H());
    a.Priprav();
    a.resize(500, 401);
  }
  {
    TfrmTestB b(nullptr, h.H());
    b.Priprav();
    EXPECT_EQ(b.size(), QSize(312, 213)) << "another class starts at its design size";
    b.SaveHistory = false;
    b.resize(640, 480);
  }
  TfrmTestA a(nullptr, h.H());
  a.Priprav();
  EXPECT_EQ(a.size(), QSize(500, 401));
  // Asserted, not just expected, because operator[] below would create a missing entry and hide
  // the cause.
  ASSERT_EQ(HistorieOken().count("TfrmTestA"), 1u);
  EXPECT_EQ(HistorieOken().count("TfrmTestB"), 0u) << "SaveHistory off stores nothing";
  EXPECT_EQ(HistorieOken()["TfrmTestA"].hWidth, 500);
  EXPECT_EQ(HistorieOken()["TfrmTestA"].hHeight, 401);
}

TEST(TfrmPlgPredek_Vorkan, BuildsThePopupMenuFromActionsAndCategories) {
  formy::Hostitel h;
  TfrmTestA f(nullptr, h.H());
  f.PridejAkci("Tisk");
  f.PridejAkci("Štítky", "S");  // names the submenu only
  f.PridejAkci("Paletový", "S");
  f.PridejAkci("Skrytá", TfrmPlgPredek_Vorkan::kBezMenu);
  f.PridejAkci("Sklad", "K");
  f.PridejAkci("Přeskladnit", "K");
  f.PridejAkci("Konec");
  f.Priprav();
  QStringList polozky;
  for (QAction* a : f.PopupMenuEdit->actions()) {
    QString t = a->text();
    if (a->menu())
      for (QAction* b : a->menu()->actions()) t += " > " + b->text();
    polozky << t;
  }
  // A category shows once, at the place of its first action, whose caption becomes the submenu
  // title. Skrytá is missing because of kBezMenu.
  EXPECT_EQ(polozky, QStringList({"Tisk", "Štítky > Paletový", "Sklad > Přeskladnit", "Konec"}));
  EXPECT_FALSE(f.SpeedButtonAkce->isHidden());

  TfrmTestB prazdny(nullptr, h.H());
  // The button follows the menu, not the number of actions: one action exists, but none reaches
  // the menu.
  prazdny.PridejAkci("Skrytá", TfrmPlgPredek_Vorkan::kBezMenu);
  prazdny.Priprav();
  EXPECT_TRUE(prazdny.PopupMenuEdit->isEmpty());
  EXPECT_TRUE(prazdny.SpeedButtonAkce->isHidden());
}

TEST(TfrmPlgPredek_Vorkan, GivesFreeAcceleratorsInComponentOrder) {
  formy::Hostitel h;
  TfrmTestA f(nullptr, h.H());
  auto* konec = new QPushButton("&Konec", &f);
  auto* ulozit = new QPushButton("Uložit", &f);
  auto* upravit = new QPushButton("Upravit", &f);
  auto* edit = new QLineEdit(&f);
  auto* kod = new QLabel("Kód", &f);
  kod->setBuddy(edit);
  auto* volny = new QLabel("Poznámka", &f);
  auto* cisla = new QCheckBox("12 čšž", &f);
  auto* xaver = new QRadioButton("Xaver", &f);
  auto* zalozky = new QTabWidget(&f);
  zalozky->addTab(new QWidget, "Obecné");
  f.zakazaneZnaky.insert('X');
  // Must run after the widgets and the forbidden letter are set up. Letters go out in creation
  // order: Uložit takes U, so Upravit moves on to p.
  f.doplnLabely();
  EXPECT_EQ(konec->text(), "&Konec");
  EXPECT_EQ(ulozit->text(), "&Uložit");
  EXPECT_EQ(upravit->text(), "U&pravit") << "the second U takes its next free letter";
  EXPECT_EQ(kod->text(), "Kó&d") << "K is taken by &Konec, ó is never chosen";
  EXPECT_EQ(volny->text(), "Poznámka") << "a label bound to nothing keeps its caption";
  EXPECT_EQ(cisla->text(), "12 čšž") << "digits and diacritic letters get no accelerator";
  EXPECT_EQ(xaver->text(), "X&aver") << "a forbidden letter is skipped";
  EXPECT_EQ(zalozky->tabText(0), "&Obecné");
  EXPECT_TRUE(f.Pole.contains('K'));
}

TEST(TfrmPlgPredek_Vorkan, ShowingFillsTheBindingsAndClearsTheActionButtonText) {
  formy::Hostitel h;
  TfrmTestA f(nullptr, h.H());
  // The form's collection takes over the binding; the pointer is kept only to read the counter
  // while the form lives.
  auto* n = static_cast<TestNapoj*>(&f.napojovatko->Add(std::make_unique<TestNapoj>()));
  f.show();
  EXPECT_EQ(n->naplneno, 1);
  EXPECT_EQ(f.SpeedButtonAkce->text(), "");
}

TEST(TfrmPlgPredek_Vorkan, ValidationMovesTheFocusAndKeepsTheDialogOpenOnABadBinding) {
  formy::Hostitel h;
  TfrmTestA f(nullptr, h.H());
  auto* edit = new QLineEdit(&f);
  auto* ok = new QPushButton("OK", &f);
  auto* n = static_cast<TestNapoj*>(&f.napojovatko->Add(std::make_unique<TestNapoj>()));
  f.show();
  f.activateWindow();
  edit->setFocus();
  n->ok = false;
  // Starts from Accepted so that the 0 read after the failed validation proves that the result was
  // reset.
  f.setResult(QDialog::Accepted);
  EXPECT_FALSE(f.Validace(ok));
  EXPECT_EQ(f.result(), 0);
  EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{"Údaje nejsou korektně zadány."});
  n->ok = true;
  EXPECT_TRUE(f.Validace(ok));
  EXPECT_EQ(f.focusWidget(), ok);
}

}  // namespace

#include "TfrmPlgPredekTest.moc"
