/*
 * Skipping windows that are already disabled keeps them off the list, so PovolOkna later enables
 * only what was disabled here.
 */
#include "plgZakazaniOken.h"

#include <QApplication>

void ZakazOstatniOkna(QWidget* okno, QList<QPointer<QWidget>>& seznam) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != okno && w->isVisible() && w->isEnabled()) {
      w->setEnabled(false);
      seznam.append(w);
    }
}

void PovolOkna(QList<QPointer<QWidget>>& seznam) {
  for (auto& w : seznam)
    if (w) w->setEnabled(true);
  seznam.clear();
}
