/*
 * Copies the host's main window, icon and fonts into one shared record and applies the icon and
 * font to Qt.
 */
#include "plgAplikace.h"

#include <QApplication>
#include <QWidget>

#include "plgOrbeno.h"

TAplikace& Aplikace() {
  static TAplikace a;
  return a;
}

void PrevezmiAplikaci(const TOrbeno& H) {
  TAplikace& a = Aplikace();
  // The host hands widget and icon handles as the addresses of its own objects in this process.
  std::int64_t handle = H.HandleAplikace();
  if (handle != a.FHandle) {
    a.FHandle = handle;
    a.HlavniOkno = reinterpret_cast<QWidget*>(static_cast<std::intptr_t>(handle));
  }
  // A zero handle keeps the icon taken earlier.
  if (std::int64_t ikona = H.IkonaAplikace(); ikona != 0)
    a.Ikona = *reinterpret_cast<const QIcon*>(static_cast<std::intptr_t>(ikona));
  a.ZnakovaSada = H.PismoZnakovaSada();
  QFont f;
  f.setFamily(QString::fromStdString(H.PismoJmeno()));
  // Heights -13 and 13 both give 13 pixels; 0 leaves Qt's default size.
  if (int vyska = H.PismoVyska(); vyska != 0) f.setPixelSize(vyska < 0 ? -vyska : vyska);
  a.PismoMenu = f;
  // Without a QApplication only the record is filled.
  if (qApp) {
    QApplication::setFont(f);
    QApplication::setFont(f, "QMenu");
    if (!a.Ikona.isNull()) QApplication::setWindowIcon(a.Ikona);
  }
}

void UvolniZamekObrazovky() {}
