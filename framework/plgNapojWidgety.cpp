#include "plgNapojWidgety.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "ui/ObEditor.h"

std::string TEditContrN::Text() const {
  return FEdit ? FEdit->text().toStdString() : std::string();
}

void TEditContrN::SetText(const std::string& text) {
  if (FEdit) FEdit->setText(QString::fromStdString(text));
}

void TEditContrN::Focus() {
  if (FEdit) FEdit->setFocus();
}

bool TEditContrN::IsRO() const {
  // A destroyed edit counts as read-only.
  return !FEdit || FEdit->isReadOnly();
}

std::string TLabelN::Text() const {
  return FLabel ? FLabel->text().toStdString() : std::string();
}

void TLabelN::SetText(const std::string& text) {
  if (FLabel) FLabel->setText(QString::fromStdString(text));
}

void PripojCombo(TObjNapojStandard& napoj, int i, QLineEdit* edit, QAbstractButton* tlacitko) {
  // The first combo stands for the record's key field: typing its name types the key.
  if (i == 0 && napoj.fieldID && napoj.fieldID->isDB())
    edit->setProperty(obui::fieldProperty, QString::fromStdString(napoj.fieldID->Jmeno()));
  QObject::connect(edit, &QLineEdit::textEdited, edit, [&napoj, i](const QString&) { napoj.ZmenaTextu(i); });
  QObject::connect(edit, &QLineEdit::editingFinished, edit, [&napoj, i] { napoj.UkonceniComba(i); });
  if (tlacitko)
    QObject::connect(tlacitko, &QAbstractButton::clicked, tlacitko, [&napoj, i] { napoj.Vyber(i); });
}
