// The number edit of the prompts: a floating-point value shown with the decimals it has, typed with the
// user's decimal separator or the other one a user reaches for (comma or full stop).
#pragma once
#include <QDoubleSpinBox>

class TCisloEdit : public QDoubleSpinBox {
  Q_OBJECT
 public:
  explicit TCisloEdit(QWidget* parent = nullptr);

  //! The value in the widget's locale, as many decimals as it has, no thousands separator.
  QString textFromValue(double value) const override;
  //! A typed text with "," or "." as the decimal separator; 0 for a text that holds no number.
  double valueFromText(const QString& text) const override;
  //! Digits with an optional sign and one decimal separator; a keystroke that breaks this is refused.
  QValidator::State validate(QString& input, int& pos) const override;

  //! The text as a number: digits, optional sign, one "," or "." as decimal separator, blanks ignored.
  static bool Rozeber(const QString& text, double& out, bool& neuplne);
};
