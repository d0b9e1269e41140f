// The thin layer between lookup bindings and edit widgets: controls over line edits and labels, and the
// connection of a combo's typing, leaving and button to its binding.
#pragma once
#include <QPointer>
#include <string>

#include "plgNapoj.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

//! A line edit (the text part of a combo edit) as a binding's control.
class TEditContrN : public TContrN {
 public:
  explicit TEditContrN(QLineEdit* edit) : FEdit(edit) {}
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void Focus() override;
  bool IsRO() const override;

 private:
  QPointer<QLineEdit> FEdit;
};

//! A label that shows a column of the referenced record.
class TLabelN : public TContrN {
 public:
  explicit TLabelN(QLabel* label) : FLabel(label) {}
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void Focus() override {}
  bool IsRO() const override { return true; }

 private:
  QPointer<QLabel> FLabel;
};

//! Connects combo `i` of the binding: typing clears the key, leaving resolves the typed text, the button
//! (when given) opens the host's pick dialog. The connections end with the widgets.
void PripojCombo(TObjNapojStandard& napoj, int i, QLineEdit* edit, QAbstractButton* tlacitko);
