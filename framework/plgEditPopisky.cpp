/*
 * Rewrites the captions of a finished editor form so that its tabs and fields can be reached from
 * the keyboard. Both functions change the present texts in place, so they belong after the
 * controls, captions and buddies are set.
 */
#include "plgEditPopisky.h"

#include <QAction>
#include <QLabel>
#include <QTabWidget>

void OcislujZalozky(QTabWidget* zalozky) {
  // Stops at nine because the shortcuts use the single digits 1 to 9. A second call would number
  // the tabs again.
  for (int i = 0; i < zalozky->count() && i < 9; ++i) {
    zalozky->setTabText(i, QString("%1 - %2").arg(i + 1).arg(zalozky->tabText(i)));
    auto* a = new QAction(QString("Zalozka %1").arg(i + 1), zalozky);
    a->setObjectName(QString("Alt%1").arg(i + 1));
    a->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)));
    a->setShortcutContext(Qt::WindowShortcut);
    // The captured index is a position, so later inserting or moving tabs would make the shortcut
    // show another page.
    QObject::connect(a, &QAction::triggered, zalozky, [zalozky, i] {
      if (zalozky->isTabVisible(i)) zalozky->setCurrentIndex(i);
    });
    zalozky->addAction(a);
  }
}

void DoplnPopisky(QWidget* form, TPouzitaPismena& pouzite) {
  for (QLabel* l : form->findChildren<QLabel*>()) {
    QString t = l->text();
    if (!l->buddy() || t.isEmpty()) continue;
    if (!t.contains('&')) {
      for (int i = 0; i < t.size(); ++i) {
        QChar c = t[i];
        if (c >= 'a' && c <= 'z') c = c.toUpper();
        // With C already used, "Cena" becomes "C&ena:". Accented letters lie outside A to Z and
        // are passed over, so "Číslo" gets "Čí&slo:". When no letter is free, only the colon is
        // added.
        if (c < 'A' || c > 'Z' || pouzite[c.unicode() - 'A']) continue;
        pouzite[c.unicode() - 'A'] = true;
        t.insert(i, '&');
        break;
      }
    }
    if (!t.endsWith(':') && l->property("Tag").toInt() != 1) t += ':';
    l->setText(t);
  }
}
