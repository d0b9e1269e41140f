/*
 * Copies a window's placement into a record and back, and holds the shared map of such records,
 * built at its first use.
 */
#include "TPrvekHistorie.h"

#include <QWidget>

TPrvekHistorie TPrvekHistorie::Create(const QWidget& AForm) {
  TPrvekHistorie p;
  p.IsMax = AForm.isMaximized();
  // A maximized window keeps the size it will return to.
  const QRect r = p.IsMax ? AForm.normalGeometry() : QRect(AForm.pos(), AForm.size());
  p.hLeft = r.left();
  p.hTop = r.top();
  p.hHeight = r.height();
  p.hWidth = r.width();
  return p;
}

void TPrvekHistorie::NactiSe(QWidget& AForm) const {
  if (IsMax) {
    // The stored position and size are not applied to a maximized window.
    AForm.setWindowState(AForm.windowState() | Qt::WindowMaximized);
    return;
  }
  AForm.move(hLeft, hTop);
  AForm.resize(hWidth, hHeight);
}

THistorieOken& HistorieOken() {
  static THistorieOken h;
  return h;
}
