// The progress window: its kinds and layout, the step counter, the interrupt button and Kill.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "QtApp.h"
#include "TAkce.h"
#include "ui/ObModal.h"

namespace {

// The counter shows the value plus one over the maximum: 4 of 10 gives "(5/10)" and 9 gives
// "(10/10)". At 10 the bar is full, so the suffix goes rather than reading 11/10. An empty text
// keeps the last caption given, which is why "Doklad 9" is still there after the final step.
TEST(TAkce, TheCounterShowsTheNextStepWhileTheBarIsBelowItsMaximum) {
  TestApp();
  TAkce* a = TAkce::CShow1("Realizace", 0, 10, nullptr, false, true);
  a->Progres1(4, "");
  EXPECT_EQ(a->Label1->text().toStdString(), "Realizace (5/10)");
  a->Progres1(9, "Doklad 9");
  EXPECT_EQ(a->Label1->text().toStdString(), "Doklad 9 (10/10)");
  a->Progres1(10, "");
  EXPECT_EQ(a->Label1->text().toStdString(), "Doklad 9");
  EXPECT_EQ(a->GetProges1(), 10);
  TAkce::Kill(a);
  // Kill takes the caller's pointer by reference and leaves it null, so no dangling pointer to the
  // window remains.
  EXPECT_EQ(a, nullptr);

  // The last argument of CShow1 turns the counter on; with false the same step leaves the plain
  // caption.
  TAkce* bez = TAkce::CShow1("Realizace", 0, 10, nullptr, false, false);
  bez->Progres1(4, "");
  EXPECT_EQ(bez->Label1->text().toStdString(), "Realizace");
  TAkce::Kill(bez);
  TAkce* nic = nullptr;
  // A null pointer must be accepted, so that callers can kill a window they may never have shown.
  TAkce::Kill(nic);
}

TEST(TAkce, KindsShowTheirBarsAndTheButtonOnlyWithAFlag) {
  TestApp();
  // Starts as true so that finding false after CShow2 proves the flag was written, not merely left
  // alone.
  bool stop = true;
  TAkce* a0 = TAkce::CShow0("Čekejte", nullptr);
  EXPECT_TRUE(a0->ProgressBar1->isHidden());
  EXPECT_TRUE(a0->Label2->isHidden());
  EXPECT_TRUE(a0->Button1->isHidden());
  EXPECT_EQ(a0->Label1->y(), 25);
  EXPECT_EQ(a0->height(), 110) << "at least 110 high";
  EXPECT_EQ(a0->width(), 426);

  TAkce* a2 = TAkce::CShow2("Doklady", "Položky", 5, 20, &stop, false);
  EXPECT_FALSE(stop) << "the caller's flag is reset";
  EXPECT_FALSE(a2->ProgressBar2->isHidden());
  EXPECT_FALSE(a2->Label2->isHidden());
  EXPECT_FALSE(a2->Button1->isHidden());
  EXPECT_EQ(a2->ProgressBar1->minimum(), 5);
  EXPECT_EQ(a2->ProgressBar1->maximum(), 20);
  EXPECT_EQ(a2->ProgressBar1->value(), 5);
  EXPECT_TRUE(a2->FWaitOnEnd);
  // From the bottom of the first text: bar 5 below, second text 15 below, bar 5 below, button 15 below.
  const int l1 = a2->Label1->geometry().bottom() + 1;
  EXPECT_EQ(a2->ProgressBar1->y(), l1 + 5);
  EXPECT_EQ(a2->Label2->y(), a2->ProgressBar1->geometry().bottom() + 1 + 15);
  EXPECT_EQ(a2->ProgressBar2->y(), a2->Label2->geometry().bottom() + 1 + 5);
  EXPECT_EQ(a2->Button1->y(), a2->ProgressBar2->geometry().bottom() + 1 + 15);
  EXPECT_EQ(a2->height(), std::max(110, a2->Button1->geometry().bottom() + 1 + 15));
  a2->SetProgres2(0, 3, "");
  // The second bar has its own range, set to 0 to 3 just above, and its text goes to Label2
  // without touching the first bar.
  a2->Progres2(2, "Položka 2");
  EXPECT_EQ(a2->GetProges2(), 2);
  EXPECT_EQ(a2->Label2->text().toStdString(), "Položka 2");
  TAkce::Kill(a2);
  TAkce::Kill(a0);
}

TEST(TAkce, ALongTextWidensTheWindowAndItCannotBeClosedByTheUser) {
  TestApp();
  const int obrazovka = TestApp().primaryScreen()->geometry().width();
  TAkce* a = TAkce::CShow0(std::string(40, 'M'), nullptr);
  // The width checked below follows the text only while the text plus the margin of 10 is narrower
  // than the screen; on a smaller screen the test stops here instead of failing misleadingly.
  ASSERT_LT(a->Label1->geometry().right() + 1 + 10, obrazovka)
      << "the text must fit the screen for this case";
  EXPECT_GT(a->width(), 426);
  EXPECT_EQ(a->width(), a->Label1->geometry().right() + 1 + 10);
  TAkce* siroky = TAkce::CShow0(std::string(400, 'M'), nullptr);
  EXPECT_EQ(siroky->width(), obrazovka) << "never beyond the screen";
  TAkce::Kill(siroky);
  // close() takes the same path as the user's close button. The window refuses it and stays
  // visible until Kill.
  a->close();
  EXPECT_TRUE(a->isVisible());
  TAkce::Kill(a);
}

TEST(TAkce, TheInterruptButtonAsksAndOnlyYesSetsTheFlag) {
  TestApp();
  QString otazka;
  int odpoved = QMessageBox::No;
  // The driver answers the message box in place of a user. It captures by reference, so changing
  // `odpoved` later changes the answer to the next question.
  obui::ScopedModalDriver r([&](QDialog& d) {
    otazka = dynamic_cast<QMessageBox&>(d).text();
    return odpoved;
  });
  bool stop = false;
  // A range of 0 to 0 is how a QProgressBar shows a busy indicator without a known end.
  TAkce* a = TAkce::CShow1("Běží", 0, 0, &stop, false, false);
  a->Button1->click();
  EXPECT_EQ(otazka.toStdString(), "Přerušit akci ?");
  EXPECT_FALSE(stop);
  EXPECT_EQ(a->ProgressBar1->maximum(), 0) << "the endless bar runs on";
  odpoved = QMessageBox::Yes;
  a->Button1->click();
  EXPECT_TRUE(stop);
  // Emptied so that a question asked by the next click would show up as text again.
  otazka.clear();
  a->Button1->click();
  EXPECT_TRUE(otazka.isEmpty()) << "once interrupted nothing is asked";
  TAkce::Kill(a);
}

}  // namespace
