#include "plgKontext.h"

#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"
#include "ui/ObEvents.h"

bool PlatiLegislativa(const TplgMnozinaLegislativa& mnozina, int legislativa) {
  return mnozina.Plati(static_cast<std::uint8_t>(legislativa));
}

const std::string& DatabazeDefinice(const std::string& databaze, const TKontextInstalace& k) {
  return databaze.empty() ? k.FAktDB : databaze;
}

bool TabulkaSeInstaluje(const TplgTabulkaDef* tabulka, const TKontextInstalace& k, bool proUnicode) {
  if (!tabulka) return false;
  // A leading # marks a temporary table in SQL Server, which has no lasting place in a database.
  if (!tabulka->JmenoSys.empty() && tabulka->JmenoSys[0] == '#') return false;
  if (tabulka->DalsiVlastnosti & plgTabNeniVDB) return false;
  if (proUnicode && (tabulka->DalsiVlastnosti & plgTabBezUnicode)) return false;
  if (!PlatiLegislativa(tabulka->Legislativa, k.Legislativa)) return false;
  return StejneBezVelikosti(DatabazeDefinice(tabulka->Databaze, k), k.FTestDB);
}

void NactiInstalovaneTabulky(TKontextInstalace& k) {
  k.FSLTabs.clear();
  k.FTabWhere.clear();
  for (std::size_t t = 1; t < k.K.Tabulky.size(); ++t) {
    const TplgTabulkaDef* d = k.K.DefiniceTabulky(static_cast<TplgTabulka>(t));
    if (!TabulkaSeInstaluje(d, k)) continue;
    k.FSLTabs.emplace_back(d->JmenoSys, static_cast<TplgTabulka>(t));
    if (!k.FTabWhere.empty()) k.FTabWhere += ",";
    k.FTabWhere += SqlNStr(d->JmenoSys);
  }
}

namespace {
std::string bezStraze(const Variant& v) {
  std::string s = v.toUtf8();
  // The last character goes unchecked, so a query must append the guard to each half: "ab |" gives
  // "ab ".
  if (!s.empty()) s.pop_back();
  return s;
}
}  // namespace

std::string SpojPulky(const Variant& prvni, const Variant& druha) {
  return bezStraze(prvni) + bezStraze(druha);
}

void ZpracujUdalosti() {
  obui::processPendingEvents();
}
