#include "plgTextRegistraceTridy.h"

#include "plgAkce.h"
#include "plgFatal.h"

std::optional<std::string> RegistracniTextTridy(const TOrbeno& H, const TplgKatalog& kat,
                                                const std::string& trida, TplgBrowse browse,
                                                const TplgExtAkceDef* extAkce,
                                                TplgGUIDyAkciInstalace& guidy) {
  if (!RegistrTrid().Zna(trida)) return std::nullopt;
  const TplgVychoziNastaveniBrowse* b = kat.DefiniceBrowse(browse);
  TplgVytvoreniAkci v =
      extAkce ? CreateTab(H, kat, *extAkce) : Create(H, kat, browse, b ? b->EditorClass : "");
  v.JmenoTridy = trida;
  std::unique_ptr<TplgAkcePrehledu> akce =
      RegistrTrid().Vytvor<TplgAkcePrehledu, const TplgVytvoreniAkci&>(trida, v);
  if (extAkce && dynamic_cast<TplgAkceOrbenoPrehledu*>(akce.get()))
    ChybaBuildu("Třída nemůže být potomkem TplgAkceOrbenoPrehledu!");
  return akce->RegistracniText(&guidy);
}
