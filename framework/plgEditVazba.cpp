#include "plgEditVazba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "plgVyjimky.h"
#include "ui/ObEditor.h"

TplgVazbaEditoru::TplgVazbaEditoru(TplgQuery& zaznam, TOrbeno H, QObject* parent)
    : QObject(parent), FZaznam(zaznam), FOrbeno(std::move(H)) {}

void TplgVazbaEditoru::Pripoj(QWidget* control, const std::string& pole) {
  FVazby.push_back({control, pole});
  control->setProperty(obui::fieldProperty, QString::fromStdString(pole));
  Zobraz(FVazby.back());
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) { Zapis(e, t); });
  } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
    // A boolean field shows its display values "A;N"; the check box writes the first or the second.
    connect(c, &QCheckBox::toggled, this, [this, c](bool ano) {
      const TplgPole* p = PoleOvladace(c);
      const std::string zobr = p && !p->ZobrazeniBool.empty() ? p->ZobrazeniBool : "A;N";
      const auto strednik = zobr.find(';');
      Zapis(c, QString::fromStdString(ano ? zobr.substr(0, strednik) : zobr.substr(strednik + 1)));
    });
  } else if (auto* b = qobject_cast<QComboBox*>(control)) {
    connect(b, &QComboBox::currentTextChanged, this, [this, b](const QString& t) { Zapis(b, t); });
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
    connect(m, &QPlainTextEdit::textChanged, this, [this, m] { Zapis(m, m->toPlainText()); });
  }
}

TplgPole* TplgVazbaEditoru::PoleOvladace(const QWidget* control) const {
  for (const TVazba& v : FVazby)
    if (v.Ovladac == control) return FZaznam.NajdiPole(v.Pole);
  return nullptr;
}

void TplgVazbaEditoru::Nacti() {
  for (const TVazba& v : FVazby) Zobraz(v);
}

void TplgVazbaEditoru::Zobraz(const TVazba& v) {
  const TplgPole* p = FZaznam.NajdiPole(v.Pole);
  if (!p) return;
  const QString text = QString::fromStdString(FZaznam.Text(*p).value_or(""));
  const bool byl = FPozastaveno;
  FPozastaveno = true;
  if (auto* e = qobject_cast<QLineEdit*>(v.Ovladac)) {
    e->setText(text);
  } else if (auto* c = qobject_cast<QCheckBox*>(v.Ovladac)) {
    const std::string zobr = p->ZobrazeniBool.empty() ? "A;N" : p->ZobrazeniBool;
    c->setChecked(text.toStdString() == zobr.substr(0, zobr.find(';')) || text == "1");
  } else if (auto* b = qobject_cast<QComboBox*>(v.Ovladac)) {
    b->setCurrentText(text);
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(v.Ovladac)) {
    m->setPlainText(text);
  }
  FPozastaveno = byl;
}

void TplgVazbaEditoru::Zapis(QWidget* control, const QString& text) {
  if (FPozastaveno) return;
  TplgPole* p = PoleOvladace(control);
  if (!p) return;
  // An empty text of a field that is not a text clears it; a text field keeps the empty text.
  const bool text8 = p->Druh == TDruhPole::dpText8 || p->Druh == TDruhPole::dpTextW ||
                     p->Druh == TDruhPole::dpMemo8 || p->Druh == TDruhPole::dpMemoW;
  ObsluzUdalost(FOrbeno, [&] {
    if (text.isEmpty() && !text8)
      FZaznam.NastavHodnotu(*p, Variant::null());
    else if (text.isEmpty())
      FZaznam.NastavHodnotu(*p, Variant::fromUtf8(""));
    else
      FZaznam.NastavText(*p, text.toStdString());
  });
}
