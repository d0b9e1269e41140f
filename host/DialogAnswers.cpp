#include "DialogAnswers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSpinBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstdio>
#include <utility>

#include "JsonValues.h"
#include "ui/ObEditor.h"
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

void key(QWidget* w, int code, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
  QCoreApplication::sendEvent(w, &release);
}

void focus(QWidget* w, QEvent::Type type) {
  QFocusEvent e(type, Qt::TabFocusReason);
  QCoreApplication::sendEvent(w, &e);
}

//! Types the text into an edit as a person does: the field is entered, its text selected and replaced key
//! by key (an empty text deletes it), and the field is left, so that the edit emits what typing emits
//! (textEdited, textChanged, editingFinished) and its length limit and validator apply.
void typeText(QWidget* w, const QString& text) {
  focus(w, QEvent::FocusIn);
  if (auto* e = qobject_cast<QLineEdit*>(w))
    e->selectAll();
  else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
    m->selectAll();
  if (text.isEmpty()) key(w, Qt::Key_Delete);
  for (const QChar c : text) {
    if (c == '\n')
      key(w, Qt::Key_Return, "\r");
    else
      key(w, 0, QString(c));
  }
  focus(w, QEvent::FocusOut);
}

//! The field of a dialog by its object name, else the data control bound to the record field of that name.
QWidget* field(QDialog& dialog, const std::string& name) {
  const QString n = QString::fromStdString(name);
  if (QWidget* w = dialog.findChild<QWidget*>(n)) return w;
  for (QWidget* w : dialog.findChildren<QWidget*>())
    if (w->property(obui::fieldProperty).toString() == n) return w;
  return nullptr;
}

//! True when a node of a review's tree has lines that can be unchecked below it.
bool hasLinesBelow(const QTreeWidgetItem* it) {
  for (int i = 0; i < it->childCount(); ++i)
    if (it->child(i)->data(0, Qt::CheckStateRole).isValid() || hasLinesBelow(it->child(i))) return true;
  return false;
}

//! The caption of a tree node as the tree shows it.
QString caption(const QTreeWidgetItem* it) {
  return it->text(0);
}

//! Leaves out the named lines of a script review as a person does: Alt+C shows the check boxes, then each
//! named line (a checkable node by its caption, or a unique prefix of it) is unchecked; a name of a node
//! above lines (a table, an object, a group) unchecks every line under it. Returns an error text naming the
//! name that matches nothing or more than one node, else "".
std::string uncheckLines(QDialog& dialog, const std::vector<std::string>& names) {
  auto* tree = dialog.findChild<QTreeWidget*>();
  if (!tree) return "the dialog has no tree of lines to uncheck";
  // Alt+C, the form's own shortcut for the check boxes.
  for (QShortcut* sc : dialog.findChildren<QShortcut*>())
    if (sc->key() == QKeySequence(Qt::ALT | Qt::Key_C)) emit sc->activated();
  auto checkable = [](const QTreeWidgetItem* it) { return it->data(0, Qt::CheckStateRole).isValid(); };
  std::vector<std::pair<std::string, std::vector<QTreeWidgetItem*>>> found;
  for (const std::string& name : names) {
    const QString n = QString::fromStdString(name);
    std::vector<QTreeWidgetItem*> exact, prefix;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      if (!checkable(*it) && !hasLinesBelow(*it)) continue;
      if (caption(*it) == n)
        exact.push_back(*it);
      else if (caption(*it).startsWith(n))
        prefix.push_back(*it);
    }
    const std::vector<QTreeWidgetItem*>& hits = exact.empty() ? prefix : exact;
    if (hits.empty()) return "uncheck \"" + name + "\" names no line of the review";
    if (hits.size() > 1) {
      std::string all;
      for (std::size_t i = 0; i < hits.size() && i < 5; ++i)
        all += (i ? ", \"" : "\"") + caption(hits[i]).toStdString() + "\"";
      if (hits.size() > 5) all += ", ...";
      return "uncheck \"" + name + "\" is ambiguous: it matches " + std::to_string(hits.size()) + " nodes (" +
             all + ")";
    }
    found.emplace_back(name, hits);
  }
  for (auto& [name, hits] : found) {
    QTreeWidgetItem* node = hits.front();
    if (checkable(node)) {
      node->setCheckState(0, Qt::Unchecked);
      continue;
    }
    std::vector<QTreeWidgetItem*> stack{node};
    while (!stack.empty()) {
      QTreeWidgetItem* x = stack.back();
      stack.pop_back();
      if (checkable(x)) x->setCheckState(0, Qt::Unchecked);
      for (int i = 0; i < x->childCount(); ++i) stack.push_back(x->child(i));
    }
  }
  return {};
}

}  // namespace

std::string fillDialogFields(QDialog& dialog, const nlohmann::json& fields) {
  for (const auto& [name, value] : fields.items()) {
    QWidget* w = field(dialog, name);
    if (!w) return "the dialog has no field " + name;
    if (!w->isEnabled()) return "the dialog's " + name + " is disabled";
    if (auto* check = qobject_cast<QCheckBox*>(w)) {
      if (!value.is_boolean()) return "the check box " + name + " takes true or false";
      // Clicked, as a person does, when it is not as asked.
      if (check->isChecked() != value.get<bool>()) check->click();
    } else if (auto* cislo = qobject_cast<QDoubleSpinBox*>(w)) {
      if (!value.is_number()) return "the number edit " + name + " takes a number";
      if (value.get<double>() < cislo->minimum() || value.get<double>() > cislo->maximum())
        return "the number edit " + name + " takes no number beyond its range";
      cislo->setValue(value.get<double>());
      emit cislo->editingFinished();
    } else if (auto* cele = qobject_cast<QSpinBox*>(w)) {
      if (!value.is_number_integer()) return "the number edit " + name + " takes a whole number";
      if (value.get<long long>() < cele->minimum() || value.get<long long>() > cele->maximum())
        return "the number edit " + name + " takes no number beyond its range";
      cele->setValue(value.get<int>());
      emit cele->editingFinished();
    } else if (auto* kdy = qobject_cast<QDateTimeEdit*>(w)) {
      // ISO texts: yyyy-MM-dd for a date, HH:mm:ss for a time, both joined by "T" for a date-time.
      if (!value.is_string()) return "the date-time edit " + name + " takes a text";
      const QString t = QString::fromStdString(value.get<std::string>());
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
      emit kdy->editingFinished();
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (!value.is_string()) return "the edit " + name + " takes a text";
      if (edit->isReadOnly() || !edit->isEnabled()) return "the edit " + name + " is read-only";
      // Typed key by key, then left: the edit's length limit applies, and what typing and leaving fire
      // (a look-up of the typed code) runs as it does for a person.
      typeText(edit, QString::fromStdString(value.get<std::string>()));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
      if (!value.is_string()) return "the memo " + name + " takes a text";
      if (memo->isReadOnly()) return "the memo " + name + " is read-only";
      typeText(memo, QString::fromStdString(value.get<std::string>()));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      if (!value.is_string()) return "the choice " + name + " takes a text";
      const QString t = QString::fromStdString(value.get<std::string>());
      if (combo->isEditable() && combo->lineEdit()) {
        typeText(combo->lineEdit(), t);
      } else if (int i = combo->findText(t); i >= 0) {
        // Picked from the list, as a person does.
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        emit combo->textActivated(combo->itemText(i));
      } else {
        return "the choice " + name + " has no item " + value.get<std::string>();
      }
    } else if (auto* seznam = qobject_cast<QListWidget*>(w)) {
      if (!value.is_array()) return "the list " + name + " takes a list of its entries' texts";
      // Selected as a person does from the keyboard: each named entry made current and added to the
      // selection (what Ctrl+Space does), the first in place of what was selected; the list hears the
      // release of each key, as its own handlers expect.
      seznam->clearSelection();
      bool prvni = true;
      for (const auto& t : value) {
        const QList<QListWidgetItem*> nalezene =
            seznam->findItems(QString::fromStdString(t.get<std::string>()), Qt::MatchExactly);
        if (nalezene.size() != 1)
          return "the list " + name + (nalezene.empty() ? " has no entry " : " has more than one entry ") +
                 t.get<std::string>();
        seznam->setCurrentItem(nalezene.front(),
                               prvni ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select);
        prvni = false;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::ControlModifier, " ");
        QCoreApplication::sendEvent(seznam, &release);
      }
    } else {
      return "the dialog's " + name + " is not a field that takes a value";
    }
  }
  return {};
}

static std::vector<std::string>& notTaken() {
  static std::vector<std::string> texts;
  return texts;
}

std::vector<std::string> takeAnswersNotTaken() {
  return std::exchange(notTaken(), {});
}

int answerDialog(Answers& answers, QDialog& dialog) {
  // The record editor answered by an "Editor" entry, else a dialog answered by its name or caption.
  std::optional<DialogAnswer> a;
  if (dialog.inherits("TfrmPlgEditor")) a = answers.takeEditorAnswer();
  if (!a) a = answers.nextDialogAnswer(dialog.objectName().toStdString(), dialog.windowTitle().toStdString());
  if (!a) return obui::defaultModalDriver(dialog);
  // Answer after answer while the dialog stays open and answers for it are queued.
  for (;;) {
    // What is typed into a secret edit is printed masked, as the dialog shows it.
    nlohmann::json shown = a->fields;
    for (auto& [name, value] : shown.items())
      if (obui::isSecretEdit(dialog.findChild<QWidget*>(QString::fromStdString(name))))
        value = obui::secretMask;
    std::fprintf(stdout, "%s  answered: %s%s\n", obui::describeDialog(dialog).c_str(),
                 shown.empty() ? "" : (shown.dump() + (a->button.empty() ? "" : " then ")).c_str(),
                 a->button.c_str());
    if (std::string why = fillDialogFields(dialog, a->fields); !why.empty()) {
      std::fprintf(stderr, "orbeno-host: %s (dialog %s); cancelled\n", why.c_str(),
                   dialog.objectName().toStdString().c_str());
      return QDialog::Rejected;
    }
    if (!a->uncheck.empty()) {
      if (std::string why = uncheckLines(dialog, a->uncheck); !why.empty()) {
        std::fprintf(stderr, "orbeno-host: the answers file: \"dialogs\".%s: %s; cancelled\n",
                     dialog.objectName().toStdString().c_str(), why.c_str());
        return QDialog::Rejected;
      }
    }
    if (a->button == "accept") return QDialog::Accepted;
    if (a->button == "reject") return QDialog::Rejected;
    if (!a->button.empty()) {
      const QString wanted = QString::fromStdString(a->button);
      QAbstractButton* found = nullptr;
      for (auto* b : dialog.findChildren<QAbstractButton*>()) {
        // A button the window hides or disables cannot be pressed; one is found by its caption or its name.
        if (b->isHidden() || !b->isEnabled()) continue;
        if (b->text() != wanted && bezAkceleratoru(b->text()) != wanted && b->objectName() != wanted)
          continue;
        found = b;
        break;
      }
      if (!found) {
        std::fprintf(stderr, "orbeno-host: the answer '%s' matches no button of dialog %s; cancelled\n",
                     a->button.c_str(), dialog.objectName().toStdString().c_str());
        return QDialog::Rejected;
      }
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        QMessageBox::StandardButton sb = box->standardButton(found);
        return sb != QMessageBox::NoButton ? static_cast<int>(sb) : static_cast<int>(QDialog::Accepted);
      }
      dialog.setResult(QDialog::Rejected);
      bool closed = false;
      auto watch = QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
      found->click();
      QObject::disconnect(watch);
      if (closed) return dialog.result();
    }
    // A button that did its work and left the dialog open (or an answer that only filled fields): the next
    // answer for the dialog goes on in it. An editor's OK that left it open saved nothing, which the run's
    // outcome says; with no answer left, what the dialog shows now, then cancel.
    if (a->mustClose) {
      notTaken().push_back("the answer " + a->button + " did not close the dialog " +
                           dialog.objectName().toStdString() +
                           ": its own checks kept it open, and it was closed with cancel");
    } else if (std::optional<DialogAnswer> dalsi = answers.nextDialogAnswer(
                   dialog.objectName().toStdString(), dialog.windowTitle().toStdString())) {
      a = std::move(dalsi);
      continue;
    }
    std::fprintf(stdout, "%s  (still open after %s: closed with cancel)\n",
                 obui::describeDialog(dialog).c_str(),
                 a->button.empty() ? "its fields were filled" : a->button.c_str());
    return dialog.result();
  }
}

std::optional<obui::EditorAnswer> holdEditorAnswer(Answers& answers, Transcript& transcript,
                                                   const obui::EditorRequest& r) {
  auto a = answers.next("Editor");
  if (!a) return std::nullopt;
  const bool ok = (*a)["ok"].get<bool>();
  nlohmann::json shown = nlohmann::json::object();
  for (const obui::EditorField& f : r.fields)
    shown[f.name] = f.text ? nlohmann::json(*f.text) : nlohmann::json();
  const nlohmann::json typed = a->contains("fields") ? (*a)["fields"] : nlohmann::json::object();
  transcript.record("Editor",
                    nlohmann::json::array({r.table,
                                           r.newRecord  ? "new"
                                           : r.readOnly ? "read only"
                                                        : "existing",
                                           shown}),
                    nlohmann::json{{"ok", ok}, {"fields", typed}});
  std::fprintf(stdout, "editor %s%s: %s\n", r.table.c_str(), r.readOnly ? " (read only)" : "",
               ok ? "OK" : "Cancel");
  // The form itself takes the answer: the texts typed into the controls bound to the fields, then OK or
  // Storno pressed. A read-only record takes no text and has no OK: it is closed ("Zavřít").
  DialogAnswer d;
  if (ok && !r.readOnly) d.fields = typed;
  d.button = ok && !r.readOnly ? "ButtonOK" : "ButtonStorno";
  d.mustClose = ok && !r.readOnly;
  answers.holdEditorAnswer(std::move(d));
  return std::nullopt;
}

}  // namespace host
