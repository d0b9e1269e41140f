// Dialog answers with field values: how the answers file gives them and how orbeno-host types them in.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "Answers.h"
#include "DialogAnswers.h"
#include "JsonValues.h"
#include "QtApp.h"

using nlohmann::json;

namespace {

// A dialog with one field of each kind; OK accepts only when the text is not empty.
struct Formular : QDialog {
  // The dialog is the parent of its widgets and deletes them, so nothing here needs a destructor.
  QLineEdit* text = new QLineEdit(this);
  QDoubleSpinBox* cislo = new QDoubleSpinBox(this);
  QCheckBox* zaskrtnuti = new QCheckBox("Tisk", this);
  QComboBox* volba = new QComboBox(this);
  QPushButton* ok = new QPushButton("&OK", this);
  Formular() {
    setObjectName("frmTest");
    text->setObjectName("Edit1");
    // The length limit and the range of the number field below are what the tests run into: "Šarže
    // 12" is cut to five characters and 1000 is refused.
    text->setMaxLength(5);
    cislo->setObjectName("Mnozstvi");
    cislo->setRange(0, 100);
    zaskrtnuti->setObjectName("chkTisk");
    volba->setObjectName("cbSklad");
    volba->addItems({"001", "002"});
    // With an empty text the click does nothing and the dialog stays open, which lets a test see a
    // refused OK. The answers name this button "OK", without the ampersand that marks its shortcut
    // key.
    connect(ok, &QPushButton::clicked, this, [this] {
      if (!text->text().isEmpty()) accept();
    });
  }
};

TEST(DialogAnswers, FieldsAreTypedInAndTheButtonPressed) {
  TestApp();
  auto a = host::Answers::fromJson(json::parse(R"({"dialogs": {"frmTest": [
    {"fields": {"Edit1": "Šarže 12", "Mnozstvi": 7.5, "chkTisk": true, "cbSklad": "002"}, "button": "OK"},
    {"fields": {"Edit1": ""}, "button": "OK"}]}})"));
  Formular f;
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::answerDialog(a, f), QDialog::Accepted);
  EXPECT_EQ(f.text->text().toStdString(), "Šarže") << "typed, so the length limit applies";
  EXPECT_EQ(f.cislo->value(), 7.5);
  EXPECT_TRUE(f.zaskrtnuti->isChecked());
  EXPECT_EQ(f.volba->currentText(), "002");
  EXPECT_EQ(host::answerDialog(a, f), QDialog::Rejected) << "OK refused with an empty text";
  const std::string vypis = testing::internal::GetCapturedStdout();
  EXPECT_NE(vypis.find("  check chkTisk: [ ] Tisk\n"), std::string::npos) << vypis;
  EXPECT_NE(vypis.find("  number Mnozstvi: 0.00\n"), std::string::npos) << vypis;
}

TEST(DialogAnswers, APasswordIsEchoedMaskedAndAButtonThatLeavesTheDialogOpenPrintsItAgain) {
  TestApp();
  QDialog d;
  d.setObjectName("frmPrenos");
  auto* heslo = new QLineEdit(&d);
  heslo->setObjectName("EditHeslo");
  heslo->setEchoMode(QLineEdit::Password);
  auto* memo = new QPlainTextEdit(&d);
  memo->setObjectName("Memo");
  auto* prenos = new QPushButton("Přenést", &d);
  QObject::connect(prenos, &QPushButton::clicked, &d, [&] { memo->appendPlainText("přeneseno"); });
  auto a = host::Answers::fromJson(json::parse(R"({"dialogs": {"frmPrenos": [
    {"fields": {"EditHeslo": "tajne"}, "button": "Přenést"}]}})"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::answerDialog(a, d), QDialog::Rejected);
  const std::string vypis = testing::internal::GetCapturedStdout();
  EXPECT_EQ(heslo->text(), "tajne");
  EXPECT_NE(vypis.find("  answered: {\"EditHeslo\":\"********\"} then Přenést\n"), std::string::npos)
      << vypis;
  EXPECT_NE(vypis.find("  edit EditHeslo: ********\n  memo Memo: přeneseno\n"), std::string::npos) << vypis;
  EXPECT_NE(vypis.find("  (still open after Přenést: closed with cancel)\n"), std::string::npos) << vypis;
  EXPECT_EQ(vypis.find("tajne"), std::string::npos) << vypis;

  // A button that closes the dialog is not followed by a second print.
  Formular f;
  a.pushDialog("frmTest", host::DialogAnswer{json::parse(R"({"Edit1": "x"})"), "OK"});
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::answerDialog(a, f), QDialog::Accepted);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("still open"), std::string::npos);
}

TEST(DialogAnswers, ListEntriesAreSelectedAndAnOpenDialogTakesTheNextAnswersInTurn) {
  TestApp();
  // Two lists: the right one is filled from what is selected on the left when the left one hears a key;
  // "Vzít" notes what is selected on the right, OK accepts.
  struct Seznam : QListWidget {
    std::function<void()> poKlavese;
    void keyReleaseEvent(QKeyEvent* e) override {
      QListWidget::keyReleaseEvent(e);
      if (poKlavese) poKlavese();
    }
  };
  QDialog d;
  d.setObjectName("frmSeznamy");
  auto* levy = new Seznam;
  levy->setParent(&d);
  levy->setObjectName("lbLevy");
  levy->setSelectionMode(QAbstractItemView::ExtendedSelection);
  levy->addItems({"A", "B", "C"});
  auto* pravy = new QListWidget(&d);
  pravy->setObjectName("lbPravy");
  pravy->setSelectionMode(QAbstractItemView::ExtendedSelection);
  levy->poKlavese = [&] {
    pravy->clear();
    for (QListWidgetItem* i : levy->selectedItems()) pravy->addItem(i->text() + "1");
  };
  std::vector<std::string> vzato;
  auto* vzit = new QPushButton("Vzít", &d);
  QObject::connect(vzit, &QPushButton::clicked, &d, [&] {
    for (QListWidgetItem* i : pravy->selectedItems()) vzato.push_back(i->text().toStdString());
  });
  auto* ok = new QPushButton("OK", &d);
  QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  auto a = host::Answers::fromJson(json::parse(R"({"dialogs": {"frmSeznamy": [
    {"fields": {"lbLevy": ["C", "A"]}},
    {"fields": {"lbPravy": ["A1"]}, "button": "Vzít"},
    {"fields": {"lbPravy": ["C1"]}, "button": "Vzít"},
    "OK"]}})"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(host::answerDialog(a, d), QDialog::Accepted);
  const std::string vypis = testing::internal::GetCapturedStdout();
  EXPECT_EQ(vzato, (std::vector<std::string>{"A1", "C1"})) << vypis;
  EXPECT_NE(vypis.find("  answered: {\"lbLevy\":[\"C\",\"A\"]}\n"), std::string::npos) << vypis;

  // An entry the list does not have cancels the dialog with the reason.
  auto b = host::Answers::fromJson(json::parse(R"({"dialogs": {"frmSeznamy": [
    {"fields": {"lbLevy": ["D"]}, "button": "OK"}]}})"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(host::answerDialog(b, d), QDialog::Rejected);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("the list lbLevy has no entry D"), std::string::npos);
}

TEST(DialogAnswers, AFieldThatCannotTakeTheValueCancelsTheDialog) {
  TestApp();
  struct {
    const char* nazev;
    const char* pole;
    const char* chyba;
  } pripady[] = {
      {"unknown_field", R"({"Nic": "x"})", "the dialog has no field Nic"},
      {"text_into_check_box", R"({"chkTisk": "ano"})", "the check box chkTisk takes true or false"},
      {"number_beyond_range", R"({"Mnozstvi": 1000})",
       "the number edit Mnozstvi takes no number beyond its range"},
      {"unknown_choice", R"({"cbSklad": "003"})", "the choice cbSklad has no item 003"},
      {"number_into_edit", R"({"Edit1": 5})", "the edit Edit1 takes a text"},
  };
  for (const auto& p : pripady) {
    Formular f;
    EXPECT_EQ(host::fillDialogFields(f, json::parse(p.pole)), p.chyba) << p.nazev;
    host::Answers a;
    a.pushDialog("frmTest", host::DialogAnswer{json::parse(p.pole), "OK"});
    testing::internal::CaptureStdout();
    EXPECT_EQ(host::answerDialog(a, f), QDialog::Rejected) << p.nazev;
    testing::internal::GetCapturedStdout();
  }
}

TEST(DialogAnswers, AnswersFileRefusesMalformedFieldAnswers) {
  // An answer presses a button or fills fields (and then the dialog takes its next answer); one that does
  // neither is no answer.
  for (const char* bad : {R"({"dialogs": {"x": [{}]}})", R"({"dialogs": {"x": [{"uncheck": ["a"]}]}})",
                          R"({"dialogs": {"x": [{"button": "OK", "pole": {}}]}})",
                          R"({"dialogs": {"x": [{"button": "OK", "fields": {"a": [1]}}]}})",
                          R"({"dialogs": {"x": [{"button": "OK", "fields": []}]}})"})
    EXPECT_THROW(host::Answers::fromJson(json::parse(bad)), host::FileError) << bad;
  auto a = host::Answers::fromJson(json::parse(R"({"dialogs": {"x": ["accept", {"button": "Storno"}]}})"));
  EXPECT_EQ(a.nextDialog("x", ""), "accept");
  auto druha = a.nextDialogAnswer("", "x");
  ASSERT_TRUE(druha);
  EXPECT_EQ(druha->button, "Storno");
  EXPECT_TRUE(druha->fields.empty());
}

}  // namespace

// What a person's typing fires: each key an edit (textEdited), leaving the field editingFinished, a check
// box a click; a hidden or disabled button cannot be pressed. The record field a control is bound to names it
// as well as its object name.
TEST(DialogAnswers, TypingFiresWhatAPersonsTypingFiresAndLeavesTheField) {
  TestApp();
  Formular f;
  QLineEdit* vazany = new QLineEdit("K1", &f);
  vazany->setObjectName("edKategorie");
  vazany->setProperty("obPole", "Kategorie1Rad");
  auto* memo = new QPlainTextEdit("staré", &f);
  memo->setObjectName("mPoznamka");
  QStringList editace, ukonceni;
  for (QLineEdit* e : {f.text, vazany}) {
    QObject::connect(e, &QLineEdit::textEdited,
                     [&, e](const QString& t) { editace << e->objectName() + "=" + t; });
    QObject::connect(e, &QLineEdit::editingFinished,
                     [&, e] { ukonceni << e->objectName() + "=" + e->text(); });
  }
  int kliknuti = 0;
  QObject::connect(f.zaskrtnuti, &QCheckBox::clicked, [&] { ++kliknuti; });
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();  // the dialog's print, and what orbeno-host says of the answer
  auto a = host::Answers::fromJson(json::parse(R"({"dialogs": {"frmTest": [
    {"fields": {"Edit1": "ab", "Kategorie1Rad": "P1", "chkTisk": true, "mPoznamka": "řádek 1\nřádek 2"},
     "button": "OK"},
    {"fields": {"Kategorie1Rad": ""}, "button": "OK"}]}})"));
  EXPECT_EQ(host::answerDialog(a, f), QDialog::Accepted);
  EXPECT_EQ(editace, (QStringList{"Edit1=a", "Edit1=ab", "edKategorie=P", "edKategorie=P1"}));
  EXPECT_EQ(ukonceni, (QStringList{"Edit1=ab", "edKategorie=P1"}));
  EXPECT_EQ(kliknuti, 1);
  EXPECT_EQ(vazany->text(), "P1");
  EXPECT_EQ(memo->toPlainText(), "řádek 1\nřádek 2") << "the memo's text replaced, its lines typed";
  // An empty text deletes what the field holds, as a person does with Delete.
  editace.clear();
  f.ok->hide();
  EXPECT_EQ(host::answerDialog(a, f), QDialog::Rejected) << "a hidden button is not pressed";
  EXPECT_EQ(editace, (QStringList{"edKategorie="}));
  const std::string vypis = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_NE(vypis.find("the answer 'OK' matches no button of dialog frmTest"), std::string::npos) << vypis;
}

// A script review answered line by line: Alt+C shows the check boxes, the named lines (a caption, a unique
// prefix, or a table above its lines) are unchecked; a name that matches nothing or several lines cancels
// the review and names it.
TEST(DialogAnswers, AReviewsLinesAreUncheckedByCaptionPrefixOrTheirTable) {
  TestApp();
  struct Revize : QDialog {
    QTreeWidget* strom = new QTreeWidget(this);
    QPushButton* provest = new QPushButton("Provést", this);
    std::vector<QTreeWidgetItem*> radky;
    Revize() {
      setObjectName("TsqAlterForm");
      auto* koren = new QTreeWidgetItem(strom, {"PlugVorkan"});
      for (const char* tabulka : {"GTabLogWMS", "GTabLogNamatkoveKontroly"}) {
        auto* t = new QTreeWidgetItem(koren, {tabulka});
        for (const char* r :
             {"Atribut tohoto názvu v tabulce chybí", "Omezení tohoto názvu v databázi chybí"})
          radky.push_back(new QTreeWidgetItem(t, {r}));
      }
      for (const char* r : {"Ext.atribut TabStrom._SkladVyroba", "Ext.atribut TabKmenZbozi._DobaSuseni"})
        radky.push_back(new QTreeWidgetItem(koren, {r}));
      // Alt+C: the check boxes appear, every line checked.
      connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this), &QShortcut::activated, this, [this] {
        for (auto* r : radky) r->setCheckState(0, Qt::Checked);
      });
      connect(provest, &QPushButton::clicked, this, &QDialog::accept);
    }
    QStringList neoznacene() const {
      QStringList v;
      for (auto* r : radky)
        if (r->checkState(0) != Qt::Checked) v << r->text(0);
      return v;
    }
  };
  struct Pripad {
    const char* nazev;
    const char* odpoved;
    int vysledek;
    QStringList neoznacene;
    const char* chyba;
  };
  const Pripad pripady[] = {
      {"caption",
       R"(["Ext.atribut TabStrom._SkladVyroba"])",
       QDialog::Accepted,
       {"Ext.atribut TabStrom._SkladVyroba"},
       ""},
      {"unique_prefix",
       R"(["Ext.atribut TabKmen"])",
       QDialog::Accepted,
       {"Ext.atribut TabKmenZbozi._DobaSuseni"},
       ""},
      {"table_above_its_lines",
       R"(["GTabLogWMS"])",
       QDialog::Accepted,
       {"Atribut tohoto názvu v tabulce chybí", "Omezení tohoto názvu v databázi chybí"},
       ""},
      {"ambiguous_prefix",
       R"(["GTabLog"])",
       QDialog::Rejected,
       {},
       "uncheck \"GTabLog\" is ambiguous: it matches 2 nodes (\"GTabLogWMS\", \"GTabLogNamatkoveKontroly\")"},
      {"ambiguous_caption",
       R"(["Omezení tohoto názvu v databázi chybí"])",
       QDialog::Rejected,
       {},
       "uncheck \"Omezení tohoto názvu v databázi chybí\" is ambiguous: it matches 2 nodes"},
      {"unknown", R"(["GTabNic"])", QDialog::Rejected, {}, "uncheck \"GTabNic\" names no line of the review"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    Revize r;
    auto a =
        host::Answers::fromJson(json::parse(std::string(R"({"dialogs": {"TsqAlterForm": [{"uncheck": )") +
                                            p.odpoved + R"(, "button": "Provést"}]}})"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();  // the dialog's print, and what orbeno-host says of the answer
    EXPECT_EQ(host::answerDialog(a, r), p.vysledek);
    const std::string vypis = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    if (p.vysledek == QDialog::Accepted) {
      EXPECT_EQ(r.neoznacene(), p.neoznacene);
    }
    EXPECT_NE(vypis.find(p.chyba), std::string::npos) << vypis;
  }
}
