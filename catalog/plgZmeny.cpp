#include "plgZmeny.h"

#include <set>

#include "plgFatal.h"
#include "plgFormat.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

void SelfCheckZmen(const std::vector<TplgZmenovySkript>& zmeny, std::int64_t verzePluginu) {
  if (zmeny.empty() || !zmeny[0].Skript.empty())
    ChybaKatalogu("První změnový skript (s indexem 0) musí zůstat nedefinován - unita plgZmeny !", {});
  std::set<std::int64_t> verze;
  for (int i = 1; i < int(zmeny.size()); ++i) {
    const TplgZmenovySkript& z = zmeny[i];
    if (!verze.insert(z.PlatiOd).second)
      ChybaKatalogu("Změnové skripty nejsou unikátní %x - unita plgZmeny !", {z.PlatiOd});
    if (z.PlatiOd > verzePluginu)
      ChybaKatalogu("Změnový skript %x má verzi vyšší než je ve plgVerze.INC - unita plgZmeny !",
                    {z.PlatiOd});
    if (Prazdny(z.Skript)) ChybaKatalogu("Změnový skript %x není definován  - unita plgZmeny !", {z.PlatiOd});
  }
}
