/*
 * Routes modal dialogs through one replaceable function held in a static; with none installed, the
 * dialog is executed on a display, or written to stderr and given a cancelling result.
 * describeDialog makes that text: it walks the child widgets type by type and passes what each
 * shows to line(), which adds one labelled line to the output.
 */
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
  std::fputs(describeDialog(dialog).c_str(), stderr);
  std::fputs("  (no display and no answer: closed with cancel)\n", stderr);
  // Callers of a message box expect a button code, not Rejected. The escape button set on the box
  // decides it; a custom button there has no standard code and gives NoButton.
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

std::string describeDialog(const QDialog& dialog) {
  std::string out =
      "dialog " + dialog.objectName().toStdString() + " \"" + dialog.windowTitle().toStdString() + "\"\n";
  if (auto* box = qobject_cast<const QMessageBox*>(&dialog)) {
    line(out, "text", box->text());
    line(out, "detail", box->informativeText());
  }
  for (auto* l : dialog.findChildren<QLabel*>()) line(out, "label", l->text());
  for (auto* t : dialog.findChildren<QTabWidget*>())
    for (int i = 0; i < t->count(); ++i)
      if (t->isTabVisible(i)) line(out, "tab " + t->objectName(), t->tabText(i));
  // The line edit inside a spin box is skipped because its number is printed further down. The
  // mask replaces a secret text that isn't empty, so an unfilled password edit gives no line.
  for (auto* e : dialog.findChildren<QLineEdit*>())
    if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
      line(out, "edit " + e->objectName(), isSecretEdit(e) && !e->text().isEmpty() ? secretMask : e->text());
  for (auto* m : dialog.findChildren<QPlainTextEdit*>())
    for (const QString& l : m->toPlainText().split('\n')) line(out, "memo " + m->objectName(), l);
  // A number edit shows its value as the edit would, whether or not it has been laid out yet.
  for (auto* n : dialog.findChildren<QAbstractSpinBox*>()) {
    // A double goes out without its prefix and suffix, an integer with them, other spin boxes as
    // their text stands.
    if (auto* d = qobject_cast<QDoubleSpinBox*>(n))
      line(out, "number " + n->objectName(), d->textFromValue(d->value()));
    else if (auto* i = qobject_cast<QSpinBox*>(n))
      line(out, "number " + n->objectName(), i->prefix() + QString::number(i->value()) + i->suffix());
    else
      line(out, "number " + n->objectName(), n->text());
  }
  for (auto* c : dialog.findChildren<QCheckBox*>())
    line(out, "check " + c->objectName(), (c->isChecked() ? "[x] " : "[ ] ") + c->text());
  for (auto* c : dialog.findChildren<QComboBox*>()) line(out, "choice " + c->objectName(), c->currentText());
  for (auto* lw : dialog.findChildren<QListWidget*>())
    for (int i = 0; i < lw->count(); ++i) line(out, "list " + lw->objectName(), lw->item(i)->text());
  for (auto* tw : dialog.findChildren<QTreeWidget*>())
    for (QTreeWidgetItemIterator it(tw); *it; ++it) {
      // Two spaces for each ancestor: a checked node "x" two levels below the top becomes "    [x]
      // x". A node without check state data gets no mark, which keeps it distinct from an
      // unchecked one.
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
    // A table view may have no model set; it then has no rows to print.
    if (!m) continue;
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c)
        if (!tv->isColumnHidden(c)) cells << m->index(r, c).data().toString();
      line(out, "row " + tv->objectName(), cells.join(" | "));
    }
  }
  // Check boxes are buttons too but have their own lines above. isHidden is tested rather than
  // isVisible, which is false for the children of a dialog that hasn't been shown yet.
  QStringList buttons;
  for (auto* b : dialog.findChildren<QAbstractButton*>())
    if (!b->text().isEmpty() && !b->isHidden() && !qobject_cast<QCheckBox*>(b)) buttons << b->text();
  line(out, "buttons", buttons.join(" | "));
  return out;
}

}  // namespace obui
