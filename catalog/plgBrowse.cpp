#include "plgBrowse.h"

#include <algorithm>
#include <set>

#include "com/Guid.h"
#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

namespace {

// True when the view name is "hvw_" followed by 32 upper-case hexadecimal digits.
bool JeHexPohled(const std::string& s) {
  if (s.size() != 36 || s.compare(0, 4, "hvw_") != 0) return false;
  for (std::size_t i = 4; i < s.size(); ++i)
    if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'F'))) return false;
  return true;
}

}  // namespace

void TplgSeznamGUID::Over(const std::string& guid, const std::string& pole, bool maTridu,
                          const std::string& unita, const std::string& vlastnik) {
  // An empty GUID means the command is not offered, so it passes even without an action set and
  // never enters the set.
  if (Prazdny(guid)) return;
  if (!maTridu)
    ChybaKatalogu("Je definovana akce %s, ale neni definovan DMAkceClass - unita %s (%s)!",
                  {pole, unita, vlastnik});
  // The key goes through Orizni and Velka, so spellings which those two bring to the same text
  // count as one GUID.
  const std::string klic = Velka(Orizni(guid));
  if (FGuidy.count(klic)) ChybaKatalogu("Duplicitni %s - unita %s (%s)!", {pole, unita, vlastnik});
  const std::string t = Orizni(guid);
  // 38 characters are 32 digits, 4 hyphens and 2 braces. The length is tested first, so front()
  // and back() are never called on an empty text.
  if (t.size() != 38 || t.front() != '{' || t.back() != '}' || !com::Guid::parse(t))
    ChybaKatalogu("Chybne GUID %s - unita %s (%s) !\r%s",
                  {pole, unita, vlastnik,
                   Format("'%s' není GUID ve tvaru {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", {guid})});
  FGuidy.insert(klic);
}

void SelfCheckBrowse(const std::vector<TplgVychoziNastaveniBrowse>& browse,
                     const std::vector<TplgSoudekDef>& soudky, const std::string& identifikatorPluginu,
                     TplgSeznamGUID& guidy) {
  const std::string prefix = "hvw_" + identifikatorPluginu;
  std::set<std::string> jmena;
  for (int i = 1; i < int(browse.size()); ++i) {
    const TplgVychoziNastaveniBrowse& b = browse[i];
    const std::string& v = b.JmenoView;
    if (b.SelfIdent != i) ChybaKatalogu("Nesedí self-check - unita plgBrowse (%s) !", {v});
    if (v.compare(0, prefix.size(), prefix) != 0 && !JeHexPohled(v))
      ChybaKatalogu("Systemove jmeno view musi zacinat na '%s' - unita plgBrowse (%s) !", {prefix, v});
    if (PocetZnaku(v) > 36)
      ChybaKatalogu("Systemove jmeno view nesmi byt delsi jak %d znaku - unita plgBrowse (%s) !", {36, v});
    if (!jmena.insert(Velka(Orizni(v))).second)
      ChybaKatalogu("Systemove jmeno view musi byt jedinecne - unita plgBrowse (%s) !", {v});
    if (Prazdny(b.DefiniceView)) ChybaKatalogu("Neni zadana definice view  - unita plgBrowse (%s) !", {v});
    if (Prazdny(b.SELECT)) ChybaKatalogu("Neni zadan SELECT pro view  - unita plgBrowse (%s) !", {v});
    // A folder or parent outside the catalog would be read past its end.
    if (b.Soudek < 0 || b.Soudek >= std::max<int>(1, int(soudky.size())))
      ChybaKatalogu("Neznamy soudek %d - unita plgBrowse (%s) !", {b.Soudek, v});
    if (b.Predek < 0)
      ChybaKatalogu("Prehled %s je definovan drive nez jeho predchudce - unita plgBrowse!", {v});
    if (b.Predek != bZadny) {
      if (b.Soudek != sdNeniVidet)
        ChybaKatalogu("Nelze zadat zaroven soudek a predka - unita plgBrowse (%s) !", {v});
      if (b.Predek == i) ChybaKatalogu("Nelze zadat jako predka sama sebe - unita plgBrowse (%s) !", {v});
      if (b.Predek > i)
        ChybaKatalogu("Prehled %s je definovan drive nez jeho predchudce - unita plgBrowse!", {v});
      const TplgVychoziNastaveniBrowse& p = browse[b.Predek];
      if (p.Predek != bZadny) ChybaKatalogu("Je povoleno pouze jedno zanoreni - unita plgBrowse (%s) !", {v});
      if (p.Soudek == sdNeniVidet) ChybaKatalogu("Predek nema zadan soudek - unita plgBrowse (%s) !", {v});
    }
    const bool trida = !Prazdny(b.DMAkceClass);
    guidy.Over(b.GUID_ActionNew, "GUID_ActionNew", trida, "plgBrowse", v);
    guidy.Over(b.GUID_ActionEdit, "GUID_ActionEdit", trida, "plgBrowse", v);
    guidy.Over(b.GUID_ActionDelete, "GUID_ActionDelete", trida, "plgBrowse", v);
  }
}
