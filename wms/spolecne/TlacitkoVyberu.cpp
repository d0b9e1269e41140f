#include "TlacitkoVyberu.h"

#include <QToolButton>

QToolButton* TlacitkoVyberu(QWidget* rodic, const char* jmeno) {
  auto* b = new QToolButton(rodic);
  b->setObjectName(jmeno);
  b->setText("...");
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}
