/*
 * Turns values, date-times and ID lists into SQL text, runs a few statements through the host
 * object H, and sets the state of Qt widgets. The functions share no changing state. Date-times
 * are split by RozlozDatumCas before they are formatted, and ID lists are parsed by
 * RozeberSeznamID, which throws before a malformed list reaches a statement. Table names and
 * conditions go into the SQL as written, so callers must supply valid SQL.
 */
#include "plgFunkce.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "plgAplikace.h"
#include "plgChyba.h"
#include "plgFormat.h"
#include "ui/ObModal.h"

namespace {

constexpr long long MsZaDen = 86400000LL;

// Only blanks count as empty space here: line breaks and the emphasis character of code 1 are content.
std::string_view OrizniMezery(std::string_view s) {
  std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  std::size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Searches only the source text and builds the result apart from it, so a replacement containing
// `co` is not replaced again. `co` must not be empty, or the position would not advance.
std::string NahradVse(std::string text, std::string_view co, std::string_view cim) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t f; (f = text.find(co, pos)) != std::string::npos; pos = f + co.size()) {
    out.append(text, pos, f - pos);
    out.append(cim);
  }
  out.append(text, pos, std::string::npos);
  return out;
}

// The lead byte carries the top bits and each further byte six more: U+010D gives 0xC4 (0x10D >> 6
// is 4) and 0x8D.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Being [[noreturn]], it may end GetMarkedIds, which has no return after the call. At most 100
// bytes of the list are quoted.
[[noreturn]] void ChybnySeznam(const std::string& idcka) {
  std::string ukazka = idcka.size() > 100 ? idcka.substr(0, 100) + "..." : idcka;
  throw EPlgChyba(Format("Seznam ID záznamů \001%s\001 není seznamem celých čísel oddělených čárkami!", {ukazka}));
}

// Whole number of at most 18 digits with an optional minus sign, or nothing.
bool CeleCislo(std::string_view s, long long& v) {
  std::size_t i = 0;
  bool zaporne = false;
  if (i < s.size() && s[i] == '-') {
    zaporne = true;
    ++i;
  }
  // A lone minus sign has no digits left and fails here. Eighteen nines stay below 2^63, so the
  // sum below cannot overflow. On failure `v` keeps its old value.
  if (i == s.size() || s.size() - i > 18) return false;
  long long r = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    r = r * 10 + (s[i] - '0');
  }
  v = zaporne ? -r : r;
  return true;
}

// Read-only edits show the button-face colour, editable ones the window colour.
void NastavBarvu(QWidget* w, bool readOnly) {
  QPalette p = w->palette();
  // The colour comes from the application's palette, not the widget's, so switching back to
  // editable does not depend on what was set before.
  p.setColor(QPalette::Base, QApplication::palette().color(readOnly ? QPalette::Button : QPalette::Base));
  w->setPalette(p);
}

QMessageBox::StandardButtons QtTlacitka(TMsgDlgButtons t) {
  QMessageBox::StandardButtons b;
  if (t & mbYes) b |= QMessageBox::Yes;
  if (t & mbNo) b |= QMessageBox::No;
  if (t & mbOK) b |= QMessageBox::Ok;
  if (t & mbCancel) b |= QMessageBox::Cancel;
  if (t & mbAbort) b |= QMessageBox::Abort;
  if (t & mbRetry) b |= QMessageBox::Retry;
  if (t & mbIgnore) b |= QMessageBox::Ignore;
  return b;
}

int ModalniVysledek(int tlacitko) {
  switch (tlacitko) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    case QMessageBox::Abort: return mrAbort;
    case QMessageBox::Retry: return mrRetry;
    case QMessageBox::Ignore: return mrIgnore;
    default: return mrNone;
  }
}

}  // namespace

TDatumCas RozlozDatumCas(com::DateTime d) {
  // The integral part counts days (also before 1899-12-30); the fraction is the time of that day.
  double den = std::trunc(d.value);
  // The fraction is negative before day 0 but still counts forward, hence the absolute value:
  // -1.25 is day -1 plus 21600000 ms, 1899-12-29 06:00.
  long long ms = std::llround(std::fabs(d.value - den) * double(MsZaDen));
  if (ms >= MsZaDen) {
    // A time that rounds to midnight belongs to the next calendar day, also before 1899-12-30,
    // where the fraction still counts forward from the day's start.
    ms -= MsZaDen;
    den += 1;
  }
  using namespace std::chrono;
  const year_month_day ymd{sys_days{year{1899} / December / 30} + days{static_cast<long long>(den)}};
  TDatumCas r;
  r.Rok = int(ymd.year());
  r.Mesic = int(unsigned(ymd.month()));
  r.Den = int(unsigned(ymd.day()));
  r.Hodina = int(ms / 3600000);
  r.Minuta = int(ms / 60000 % 60);
  r.Sekunda = int(ms / 1000 % 60);
  r.Milisekunda = int(ms % 1000);
  return r;
}

com::DateTime SlozDatumCas(const TDatumCas& d) {
  using namespace std::chrono;
  // Mesic must be 1 to 12; a day past the month's end runs on into the next month, so 30 February
  // 2023 becomes 2 March.
  const sys_days den{year{d.Rok} / month{unsigned(d.Mesic)} / day{unsigned(d.Den)}};
  const long long dny = (den - sys_days{year{1899} / December / 30}).count();
  const double cas = double(((d.Hodina * 60LL + d.Minuta) * 60 + d.Sekunda) * 1000 + d.Milisekunda) / double(MsZaDen);
  // Mirrors RozlozDatumCas: 1899-12-29 06:00 is -1 - 0.25 = -1.25. Adding the time would give
  // -0.75, which reads back as 1899-12-30 18:00.
  return com::DateTime{dny < 0 ? double(dny) - cas : double(dny) + cas};
}

Variant IfThenVar(bool podminka, const Variant& ano, const Variant& ne) { return podminka ? ano : ne; }

std::string IfThenStr(bool podminka, const std::string& ano, const std::string& ne) { return podminka ? ano : ne; }

Variant NvlVar(const Variant& hodnota, const Variant& nahrada) { return hodnota.isNullOrEmpty() ? nahrada : hodnota; }

std::string DupeChar(int pocet, char32_t znak) {
  std::string s;
  const std::string jeden = Utf8(znak);
  for (int i = 0; i < pocet; ++i) s += jeden;
  return s;
}

std::string ReplaceLineBreaks(const std::string& text, const std::string& nahrada) {
  // The pairs go first; otherwise the "\r" of a pair would be replaced alone and its "\n" left
  // behind.
  return NahradVse(NahradVse(text, "\r\n", nahrada), "\r", nahrada);
}

std::string SqlNStr(std::string_view text) {
  // Doubling the quote is all T-SQL needs: inside N'...' nothing else ends the literal.
  std::string s = "N'";
  s.reserve(text.size() + 3);
  for (char c : text) {
    s += c;
    if (c == '\'') s += '\'';
  }
  s += '\'';
  return s;
}

// Trimming only decides the choice: two blanks give NULL, while " a" gives N' a' with its blank,
// and a lone line break counts as content.
std::string SqlNStrOrNull(std::string_view text) { return OrizniMezery(text).empty() ? "NULL" : SqlNStr(text); }

std::string SqlDateTimeText(com::DateTime d) {
  const TDatumCas t = RozlozDatumCas(d);
  // The precision pads with zeros, so month 7 becomes 07. Milliseconds are dropped, not rounded:
  // 12:34:56.789 gives 12:34:56.
  return Format("%.4d%.2d%.2d %.2d:%.2d:%.2d", {t.Rok, t.Mesic, t.Den, t.Hodina, t.Minuta, t.Sekunda});
}

std::string SqlDateTimeQuoted(com::DateTime d) { return "'" + SqlDateTimeText(d) + "'"; }

double RoundToDecimals(double hodnota, int desetin, bool oriznout) {
  const double p = std::pow(10.0, desetin);
  const double znamenko = hodnota < 0 ? -1.0 : 1.0;
  // Works on the absolute value and puts the sign back: -2.5 with 0 decimals gives -3, or -2 with
  // `oriznout`. A negative `desetin` rounds before the decimal point, so 1260 with -2 gives 1300.
  return znamenko * std::trunc(std::fabs(hodnota) * p + (oriznout ? 0.0 : 0.5)) / p;
}

std::string JoinNonEmpty(const std::string& prvni, const std::string& druhy, const std::string& oddelovac) {
  if (!OrizniMezery(prvni).empty() && !OrizniMezery(druhy).empty()) return prvni + oddelovac + druhy;
  return prvni + druhy;
}

int ShowMessageDialog(const std::string& zprava, TMsgDlgType typ, TMsgDlgButtons tlacitka) {
  // The rows follow the order of TMsgDlgType, which indexes them below; a kind out of range uses
  // the mtCustom row, without icon or word.
  static const struct {
    const char* slovo;
    QMessageBox::Icon ikona;
  } druhy[] = {{"Upozornění", QMessageBox::Warning},
               {"Chyba", QMessageBox::Critical},
               {"Informace", QMessageBox::Information},
               {"Potvrzení", QMessageBox::Question},
               {"", QMessageBox::NoIcon}};
  const auto& druh = druhy[typ >= mtWarning && typ <= mtCustom ? typ : mtCustom];
  QString titulek = QApplication::applicationDisplayName().trimmed();
  const QString slovo = QString::fromUtf8(druh.slovo);
  if (!titulek.isEmpty() && !slovo.isEmpty()) titulek += " - ";
  titulek += slovo;

  QMessageBox box(druh.ikona, titulek, QString::fromStdString(zprava), QtTlacitka(tlacitka), Aplikace().HlavniOkno);
  box.setObjectName("MessageDialog");
  // button() returns null for a button that was not asked for, hence the tests.
  if (auto* b = box.button(QMessageBox::Yes)) b->setText("&Ano");
  if (auto* b = box.button(QMessageBox::No)) b->setText("&Ne");
  if (auto* b = box.button(QMessageBox::Cancel)) b->setText("&Storno");
  return ModalniVysledek(obui::execModal(box));
}

void SetControlReadOnly(QWidget* control, bool readOnly) {
  if (!control) return;
  // QDateTimeEdit derives from QAbstractSpinBox, so it must be tested before the spin box branch,
  // which would leave it enabled.
  if (auto* datum = qobject_cast<QDateTimeEdit*>(control)) {
    datum->setEnabled(!readOnly);
    NastavBarvu(datum, readOnly);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setReadOnly(readOnly);
    NastavBarvu(edit, readOnly);
  } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
    memo->setReadOnly(readOnly);
    NastavBarvu(memo, readOnly);
  } else if (auto* memo2 = qobject_cast<QTextEdit*>(control)) {
    memo2->setReadOnly(readOnly);
    NastavBarvu(memo2, readOnly);
  } else if (auto* kalkulacka = qobject_cast<QAbstractSpinBox*>(control)) {
    kalkulacka->setReadOnly(readOnly);
  } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) {
    // A combo edit: the text is locked, and so is the choice from its list.
    combo->lineEdit()->setReadOnly(readOnly);
    combo->setEnabled(!readOnly);
    NastavBarvu(combo, readOnly);
  } else {
    // Host-styled edits declare a "readOnly" property; anything else is switched off.
    const int i = control->metaObject()->indexOfProperty("readOnly");
    // A plain non-editable QComboBox also ends up here and, having no such property, is disabled.
    if (i >= 0 && control->metaObject()->property(i).isWritable()) {
      control->setProperty("readOnly", readOnly);
      NastavBarvu(control, readOnly);
    } else {
      control->setEnabled(!readOnly);
    }
  }
}

void SetProgressPosition(QProgressBar* bar, int pozice) {
  if (!bar) return;
  const int min = bar->minimum();
  const int max = bar->maximum();
  pozice = std::clamp(pozice, min, max);
  if (pozice == bar->value()) return;
  if (pozice > bar->value()) {
    // One step beyond and back draws the bar at once instead of letting it grow.
    if (pozice == max) {
      // QProgressBar ignores a value above its maximum, so the range is widened for the extra
      // step: with maximum 100 the value goes to 101, then 100. Restoring the maximum before the
      // value would reset the bar.
      bar->setMaximum(max + 1);
      bar->setValue(pozice + 1);
      bar->setValue(pozice);
      bar->setMaximum(max);
    } else {
      bar->setValue(pozice + 1);
      bar->setValue(pozice);
    }
  } else {
    bar->setValue(pozice);
  }
}

void RepaintAllForms() {
  if (!qApp) return;
  // repaint() draws at once, without waiting for the event loop, so the windows are refreshed even
  // during long work.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) w->repaint();
}

bool RecordExists(const TOrbeno& H, const std::string& nazev, const std::string& podminka) {
  std::string sql = "IF EXISTS(SELECT * FROM " + nazev;
  if (!OrizniMezery(podminka).empty()) sql += " WHERE " + podminka;
  sql += ") SELECT 1 ELSE SELECT 0";
  TObQuery q = H.OtevriSQL(sql);
  // The statement yields one row with 1 or 0; an empty result or a null counts as no record.
  return !q.Konec() && !q.Hodnota(0).isNullOrEmpty() && q.Hodnota(0).toInt64() == 1;
}

std::vector<long long> RozeberSeznamID(const std::string& idcka) {
  std::vector<long long> r;
  // A blank list is valid and gives no IDs, though an empty item between commas throws.
  if (OrizniMezery(idcka).empty()) return r;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t carka = idcka.find(',', pos);
    const std::string_view polozka =
        OrizniMezery(std::string_view(idcka).substr(pos, carka == std::string::npos ? std::string::npos : carka - pos));
    long long v = 0;
    if (!CeleCislo(polozka, v)) ChybnySeznam(idcka);
    r.push_back(v);
    if (carka == std::string::npos) break;
    // After a trailing comma `pos` equals the length, which substr accepts; the empty item then
    // fails in CeleCislo, so "1,2," throws.
    pos = carka + 1;
  }
  return r;
}

void FillIdTempTable(const TOrbeno& H, const std::string& idcka, const std::string& tabulka) {
  // The list is checked whole before anything runs.
  const std::vector<long long> id = RozeberSeznamID(idcka);
  // Runs for an empty list too, so rows left by an earlier call are removed even when nothing is
  // inserted.
  H.SpustSQL("IF OBJECT_ID('tempdb.." + tabulka + "')IS NULL CREATE TABLE " + tabulka +
             " (ID INT NOT NULL) ELSE TRUNCATE TABLE " + tabulka);
  std::string davka;
  int pocet = 0;
  for (long long v : id) {
    davka += "INSERT " + tabulka + "(ID) VALUES(" + std::to_string(v) + ")\r";
    // Inserts are sent 25 at a time: 60 IDs make batches of 25, 25 and 10, the last one after the
    // loop.
    if (++pocet == 25) {
      H.SpustSQL(davka);
      davka.clear();
      pocet = 0;
    }
  }
  if (!davka.empty()) H.SpustSQL(davka);
}

std::string GetMarkedIds(const TOrbeno& H) {
  const std::string oznacene = H.OznaceneID();
  if (!OrizniMezery(oznacene).empty()) {
    std::string r;
    // Writes the parsed numbers anew instead of passing on the host's text, so "1, 02" comes back
    // as "1,2"; order and duplicates are kept.
    for (long long v : RozeberSeznamID(oznacene)) r += (r.empty() ? "" : ",") + std::to_string(v);
    return r;
  }
  const Variant id = H.AktualniID();
  switch (id.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null: return "0";
    case Variant::Kind::Int32:
    case Variant::Kind::Int64: return std::to_string(id.toInt64());
    case Variant::Kind::Double:
      // Only a whole number passes: 3.0 gives "3", while 2.5 goes on to the error at the end. The
      // limit keeps the cast within the range of long long.
      if (double d = id.toDouble(); std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e18)
        return std::to_string(static_cast<long long>(d));
      break;
    case Variant::Kind::Text: {
      long long v = 0;
      if (CeleCislo(OrizniMezery(id.toUtf8()), v)) return std::to_string(v);
      break;
    }
    default: break;
  }
  ChybnySeznam(id.toUtf8());
}
