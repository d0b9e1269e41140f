/*
 * Keeps a progress window alive while the caller's own loop does the work. The CShow functions
 * create it through Vytvor, the loop then reports its steps, and Kill ends it. The progress
 * setters finish by processing pending events, which is when a click on the interrupt button gets
 * through; the click, once confirmed, just sets the caller's flag, and the loop has to stop by
 * itself. FWindowList is filled for ZakazOstatniOkna at creation and goes to PovolOkna at closing,
 * so a created window needs its Kill.
 */
#include "TAkce.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <algorithm>

#include "plgAkceObrazky.h"
#include "plgOrbeno.h"
#include "plgVyjimky.h"
#include "plgWidgety.h"
#include "plgZakazaniOken.h"
#include "ui/ObEvents.h"

namespace {

// The starting size; Rozvrhni recalculates the height and may widen the window for a long text.
constexpr int kSirka = 426;
constexpr int kVyska = 141;
constexpr int kLevyOkrajTextu = 120;
constexpr int kHorniOkrajTextu = 16;
constexpr int kSirkaPruhu = 290;

// Keeps the bar's range valid while it changes: a maximum below the new minimum goes first.
void NastavRozsah(QProgressBar* bar, int min, int max) {
  if (bar->maximum() < min) bar->setMaximum(max);
  bar->setMinimum(min);
  bar->setMaximum(max);
  // A new range starts from its beginning, so the step counter in the first text starts again too.
  bar->setValue(min);
}

}  // namespace

TAkce::TAkce() {
  setObjectName("TAkce");
  setWindowTitle("Akce");
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setWindowModality(Qt::ApplicationModal);
  resize(kSirka, kVyska);
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel1->setLineWidth(2);
  ImageIQ = new QLabel(Panel1);
  ImageIQ->setObjectName("ImageIQ");
  ImageIQ->setPixmap(ObrazekPrubehu());
  ImageIQ->setGeometry(8, (kVyska - 108) / 2, 101, 108);
  Label1 = new QLabel(Panel1);
  Label1->setObjectName("Label1");
  Label1->move(kLevyOkrajTextu, kHorniOkrajTextu);
  ProgressBar1 = new QProgressBar(Panel1);
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setTextVisible(false);
  ProgressBar1->resize(kSirkaPruhu, 17);
  Label2 = new QLabel(Panel1);
  Label2->setObjectName("Label2");
  ProgressBar2 = new QProgressBar(Panel1);
  ProgressBar2->setObjectName("ProgressBar2");
  ProgressBar2->setTextVisible(false);
  ProgressBar2->resize(kSirkaPruhu, 17);
  Button1 = new QPushButton("Přerušit", Panel1);
  Button1->setObjectName("Button1");
  Button1->resize(75, 25);
  // An exception must not travel through Qt's event loop, so the handler runs inside
  // ObsluzUdalost.
  connect(Button1, &QPushButton::clicked, this,
          [this] { ObsluzUdalost(TOrbeno(), [this] { Button1Click(); }); });
}

TAkce* TAkce::Vytvor(int typ, const std::string& l1, const std::string& l2, int min, int max, bool* stop,
                     bool waitOnEnd, bool zobraz) {
  auto* a = new TAkce();
  a->FTyp = typ;
  a->FStop = stop;
  a->FWaitOnEnd = waitOnEnd;
  a->FZobrazForLabel1_NzN = zobraz;
  // Taken before show(), after which this window could itself be the active one.
  a->FForm = QApplication::activeWindow();
  ZakazOstatniOkna(a, a->FWindowList);
  a->Button1->setVisible(stop != nullptr);
  // A true left over from an earlier action would stop the new one at once.
  if (stop) *stop = false;
  a->ProgressBar1->setVisible(typ >= 1);
  NastavRozsah(a->ProgressBar1, min, max);
  a->ProgressBar2->setVisible(typ == 2);
  a->Label2->setVisible(typ == 2);
  if (typ == 0) a->Label1->move(kLevyOkrajTextu, 25);
  a->FTextOfLabel1 = QString::fromStdString(l1);
  a->ObnovText1();
  a->Label2->setText(QString::fromStdString(l2));
  a->Label2->adjustSize();
  // Comes after the texts and the visibility are set, because the layout is calculated from both.
  a->Rozvrhni();
  a->show();
  a->repaint();
  RepaintAllForms();
  obui::processPendingEvents();
  return a;
}

TAkce* TAkce::CShow0(const std::string& aLabel1, bool* aStop) {
  return Vytvor(0, aLabel1, "", 0, 100, aStop, false, false);
}

TAkce* TAkce::CShow1(const std::string& aLabel1, int aMin, int aMax, bool* aStop, bool aWaitOnEnd,
                     bool aZobrazForLabel1_NzN) {
  return Vytvor(1, aLabel1, "", aMin, aMax, aStop, aWaitOnEnd, aZobrazForLabel1_NzN);
}

TAkce* TAkce::CShow2(const std::string& aLabel1, const std::string& aLabel2, int aMin, int aMax, bool* aStop,
                     bool aZobrazForLabel1_NzN) {
  return Vytvor(2, aLabel1, aLabel2, aMin, aMax, aStop, true, aZobrazForLabel1_NzN);
}

void TAkce::Rozvrhni() {
  // From the bottom of the first text downwards.
  int spodek = Label1->geometry().bottom() + 1;
  // isVisibleTo() tells whether the bar will show once the window does; isVisible() would still be
  // false before show().
  if (ProgressBar1->isVisibleTo(this)) {
    ProgressBar1->move(kLevyOkrajTextu, spodek + 5);
    spodek = ProgressBar1->geometry().bottom() + 1;
  }
  if (Label2->isVisibleTo(this)) {
    Label2->move(kLevyOkrajTextu, spodek + 15);
    spodek = Label2->geometry().bottom() + 1;
  }
  if (ProgressBar2->isVisibleTo(this)) {
    ProgressBar2->move(kLevyOkrajTextu, spodek + 5);
    spodek = ProgressBar2->geometry().bottom() + 1;
  }
  const bool tlacitko = Button1->isVisibleTo(this);
  if (tlacitko) {
    Button1->move(kLevyOkrajTextu + (kSirkaPruhu - Button1->width()) / 2, spodek + 15);
    spodek = Button1->geometry().bottom() + 1;
  }
  // Example with one bar, a button and a text 13 high: the text ends at 16 + 13 = 29, the bar runs
  // from 34 to 51 and the button from 66 to 91. The result, 91 + 15 = 106, is raised to the
  // minimum of 110.
  const int vyska = std::max(110, spodek + (tlacitko ? 15 : 30));
  int sirka = width();
  const int pravy = std::max(Label1->geometry().right() + 1,
                             Label2->isVisibleTo(this) ? Label2->geometry().right() + 1 : 0);
  int maxSirka = sirka;
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    maxSirka = std::max(sirka, s->geometry().width());
  // The window widens for a text but not past the screen: a right edge of 600 gives 610, while a
  // shorter text keeps the current width.
  sirka = std::max(sirka, std::min(pravy + 10, maxSirka));
  resize(sirka, vyska);
  Panel1->setGeometry(0, 0, sirka, vyska);
  ImageIQ->move(8, (vyska - ImageIQ->height()) / 2);
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
    const QRect g = s->geometry();
    // The screen's own offset is added so that the window is centred on the right monitor when
    // there are several.
    move(g.left() + (g.width() - sirka) / 2, g.top() + (g.height() - vyska) / 2);
  }
}

// The position counts finished steps, so the text names the step in progress: position 4 of 10
// gives " (5/10)". At the maximum, and for an endless bar with maximum 0 and value 0, the text
// stays bare.
QString TAkce::TextSPocitadlem(const QString& text, bool zobrazit, int pozice, int maximum) {
  if (!zobrazit || pozice >= maximum) return text;
  return text + QString(" (%1/%2)").arg(std::min(pozice + 1, maximum)).arg(maximum);
}

void TAkce::ObnovText1() {
  // FTextOfLabel1 holds the text without the counter, so repeated updates do not pile counters up.
  const QString t = TextSPocitadlem(FTextOfLabel1, FZobrazForLabel1_NzN && FTyp >= 1, ProgressBar1->value(),
                                    ProgressBar1->maximum());
  if (Label1->text() != t) {
    Label1->setText(t);
    Label1->adjustSize();
  }
}

// Handlers of other events, Button1Click among them, can run in here before the progress call
// returns to the action.
void TAkce::Dokonci() {
  obui::processPendingEvents();
}

void TAkce::SetProgres1(int min1, int max1, const std::string& txt) {
  NastavRozsah(ProgressBar1, min1, max1);
  if (!txt.empty()) FTextOfLabel1 = QString::fromStdString(txt);
  ObnovText1();
  Dokonci();
}

void TAkce::SetProgres2(int min2, int max2, const std::string& txt) {
  NastavRozsah(ProgressBar2, min2, max2);
  if (!txt.empty()) {
    Label2->setText(QString::fromStdString(txt));
    Label2->adjustSize();
  }
  Dokonci();
}

void TAkce::Progres1(int p, const std::string& txt) {
  SetProgressPosition(ProgressBar1, p);
  if (!txt.empty()) FTextOfLabel1 = QString::fromStdString(txt);
  ObnovText1();
  // Compares the bar's value, not p, so a position beyond the maximum, which was clamped, waits as
  // well.
  if (FWaitOnEnd && ProgressBar1->value() == ProgressBar1->maximum()) {
    // The full bar stays in sight for a moment.
    Label1->repaint();
    ProgressBar1->repaint();
    QThread::msleep(250);
  }
  Dokonci();
}

void TAkce::Progres2(int p, const std::string& txt) {
  SetProgressPosition(ProgressBar2, p);
  if (!txt.empty()) {
    Label2->setText(QString::fromStdString(txt));
    Label2->adjustSize();
  }
  Dokonci();
}

void TAkce::ProgresTxt(const std::string& txt) {
  FTextOfLabel1 = QString::fromStdString(txt);
  ObnovText1();
  Dokonci();
}

int TAkce::GetProges1() const {
  return ProgressBar1->value();
}
int TAkce::GetProges2() const {
  return ProgressBar2->value();
}

void TAkce::ClockStop() {
  // An endless bar is one whose range is empty; a paused one shows still, at its start.
  if (ProgressBar1->minimum() == 0 && ProgressBar1->maximum() == 0) {
    FHodinyStoji = true;
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
  }
}

void TAkce::ClockGo() {
  // The flag is set just when ClockStop really paused an endless bar; an ordinary bar keeps its
  // range and value.
  if (!FHodinyStoji) return;
  FHodinyStoji = false;
  ProgressBar1->setRange(0, 0);
}

void TAkce::Button1Click() {
  // Without a flag there is nothing to interrupt, and once it is set the question is not asked
  // again.
  if (!FStop || *FStop) return;
  ClockStop();
  if (ShowMessageDialog("Přerušit akci ?", mtConfirmation, mbYes | mbNo | mbCancel) == mrYes) *FStop = true;
  ClockGo();
}

void TAkce::closeEvent(QCloseEvent* e) {
  if (!FWantClose) {
    e->ignore();
    return;
  }
  PovolOkna(FWindowList);
  QDialog::closeEvent(e);
}

// Escape reaches a dialog here without a close event, so closeEvent alone could not hold the
// window open.
void TAkce::reject() {
  if (FWantClose) QDialog::reject();
}

void TAkce::Kill(TAkce*& akce) {
  if (!akce) return;
  akce->FWantClose = true;
  akce->close();
  // Covers a close() that did not reach closeEvent; it must precede the delete, as the list
  // belongs to the window.
  PovolOkna(akce->FWindowList);
  delete akce;
  akce = nullptr;
}
