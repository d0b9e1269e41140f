#include "plgZaznam.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "TDatumCas.h"
#include "plgChyba.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKatalogText.h"
#include "plgKonverze.h"
#include "plgSqlLiteraly.h"

using plg_katalog::StejneBezVelikosti;

TDruhPole DruhPoleAtributu(TplgTypAtributu typ) {
  switch (typ) {
    case taInt:
    case taIdentity:
      return TDruhPole::dpInt32;
    case taInt64:
    case taIdentity64:
      return TDruhPole::dpInt64;
    case taSmallInt:
      return TDruhPole::dpSmallInt;
    case taByte:
      return TDruhPole::dpByte;
    case taBoolean:
      return TDruhPole::dpBoolean;
    case taVarChar:
    case taChar:
      return TDruhPole::dpText8;
    case taText:
      return TDruhPole::dpMemo8;
    case taNVarChar:
    case taNChar:
      return TDruhPole::dpTextW;
    case taNText:
      return TDruhPole::dpMemoW;
    case taImage:
      return TDruhPole::dpBinary;
    case taDateTime:
      return TDruhPole::dpDateTime;
    // Types without their own case become dpFloat, so a new type that is not a number needs one.
    // taBinary would land here too, but JeUlozenyAtribut keeps it out of VytvorPole.
    default:
      return TDruhPole::dpFloat;
  }
}

bool JeUlozenyAtribut(const TplgAtributTabulky& a) {
  return a.Pocitany.empty() && a.Typ != taBinary && !(a.DalsiVlastnosti & plgAtrNeniVTabulce);
}

void TplgQuery::VytvorPole(const TplgTabulkaDef& tabulka) {
  FPole.clear();
  for (const TplgAtributTabulky& a : tabulka.Atributy) {
    if (!JeUlozenyAtribut(a)) continue;
    TplgPole p;
    p.Jmeno = a.JmenoSys;
    p.Puvod = tabulka.JmenoSys + "." + a.JmenoSys;
    p.Druh = DruhPoleAtributu(a.Typ);
    if (p.Druh == TDruhPole::dpText8 || p.Druh == TDruhPole::dpTextW) p.Delka = a.Delka;
    if (p.Druh == TDruhPole::dpFloat) {
      p.MaskaDisplay = a.MaskaDisplay;
      if (a.Typ != taFloat) p.Presnost = 6;
    }
    if (p.Druh == TDruhPole::dpBoolean) p.ZobrazeniBool = "A;N";
    p.Atribut = &a;
    FPole.push_back(std::move(p));
  }
}

TplgPole* TplgQuery::NajdiPole(const std::string& jmeno) {
  for (TplgPole& p : FPole)
    if (StejneBezVelikosti(p.Jmeno, jmeno)) return &p;
  return nullptr;
}

const TplgPole* TplgQuery::NajdiPole(const std::string& jmeno) const {
  // The other overload only reads, so casting const away just saves a second search loop.
  return const_cast<TplgQuery*>(this)->NajdiPole(jmeno);
}

TplgPole& TplgQuery::PoleJmenem(const std::string& jmeno) {
  if (TplgPole* p = NajdiPole(jmeno)) return *p;
  throw EPlgChyba("Pole " + jmeno + " v záznamu není!");
}

void TplgQuery::VlozRadek(TRezimZaznamu rezim) {
  for (TplgPole& p : FPole) {
    p.Hodnota = Variant::null();
    p.Zmeneno = false;
  }
  FRezim = rezim;
}

namespace {

// The value as the field's kind stores it (numbers of the right width, texts as texts).
Variant VeDruhuPole(const TplgPole& pole, const Variant& v) {
  // Empty values become Null for every kind, so the branches below convert only real content.
  if (v.isNullOrEmpty()) return Variant::null();
  switch (pole.Druh) {
    case TDruhPole::dpInt32:
    case TDruhPole::dpSmallInt:
    case TDruhPole::dpByte:
      return Variant(static_cast<std::int32_t>(v.toInt64()));
    case TDruhPole::dpInt64:
      return Variant(static_cast<std::int64_t>(v.toInt64()));
    case TDruhPole::dpBoolean:
      return Variant(v.toBool());
    case TDruhPole::dpFloat:
      return Variant(v.toDouble());
    case TDruhPole::dpDateTime:
      // A value of another kind is read as a number and wrapped as a DateTime, so a date field
      // holds either Null or a DateTime.
      return v.kind() == Variant::Kind::DateTime ? v : Variant(com::DateTime{v.toDouble()});
    case TDruhPole::dpBinary:
      return v;
    default:
      return v.kind() == Variant::Kind::Text ? v : Variant::fromUtf8(v.toUtf8());
  }
}

// Being noreturn, it ends a case without a break or return. Callers pass the text as typed, not
// the value a conversion replaced it with.
[[noreturn]] void ChybnyText(const TplgPole& pole, const std::string& text) {
  throw EPlgChyba(Format("%s \001%s\001 !", {Hlaska(4), pole.Jmeno + " = " + text}));
}

bool CeleCislo(const std::string& s, long long& out) {
  const std::string t = Orizni(s);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  // from_chars does not accept a leading plus, so it is skipped by hand. The final test that
  // parsing reached the end rejects "12a", and a number too big for long long fails through ec.
  if (*b == '+') ++b;
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc() && p == e;
}

// A date typed as yyyy-mm-dd, d.m.yyyy or yyyymmdd, optionally followed by hh:nn[:ss].
bool DatumCas(const std::string& s, com::DateTime& out) {
  TDatumCas d;
  d.Hodina = d.Minuta = d.Sekunda = 0;
  int n = 0;
  const std::string t = Orizni(s);
  // Three conversions are enough, so a missing time keeps the zeros set above: "2024-03-05 14:30"
  // fills five fields and leaves the seconds at 0. "5.3.2024" stops the first pattern after one
  // number, and the second pattern then overwrites the whole date.
  if (std::sscanf(t.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &d.Rok, &d.Mesic, &d.Den, &d.Hodina, &d.Minuta,
                  &d.Sekunda, &n) >= 3 ||
      std::sscanf(t.c_str(), "%2d.%2d.%4d %2d:%2d:%2d", &d.Den, &d.Mesic, &d.Rok, &d.Hodina, &d.Minuta,
                  &d.Sekunda) >= 3 ||
      (t.size() >= 8 && std::sscanf(t.c_str(), "%4d%2d%2d %2d:%2d:%2d", &d.Rok, &d.Mesic, &d.Den, &d.Hodina,
                                    &d.Minuta, &d.Sekunda) >= 3)) {
    // A text that fits a pattern but has, say, month 13 fails here without trying the other
    // patterns.
    if (d.Mesic < 1 || d.Mesic > 12 || d.Den < 1 || d.Den > 31 || d.Hodina > 23 || d.Minuta > 59 ||
        d.Sekunda > 59)
      return false;
    out = SlozDatumCas(d);
    return true;
  }
  return false;
}

}  // namespace

void TplgQuery::NastavHodnotu(TplgPole& pole, const Variant& hodnota) {
  Variant v = VeDruhuPole(pole, hodnota);
  // The comparison comes after the conversion, so setting an equal value does not mark the field
  // as changed.
  if (v == pole.Hodnota) return;
  pole.Hodnota = std::move(v);
  pole.Zmeneno = true;
}

// Stores a value without touching Zmeneno, so it does not count as a change.
void TplgQuery::NactiHodnotu(TplgPole& pole, const Variant& hodnota) {
  pole.Hodnota = VeDruhuPole(pole, hodnota);
}

std::optional<std::string> TplgQuery::Text(const TplgPole& pole) const {
  const std::string& konverze = pole.Atribut ? pole.Atribut->Konverze : std::string();
  if (!Orizni(konverze).empty()) return KonverzeZobraz(konverze, pole.Hodnota);
  if (pole.Hodnota.isNullOrEmpty()) return std::nullopt;
  if (pole.Druh == TDruhPole::dpBoolean) return pole.Hodnota.toBool() ? "A" : "N";
  if (pole.Druh == TDruhPole::dpFloat) return SqlFloat(pole.Hodnota.toDouble(), "%.6f");
  if (pole.Druh == TDruhPole::dpDateTime) {
    // The date and time as a reader and `NastavText` take them, not the host's day number.
    const TDatumCas d = RozlozDatumCas(pole.Hodnota.dateTime());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.Rok, d.Mesic, d.Den, d.Hodina, d.Minuta,
                  d.Sekunda);
    return std::string(buf);
  }
  return pole.Hodnota.toUtf8();
}

void TplgQuery::NastavText(TplgPole& pole, const std::string& text) {
  std::string hodnota = text;
  const std::string& konverze = pole.Atribut ? pole.Atribut->Konverze : std::string();
  if (!Orizni(konverze).empty()) {
    // "display=value" lines: a typed display text stands for its value.
    const std::string obrat = KonverzeObrat(konverze);
    std::size_t zacatek = 0;
    while (zacatek <= obrat.size()) {
      std::size_t konec = obrat.find("\r\n", zacatek);
      if (konec == std::string::npos) konec = obrat.size();
      const std::string radek = obrat.substr(zacatek, konec - zacatek);
      const std::size_t rovno = radek.rfind('=');
      if (rovno != std::string::npos && StejneBezVelikosti(radek.substr(0, rovno), text)) {
        hodnota = radek.substr(rovno + 1);
        break;
      }
      zacatek = konec + 2;
    }
  }
  // "NULL" clears a field shown through its conversion text; in any other field it is what was typed.
  if (!Orizni(konverze).empty() && StejneBezVelikosti(hodnota, "NULL")) {
    NastavHodnotu(pole, Variant::null());
    return;
  }
  switch (pole.Druh) {
    case TDruhPole::dpInt32:
    case TDruhPole::dpSmallInt:
    case TDruhPole::dpByte:
    case TDruhPole::dpInt64: {
      long long n = 0;
      if (!CeleCislo(hodnota, n)) ChybnyText(pole, text);
      const long long max = pole.Druh == TDruhPole::dpInt64      ? INT64_MAX
                            : pole.Druh == TDruhPole::dpSmallInt ? 32767
                            : pole.Druh == TDruhPole::dpByte     ? 255
                                                                 : INT32_MAX;
      const long long min = pole.Druh == TDruhPole::dpInt64      ? INT64_MIN
                            : pole.Druh == TDruhPole::dpSmallInt ? -32768
                            : pole.Druh == TDruhPole::dpByte     ? 0
                                                                 : INT32_MIN;
      if (n < min || n > max) ChybnyText(pole, text);
      NastavHodnotu(pole,
                    pole.Druh == TDruhPole::dpInt64 ? Variant(std::int64_t(n)) : Variant(std::int32_t(n)));
      return;
    }
    case TDruhPole::dpBoolean: {
      const std::string t = Orizni(hodnota);
      if (StejneBezVelikosti(t, "A") || t == "1")
        NastavHodnotu(pole, Variant(true));
      else if (StejneBezVelikosti(t, "N") || t == "0")
        NastavHodnotu(pole, Variant(false));
      else
        ChybnyText(pole, text);
      return;
    }
    case TDruhPole::dpFloat: {
      std::string t = Orizni(hodnota);
      for (char& c : t)
        if (c == ',') c = '.';
      double d = 0;
      auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
      if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(d))
        ChybnyText(pole, text);
      NastavHodnotu(pole, Variant(d));
      return;
    }
    case TDruhPole::dpDateTime: {
      com::DateTime d;
      if (!DatumCas(hodnota, d)) ChybnyText(pole, text);
      NastavHodnotu(pole, Variant(d));
      return;
    }
    case TDruhPole::dpBinary:
      ChybnyText(pole, text);
    default:
      if (pole.Delka > 0 && plg_katalog::PocetZnaku(hodnota) > std::size_t(pole.Delka))
        ChybnyText(pole, text);
      NastavHodnotu(pole, Variant::fromUtf8(hodnota));
      return;
  }
}

bool TplgQuery::Zmenen() const {
  for (const TplgPole& p : FPole)
    if (p.Zmeneno) return true;
  return false;
}

// Clears the flags but keeps the values, so Zmenen is false until the next differing value is set.
void TplgQuery::VynulujZmeny() {
  for (TplgPole& p : FPole) p.Zmeneno = false;
}

std::string SqlLiteralPole(const TplgPole& pole) {
  const Variant& v = pole.Hodnota;
  if (v.isNullOrEmpty()) return "NULL";
  switch (pole.Druh) {
    case TDruhPole::dpText8:
    case TDruhPole::dpMemo8:
      // Quotes are doubled so that they do not end the literal: O'Neil becomes 'O''Neil'. The wide
      // kinds go through SqlNStr instead.
      return "'" + NahradVse(v.toUtf8(), "'", "''") + "'";
    case TDruhPole::dpInt32:
    case TDruhPole::dpInt64:
    case TDruhPole::dpSmallInt:
    case TDruhPole::dpByte:
      return std::to_string(v.toInt64());
    case TDruhPole::dpBoolean:
      return v.toBool() ? "1" : "0";
    case TDruhPole::dpFloat:
      return SqlFloat(v.toDouble(), "%.6f");
    case TDruhPole::dpDateTime:
      return SqlDatumCas(v.dateTime(), true);
    case TDruhPole::dpBinary:
      // VeDruhuPole stores binary fields unconverted, so the kind is tested before the bytes are
      // read.
      return v.kind() == Variant::Kind::Binary ? SqlBinary(v.binary()) : "NULL";
    case TDruhPole::dpTextW:
    case TDruhPole::dpMemoW:
      return SqlNStr(v.toUtf8());
  }
  return "NULL";
}
