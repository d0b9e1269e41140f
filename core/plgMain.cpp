/*
 * Converts between stored values and the forms that the host, the SQL server and Qt widgets
 * expect. Browse numbers are looked up in TabObecnyPrehled and shifted by a fixed offset, in both
 * directions. Coded lists pass through one parser, Dvojice, whose pairs serve display, reversal
 * and the filling of combo boxes. The SQL helpers return literal text ready to be put into a
 * statement. Property setting resolves names through Qt's meta-object and reports failures as
 * EPlgChyba. The functions keep no changing state of their own.
 */
#include "plgMain.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <utility>

#include "TDatumCas.h"
#include "os/Library.h"
#include "plgChyba.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgSqlLiteraly.h"

namespace {

// Comparing through QString folds the case of accented letters too, which a byte comparison of
// UTF-8 would miss. The lengths are passed along because a string_view need not end with a zero.
bool StejneBezVelikosti(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), qsizetype(a.size()))
             .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}

// The first text is joined outside Format, so a percent sign in an already filled message is not
// read as a placeholder.
std::string NaDvojiciRadku(const std::string& prvni, const std::string& zprava61) {
  return prvni + Format("\r\r\001%s\001", {zprava61});
}

// One "value=display" pair per line; a line without "=" stands for both.
std::vector<std::pair<std::string, std::string>> Dvojice(const std::string& konverze) {
  std::vector<std::pair<std::string, std::string>> r;
  std::size_t pos = 0;
  // The position may equal the length, so an empty text or one ending in a line break gets a last,
  // empty round, which adds no pair.
  while (pos <= konverze.size()) {
    std::size_t konec = konverze.find_first_of("\r\n", pos);
    if (konec == std::string::npos) konec = konverze.size();
    const std::string radek = konverze.substr(pos, konec - pos);
    if (!radek.empty()) {
      // Only the first "=" splits the line: "1=a=b" gives the value "1" and the display "a=b".
      const std::size_t rovno = radek.find('=');
      if (rovno == std::string::npos)
        r.emplace_back(radek, radek);
      else
        r.emplace_back(radek.substr(0, rovno), radek.substr(rovno + 1));
    }
    // CR, LF and CR LF each end a line; for the pair, the LF is stepped over together with its CR.
    if (konec < konverze.size() && konverze[konec] == '\r' && konec + 1 < konverze.size() &&
        konverze[konec + 1] == '\n')
      ++konec;
    pos = konec + 1;
  }
  return r;
}

const char* VlastnostRTTI = "plgMain.plgSetPropertiesOfObjectRTTI: ";

// The automation type number of a value, as the second figure of the value-kind error.
int TypVariantu(const Variant& v) {
  switch (v.kind()) {
    case Variant::Kind::Empty:
      return 0;
    case Variant::Kind::Null:
      return 1;
    case Variant::Kind::Int32:
      return 3;
    case Variant::Kind::Double:
      return 5;
    case Variant::Kind::DateTime:
      return 7;
    case Variant::Kind::Text:
      return 8;
    case Variant::Kind::Bool:
      return 11;
    case Variant::Kind::Int64:
      return 20;
    case Variant::Kind::Binary:
      return 0x2011;
  }
  return -1;
}

// Never returns, so the callers can use it as the last branch of a type check and an unsuitable
// value does not reach the write.
[[noreturn]] void ChybaVariantu(const std::string& jmeno, const Variant& v) {
  throw EPlgChyba(VlastnostRTTI + Format("nezapojeny typ variantu (%s,%d)", {jmeno, TypVariantu(v)}));
}

bool JeCele(const Variant& v) {
  return v.kind() == Variant::Kind::Int32 || v.kind() == Variant::Kind::Int64;
}

void NastavVlastnost(QObject* objekt, const std::string& jmeno, const Variant& hodnota) {
  const QMetaObject* mo = objekt->metaObject();
  // Finds inherited properties too, but the name must match in case, and dynamic properties set on
  // the object are not found.
  const int index = mo->indexOfProperty(jmeno.c_str());
  if (index < 0) throw EPlgChyba(VlastnostRTTI + Format("neznama property (%s)", {jmeno}));
  const QMetaProperty p = mo->property(index);
  QVariant q;
  if (p.isEnumType()) {
    const QMetaEnum e = p.enumerator();
    if (hodnota.kind() == Variant::Kind::Text) {
      bool ok = false;
      const std::string klic = hodnota.toUtf8();
      // A flag type accepts several keys joined by "|", a plain enumeration exactly one.
      const int v = e.isFlag() ? e.keysToValue(klic.c_str(), &ok) : e.keyToValue(klic.c_str(), &ok);
      if (!ok) throw EPlgChyba(VlastnostRTTI + Format("neznama hodnota vyctu (%s,%s)", {jmeno, klic}));
      q = v;
    } else if (JeCele(hodnota)) {
      // A whole number is taken as the enumeration value itself, without a look-up among the keys.
      q = static_cast<int>(hodnota.toInt64());
    } else {
      ChybaVariantu(jmeno, hodnota);
    }
  } else {
    switch (p.metaType().id()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::Long:
      case QMetaType::ULong:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
        if (!JeCele(hodnota)) ChybaVariantu(jmeno, hodnota);
        // The integer types share one 64-bit QVariant; the write converts it to the property's own
        // type.
        q = static_cast<qlonglong>(hodnota.toInt64());
        break;
      case QMetaType::Bool:
        // Whole numbers are accepted as well: 0 is false, any other number true.
        if (hodnota.kind() == Variant::Kind::Bool)
          q = hodnota.toBool();
        else if (JeCele(hodnota))
          q = hodnota.toInt64() != 0;
        else
          ChybaVariantu(jmeno, hodnota);
        break;
      case QMetaType::QString:
        if (hodnota.kind() != Variant::Kind::Text) ChybaVariantu(jmeno, hodnota);
        q = QString::fromStdString(hodnota.toUtf8());
        break;
      default:
        throw EPlgChyba(VlastnostRTTI + Format("nezapojeny typ property (%d)", {p.metaType().id()}));
    }
  }
  // The write also fails for a read-only property, which would otherwise be skipped silently.
  if (!p.write(objekt, q)) throw EPlgChyba(VlastnostRTTI + Format("property (%s) nelze zapsat", {jmeno}));
}

}  // namespace

bool JePohledPluginu(std::string_view text) {
  return text.size() >= 4 && StejneBezVelikosti(text.substr(0, 4), "hvw_");
}

int CisloPrehleduPluginu(const TOrbeno& H, const std::string& jmenoView, const std::string& jmenoPrehledu) {
  // Other views are answered without a query, so their callers get 0 rather than an exception.
  if (!JePohledPluginu(jmenoView)) return 0;
  TObQuery q =
      H.OtevriSQL(Format("SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=%s", {SqlNStr(jmenoView)}));
  if (q.Konec()) throw EPlgChyba(NaDvojiciRadku(Format(Hlaska(86), {jmenoView, jmenoPrehledu}), Hlaska(61)));
  // A row with Cislo 12 gives the host number 100012; NazevPrehleduZCisla takes the same offset
  // off again.
  return static_cast<int>(q.Hodnota(0).toInt64()) + plgPosunCislaPrehledu;
}

std::string NazevPrehleduZCisla(const TOrbeno& H, int cislo) {
  if (cislo < plgPosunCislaPrehledu) return {};
  const int vlastni = cislo - plgPosunCislaPrehledu;
  TObQuery q = H.OtevriSQL(Format("SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=%d", {vlastni}));
  if (q.Konec()) throw EPlgChyba(NaDvojiciRadku(Format(Hlaska(87), {std::to_string(vlastni)}), Hlaska(61)));
  return q.Hodnota(0).toUtf8();
}

std::string KonverzeZobraz(const std::string& konverze, const Variant& hodnota) {
  const auto dvojice = Dvojice(konverze);
  // An empty or Null value looks for an entry whose value is "NULL", so a list can word that case
  // itself before message 7 steps in.
  const std::string hledana = hodnota.isNullOrEmpty() ? "NULL" : hodnota.toUtf8();
  // With duplicate values the first line wins: "1=Ano" before "1=Yes" shows 1 as "Ano".
  for (const auto& [v, z] : dvojice)
    if (StejneBezVelikosti(v, hledana)) return z;
  return hodnota.isNullOrEmpty() ? Hlaska(7) : hledana;
}

// "1=Ano" becomes "Ano=1", and a line without "=" becomes "x=x". CR LF stands between the lines,
// not after the last one.
std::string KonverzeObrat(const std::string& konverze) {
  std::string r;
  for (const auto& [v, z] : Dvojice(konverze)) r += (r.empty() ? "" : "\r\n") + z + "=" + v;
  return r;
}

void NaplnSeznamZKonverze(QComboBox* seznam, const std::string& konverze, bool setridit,
                          bool hodnotyJakoCisla, const std::optional<std::string>& aktualniText) {
  if (!seznam) return;
  auto dvojice = Dvojice(konverze);
  // The stable sort keeps the list order of texts that differ only in case.
  if (setridit)
    std::stable_sort(dvojice.begin(), dvojice.end(), [](const auto& a, const auto& b) {
      return QString::fromStdString(a.second).compare(QString::fromStdString(b.second), Qt::CaseInsensitive) <
             0;
    });
  seznam->clear();
  for (const auto& [v, z] : dvojice) {
    QVariant data = QString::fromStdString(v);
    if (hodnotyJakoCisla) {
      bool ok = false;
      // Spaces around the number are allowed; an empty value, other characters or a number beyond
      // the int range count as failure and stop the filling.
      const int cislo = QString::fromStdString(v).trimmed().toInt(&ok);
      if (!ok) throw EPlgChyba(Format("Hodnota \001%s\001 seznamu \001%s\001 není celé číslo!", {v, z}));
      data = cislo;
    }
    seznam->addItem(QString::fromStdString(z), data);
  }
  // The text must match an item exactly, including case; when none does, findText gives -1 and
  // nothing stays selected.
  if (aktualniText) seznam->setCurrentIndex(seznam->findText(QString::fromStdString(*aktualniText)));
}

std::string SqlDatum(com::DateTime d) {
  if (d.value == 0) return "NULL";
  const TDatumCas t = RozlozDatumCas(d);
  // SQL Server reads the form without separators the same way under any date format setting. 5
  // March 2015 gives '20150305', and a time of day is dropped.
  return Format("'%.4d%.2d%.2d'", {t.Rok, t.Mesic, t.Den});
}

std::string SqlDatumCas(com::DateTime d, bool uvozovky) {
  // NULL comes back without quotes even when quotes are asked for, because it is a keyword and not
  // a text.
  if (d.value == 0) return "NULL";
  const TDatumCas t = RozlozDatumCas(d);
  const std::string s = Format("%.4d%.2d%.2d %.2d:%.2d:%.2d.%.3d",
                               {t.Rok, t.Mesic, t.Den, t.Hodina, t.Minuta, t.Sekunda, t.Milisekunda});
  return uvozovky ? "'" + s + "'" : s;
}

std::string SqlFloat(double hodnota, std::string_view format) {
  // Infinity and NaN have no SQL literal, so they are stopped before formatting.
  if (!std::isfinite(hodnota)) throw EPlgChyba("Číslo bez konečné hodnoty nelze zapsat do SQL!");
  return Format(format, {hodnota});
}

std::string SqlBinary(const com::Binary& data) {
  static const char* hex = "0123456789ABCDEF";
  std::string s = "0x";
  s.reserve(2 + data.size() * 2);
  // The high half of the byte goes first: 0x3F adds "3" and then "F". Empty data leave just "0x".
  for (std::uint8_t b : data) {
    s += hex[b >> 4];
    s += hex[b & 15];
  }
  return s;
}

std::string NazevVerzeServeru(long long v) {
  // The rows must stay in descending order, because the first threshold not above the version
  // wins: 0x0A000FFF passes over 0x0A00157C and stops at 0x0A000FA0, "2008 SP2". The top byte is
  // the major version, the next one the minor and the low 16 bits the build.
  static const struct {
    long long od;
    const char* nazev;
  } prahy[] = {
      {0x0C000000, "2014"},        {0x0B0013C2, "2012 SP2"},    {0x0B000BB8, "2012 SP1"},
      {0x0B000000, "2012"},        {0x0A321770, "2008 R2 SP3"}, {0x0A320FA0, "2008 R2 SP2"},
      {0x0A3209C4, "2008 R2 SP1"}, {0x0A320000, "2008 R2"},     {0x0A001770, "2008 SP4"},
      {0x0A00157C, "2008 SP3"},    {0x0A000FA0, "2008 SP2"},    {0x0A0009E3, "2008 SP1"},
      {0x0A000000, "2008"},        {0x09000FC3, "2005 SP3"},    {0x09000BE2, "2005 SP2"},
      {0x090007FF, "2005 SP1"},    {0x09000000, "2005"},        {0x080007F7, "2000 SP4"},
      {0x080002F8, "2000 SP3"},    {0x08000216, "2000 SP2"},    {0x08000180, "2000 SP1"},
      {0x07320000, "2000"},        {0x07000427, "7.00 SP4"},    {0x070003C1, "7.00 SP3"},
      {0x0700034A, "7.00 SP2"},    {0x070002BB, "7.00 SP1"},
  };
  // 2012 SP2 starts above 0x0B0013C1, i.e. from build 5058.
  const char* nazev = "7.00";
  for (const auto& p : prahy)
    if (v >= p.od) {
      nazev = p.nazev;
      break;
    }
  return Format("MS SQL Server %s", {nazev});
}

std::string NahradPismo(const std::string& pismo, const QStringList& nainstalovana) {
  if (!StejneBezVelikosti(pismo, "MS Sans Serif")) return pismo;
  // The order is the preference: Tahoma is used only when Microsoft Sans Serif is missing, and
  // with neither the original name stays.
  for (const char* nahrada : {"Microsoft Sans Serif", "Tahoma"})
    if (nainstalovana.contains(QString::fromLatin1(nahrada), Qt::CaseInsensitive)) return nahrada;
  return pismo;
}

std::string NahradPismo(const std::string& pismo) {
  // The font list needs the application; without one nothing is known to be installed.
  if (!StejneBezVelikosti(pismo, "MS Sans Serif") || !qApp) return pismo;
  return NahradPismo(pismo, QFontDatabase::families());
}

std::string CestaPluginu() {
  // The address of this very function lies in the module that holds the plug-in.
  return os::modulePath(reinterpret_cast<const void*>(&CestaPluginu)).string();
}

void plgSetPropertiesOfObjectRTTI(QObject* objekt, const std::vector<std::string>& jmena,
                                  const std::vector<Variant>& hodnoty) {
  if (!objekt) throw EPlgChyba(std::string(VlastnostRTTI) + "chybi objekt");
  // The counts are compared before the first write, so a mismatch changes nothing. A failure
  // inside the loop leaves the properties set before it as they are.
  if (jmena.size() != hodnoty.size())
    throw EPlgChyba(VlastnostRTTI +
                    Format("pocet nazvu (%d) a hodnot (%d) se lisi", {jmena.size(), hodnoty.size()}));
  for (std::size_t i = 0; i < jmena.size(); ++i) NastavVlastnost(objekt, jmena[i], hodnoty[i]);
}
