#include "plgExtAkce.h"

#include "com/Guid.h"
#include "plgBrowse.h"
#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void KontrolaGUIDAkce(const std::string& guid) {
  if (StejneBezVelikosti(Orizni(guid), plgGUIDRegistraceAkci))
    ChybaBuildu("GUID akce nemůže být {224BFCE4-62A1-4990-B723-FCF5BD14F45D}!");
}

void TplgGUIDyAkciInstalace::Pridej(const std::string& guid, const std::string& akce,
                                    const std::string& trida) {
  const std::string g = Orizni(guid);
  // The set holds uppercase text, so GUIDs that differ only in letter case count as duplicates.
  // This test comes before the format test, so a repeated malformed GUID is reported as a
  // duplicate first.
  if (!FGuidy.insert(Velka(g)).second)
    ChybaBuildu(Format("Duplicitni GUID externi akce %s - trida %s !", {akce, trida}));
  // The length 38 is the 36 characters of a hyphenated GUID plus two braces.
  if (g.size() != 38 || g.front() != '{' || g.back() != '}' || !com::Guid::parse(g))
    ChybaBuildu(Format("Chybne GUID externi akce %s - trida %s !", {akce, trida}));
}

void SelfCheckExtAkci(const std::vector<TplgExtAkceDef>& akce, TplgSeznamGUID& guidy) {
  if (akce.empty() || akce[0].BrowseID != 0)
    ChybaKatalogu("První ext.akce (s indexem 0) musí zůstat nedefinována - unita plgExtAkce !", {});
  std::set<std::int32_t> cisla;
  std::set<std::string> tridy;
  for (int i = 1; i < int(akce.size()); ++i) {
    const TplgExtAkceDef& a = akce[i];
    const int bid = a.BrowseID;
    if (bid < 1 || bid > 99999) ChybaKatalogu("Chybne zadano BrowseID - unita plgExtAkce (index: %d) !", {i});
    if (!cisla.insert(bid).second)
      ChybaKatalogu("BrowseID musi byt jedinecne - unita plgExtAkce (BID: %d, index: %d) !", {bid, i});
    if (Prazdny(a.DMAkceClass))
      ChybaKatalogu("Neni zadano DMAkceClass - unita plgExtAkce (BID: %d, index: %d) !", {bid, i});
    const std::string vlastnik = Format("BrowseID: %d", {bid});
    guidy.Over(a.GUID_ActionNew, "GUID_ActionNew", true, "plgExtAkce", vlastnik);
    guidy.Over(a.GUID_ActionEdit, "GUID_ActionEdit", true, "plgExtAkce", vlastnik);
    if (!tridy.insert(Velka(Orizni(a.DMAkceClass))).second)
      ChybaKatalogu("DMAkceClass musi byt jedinecne - unita plgExtAkce (BID: %d, index: %d) !", {bid, i});
  }
}
