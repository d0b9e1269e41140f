#include "plgSoudky.h"

#include <set>

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void SelfCheckSoudku(const std::vector<TplgSoudekDef>& soudky) {
  std::set<std::string> jmena;
  for (int i = 1; i < int(soudky.size()); ++i) {
    const TplgSoudekDef& s = soudky[i];
    if (s.SelfIdent != i) ChybaKatalogu("Nesedí self-check - unita plgSoudky (%s) !", {s.Jmeno});
    if (Prazdny(s.Jmeno)) ChybaKatalogu("Neni zadano Jmeno - unita plgSoudky (index: %d) !", {i});
    if (PocetZnaku(s.Jmeno) > 40) ChybaKatalogu("Delka jmena soudku nesmi presahovat %d !", {40});
    if (!jmena.insert(Velka(Orizni(s.Jmeno))).second)
      ChybaKatalogu("Jmeno soudku musi byt jedinecne - unita plgSoudky (%s) !", {s.Jmeno});
  }
}
