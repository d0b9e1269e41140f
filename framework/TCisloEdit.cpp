#include "TCisloEdit.h"

#include <charconv>
#include <cmath>
#include <string>

TCisloEdit::TCisloEdit(QWidget* parent) : QDoubleSpinBox(parent) {
  // More decimals than a double carries, so that setting a value does not round it.
  setDecimals(30);
  setButtonSymbols(QAbstractSpinBox::NoButtons);
}

QString TCisloEdit::textFromValue(double value) const {
  QLocale l = locale();
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  if (value == 0) value = 0;  // no "-0"
  return l.toString(value, 'f', QLocale::FloatingPointShortest);
}

bool TCisloEdit::Rozeber(const QString& text, double& out, bool& neuplne) {
  std::string s;
  bool cislice = false, oddelovac = false;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // Blanks are what a locale groups thousands with; they carry no value.
    if (c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F)) continue;
    if ((c == '-' || c == '+') && s.empty()) {
      s += c.toLatin1();
    } else if (c >= '0' && c <= '9') {
      s += c.toLatin1();
      cislice = true;
    } else if ((c == ',' || c == '.') && !oddelovac) {
      s += '.';
      oddelovac = true;
    } else {
      return false;
    }
  }
  neuplne = !cislice;
  if (!cislice) {
    out = 0;
    return true;
  }
  const char* b = s.data();
  if (*b == '+') ++b;
  std::string t(b);
  if (!t.empty() && t.back() == '.') t.pop_back();
  if (t == "-") t = "-0";
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
  return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

double TCisloEdit::valueFromText(const QString& text) const {
  double d = 0;
  bool neuplne = false;
  if (!Rozeber(text, d, neuplne) || neuplne) return 0;
  return d;
}

QValidator::State TCisloEdit::validate(QString& input, int&) const {
  double d = 0;
  bool neuplne = false;
  if (!Rozeber(input, d, neuplne)) return QValidator::Invalid;
  if (neuplne) return QValidator::Intermediate;
  if (d < minimum() || d > maximum()) return QValidator::Invalid;
  return QValidator::Acceptable;
}
