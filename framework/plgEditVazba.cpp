#include "plgEditVazba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPlainTextEdit>
#include <cmath>

#include "TCisloEdit.h"
#include "TDatumCas.h"
#include "plgChyba.h"
#include "plgText.h"
#include "plgVyjimky.h"
#include "ui/ObEditor.h"

namespace {

const char* const kChybne = "plgChybne";

bool JeText(TDruhPole d) {
  return d == TDruhPole::dpText8 || d == TDruhPole::dpTextW || d == TDruhPole::dpMemo8 ||
         d == TDruhPole::dpMemoW;
}

bool MaKonverzi(const TplgPole& p) {
  return p.Atribut && !Orizni(p.Atribut->Konverze).empty();
}

// A number by a display mask: its first section, "0" a digit always shown, "#" one shown when needed, ","
// before the decimal point groups thousands, "." places the locale's decimal separator.
QString CisloMaskou(double v, const std::string& maska, const QLocale& l) {
  const std::string sekce = maska.substr(0, maska.find(';'));
  const std::size_t tecka = sekce.find('.');
  const std::string cela = sekce.substr(0, tecka);
  const std::string zlomek = tecka == std::string::npos ? std::string() : sekce.substr(tecka + 1);
  int minCela = 0, minZlomek = 0, maxZlomek = 0;
  for (char c : cela)
    if (c == '0') ++minCela;
  for (char c : zlomek) {
    if (c == '0') ++minZlomek;
    if (c == '0' || c == '#') ++maxZlomek;
  }
  const bool skupiny = cela.find(',') != std::string::npos;
  QString s = QString::number(std::fabs(v), 'f', maxZlomek);
  QString c = s.section('.', 0, 0);
  QString z = s.contains('.') ? s.section('.', 1) : QString();
  while (z.size() > minZlomek && z.endsWith('0')) z.chop(1);
  if (minCela == 0 && c == "0") c.clear();
  while (c.size() < minCela) c.prepend('0');
  if (skupiny)
    for (int i = c.size() - 3; i > 0; i -= 3) c.insert(i, l.groupSeparator());
  QString out = c;
  if (!z.isEmpty()) out += l.decimalPoint() + z;
  bool nula = true;
  for (QChar ch : c + z)
    if (ch.isDigit() && ch != '0') nula = false;
  if (v < 0 && !nula) out.prepend(l.negativeSign());
  return out;
}

QString Normalizuj(QString t) {
  // Some locales put a narrow no-break space before AM/PM; a user types a blank.
  t.replace(QChar(0x202F), ' ');
  t.replace(QChar(0x00A0), ' ');
  return t;
}

QString FormatData(const QLocale& l) {
  QString f = Normalizuj(l.dateFormat(QLocale::ShortFormat));
  if (!f.contains("yyyy")) f.replace("yy", "yyyy");
  return f;
}

QString FormatCasu(const QLocale& l, bool sekundy) {
  QString f = Normalizuj(l.timeFormat(QLocale::ShortFormat));
  if (sekundy && !f.contains("ss")) f.replace("mm", "mm:ss");
  return f;
}

// The same format with one-digit days, months and hours accepted, as a user types them.
QString Volny(QString f) {
  f.replace("dd", "d").replace("MM", "M").replace("HH", "H").replace("hh", "h");
  return f;
}

bool CtiDatumCas(const QString& vstup, const QLocale& l, QDateTime& out) {
  const QString t = Normalizuj(vstup.simplified());
  for (const QString& d : {FormatData(l), Volny(FormatData(l))}) {
    for (bool sekundy : {true, false})
      for (const QString& c : {FormatCasu(l, sekundy), Volny(FormatCasu(l, sekundy))}) {
        out = l.toDateTime(t, d + " " + c);
        if (out.isValid()) return true;
      }
    const QDate datum = l.toDate(t, d);
    if (datum.isValid()) {
      out = QDateTime(datum, QTime(0, 0));
      return true;
    }
  }
  return false;
}

bool CtiCislo(const QString& vstup, const QLocale& l, double& out) {
  const QString t = vstup.trimmed();
  // A text with the locale's thousands groups (as a display mask shows it) is read by the locale; otherwise
  // either "," or "." is the decimal separator.
  if (t.contains(l.groupSeparator()) && t.contains(l.decimalPoint())) {
    bool ok = false;
    out = l.toDouble(t, &ok);
    if (ok && std::isfinite(out)) return true;
  }
  bool neuplne = false;
  return TCisloEdit::Rozeber(t, out, neuplne) && !neuplne;
}

}  // namespace

TplgVazbaEditoru::TplgVazbaEditoru(TplgQuery& zaznam, TOrbeno H, QObject* parent)
    : QObject(parent), FZaznam(zaznam), FOrbeno(std::move(H)) {}

QString TplgVazbaEditoru::TextPole(const TplgQuery& zaznam, const TplgPole& p, const QLocale& l) {
  if (!MaKonverzi(p) && !p.Hodnota.isNullOrEmpty()) {
    if (p.Druh == TDruhPole::dpFloat) {
      const double d = p.Hodnota.toDouble();
      if (!Orizni(p.MaskaDisplay).empty()) return CisloMaskou(d, p.MaskaDisplay, l);
      QLocale bez = l;
      bez.setNumberOptions(QLocale::OmitGroupSeparator);
      return bez.toString(d == 0 ? 0.0 : d, 'f', QLocale::FloatingPointShortest);
    }
    if (p.Druh == TDruhPole::dpDateTime && p.Hodnota.kind() == com::Variant::Kind::DateTime) {
      const TDatumCas d = RozlozDatumCas(p.Hodnota.dateTime());
      const QDate datum(d.Rok, d.Mesic, d.Den);
      const QTime cas(d.Hodina, d.Minuta, d.Sekunda);
      QString text = l.toString(datum, FormatData(l));
      if (cas != QTime(0, 0)) text += " " + l.toString(cas, FormatCasu(l, d.Sekunda != 0));
      return text;
    }
  }
  return QString::fromStdString(zaznam.Text(p).value_or(""));
}

bool TplgVazbaEditoru::ZapisText(TplgQuery& zaznam, TplgPole& p, const QString& text, const QLocale& l) {
  try {
    if (text.isEmpty()) {
      // An empty text of a field that is not a text clears it; a text field keeps the empty text.
      zaznam.NastavHodnotu(p, JeText(p.Druh) ? Variant::fromUtf8("") : Variant::null());
      return true;
    }
    if (!MaKonverzi(p) && p.Druh == TDruhPole::dpFloat) {
      double d = 0;
      if (!CtiCislo(text, l, d)) return false;
      zaznam.NastavHodnotu(p, Variant(d));
      return true;
    }
    if (!MaKonverzi(p) && p.Druh == TDruhPole::dpDateTime) {
      QDateTime dc;
      if (CtiDatumCas(text, l, dc)) {
        TDatumCas d;
        d.Rok = dc.date().year();
        d.Mesic = dc.date().month();
        d.Den = dc.date().day();
        d.Hodina = dc.time().hour();
        d.Minuta = dc.time().minute();
        d.Sekunda = dc.time().second();
        zaznam.NastavHodnotu(p, Variant(SlozDatumCas(d)));
        return true;
      }
    }
    zaznam.NastavText(p, text.toStdString());
    return true;
  } catch (const EPlgChyba&) {
    return false;
  }
}

void TplgVazbaEditoru::Pripoj(QWidget* control, const std::string& pole) {
  FVazby.push_back({control, pole});
  control->setProperty(obui::fieldProperty, QString::fromStdString(pole));
  Zobraz(FVazby.back());
  if (auto* e = qobject_cast<QLineEdit*>(control)) {
    connect(e, &QLineEdit::textChanged, this, [this, e] { Zmeneno(e); });
    connect(e, &QLineEdit::editingFinished, this, [this, e] {
      if (TVazba* v = Vazba(e)) Potvrd(*v);
    });
  } else if (auto* c = qobject_cast<QCheckBox*>(control)) {
    // A boolean field shows its display values "A;N"; the check box writes the first or the second.
    connect(c, &QCheckBox::toggled, this, [this, c] {
      Zmeneno(c);
      if (TVazba* v = Vazba(c)) Potvrd(*v);
    });
  } else if (auto* b = qobject_cast<QComboBox*>(control)) {
    connect(b, &QComboBox::currentTextChanged, this, [this, b] { Zmeneno(b); });
    // A choice from the list is written at once, a typed text when the user leaves the combo.
    connect(b, &QComboBox::activated, this, [this, b] {
      if (TVazba* v = Vazba(b)) Potvrd(*v);
    });
    if (b->lineEdit())
      connect(b->lineEdit(), &QLineEdit::editingFinished, this, [this, b] {
        if (TVazba* v = Vazba(b)) Potvrd(*v);
      });
    else
      connect(b, &QComboBox::currentIndexChanged, this, [this, b] {
        if (TVazba* v = Vazba(b)) Potvrd(*v);
      });
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(control)) {
    connect(m, &QPlainTextEdit::textChanged, this, [this, m] { Zmeneno(m); });
    m->installEventFilter(this);
  }
}

bool TplgVazbaEditoru::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::FocusOut)
    if (TVazba* v = Vazba(qobject_cast<QWidget*>(o))) Potvrd(*v);
  return QObject::eventFilter(o, e);
}

TplgVazbaEditoru::TVazba* TplgVazbaEditoru::Vazba(const QWidget* control) {
  for (TVazba& v : FVazby)
    if (v.Ovladac == control) return &v;
  return nullptr;
}

TplgPole* TplgVazbaEditoru::PoleOvladace(const QWidget* control) const {
  // The field is looked up by name on each call, so no field pointer is kept across a reload of
  // the record. For a control bound twice the first binding counts.
  for (const TVazba& v : FVazby)
    if (v.Ovladac == control) return FZaznam.NajdiPole(v.Pole);
  return nullptr;
}

void TplgVazbaEditoru::Nacti() {
  for (TVazba& v : FVazby) Zobraz(v);
}

void TplgVazbaEditoru::Zobraz(TVazba& v) {
  v.Ceka = false;
  Oznac(v.Ovladac, false);
  const TplgPole* p = FZaznam.NajdiPole(v.Pole);
  if (!p) return;
  const QString text = TextPole(FZaznam, *p, v.Ovladac->locale());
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

void TplgVazbaEditoru::Zmeneno(QWidget* control) {
  if (FPozastaveno) return;
  if (TVazba* v = Vazba(control)) v->Ceka = true;
}

bool TplgVazbaEditoru::Potvrd(TVazba& v) {
  if (!v.Ceka || FPozastaveno) return true;
  TplgPole* p = FZaznam.NajdiPole(v.Pole);
  if (!p) return true;
  QString text;
  if (auto* e = qobject_cast<QLineEdit*>(v.Ovladac)) {
    text = e->text();
  } else if (auto* c = qobject_cast<QCheckBox*>(v.Ovladac)) {
    const std::string zobr = !p->ZobrazeniBool.empty() ? p->ZobrazeniBool : "A;N";
    const auto strednik = zobr.find(';');
    text = QString::fromStdString(c->isChecked() ? zobr.substr(0, strednik) : zobr.substr(strednik + 1));
  } else if (auto* b = qobject_cast<QComboBox*>(v.Ovladac)) {
    text = b->currentText();
  } else if (auto* m = qobject_cast<QPlainTextEdit*>(v.Ovladac)) {
    text = m->toPlainText();
  }
  // A text the field cannot take keeps the control marked and the field at its value; it is reported once,
  // when the record is confirmed.
  const bool ok = ZapisText(FZaznam, *p, text, v.Ovladac->locale());
  v.Ceka = !ok;
  Oznac(v.Ovladac, !ok);
  return ok;
}

QWidget* TplgVazbaEditoru::PotvrdVse() {
  QWidget* prvni = nullptr;
  for (TVazba& v : FVazby)
    if (!Potvrd(v) && !prvni) prvni = v.Ovladac;
  return prvni;
}

bool TplgVazbaEditoru::MaNepotvrzene() const {
  for (const TVazba& v : FVazby)
    if (v.Ceka) return true;
  return false;
}

bool TplgVazbaEditoru::JeOznacenChybne(const QWidget* control) {
  return control && control->property(kChybne).toBool();
}

void TplgVazbaEditoru::Oznac(QWidget* control, bool chybne) {
  if (JeOznacenChybne(control) == chybne) return;
  if (chybne) {
    control->setProperty("plgPaletaPred", QVariant::fromValue(control->palette()));
    QPalette p = control->palette();
    p.setColor(QPalette::Base, QColor(255, 200, 200));
    control->setPalette(p);
  } else {
    control->setPalette(control->property("plgPaletaPred").value<QPalette>());
  }
  control->setProperty(kChybne, chybne);
}
