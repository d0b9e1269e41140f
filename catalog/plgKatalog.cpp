/*
 * Builds the catalog's starting state from the configuration, messages and languages, and answers
 * lookups by identifier or by name. Name lookups turn a name into an identifier, which then goes
 * through the same bounds checks as a direct request. Failed lookups give null, an empty text or
 * the "none" identifier instead of an error. The returned pointers lead into the catalog's own
 * vectors, so growing a vector can invalidate them.
 */
#include "plgKatalog.h"

#include <algorithm>

#include "plgKatalogText.h"
#include "plgKonfig.h"

using namespace plg_katalog;

namespace {

// The library's own version: 2.0, built 2017-09-14.
constexpr std::int64_t kVerzeKnihovny = std::int64_t(plgVerze(2, 0, 0x20170914));

// Negative and too large indexes give null. Index 0 is a valid position, so the lookups below that
// pass it on unchanged return the placeholder, not null.
template <class T>
const T* Polozka(const std::vector<T>& v, int i) {
  return i >= 0 && std::size_t(i) < v.size() ? &v[i] : nullptr;
}

}  // namespace

TplgKatalog::TplgKatalog()
    : Hlasky(TabulkaHlasek()),
      Sablony(UzivatelskeAtributyDef()),
      PrefixTabulek(Konfigurace().FPluginPrefixTabulek),
      IdentifikatorPluginu(Konfigurace().FPluginIdentifikator),
      VerzePluginu(kVerzeKnihovny),
      JazykoveObjekty(&Jazyky()) {}

// A table entry can be empty, as entry 0 is, so being within range is not enough.
const TplgTabulkaDef* TplgKatalog::DefiniceTabulky(TplgTabulka t) const {
  if (t < 0 || std::size_t(t) >= Tabulky.size() || !Tabulky[t]) return nullptr;
  return &*Tabulky[t];
}

TplgTabulkaDef* TplgKatalog::DefiniceTabulky(TplgTabulka t) {
  // Casting const away is allowed here because this overload runs on a non-const catalog.
  return const_cast<TplgTabulkaDef*>(std::as_const(*this).DefiniceTabulky(t));
}

std::string TplgKatalog::JmenoTabulky(TplgTabulka t) const {
  const TplgTabulkaDef* d = DefiniceTabulky(t);
  return d ? d->JmenoSys : std::string();
}

TplgTabulka TplgKatalog::TabulkaZeJmena(const std::string& jmenoSys) const {
  const std::string hledane = Orizni(jmenoSys);
  // Without this test a blank name could match an entry whose own name is empty.
  if (hledane.empty()) return tZadna;
  for (std::size_t i = 1; i < Tabulky.size(); ++i)
    if (Tabulky[i] && StejneBezVelikosti(Tabulky[i]->JmenoSys, hledane)) return TplgTabulka(i);
  return tZadna;
}

const TplgAtributTabulky* TplgKatalog::NajdiAtribut(TplgTabulka t, const std::string& jmeno) const {
  const TplgTabulkaDef* d = DefiniceTabulky(t);
  if (!d) return nullptr;
  for (const TplgAtributTabulky& a : d->Atributy)
    if (StejneBezVelikosti(a.JmenoSys, jmeno)) return &a;
  return nullptr;
}

// Splits "Table.Column" at the first dot. An unknown table becomes tZadna, whose empty entry makes
// NajdiAtribut return null. Blanks around the table name are dropped, but those around the column
// name are not.
const TplgAtributTabulky* TplgKatalog::NajdiAtributPuvodu(const std::string& puvod) const {
  std::size_t tecka = puvod.find('.');
  if (tecka == std::string::npos) return nullptr;
  return NajdiAtribut(TabulkaZeJmena(puvod.substr(0, tecka)), puvod.substr(tecka + 1));
}

std::vector<TplgPolozkaAtributu> TplgKatalog::SeznamAtributu(TplgTabulka t) const {
  std::vector<TplgPolozkaAtributu> seznam;
  const TplgTabulkaDef* d = DefiniceTabulky(t);
  if (!d) return seznam;
  for (const TplgAtributTabulky& a : d->Atributy) seznam.emplace_back(a.JmenoSys, &a);
  // Sorts by uppercase name so that letter case does not affect the order; names equal in that
  // sense keep their table order.
  std::stable_sort(seznam.begin(), seznam.end(),
                   [](const auto& x, const auto& y) { return Velka(x.first) < Velka(y.first); });
  return seznam;
}

const TplgVychoziNastaveniBrowse* TplgKatalog::DefiniceBrowse(TplgBrowse b) const {
  // Unlike the lookups based on Polozka alone, this one returns null for index 0 and so hides the
  // placeholder.
  return b > bZadny ? Polozka(Browse, b) : nullptr;
}

TplgBrowse TplgKatalog::BrowseZeJmenaView(const std::string& jmenoView) const {
  const std::string hledane = Orizni(jmenoView);
  if (hledane.empty()) return bZadny;
  for (std::size_t i = 1; i < Browse.size(); ++i)
    if (StejneBezVelikosti(Browse[i].JmenoView, hledane)) return TplgBrowse(i);
  return bZadny;
}

const TplgSoudekDef* TplgKatalog::DefiniceSoudku(TplgSoudek s) const {
  return Polozka(Soudky, s);
}
const TplgExtAkceDef* TplgKatalog::DefiniceExtAkce(int i) const {
  return Polozka(ExtAkce, i);
}
const TplgExterniAtribut* TplgKatalog::DefiniceExtAtributu(int i) const {
  return Polozka(ExtAttr, i);
}
const TplgExterniTrigger* TplgKatalog::DefiniceExtTriggeru(int i) const {
  return Polozka(ExtTrigger, i);
}
const TplgVztahDef* TplgKatalog::DefiniceVazby(int i) const {
  return Polozka(Vazby, i);
}
const TplgZmenovySkript* TplgKatalog::DefiniceZmenovehoSkriptu(int i) const {
  return Polozka(Zmeny, i);
}
const TplgUlozenaProcedura* TplgKatalog::DefiniceUlozeneProcedury(int i) const {
  return Polozka(UProc, i);
}
const TplgUzivatelskaFunkce* TplgKatalog::DefiniceUzivatelskeFunkce(int i) const {
  return Polozka(Funkce, i);
}
