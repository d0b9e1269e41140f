#include "plgNapoj.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "com/WideString.h"
#include "orbeno/IOrbeno.h"
#include "plgFormat.h"
#include "plgKatalogText.h"
#include "plgSqlLiteraly.h"
#include "plgText.h"

using plg_katalog::PocetZnaku;

namespace {

// Cuts first and pads afterwards, so longer text loses its end: for length 4 with zeros on the
// left, "12" gives "0012" and "12345" gives "1234". A negative length cuts to nothing.
std::string Doplnene(const std::string& s, int delka, char32_t znak, bool zleva) {
  const std::string orez = std::string(com::utf8Prefix(s, static_cast<std::size_t>(std::max(delka, 0))));
  const std::string vypln = DupeChar(delka - static_cast<int>(PocetZnaku(orez)), znak);
  return zleva ? vypln + orez : orez + vypln;
}

// Takes a comma or a dot as the decimal separator, drops the fraction and clamps: "3,7" gives "3",
// and for 0 to 255 "300" gives "255" and "-5" gives "0". Text that isn't wholly a number, such as
// "12a", counts as 0 before clamping.
std::string Cislo(const std::string& s, long long min, long long max) {
  std::string t = s;
  for (char& c : t)
    if (c == ',') c = '.';
  double d = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(d)) d = 0;
  d = std::trunc(d);
  // The clamp comes before the cast, because converting a double outside the integer's range is
  // undefined.
  if (d < double(min)) d = double(min);
  if (d > double(max)) d = double(max);
  return std::to_string(static_cast<long long>(d));
}

// LIKE's own characters taken literally.
}  // namespace

// `zrNic` returns the text with its blanks; the other modes trim first. Blank input stays empty,
// so it never turns into "0" or a row of padding.
std::string Zarovnej(const std::string& text, TZarovnani zarovnani, const THGlob& glob) {
  if (zarovnani == zrNic) return text;
  const std::string t = Orizni(text);
  if (t.empty()) return t;
  switch (zarovnani) {
    case zrNumber:
      return Cislo(t, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case zrByte:
      return Cislo(t, 0, 255);
    case zrPoziceKVazby:
      // Without loaded settings there is no length to pad or cut to, so the trimmed text is used
      // as it is.
      if (!glob.FNacteno) return t;
      if (glob.ZarovnaniPoziceKV == 1) return Doplnene(t, glob.DelkaPoziceKV, U' ', true);
      if (glob.ZarovnaniPoziceKV == 2) return Doplnene(t, glob.DelkaPoziceKV, U'0', true);
      return std::string(com::utf8Prefix(t, static_cast<std::size_t>(std::max(glob.DelkaPoziceKV, 0))));
    case zrOperace:
      // The width is fixed at 4: "5" becomes "0005" or three spaces and "5", depending on the
      // setting.
      return Doplnene(t, 4, glob.ZarovnaniOperaceTechPos == 1 ? U'0' : U' ', true);
    case zrRegCis:
      if (!glob.FNacteno) return t;
      // With length 5, "12" becomes "00012" under setting 2 and "12000" under setting 3. Other
      // settings only cut text that is too long.
      if (glob.ZarovnaniRegCislaZbozi == 2) return Doplnene(t, glob.DelkaRegCislaZbozi, U'0', true);
      if (glob.ZarovnaniRegCislaZbozi == 3) return Doplnene(t, glob.DelkaRegCislaZbozi, U'0', false);
      return std::string(com::utf8Prefix(t, static_cast<std::size_t>(std::max(glob.DelkaRegCislaZbozi, 0))));
    default:
      return t;
  }
}

// ---- TLocalField ----

bool TLocalField::isNull() const {
  // Text made of blanks counts as null too, so such a key is treated as not chosen throughout the
  // links.
  const Variant v = GetAsVariant();
  return v.isNullOrEmpty() || (v.kind() == Variant::Kind::Text && Orizni(v.toUtf8()).empty());
}

// The value lives in the record when there is one and in `FHodnota` otherwise. A name that the
// record doesn't have reads as null.
Variant TLocalField::GetAsVariant() const {
  if (!FZaznam) return FHodnota;
  const TplgPole* p = FZaznam->NajdiPole(FJmeno);
  return p ? p->Hodnota : Variant::null();
}

void TLocalField::SetAsVariant(const Variant& v) {
  if (!FZaznam) {
    FHodnota = v;
    return;
  }
  FZaznam->NastavHodnotu(FZaznam->PoleJmenem(FJmeno), v);
}

// ---- the blocking check ----

namespace {

// One table's check. Each `Dotaz` must return four columns in this order: description, blocked,
// forbidden, warning; `OverBlokaci` reads them by position. `Zakazano` is null where the query
// gives a constant 0 for forbidden.
struct TBlokace {
  const char* Tabulka;
  const char* Dotaz;
  const char* Blokovano;
  const char* Zakazano;
};

// The queries must call the checked table X, because the condition put into them is written as
// X.column. Those that depend on the period take it from %1:d as the second argument.
const TBlokace kBlokace[] = {
    {"TabKmenZbozi",
     "SELECT X.SkupZbo+N' '+X.RegCis+N' '+X.Nazev1, X.Blokovano, 0, X.Upozorneni FROM TabKmenZbozi X WHERE "
     "%s",
     "Vybraná položka kmene zboží je blokovaná.", nullptr},
    {"TabZakazka",
     "SELECT X.CisloZakazky+N' '+X.nazev, CASE WHEN X.Ukonceno=2 THEN 1 ELSE 0 END, CASE WHEN X.Ukonceno=1 "
     "THEN 1 "
     "ELSE 0 END, X.Upozorneni FROM TabZakazka X WHERE %s",
     "Vybraná zakázka je blokovaná.", "Vybraná zakázka je uzavřená."},
    {"TabCisOrg",
     "SELECT convert(nvarchar(20),X.CisloOrg)+N' '+ISNULL(X.Firma,''), CASE WHEN X.Stav=1 THEN 1 ELSE 0 END, "
     "CASE "
     "WHEN X.Stav=2 THEN 1 ELSE 0 END, X.Upozorneni FROM TabCisOrg X WHERE %s",
     "Vybraná organizace je blokovaná.", "Vybraná organizace je zakázána."},
    {"TabStrom",
     "SELECT X.Cislo+N' '+X.Nazev, convert(int,D.Blokovano), convert(int,D.Zakazano), NULL FROM TabStrom X "
     "INNER "
     "JOIN TabStromDef D ON (D.IdStrom=X.ID AND D.IdObdobi=%1:d) WHERE %0:s",
     "Vybrané středisko je blokované.", "Vybrané středisko je zakázáno."},
    {"TabDruhDokZbo",
     "SELECT X.RadaDokladu+N' '+X.nazev, convert(int,D.Blokovano), 0, NULL FROM TabDruhDokZbo X INNER JOIN "
     "TabDruhDokZboDef D ON (D.IdDruhDZ=X.ID AND D.IdObdobi=%1:d) WHERE %0:s",
     "Vybraná dokladová řada je blokovaná.", nullptr},
    {"TabCisOPN",
     "SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCisOPN X WHERE %0:s",
     "Vybraný OPN je blokován.", nullptr},
    {"TabCisStroju",
     "SELECT X.Kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCisStroju X WHERE %0:s",
     "Vybraný stroj je blokován.", nullptr},
    {"TabVyrPerZdroje",
     "SELECT X.Kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabVyrPerZdroje X WHERE %0:s",
     "Vybraný výrobní personální zdroj je \001blokován\001.", nullptr},
    {"TabCKoop",
     "SELECT RTRIM(X.rada)+N' '+X.kod+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCKoop X WHERE "
     "%0:s",
     "Vybraná kooperace je blokovaná.", nullptr},
    {"TabCPraco",
     "SELECT X.IDTabStrom+N' '+X.Pracoviste+N' '+ISNULL(X.nazev,'') , X.Blokovano, 0, NULL FROM TabCPraco X "
     "WHERE "
     "%0:s",
     "Vybrané pracoviště je blokované.", nullptr},
    {"TabVyrProfese",
     "SELECT X.Profese+N' '+ISNULL(X.nazev,'') , X.Blokovano, 0, NULL FROM TabVyrProfese X WHERE %0:s",
     "Vybraná výrobní profese je blokovaná.", nullptr},
    {"TabCZavad",
     "SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCZavad X WHERE %0:s",
     "Vybraný typ závady je blokován.", nullptr},
    {"TabCSmeny",
     "SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabCSmeny X WHERE %0:s",
     "Vybraná směna je blokovaná.", nullptr},
    {"TabTarH",
     "SELECT RTRIM(X.Tarif)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabTarH X WHERE %0:s",
     "Vybraný tarif je blokován.", nullptr},
    {"TabZakazModif",
     "SELECT RTRIM(X.Kod)+N' '+ISNULL(X.nazev,''), X.Blokovano, 0, NULL FROM TabZakazModif X WHERE %0:s",
     "Vybraná zakázková modifikace je blokovaná.", nullptr},
};

// "text\r" per row, at most 5, then "...\r"; the total when more than one.
std::string Seznam(const std::vector<std::string>& radky) {
  // Seven rows give five lines, "..." and the total 7; two rows give both lines and the total 2.
  std::string r;
  for (std::size_t i = 0; i < radky.size() && i < 5; ++i) r += radky[i] + "\r";
  if (radky.size() > 5) r += "...\r";
  if (radky.size() > 1) r += Format("(Celkový počet záznamů: %d)", {int(radky.size())});
  // Just a single row still ends with the separator here, as the total closes longer lists.
  if (!r.empty() && r.back() == '\r') r.pop_back();
  return r;
}

const char* const kUpozorneni = "\001\003Upozornění\003\001\r\r";

}  // namespace

// True means that the key may be used. A table not listed in `kBlokace` passes without a query,
// and so does a key for which the query finds no row, such as a TabStrom record without a
// definition for the current period. Otherwise forbidden rows outweigh blocked ones, and a warning
// alone informs the user without refusing.
bool OverBlokaci(const TOrbeno& H, const std::string& tabulka, const std::string& klic, bool klicInt,
                 const Variant& hodnota, bool povolitBlokovane) {
  const TBlokace* b = nullptr;
  for (const TBlokace& x : kBlokace)
    if (plg_katalog::StejneBezVelikosti(x.Tabulka, tabulka)) b = &x;
  if (!b) return true;
  // Key columns that are integers are compared by X.ID whatever `klic` says; other keys use the
  // named column and a quoted literal.
  const std::string podminka = klicInt ? Format("X.ID=%d", {static_cast<long long>(hodnota.toInt64())})
                                       : Format("X.%s=%s", {klic, SqlNStr(hodnota.toUtf8())});
  // Both arguments go to every query; those without %1:d leave the period unused.
  TObQuery q = H.OtevriSQL(Format(b->Dotaz, {podminka, H.AktualniObdobi()}));
  std::vector<std::string> blokovane, zakazane;
  std::string upozorneni;
  int radku = 0;
  for (; q && !q.Konec(); q.Dalsi()) {
    ++radku;
    const std::string text = q.Hodnota(0).isNullOrEmpty() ? "" : q.Hodnota(0).toUtf8();
    // Forbidden is tested first, so a row that is both appears in the forbidden list alone.
    if (!q.Hodnota(2).isNullOrEmpty() && q.Hodnota(2).toInt64() != 0)
      zakazane.push_back(text);
    else if (!q.Hodnota(1).isNullOrEmpty() && q.Hodnota(1).toInt64() != 0)
      blokovane.push_back(text);
    upozorneni = q.Hodnota(3).isNullOrEmpty() ? "" : Orizni(q.Hodnota(3).toUtf8());
  }
  // Only a single row carries its warning.
  if (radku != 1) upozorneni.clear();
  const std::string dodatek = upozorneni.empty() ? "" : "\r\r" + std::string(kUpozorneni) + upozorneni;
  if (!zakazane.empty()) {
    // Falls back on the blocked wording for tables without a text of their own for forbidden.
    H.Chyba(std::string(b->Zakazano ? b->Zakazano : b->Blokovano) + "\r\r" + Seznam(zakazane) + dodatek);
    return false;
  }
  if (!blokovane.empty()) {
    const std::string text = std::string(b->Blokovano) + "\r\r" + Seznam(blokovane) + dodatek;
    if (!povolitBlokovane) {
      H.Chyba(text);
      return false;
    }
    // Where blocked records are permitted, the user's answer is the result.
    return H.Dotaz(text + "\r\rPřesto vybrat ?", orbeno::dtAnoNe) == orbeno::doAno;
  }
  if (!upozorneni.empty()) H.Informace(kUpozorneni + upozorneni);
  return true;
}

// ---- TObjNapojStandard ----

TObjNapojStandard& TObjNapojStandard::AddCombo(TContrN* aCombo, const std::string& aSysNazev,
                                               TZarovnani aZarovnani) {
  // The order of adding matters: it fixes the order of the selected columns and thereby which
  // value each control gets. The first combo also has a part of its own in `Vyber`.
  Comba.push_back({aCombo, aSysNazev, aZarovnani});
  return *this;
}
TObjNapojStandard& TObjNapojStandard::AddROEdit(TContrN* aEdit, const std::string& aSysNazev) {
  Edity.push_back({aEdit, aSysNazev, zrNic});
  return *this;
}
TObjNapojStandard& TObjNapojStandard::AddLabel(TContrN* aLabel, const std::string& aSysNazev) {
  Labely.push_back({aLabel, aSysNazev, zrNic});
  return *this;
}
TObjNapojStandard& TObjNapojStandard::SetCombo1AsRada(const std::string& aRada_Tabulka, int aRada_Browse,
                                                      const std::string& aRada_WhereSys,
                                                      const std::string& aRada_SysNazev,
                                                      std::function<std::string()> aRada_GetWhereSys) {
  Rada_HlavniTabulka = aRada_Tabulka;
  Rada_Browse = aRada_Browse;
  Rada_WhereSys = aRada_WhereSys;
  Rada_SysNazev = aRada_SysNazev;
  Rada_GetWhereSys = std::move(aRada_GetWhereSys);
  return *this;
}

// Integer keys go into the SQL bare, all others as a quoted Unicode literal.
std::string TObjNapojStandard::LiteralKlice(const Variant& v) const {
  if (KeyIsInt) return std::to_string(v.toInt64());
  return SqlNStr(v.toUtf8());
}

// Each condition brings its own leading AND, so the result can be appended to an existing WHERE.
// The parentheses keep an OR inside a condition from loosening the key comparison. A read-only
// link gets no filter, so it can show a row that the filter would hide.
std::string TObjNapojStandard::Filtry(bool sFiltrem) const {
  std::string r;
  auto pridej = [&](const std::string& f) {
    if (!Orizni(f).empty()) r += " AND (" + f + ")";
  };
  if (sFiltrem && !IsRO()) {
    pridej(FwhereSys);
    if (GetWhereSys) pridej(GetWhereSys());
  }
  return r;
}

void TObjNapojStandard::Vymaz() {
  for (auto* seznam : {&Comba, &Edity, &Labely})
    for (const TPolozka& p : *seznam)
      if (p.Control) p.Control->SetText("");
}

// Walks the lists in the same order as `SeznamSloupcu`: combos, edits, labels. `prvni` is the
// column of the first one: 0 in `napln`, 1 in `UkonceniComba`, where the key stands in column 0.
void TObjNapojStandard::Zobraz(const TObQuery& q, int prvni) {
  int i = prvni;
  for (auto* seznam : {&Comba, &Edity, &Labely})
    for (const TPolozka& p : *seznam) {
      // The index moves on for an entry without a control too, since its column is still in the
      // SELECT.
      const Variant v = q.Hodnota(i++);
      if (p.Control) p.Control->SetText(v.isNullOrEmpty() ? "" : v.toUtf8());
    }
}

namespace {
std::string SeznamSloupcu(const std::vector<TObjNapojStandard::TPolozka>& c,
                          const std::vector<TObjNapojStandard::TPolozka>& e,
                          const std::vector<TObjNapojStandard::TPolozka>& l) {
  std::string r;
  for (const auto* s : {&c, &e, &l})
    for (const auto& p : *s) r += (r.empty() ? "" : ",") + p.SysNazev;
  return r;
}
}  // namespace

// Refreshes the controls from the stored key. When the key is null or its row isn't found they are
// emptied, but the field itself is left unchanged.
void TObjNapojStandard::napln(bool sFiltrem) {
  if (fieldID->isNull()) {
    Vymaz();
    return;
  }
  const std::string sloupce = SeznamSloupcu(Comba, Edity, Labely);
  if (sloupce.empty()) return;
  TObQuery q = Orbeno.OtevriSQL(
      Format("SELECT %s FROM %s WHERE %s=%s %s",
             {sloupce, HlavniTabulka, SysNazevKey, LiteralKlice(fieldID->GetAsVariant()), Filtry(sFiltrem)}));
  if (!q || q.Konec()) {
    Vymaz();
    return;
  }
  Zobraz(q, 0);
}

// Nothing is copied into the field here: the key was already stored by `UkonceniComba` or `Vyber`,
// so what remains is to announce it.
void TObjNapojStandard::update(bool sProcZmena) {
  if (sProcZmena && procZmena) procZmena();
}

// Text in a combo while the key is null means that the entry was never resolved to a row. The
// first such combo gets the focus; all combos empty is valid, as no choice was made.
bool TObjNapojStandard::dataOK() {
  if (!fieldID->isNull()) return true;
  for (const TPolozka& p : Comba)
    if (p.Control && !Orizni(p.Control->Text()).empty()) {
      p.Control->Focus();
      return false;
    }
  return true;
}

// Edited text no longer belongs to the stored key. Clearing the key is also what lets
// `UkonceniComba` search again, since it leaves at once when a key is present.
void TObjNapojStandard::ZmenaTextu(int) {
  if (!fieldID->isNull() && !IsRO()) fieldID->clear();
}

void TObjNapojStandard::UkonceniComba(int i) {
  if (i < 0 || i >= int(Comba.size()) || !fieldID->isNull() || IsRO()) return;
  TPolozka& c = Comba[i];
  const std::string text = Zarovnej(c.Control->Text(), c.Zarovnani, Glob ? *Glob : HGlob());
  if (Orizni(text).empty()) return;
  c.Control->SetText(text);
  const bool cislo = c.Zarovnani == zrNumber || c.Zarovnani == zrByte;
  // In LIKE mode the typed text is the pattern, as the user wrote it.
  std::string podminka = FFiltrovatNaLike && !cislo
                             ? Format("%s LIKE %s", {c.SysNazev, SqlNStr(text)})
                             : Format("%s=%s", {c.SysNazev, cislo ? text : SqlNStr(text)});
  std::string filtry = Filtry(true);
  if (DoplnujiciUQWhereSys && !Orizni(DoplnujiciUQWhereSys()).empty())
    filtry += " AND (" + DoplnujiciUQWhereSys() + ")";
  TObQuery q = Orbeno.OtevriSQL(
      Format("SELECT TOP 2 %s,%s FROM %s WHERE %s%s",
             {SysNazevKey, SeznamSloupcu(Comba, Edity, Labely), HlavniTabulka, podminka, filtry}));
  if (q && q.PocetRadku() == 1 && !q.Konec()) {
    const Variant klic = q.Hodnota(0);
    if (OverBlokaci(Orbeno, HlavniTabulka, SysNazevKey, KeyIsInt, klic, PovolitBlokovane)) {
      fieldID->SetAsVariant(klic);
      Zobraz(q, 1);
      update(true);
    } else {
      c.Control->Focus();
    }
    return;
  }
  if (!FDialogOtevren) Vyber(i);
}

void TObjNapojStandard::Vyber(int i) {
  if (i < 0 || i >= int(Comba.size())) return;
  TPolozka& c = Comba[i];
  const std::string predchozi = c.Control->Text();
  // The dialog gets the current key, and searches the combo's column for the text typed without a key.
  Variant hodnota = fieldID->GetAsVariant();
  const std::string hledat =
      fieldID->isNull() ? Zarovnej(c.Control->Text(), c.Zarovnani, Glob ? *Glob : HGlob()) : std::string();
  std::string podminka;
  auto pridej = [&](const std::string& f) {
    if (!Orizni(f).empty()) podminka += (podminka.empty() ? "" : " AND ") + std::string("(") + f + ")";
  };
  pridej(FwhereSys);
  if (GetWhereSys) pridej(GetWhereSys());
  if (DoplnujiciUQWhereSys) pridej(DoplnujiciUQWhereSys());
  if (!Rada_SysNazev.empty() && i > 0 && !Comba.empty() && !Orizni(Comba[0].Control->Text()).empty())
    pridej(Format("%s=%s", {Rada_SysNazev, SqlNStr(Orizni(Comba[0].Control->Text()))}));
  const std::string titulek = GetTitulekPrenos ? GetTitulekPrenos() : FtitulekPrenos;
  FDialogOtevren = true;
  bool zmena = false;
  try {
    zmena = Orbeno.VyberZaznam(browse, SysNazevKey, hodnota, podminka, titulek, c.SysNazev, hledat);
  } catch (...) {
    FDialogOtevren = false;
    throw;
  }
  FDialogOtevren = false;
  if (!zmena || IsRO()) return;
  if (OverBlokaci(Orbeno, HlavniTabulka, SysNazevKey, KeyIsInt, hodnota, PovolitBlokovane)) {
    fieldID->SetAsVariant(hodnota);
    napln(false);
    update(true);
    if (nextControl) nextControl();
  } else {
    c.Control->SetText(predchozi);
    c.Control->Focus();
  }
}

// ---- the family ----

const std::vector<TPopisNapoje>& PopisyNapoju() {
  // Built once, on first use, by expanding each PLG_NAPOJ entry of the included list into one
  // description. The vector isn't changed afterwards, so pointers returned by `PopisNapoje` remain
  // valid.
  static const std::vector<TPopisNapoje> popisy = {
#define PLG_NAPOJ(N, TAB, KLIC, INT, SLOUPCE, RADA) \
  TPopisNapoje{#N, TAB, KLIC, INT, std::vector<const char*> SLOUPCE, RADA},
#include "plgNapojClenove.inc"
#undef PLG_NAPOJ
  };
  return popisy;
}

// Compares with regard to letter case and gives null for an unknown name, which `napojFr` turns
// into an exception.
const TPopisNapoje* PopisNapoje(const std::string& clen) {
  for (const TPopisNapoje& p : PopisyNapoju())
    if (clen == p.Clen) return &p;
  return nullptr;
}

namespace {
TZarovnani ZarovnaniSloupce(const TPopisNapoje& p, std::size_t i) {
  const std::string s = p.Sloupce[i];
  // Comes before the test for the first column, so an integer key in column 0 is normalised as a
  // number and not merely trimmed.
  if (p.KlicInt && s == p.Klic) return zrNumber;
  if (s == "RegCis") return zrRegCis;
  if (s == "Operace") return zrOperace;
  return i == 0 ? zrTrimOnly : zrNic;
}
}  // namespace

// Controls and columns are paired by position, and the longer of the two lists is used only as far
// as the shorter one reaches. An unknown `clen` throws before anything is added.
TObjNapojStandard& TNapoj::napojFr(const std::string& clen, std::shared_ptr<TLocalField> pole, int browse,
                                   const std::string& whereSys, const std::string& titulekPrenos,
                                   const std::vector<TContrN*>& comba) {
  const TPopisNapoje* p = PopisNapoje(clen);
  if (!p) throw EPlgChyba("Neznámý číselník napoj_" + clen + "!");
  auto n = std::make_unique<TObjNapojStandard>(Orbeno, std::move(pole));
  n->HlavniTabulka = p->Tabulka;
  n->SysNazevKey = p->Klic;
  n->KeyIsInt = p->KlicInt;
  n->browse = browse;
  n->FwhereSys = whereSys;
  n->FtitulekPrenos = titulekPrenos;
  for (std::size_t i = 0; i < comba.size() && i < p->Sloupce.size(); ++i)
    n->AddCombo(comba[i], p->Sloupce[i], ZarovnaniSloupce(*p, i));
  if (p->RadaTabulka) n->SetCombo1AsRada(p->RadaTabulka, 0, "", p->Sloupce.empty() ? "" : p->Sloupce[0]);
  // The cast is valid because the object was created above as this very type. The caller gets a
  // reference, while `TNapoj` keeps the ownership.
  return static_cast<TObjNapojStandard&>(Add(std::move(n)));
}

TObjNapojStandard& TNapoj::napojDB(const std::string& clen, TplgQuery& zaznam, const std::string& field_Name,
                                   int browse, const std::string& whereSys, const std::string& titulekPrenos,
                                   const std::vector<TContrN*>& comba, std::function<void()> procZmena) {
  // The field reads and writes the record itself, so `zaznam` has to outlive the link.
  TObjNapojStandard& n = napojFr(clen, std::make_shared<TLocalField>(zaznam, field_Name), browse, whereSys,
                                 titulekPrenos, comba);
  n.procZmena = std::move(procZmena);
  return n;
}

TObjNapoj& TNapoj::Add(std::unique_ptr<TObjNapoj> n) {
  // Objects are held through pointers, so references handed out earlier survive the growth of the
  // vector.
  seznam.push_back(std::move(n));
  return *seznam.back();
}

void TNapoj::UpdateAll(bool UpdatovatFloatField, bool WithProcZmena) {
  for (auto& n : seznam)
    if (n->napojovatko || UpdatovatFloatField) n->update(WithProcZmena);
}

void TNapoj::UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem) {
  for (auto& n : seznam) {
    // The update goes first: `napln` rewrites the control from the field, so a typed number not
    // yet stored would be lost. It is replaced in just that way when number links are excluded.
    if (n->napojovatko || UpdatovatFloatField) n->update(WithProcZmena);
    n->napln(naplnSFiltrem);
  }
}

void TNapoj::UpdateAtr(const std::string& atr, bool WithProcZmena) {
  if (TObjNapoj* n = GetObjNapojeniAtr(atr)) n->update(WithProcZmena);
}

void TNapoj::UpdateField(const TLocalField& LField, bool WithProcZmena) {
  if (TObjNapoj* n = GetObjNapojeniField(LField)) n->update(WithProcZmena);
}

void TNapoj::UpdateAndNaplnAtr(const std::string& atr, bool WithProcZmena, bool naplnSFiltrem) {
  if (TObjNapoj* n = GetObjNapojeniAtr(atr)) {
    n->update(WithProcZmena);
    n->napln(naplnSFiltrem);
  }
}

void TNapoj::UpdateAndNaplnField(const TLocalField& LField, bool WithProcZmena, bool naplnSFiltrem) {
  if (TObjNapoj* n = GetObjNapojeniField(LField)) {
    n->update(WithProcZmena);
    n->napln(naplnSFiltrem);
  }
}

// Matches the very same field object, not an equal name; `GetObjNapojeniAtr` searches by name.
TObjNapoj* TNapoj::GetObjNapojeniField(const TLocalField& LField) const {
  for (const auto& n : seznam)
    if (n->fieldID.get() == &LField) return n.get();
  return nullptr;
}

// ---- TObjectFloat ----

namespace {
// Differs from `Cislo` in returning no value for empty or unreadable text instead of 0, so that
// callers can tell a mistake from a zero. "2,5" gives 2.5; "1 000" fails on the inner space.
std::optional<double> CteneCislo(const std::string& text) {
  std::string t = Orizni(text);
  for (char& c : t)
    if (c == ',') c = '.';
  double d = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(d)) return std::nullopt;
  return d;
}
}  // namespace

TObjectFloat::TObjectFloat(const TOrbeno& H, std::shared_ptr<TLocalField> pole, TContrN* cislo)
    : TObjNapoj(H, std::move(pole)), Cislo(cislo) {
  // Marks the link as a plain number, which the bulk updates skip by default.
  napojovatko = false;
}

void TObjectFloat::napln(bool) {
  if (!Cislo) return;
  const Variant v = fieldID->GetAsVariant();
  if (v.isNullOrEmpty()) {
    Cislo->SetText("");
    return;
  }
  std::string t = SqlFloat(v.toDouble(), "%.6f");
  // 2.5 is formatted as "2.500000" and shown as "2.5", and 3 as "3". The test for a point keeps
  // the zeros of a whole number such as "100" from being stripped.
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  Cislo->SetText(t);
}

// Carries the typed text into the field: empty text clears it and a readable number is stored.
// Unreadable text leaves the field as it was and skips the callback; `dataOK` is what reports it.
void TObjectFloat::update(bool sProcZmena) {
  if (!Cislo || IsRO()) return;
  const std::string text = Cislo->Text();
  if (Orizni(text).empty()) {
    fieldID->clear();
  } else if (auto d = CteneCislo(text)) {
    fieldID->SetAsFloat(*d);
  } else {
    return;
  }
  if (sProcZmena && procZmena) procZmena();
}

bool TObjectFloat::dataOK() {
  // An empty number is valid, as it stands for null.
  if (!Cislo || Orizni(Cislo->Text()).empty() || CteneCislo(Cislo->Text())) return true;
  Cislo->Focus();
  return false;
}

TObjectFloat& TNapoj::napoj_floatDB(TContrN* Cislo, TplgQuery& zaznam, const std::string& field_Name,
                                    std::function<void()> procZmena) {
  auto n = std::make_unique<TObjectFloat>(Orbeno, std::make_shared<TLocalField>(zaznam, field_Name), Cislo);
  n->procZmena = std::move(procZmena);
  return static_cast<TObjectFloat&>(Add(std::move(n)));
}

// Stops at the first link that fails. Its `dataOK` has already moved the focus to the control in
// question, so the user sees one message and lands at the right place.
bool TNapoj::AllDataOK() {
  for (auto& n : seznam)
    if (!n->dataOK()) {
      Orbeno.Chyba("Údaje nejsou korektně zadány.");
      return false;
    }
  return true;
}

// Ignores letter case and returns the earliest added link when several share a field name.
TObjNapoj* TNapoj::GetObjNapojeniAtr(const std::string& atr) const {
  for (const auto& n : seznam)
    if (n->fieldID && plg_katalog::StejneBezVelikosti(n->fieldID->Jmeno(), atr)) return n.get();
  return nullptr;
}
