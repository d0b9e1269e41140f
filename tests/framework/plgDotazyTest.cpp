// The number, text and yes/no prompts: what they show, what they write back, and when.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "DialogAnswers.h"
#include "FormyTestHost.h"
#include "plgDotazy.h"
#include "ui/ObModal.h"

namespace {

// Shows the prompt as a person would see it, lets the test act on it, and returns what the dialog ended with.
obui::ModalDriver Uzivatel(std::function<void(TfrmDotazPredek&)> akce) {
  // The action is copied into the driver, but the lambdas passed in capture test locals by
  // reference, so the driver must not outlive them. show() does not block: the action clicks its
  // way through, and result() then gives whatever those clicks left, 0 if nothing accepted the
  // dialog. The reference cast throws std::bad_cast for a dialog of another base.
  return [akce](QDialog& d) {
    auto& f = dynamic_cast<TfrmDotazPredek&>(d);
    f.show();
    akce(f);
    return f.result();
  };
}

// The tab and the label share one pool of accelerators. The tab "Počet" takes P first, so "Počet
// kusů" has to move on to its second letter and becomes "P&očet kusů". The prompt is inspected
// inside the action because the form exists only while go runs.
TEST(TfrmDotazCisloForm, ShowsCaptionPromptAndValueAndWritesTheTypedNumberBackOnOK) {
  formy::Hostitel h;
  QString titulek, zalozka, popis;
  obui::ScopedModalDriver r(Uzivatel([&](TfrmDotazPredek& f) {
    auto& c = dynamic_cast<TfrmDotazCisloForm&>(f);
    titulek = c.windowTitle();
    zalozka = c.PageControl1->tabText(0);
    popis = c.lbl1->text();
    EXPECT_EQ(c.rxclcdthMnozstvi->text(), "7");
    EXPECT_EQ(c.size(), QSize(409, 179));
    c.rxclcdthMnozstvi->setValue(12);
    c.bOK->click();
  }));
  double m = 7;
  EXPECT_TRUE(TfrmDotazCisloForm::go(h.H(), "Počet", "Počet kusů", m));
  EXPECT_EQ(m, 12);
  EXPECT_EQ(titulek, "Počet");
  EXPECT_EQ(zalozka.toStdString(), "&Počet");
  EXPECT_EQ(popis.toStdString(), "P&očet kusů") << "P is taken by the tab";
}

// The locale the widgets of a test are created in, reset to the one before when the test ends.
struct Jazyk {
  QLocale pred;
  explicit Jazyk(const char* jmeno) { QLocale::setDefault(QLocale(QString::fromLatin1(jmeno))); }
  ~Jazyk() { QLocale::setDefault(pred); }
};

TEST(TfrmDotazCisloForm, TypedDecimalsInEitherSeparatorReachTheCallerInBothLocales) {
  struct {
    const char* nazev;
    const char* jazyk;
    const char* napsano;
    const char* videt;
    double ocekavano;
  } pripady[] = {
      {"cs_comma", "cs_CZ", "2,5", "2,5", 2.5},
      {"cs_full_stop_as_a_user_types_it", "cs_CZ", "2.5", "2.5", 2.5},
      {"cs_whole", "cs_CZ", "12", "12", 12},
      {"cs_negative", "cs_CZ", "-3,25", "-3,25", -3.25},
      {"cs_small_fraction", "cs_CZ", "0,000001", "0,000001", 0.000001},
      {"cs_second_separator_refused", "cs_CZ", "1,2,5", "1,25", 1.25},
      {"cs_letters_refused", "cs_CZ", "x7a", "7", 7},
      {"en_full_stop", "en_US", "2.5", "2.5", 2.5},
      {"en_comma_as_a_user_types_it", "en_US", "2,5", "2,5", 2.5},
      {"en_whole", "en_US", "1000", "1000", 1000},
      {"en_leading_separator", "en_US", ".75", ".75", 0.75},
  };
  for (const auto& c : pripady) {
    SCOPED_TRACE(c.nazev);
    Jazyk j(c.jazyk);
    formy::Hostitel h;
    QString videt;
    obui::ScopedModalDriver r(Uzivatel([&](TfrmDotazPredek& f) {
      auto* e = dynamic_cast<TfrmDotazCisloForm&>(f).rxclcdthMnozstvi;
      e->setFocus();
      e->selectAll();
      QTest::keyClicks(e, QString::fromUtf8(c.napsano));
      videt = e->text();
      QTest::keyClick(e, Qt::Key_Return);
    }));
    double m = 0;
    EXPECT_TRUE(TfrmDotazCisloForm::go(h.H(), "Množství", "Množství", m));
    EXPECT_EQ(videt.toStdString(), c.videt);
    EXPECT_DOUBLE_EQ(m, c.ocekavano);
  }
}

TEST(TfrmDotazCisloForm, AProposedValueShowsItsDecimalsAndGoesBackExactlyWhenLeftAlone) {
  struct {
    const char* jazyk;
    double navrh;
    const char* videt;
  } pripady[] = {{"cs_CZ", 12.5, "12,5"},
                 {"en_US", 12.5, "12.5"},
                 {"cs_CZ", 1.0 / 3, "0,3333333333333333"},
                 {"cs_CZ", 7, "7"},
                 {"en_US", -0.125, "-0.125"}};
  for (const auto& c : pripady) {
    SCOPED_TRACE(std::string(c.jazyk) + " " + c.videt);
    Jazyk j(c.jazyk);
    formy::Hostitel h;
    QString videt;
    obui::ScopedModalDriver r(Uzivatel([&](TfrmDotazPredek& f) {
      videt = dynamic_cast<TfrmDotazCisloForm&>(f).rxclcdthMnozstvi->text();
      QTest::keyClick(dynamic_cast<TfrmDotazCisloForm&>(f).rxclcdthMnozstvi, Qt::Key_Tab);
      f.bOK->click();
    }));
    double m = c.navrh;
    EXPECT_TRUE(TfrmDotazCisloForm::go(h.H(), "x", "y", m));
    EXPECT_EQ(videt.toStdString(), c.videt);
    EXPECT_EQ(m, c.navrh);
  }
}

TEST(TfrmDotazCisloForm, TheHeadlessAnswersTakeADecimalAsItIs) {
  formy::Hostitel h;
  host::Answers answers = host::Answers::fromJson(nlohmann::json::parse(
      R"({"dialogs": {"TfrmDotazCisloForm": [{"fields": {"rxclcdthMnozstvi": 2.5}, "button": "OK"}]}})"));
  obui::ScopedModalDriver r([&](QDialog& d) { return host::answerDialog(answers, d); });
  testing::internal::CaptureStdout();
  double m = 0;
  EXPECT_TRUE(TfrmDotazCisloForm::go(h.H(), "Množství", "Množství", m));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(m, 2.5);
}

// One driver serves all three prompts: qobject_cast gives null for the two classes that do not
// match, so just one branch edits. Each control is changed before Storno, otherwise an unchanged
// value would prove nothing.
TEST(Dotazy, CancellingLeavesTheValueUnchangedAndReturnsFalse) {
  formy::Hostitel h;
  obui::ScopedModalDriver r(Uzivatel([](TfrmDotazPredek& f) {
    if (auto* c = qobject_cast<TfrmDotazCisloForm*>(&f)) c->rxclcdthMnozstvi->setValue(99);
    if (auto* s = qobject_cast<TfrmDotazStringForm*>(&f)) s->Edit1->setText("jiný");
    if (auto* b = qobject_cast<TfrmDotazBitForm*>(&f)) b->chkCheck->setChecked(true);
    f.bStorno->click();
  }));
  double m = 3;
  std::string s = "text";
  bool b = false;
  EXPECT_FALSE(TfrmDotazCisloForm::go(h.H(), "a", "b", m));
  EXPECT_FALSE(TfrmDotazStringForm::go(h.H(), "a", "b", s, 0));
  EXPECT_FALSE(TfrmDotazBitForm::go(h.H(), "a", "b", b));
  EXPECT_EQ(m, 3);
  EXPECT_EQ(s, "text");
  EXPECT_FALSE(b);
}

TEST(TfrmDotazStringForm, LimitsTheLengthWhenAskedAndWritesTheTextBack) {
  formy::Hostitel h;
  // The limit counts characters, not UTF-8 bytes: 4 lets "Šarž" through although Š and ž take two
  // bytes each. A maxSize of 0 means no limit.
  struct {
    const char* nazev;
    int maxSize;
    const char* napsano;
    const char* ocekavano;
  } pripady[] = {{"limited", 4, "Šarže 12", "Šarž"}, {"unlimited", 0, "Šarže 12", "Šarže 12"}};
  for (const auto& p : pripady) {
    obui::ScopedModalDriver r(Uzivatel([&](TfrmDotazPredek& f) {
      auto& d = dynamic_cast<TfrmDotazStringForm&>(f);
      EXPECT_EQ(d.Edit1->text().toStdString(), "abc") << p.nazev;
      // The old text has to go first. With "abc" still there, a limit of 4 would leave room for a
      // single character of the inserted text.
      d.Edit1->clear();
      d.Edit1->insert(QString::fromUtf8(p.napsano));
      d.bOK->click();
    }));
    std::string s = "abc";
    EXPECT_TRUE(TfrmDotazStringForm::go(h.H(), "Šarže", "Číslo šarže", s, p.maxSize)) << p.nazev;
    EXPECT_EQ(s, p.ocekavano) << p.nazev;
  }
}

TEST(TfrmDotazStringForm, ALongerInitialValueIsShownWholeAndKeepsThePromptOpenUntilShortened) {
  formy::Hostitel h;
  bool otevreno = false;
  QString ukazano;
  obui::ScopedModalDriver r(Uzivatel([&](TfrmDotazPredek& f) {
    auto& d = dynamic_cast<TfrmDotazStringForm&>(f);
    ukazano = d.Edit1->text();
    d.bOK->click();
    otevreno = d.isVisible() && d.result() == 0;
    // Typing cannot make it longer; shortened to the limit it is taken.
    d.Edit1->setFocus();
    d.Edit1->end(false);
    QTest::keyClicks(d.Edit1, "x");
    QTest::keyClick(d.Edit1, Qt::Key_Backspace);
    QTest::keyClick(d.Edit1, Qt::Key_Backspace);
    QTest::keyClick(d.Edit1, Qt::Key_Return);
  }));
  std::string s = "Ulička číslo 1234";
  EXPECT_TRUE(TfrmDotazStringForm::go(h.H(), "Hromadná změna", "Kód uličky", s, 15));
  EXPECT_EQ(ukazano.toStdString(), "Ulička číslo 1234");
  EXPECT_TRUE(otevreno);
  EXPECT_EQ(h.texty("Informace"),
            std::vector<std::string>{"Prázdná nebo chybně zadaná položka \001Kód uličky\001 !"});
  EXPECT_EQ(s, "Ulička číslo 12");
}

TEST(TfrmDotazBitForm, StartsUncheckedWhateverTheValueAndWritesItsStateOnOK) {
  formy::Hostitel h;
  bool zacatek = true;
  QString popis;
  obui::ScopedModalDriver r(Uzivatel([&](TfrmDotazPredek& f) {
    auto& d = dynamic_cast<TfrmDotazBitForm&>(f);
    zacatek = d.chkCheck->isChecked();
    popis = d.chkCheck->text();
    // The outer size holds, whatever frame the platform draws around it.
    EXPECT_EQ(d.frameGeometry().size(), QSize(320, 200));
    d.bOK->click();
  }));
  bool b = true;
  EXPECT_TRUE(TfrmDotazBitForm::go(h.H(), "Tisk", "Tisknout štítky", b));
  EXPECT_FALSE(zacatek);
  EXPECT_FALSE(b);
  EXPECT_EQ(popis.toStdString(), "T&isknout štítky") << "T is taken by the tab";
}

// A binding that refuses, or fails, when OK is pressed.
struct Odmitajici : TObjNapoj {
  Odmitajici() : TObjNapoj(TOrbeno(), nullptr) {}
  // Selects the way dataOK refuses: false returns false, true throws. The other overrides are
  // empty, so nothing but this check influences the outcome.
  bool vyjimka = false;
  void napln(bool) override {}
  void update(bool) override {}
  bool dataOK() override {
    if (vyjimka) throw std::runtime_error("Kontrola selhala");
    return false;
  }
};

// A plain refusal is reported to the host with the general message, while an exception thrown by
// the check is reported with its own text. In both passes the prompt stays open and the caller's
// string is not touched.
TEST(Dotazy, OKWithAnInvalidBindingKeepsThePromptOpenAndAFailingCheckReachesTheHost) {
  for (bool vyjimka : {false, true}) {
    formy::Hostitel h;
    bool otevreno = false;
    obui::ScopedModalDriver r(Uzivatel([&](TfrmDotazPredek& f) {
      auto n = std::make_unique<Odmitajici>();
      n->vyjimka = vyjimka;
      // Ownership moves to the form's binder here and n is null afterwards, so the flag has to be
      // set before this line.
      f.napojovatko->Add(std::move(n));
      dynamic_cast<TfrmDotazStringForm&>(f).Edit1->setText("zmena");
      f.bOK->click();
      // Sampled before Storno, which closes the form. QDialog::Rejected is 0 as well, so result()
      // alone could not tell an open prompt from a cancelled one; isVisible() makes the
      // difference.
      otevreno = f.isVisible() && f.result() == 0;
      f.bStorno->click();
    }));
    std::string s = "puvodni";
    EXPECT_FALSE(TfrmDotazStringForm::go(h.H(), "a", "b", s, 0));
    EXPECT_TRUE(otevreno);
    EXPECT_EQ(s, "puvodni");
    if (vyjimka)
      EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{"Kontrola selhala"});
    else
      EXPECT_EQ(h.texty("Chyba"), std::vector<std::string>{"Údaje nejsou korektně zadány."});
  }
}

TEST(Dotazy, HeadlessThePromptsArePrintedAndAnsweredWithFieldValuesAndAButton) {
  formy::Hostitel h;
  host::Answers answers = host::Answers::fromJson(nlohmann::json::parse(R"({"dialogs": {
    "TfrmDotazCisloForm": [{"fields": {"rxclcdthMnozstvi": 36}, "button": "OK"}],
    "Nová šarže": [{"fields": {"Edit1": "Š-118"}, "button": "OK"}],
    "TfrmDotazBitForm": [{"fields": {"chkCheck": true}, "button": "Storno"}]}})"));
  obui::ScopedModalDriver r([&](QDialog& d) { return host::answerDialog(answers, d); });
  testing::internal::CaptureStdout();
  double m = 24;
  std::string s = "Š-117";
  bool b = false;
  EXPECT_TRUE(TfrmDotazCisloForm::go(h.H(), "Počet kusů", "Zadejte počet:", m));
  EXPECT_TRUE(TfrmDotazStringForm::go(h.H(), "Nová šarže", "Číslo šarže:", s, 20));
  EXPECT_FALSE(TfrmDotazBitForm::go(h.H(), "Tisk", "Tisknout štítky", b));
  const std::string vypis = testing::internal::GetCapturedStdout();
  EXPECT_EQ(m, 36);
  EXPECT_EQ(s, "Š-118");
  EXPECT_FALSE(b);
  for (const char* radek :
       {"dialog TfrmDotazCisloForm \"Počet kusů\"\n", "  tab PageControl1: Počet kusů\n",
        "  label: Zadejte počet:\n", "  number rxclcdthMnozstvi: 24\n", "  edit Edit1: Š-117\n",
        "  check chkCheck: [ ] Tisknout štítky\n", "  buttons: OK | Storno\n"})
    EXPECT_NE(vypis.find(radek), std::string::npos) << radek << "\n" << vypis;
}

}  // namespace
