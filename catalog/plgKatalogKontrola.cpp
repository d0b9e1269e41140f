// The start-up self-check of every catalog, once per process. A malformed record is an error of the
// build: it goes to the fatal-error handler with the exact text, before anything reads the catalog.
#include <set>

#include "plgKatalog.h"
#include "plgKatalogText.h"

using namespace plg_katalog;

namespace {

// The message table of the core, checked with the catalogs.
void SelfCheckHlasek(std::span<const TplgHlaska> Hlasky) {
  std::set<std::uint32_t> cisla;
  std::set<std::string> guidy;
  for (std::size_t i = 0; i < Hlasky.size(); ++i) {
    const TplgHlaska& h = Hlasky[i];
    const std::string text = h.H ? h.H : "";
    if (h.SelfIdent != i)
      ChybaKatalogu("Hláška \"%s\" (pozice %d) v plgHlasky.GplgHlasky - nesedí self-check !", {text, int(i)});
    if (h.W < plgCisloHlasky0)
      ChybaKatalogu("Hláška nesmí mít číslo menší jak 5000000 !\r\"%s\" v plgHlasky.GplgHlasky !", {text});
    if (!cisla.insert(h.W).second)
      ChybaKatalogu("Duplicitní W - hláška \"%s\" (W=%u) v plgHlasky.GplgHlasky !", {text, h.W});
    if (h.GUID && *h.GUID && !guidy.insert(Velka(h.GUID)).second)
      ChybaKatalogu("Duplicitní GUID - hláška \"%s\" (W=%u) v plgHlasky.GplgHlasky !", {text, h.W});
  }
}

}  // namespace

void TplgKatalog::SelfCheck() {
  if (FBylSelfCheck) return;
  SelfCheckTabulek(Tabulky, PrefixTabulek, IdentifikatorPluginu);
  SelfCheckSoudku(Soudky);
  TplgSeznamGUID guidy;
  SelfCheckBrowse(Browse, Soudky, IdentifikatorPluginu, guidy);
  SelfCheckExtAkci(ExtAkce, guidy);
  SelfCheckExtAtributu(ExtAttr);
  SelfCheckExtTriggeru(ExtTrigger);
  SelfCheckVazeb(Vazby);
  SelfCheckHlasek(Hlasky);
  SelfCheckZmen(Zmeny, VerzePluginu);
  SelfCheckUProc(UProc);
  SelfCheckFunkci(Funkce);
  FBylSelfCheck = true;
}
