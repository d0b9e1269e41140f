/*
 * Gives derived dialogs a one-time creation step, a centred position and their own handling of
 * minimizing. Showing the dialog calls Priprav, which runs the virtual FormCreate and lifts the
 * design's size limit. Centring follows, since it needs the size the creation steps leave.
 */
#include "TfrmPlgPredek.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

#include "plgAplikace.h"

namespace {
constexpr int kNavrhMaxVyska = 600;
constexpr int kNavrhMaxSirka = 800;
}  // namespace

TfrmPlgPredek::TfrmPlgPredek(QWidget* aOwner) : QDialog(aOwner) {
  resize(312, 213);
  setMaximumSize(kNavrhMaxSirka, kNavrhMaxVyska);
}

void TfrmPlgPredek::Priprav() {
  if (FPripraveno) return;
  // Set first, so that a FormCreate leading back here does not repeat the steps.
  FPripraveno = true;
  FormCreate();
}

void TfrmPlgPredek::FormCreate() {
  // Only the design values go; a limit that the dialog chose stays.
  if (maximumHeight() == kNavrhMaxVyska) setMaximumHeight(QWIDGETSIZE_MAX);
  if (maximumWidth() == kNavrhMaxSirka) setMaximumWidth(QWIDGETSIZE_MAX);
}

QPoint TfrmPlgPredek::StredVOblasti(const QRect& oblast, const QSize& velikost) {
  // A work area 1920 wide starting at 0 puts a 312 wide form at 804; a form wider than the area
  // starts left of it.
  return {oblast.left() + (oblast.width() - velikost.width()) / 2,
          oblast.top() + (oblast.height() - velikost.height()) / 2};
}

void TfrmPlgPredek::Vycentruj() {
  QScreen* obrazovka = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!obrazovka) return;
  move(StredVOblasti(obrazovka->availableGeometry(), frameGeometry().size()));
}

void TfrmPlgPredek::showEvent(QShowEvent* e) {
  Priprav();
  // A spontaneous show comes from the window system, for instance on restoring, and must not undo
  // a position the user chose.
  if (!e->spontaneous()) Vycentruj();
  QDialog::showEvent(e);
}

void TfrmPlgPredek::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    // The dialog stays; the host's main window goes down instead, with the dialog above it.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    if (QWidget* hlavni = Aplikace().HlavniOkno; hlavni && hlavni != this) {
      hlavni->setEnabled(true);
      hlavni->showMinimized();
    }
    return;
  }
  QDialog::changeEvent(e);
}
