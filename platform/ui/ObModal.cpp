#include "ObModal.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>

namespace obui {

namespace {
ModalDriver& driver() {
  static ModalDriver d;
  return d;
}

void line(std::string& out, const QString& label, const QString& text) {
  // Blank text gives no line at all, so callers pass whatever a widget holds without testing it
  // first.
  if (text.trimmed().isEmpty()) return;
  out += "  " + label.toStdString() + ": " + text.toStdString() + "\n";
}
}  // namespace

const char* rowStateName(int state) {
  static const char* const names[] = {"ok", "warning", "error", "running"};
  return state >= 0 && state < 4 ? names[state] : "";
}

int execModal(QDialog& dialog) {
  if (driver()) return driver()(dialog);
  return defaultModalDriver(dialog);
}

ModalDriver setModalDriver(ModalDriver d) {
  ModalDriver previous = std::move(driver());
  driver() = std::move(d);
  return previous;
}

bool hasDisplay() {
  // Without an application the platform name says nothing, and an empty name would pass the test
  // below as a display.
  if (!qApp) return false;
  const QString p = QGuiApplication::platformName();
  return p != "offscreen" && p != "minimal";
}

int defaultModalDriver(QDialog& dialog) {
  if (hasDisplay()) return dialog.exec();
  // The print of a dialog goes where the installation's and every other dialog's print goes: standard output.
  std::fputs(describeDialog(dialog).c_str(), stdout);
  std::fputs("  (no display and no answer: closed with cancel)\n", stdout);
  std::fflush(stdout);
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
    if (auto* esc = box->escapeButton()) return box->standardButton(esc);
    return QMessageBox::Cancel;
  }
  return QDialog::Rejected;
}

bool isSecretEdit(const QWidget* widget) {
  auto* edit = qobject_cast<const QLineEdit*>(widget);
  // The cast gives null for a null pointer and for other widget types, so both count as not
  // secret.
  return edit && (edit->echoMode() != QLineEdit::Normal || edit->property("secret").toBool());
}

namespace {
//! A widget the window shows when it is shown: not hidden itself nor inside a hidden part (a panel, the page
//! of a stack that is not the current one).
bool shown(const QDialog& dialog, const QWidget* w) {
  return w->isVisibleTo(&dialog);
}
}  // namespace

std::string describeDialog(const QDialog& dialog) {
  std::string out =
      "dialog " + dialog.objectName().toStdString() + " \"" + dialog.windowTitle().toStdString() + "\"\n";
  if (auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
    line(out, "text", box->text());
    line(out, "detail", box->informativeText());
  }
  for (auto* l : dialog.findChildren<QLabel*>())
    if (shown(dialog, l)) line(out, "label", l->text());
  for (auto* t : dialog.findChildren<QTabWidget*>())
    for (int i = 0; i < t->count() && shown(dialog, t); ++i)
      if (t->isTabVisible(i)) line(out, "tab " + t->objectName(), t->tabText(i));
  for (auto* e : dialog.findChildren<QLineEdit*>())
    if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget()) && shown(dialog, e))
      line(out, "edit " + e->objectName(), isSecretEdit(e) && !e->text().isEmpty() ? secretMask : e->text());
  for (auto* m : dialog.findChildren<QPlainTextEdit*>())
    if (shown(dialog, m))
      for (const QString& l : m->toPlainText().split('\n')) line(out, "memo " + m->objectName(), l);
  // A number edit shows its value as the edit would, whether or not it has been laid out yet.
  for (auto* n : dialog.findChildren<QAbstractSpinBox*>()) {
    if (!shown(dialog, n)) continue;
    if (auto* d = qobject_cast<QDoubleSpinBox*>(n))
      line(out, "number " + n->objectName(), d->textFromValue(d->value()));
    else if (auto* i = qobject_cast<QSpinBox*>(n))
      line(out, "number " + n->objectName(), i->prefix() + QString::number(i->value()) + i->suffix());
    else
      line(out, "number " + n->objectName(), n->text());
  }
  for (auto* c : dialog.findChildren<QCheckBox*>())
    if (shown(dialog, c))
      line(out, "check " + c->objectName(), (c->isChecked() ? "[x] " : "[ ] ") + c->text());
  for (auto* c : dialog.findChildren<QComboBox*>())
    if (shown(dialog, c)) line(out, "choice " + c->objectName(), c->currentText());
  for (auto* lw : dialog.findChildren<QListWidget*>())
    if (shown(dialog, lw))
      for (int i = 0; i < lw->count(); ++i) line(out, "list " + lw->objectName(), lw->item(i)->text());
  for (auto* tw : dialog.findChildren<QTreeWidget*>())
    if (shown(dialog, tw))
      for (QTreeWidgetItemIterator it(tw); *it; ++it) {
        QString indent;
        for (auto* p = (*it)->parent(); p; p = p->parent()) indent += "  ";
        QString mark = (*it)->data(0, Qt::CheckStateRole).isValid()
                           ? ((*it)->checkState(0) == Qt::Checked ? "[x] " : "[ ] ")
                           : QString();
        // Further columns say more of the node (a change's data loss); they follow after " | ".
        QString text = indent + mark + (*it)->text(0);
        for (int c = 1; c < tw->columnCount(); ++c)
          if (!(*it)->text(c).isEmpty()) text += " | " + (*it)->text(c);
        line(out, "tree " + tw->objectName(), text);
      }
  for (auto* tv : dialog.findChildren<QTableView*>()) {
    const QAbstractItemModel* m = tv->model();
    if (!m || !shown(dialog, tv)) continue;
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      // The row's state, which the window shows as its icon, comes first.
      QString state;
      if (const QVariant stav = m->index(r, 0).data(rowStateRole);
          stav.isValid() && *rowStateName(stav.toInt()))
        state = QString("[%1] ").arg(rowStateName(stav.toInt()));
      for (int c = 0; c < m->columnCount(); ++c)
        if (!tv->isColumnHidden(c)) cells << m->index(r, c).data().toString();
      line(out, "row " + tv->objectName(), state + cells.join(" | "));
    }
  }
  // The totals a window draws (a result list's counts of its rows by state).
  QStringList totals;
  for (auto* w : dialog.findChildren<QWidget*>())
    if (const QVariant t = w->property(totalProperty); t.isValid() && shown(dialog, w))
      totals << t.toString();
  line(out, "totals", totals.join(" | "));
  // The buttons the window shows; one the user cannot press is marked.
  QStringList buttons;
  for (auto* b : dialog.findChildren<QAbstractButton*>())
    if (!b->text().isEmpty() && shown(dialog, b) && !qobject_cast<QCheckBox*>(b))
      buttons << b->text() + (b->isEnabled() ? "" : " (disabled)");
  line(out, "buttons", buttons.join(" | "));
  return out;
}

}  // namespace obui
