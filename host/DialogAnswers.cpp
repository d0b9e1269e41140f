/*
 * Answers a modal dialog without a person: takes the next prepared answer for it, types the field
 * values in, then presses the named button and returns the dialog's result code. A dialog with no
 * prepared answer goes to the default driver. When a field cannot be filled or no button matches,
 * the reason goes to stderr and the dialog counts as rejected; the answer is used up all the same.
 */
#include "DialogAnswers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <cstdio>

#include "ui/ObModal.h"

namespace host {

namespace {

// A button's caption as a person reads it: without the accelerator marks.
QString bezAkceleratoru(QString t) {
  // A doubled mark stands for a real ampersand, so it is parked as character 1 while the single
  // marks are removed: "Save && E&xit" becomes "Save & Exit".
  t.replace("&&", QString(QChar(1)));
  t.remove('&');
  t.replace(QChar(1), "&");
  return t;
}

}  // namespace

// Returns an empty text on success, else the reason for the first field that failed; fields set
// before it keep their new values. The JSON object iterates in key order, so fields are filled by
// name and not in the order they were written.
std::string fillDialogFields(QDialog& dialog, const nlohmann::json& fields) {
  for (const auto& [name, value] : fields.items()) {
    QWidget* w = dialog.findChild<QWidget*>(QString::fromStdString(name));
    if (!w) return "the dialog has no field " + name;
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
      if (!value.is_boolean()) return "the check box " + name + " takes true or false";
      check->setChecked(value.get<bool>());
    } else if (auto* cislo = qobject_cast<QDoubleSpinBox*>(w)) {
      if (!value.is_number()) return "the number edit " + name + " takes a number";
      // setValue would silently clamp to the nearest limit, so with a range of 0 to 99 a 150 would
      // be entered as 99; it is refused instead.
      if (value.get<double>() < cislo->minimum() || value.get<double>() > cislo->maximum())
        return "the number edit " + name + " takes no number beyond its range";
      cislo->setValue(value.get<double>());
    } else if (auto* cele = qobject_cast<QSpinBox*>(w)) {
      if (!value.is_number_integer()) return "the number edit " + name + " takes a whole number";
      // Compared as long long, before the narrowing to int below.
      if (value.get<long long>() < cele->minimum() || value.get<long long>() > cele->maximum())
        return "the number edit " + name + " takes no number beyond its range";
      cele->setValue(value.get<int>());
    } else if (auto* kdy = qobject_cast<QDateTimeEdit*>(w)) {
      // ISO texts: yyyy-MM-dd for a date, HH:mm:ss for a time, both joined by "T" for a date-time.
      if (!value.is_string()) return "the date-time edit " + name + " takes a text";
      const QString t = QString::fromStdString(value.get<std::string>());
      // The date and time edits both derive from QDateTimeEdit and arrive in this branch, so the
      // narrower types are tried first and the plain date-time edit is what remains.
      if (qobject_cast<QDateEdit*>(kdy)) {
        const QDate d = QDate::fromString(t, Qt::ISODate);
        if (!d.isValid()) return "the date edit " + name + " takes a date yyyy-MM-dd";
        kdy->setDate(d);
      } else if (qobject_cast<QTimeEdit*>(kdy)) {
        const QTime c = QTime::fromString(t, Qt::ISODate);
        if (!c.isValid()) return "the time edit " + name + " takes a time HH:mm:ss";
        kdy->setTime(c);
      } else {
        const QDateTime dc = QDateTime::fromString(t, Qt::ISODate);
        if (!dc.isValid()) return "the date-time edit " + name + " takes a date-time yyyy-MM-ddTHH:mm:ss";
        kdy->setDateTime(dc);
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (!value.is_string()) return "the edit " + name + " takes a text";
      // clear and insert work from code even where a person could not type, so this has to be
      // tested here.
      if (edit->isReadOnly() || !edit->isEnabled()) return "the edit " + name + " is read-only";
      // Typed, so that the edit's own length limit applies as it does to a person.
      edit->clear();
      edit->insert(QString::fromStdString(value.get<std::string>()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (!value.is_string()) return "the choice " + name + " takes a text";
      const QString t = QString::fromStdString(value.get<std::string>());
      // An editable choice takes any text, listed or not. For a fixed list setCurrentText would
      // ignore an unknown text without a word, so the item is looked up and its absence reported.
      if (combo->isEditable())
        combo->setCurrentText(t);
      else if (int i = combo->findText(t); i >= 0)
        combo->setCurrentIndex(i);
      else
        return "the choice " + name + " has no item " + value.get<std::string>();
    } else {
      return "the dialog's " + name + " is not a field that takes a value";
    }
  }
  return {};
}

int answerDialog(Answers& answers, QDialog& dialog) {
  auto a = answers.nextDialogAnswer(dialog.objectName().toStdString(), dialog.windowTitle().toStdString());
  if (!a) return obui::defaultModalDriver(dialog);
  // What is typed into a secret edit is printed masked, as the dialog shows it.
  nlohmann::json shown = a->fields;
  // Only the copy for printing is masked; the fields typed in below keep their real values.
  for (auto& [name, value] : shown.items())
    if (obui::isSecretEdit(dialog.findChild<QWidget*>(QString::fromStdString(name))))
      value = obui::secretMask;
  // Printed before anything is filled in, so the description shows the dialog as it was before the
  // answer.
  std::fprintf(stderr, "%s  answered: %s%s\n", obui::describeDialog(dialog).c_str(),
               shown.empty() ? "" : (shown.dump() + " then ").c_str(), a->button.c_str());
  if (std::string why = fillDialogFields(dialog, a->fields); !why.empty()) {
    std::fprintf(stderr, "orbeno-host: %s (dialog %s); cancelled\n", why.c_str(),
                 dialog.objectName().toStdString().c_str());
    return QDialog::Rejected;
  }
  // These two words return a result directly and press nothing, so no click handler of the dialog
  // runs. They are compared before the captions, which means a button captioned "accept" is not
  // reached by that text.
  if (a->button == "accept") return QDialog::Accepted;
  if (a->button == "reject") return QDialog::Rejected;
  const QString wanted = QString::fromStdString(a->button);
  for (auto* b : dialog.findChildren<QAbstractButton*>()) {
    // The caption matches with or without its marks: "&Yes" is found by "&Yes" and by "Yes". The
    // first match is used.
    if (b->text() != wanted && bezAkceleratoru(b->text()) != wanted) continue;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      QMessageBox::StandardButton sb = box->standardButton(b);
      // Code that runs a message box expects the standard button's value as the result, not
      // Accepted or Rejected. A custom button has no such value and gives Accepted.
      return sb != QMessageBox::NoButton ? static_cast<int>(sb) : static_cast<int>(QDialog::Accepted);
    }
    // Set before the click, so that a button which leaves the dialog open yields Rejected from
    // result() below; one that closes it overwrites this. A disabled button ignores click() and so
    // also ends as a cancel.
    dialog.setResult(QDialog::Rejected);
    bool closed = false;
    auto watch = QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
    b->click();
    // The handler holds a reference to the local flag, so it must be gone before this block is
    // left.
    QObject::disconnect(watch);
    // A button that did its work and left the dialog open: what the dialog shows now, then cancel.
    if (!closed)
      std::fprintf(stderr, "%s  (still open after %s: closed with cancel)\n",
                   obui::describeDialog(dialog).c_str(), a->button.c_str());
    return dialog.result();
  }
  std::fprintf(stderr, "orbeno-host: the answer '%s' matches no button of dialog %s; cancelled\n",
               a->button.c_str(), dialog.objectName().toStdString().c_str());
  return QDialog::Rejected;
}

}  // namespace host
