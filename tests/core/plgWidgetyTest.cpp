// The message dialog, control states and the progress bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <string>
#include <vector>

#include "FakeOrbeno.h"
#include "plgWidgety.h"
#include "ui/ObModal.h"

namespace {

// Drives real Qt widgets and checks what the user would see: captions and buttons of the message
// dialog, locked controls, and the steps of the progress bar. A dialog test hands over the answer
// in advance; a driver takes the open box, copies its looks into this record and closes it with
// that answer, so no one has to click. The application object must exist before the first widget,
// hence the call at the start of each test. The display name is shared by the whole application,
// so tests that set it clear it at the end.
struct VysledekDialogu {
  QString titulek, text;
  QStringList tlacitka;
  QMessageBox::Icon ikona = QMessageBox::NoIcon;
};

int Dialog(const std::string& zprava, TMsgDlgType typ, TMsgDlgButtons tl, int odpoved, VysledekDialogu& v) {
  // The driver has to be in place before the dialog opens, because the call below does not return
  // until the dialog is answered. The cast to a reference throws if another kind of dialog
  // appears.
  obui::ScopedModalDriver ridic([&](QDialog& d) {
    auto& box = dynamic_cast<QMessageBox&>(d);
    v.titulek = box.windowTitle();
    v.text = box.text();
    v.ikona = box.icon();
    for (QAbstractButton* b : box.buttons()) v.tlacitka << b->text();
    // The order of buttons depends on the platform's style, so they are sorted before comparing;
    // "&" sorts before letters, which puts "&Storno" ahead of "OK".
    v.tlacitka.sort();
    return odpoved;
  });
  return ShowMessageDialog(zprava, typ, tl);
}

TEST(ShowMessageDialog, CaptionsWithTheApplicationTitleAndRelabelsButtons) {
  fake::Aplikace();
  // The blanks around the name must not reach the caption.
  QApplication::setApplicationDisplayName("  Orbenou  ");
  VysledekDialogu v;
  EXPECT_EQ(Dialog("Smazat?", mtConfirmation, mbYes | mbNo | mbCancel, QMessageBox::No, v), mrNo);
  EXPECT_EQ(v.titulek, "Orbenou - Potvrzení");
  EXPECT_EQ(v.text, "Smazat?");
  EXPECT_EQ(v.ikona, QMessageBox::Question);
  EXPECT_EQ(v.tlacitka, QStringList({"&Ano", "&Ne", "&Storno"}));

  VysledekDialogu v2;
  EXPECT_EQ(Dialog("x", mtWarning, mbYes | mbNo, QMessageBox::Yes, v2), mrYes);
  EXPECT_EQ(v2.titulek, "Orbenou - Upozornění");
  QApplication::setApplicationDisplayName("");
}

TEST(ShowMessageDialog, WithoutTitleTheCaptionIsTheTypeWord) {
  fake::Aplikace();
  // A name of blanks counts as no name, so the caption has neither a title nor the dash.
  QApplication::setApplicationDisplayName(" ");
  struct {
    TMsgDlgType typ;
    const char* slovo;
  } typy[] = {{mtWarning, "Upozornění"},
              {mtError, "Chyba"},
              {mtInformation, "Informace"},
              {mtConfirmation, "Potvrzení"}};
  for (const auto& t : typy) {
    VysledekDialogu v;
    EXPECT_EQ(Dialog("x", t.typ, mbOK | mbCancel, QMessageBox::Cancel, v), mrCancel);
    EXPECT_EQ(v.titulek, QString::fromUtf8(t.slovo));
    EXPECT_EQ(v.tlacitka, QStringList({"&Storno", "OK"}));
  }
  QApplication::setApplicationDisplayName("");
}

TEST(SetControlReadOnly, LocksEditsWithTheButtonFaceColourAndDisablesTheRest) {
  fake::Aplikace();
  // Expected colours come from the application's palette rather than fixed values, so the test
  // holds under any theme.
  const QColor tlacitko = QApplication::palette().color(QPalette::Button);
  const QColor okno = QApplication::palette().color(QPalette::Base);

  QLineEdit edit;
  SetControlReadOnly(&edit, true);
  EXPECT_TRUE(edit.isReadOnly());
  // A locked edit stays enabled, so its text can still be selected and copied.
  EXPECT_TRUE(edit.isEnabled());
  EXPECT_EQ(edit.palette().color(QPalette::Base), tlacitko);
  SetControlReadOnly(&edit, false);
  EXPECT_FALSE(edit.isReadOnly());
  // Unlocking must also bring back the normal background, not just the editing.
  EXPECT_EQ(edit.palette().color(QPalette::Base), okno);

  QPlainTextEdit memo;
  SetControlReadOnly(&memo, true);
  EXPECT_TRUE(memo.isReadOnly());
  EXPECT_EQ(memo.palette().color(QPalette::Base), tlacitko);

  QDoubleSpinBox kalkulacka;
  SetControlReadOnly(&kalkulacka, true);
  EXPECT_TRUE(kalkulacka.isReadOnly());
  EXPECT_TRUE(kalkulacka.isEnabled());

  QDateTimeEdit datum;
  SetControlReadOnly(&datum, true);
  // The date field is locked by disabling it instead of making it read-only, but gets the same
  // background as locked edits.
  EXPECT_FALSE(datum.isEnabled());
  EXPECT_FALSE(datum.isReadOnly());
  EXPECT_EQ(datum.palette().color(QPalette::Base), tlacitko);

  QPushButton tlacitkoOK;
  SetControlReadOnly(&tlacitkoOK, true);
  EXPECT_FALSE(tlacitkoOK.isEnabled());
  SetControlReadOnly(&tlacitkoOK, false);
  EXPECT_TRUE(tlacitkoOK.isEnabled());
}

TEST(SetProgressPosition, StepsBeyondAndBackAndClampsToTheMaximum) {
  fake::Aplikace();
  QProgressBar bar;
  bar.setRange(0, 10);
  // A new bar stands below its minimum, so setting 0 is itself a change; it is done before
  // connecting to keep it out of the record.
  bar.setValue(0);
  std::vector<std::pair<int, int>> kroky;  // value and maximum at each change
  QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { kroky.emplace_back(v, bar.maximum()); });

  SetProgressPosition(&bar, 4);
  // The bar goes one step past the target and then back, 5 and then 4.
  EXPECT_EQ(kroky, (std::vector<std::pair<int, int>>{{5, 10}, {4, 10}}));
  kroky.clear();
  SetProgressPosition(&bar, 4);
  EXPECT_TRUE(kroky.empty());

  // 99 is cut to 10. The step past it needs room, so the maximum is raised to 11 for a moment: the
  // value goes to 11, back to 10, and then the maximum returns to 10.
  SetProgressPosition(&bar, 99);
  EXPECT_EQ(kroky, (std::vector<std::pair<int, int>>{{11, 11}, {10, 11}}));
  EXPECT_EQ(bar.value(), 10);
  EXPECT_EQ(bar.maximum(), 10);
  kroky.clear();
  SetProgressPosition(&bar, 10);
  EXPECT_TRUE(kroky.empty());

  // A negative position ends at 0 in a single change, with no step beyond.
  SetProgressPosition(&bar, -3);
  EXPECT_EQ(kroky, (std::vector<std::pair<int, int>>{{0, 10}}));
}

// A bar moved without drawing it at once is drawn with the next pending events, where a plain move draws
// it at once; in a window that paints nothing it is never drawn. Its value is the new one at once.
TEST(PosunBezPrekresleni, DrawsTheBarWithThePendingEventsAndNeverInAWindowThatPaintsNothing) {
  fake::Aplikace();
  struct TMalby : QObject {
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) ++n;
      return false;
    }
  };
  for (bool nikdo : {false, true}) {
    SCOPED_TRACE(nikdo);
    QWidget okno;
    okno.resize(200, 40);
    auto* bar = new QProgressBar(&okno);
    bar->setRange(0, 10);
    bar->setGeometry(0, 0, 200, 20);
    if (nikdo) NeukazovatNikomu(&okno);
    okno.show();
    QApplication::processEvents();
    TMalby malby;
    bar->installEventFilter(&malby);
    PosunBezPrekresleni(bar, 4);
    EXPECT_EQ(bar->value(), 4);
    EXPECT_EQ(malby.n, 0);
    QApplication::processEvents();
    EXPECT_EQ(malby.n, nikdo ? 0 : 1);
    bar->setValue(7);
    EXPECT_EQ(malby.n, nikdo ? 0 : 2);
    EXPECT_EQ(bar->value(), 7);
  }
}

}  // namespace
