// The class registry of action sets and the dispatch of a browse command to the set its catalog names.
#include "plgAkce.h"
#include "plgFatal.h"
#include "plgHlasky.h"
#include "plgKatalogText.h"
#include "plgText.h"

using plg_katalog::StejneBezVelikosti;

TplgVytvoreniAkci Create(const TOrbeno& aOrbeno, const TplgKatalog& k, TplgBrowse aBrowse,
                         const std::string& aPlgEditorClass) {
  TplgVytvoreniAkci v;
  v.Orbeno = aOrbeno;
  v.Katalog = &k;
  v.Browse = aBrowse;
  v.EditorClass = aPlgEditorClass;
  if (const TplgVychoziNastaveniBrowse* def = k.DefiniceBrowse(aBrowse))
    v.JmenoTridy = Orizni(def->DMAkceClass);
  return v;
}

TplgVytvoreniAkci CreateTab(const TOrbeno& AOrbeno, const TplgKatalog& k, const TplgExtAkceDef& AExtAkceDef) {
  TplgVytvoreniAkci v;
  v.Orbeno = AOrbeno;
  v.Katalog = &k;
  v.ExtAkce = &AExtAkceDef;
  v.EditorClass = AExtAkceDef.EditorClass;
  v.JmenoTridy = Orizni(AExtAkceDef.DMAkceClass);
  return v;
}

void RegistrujAkceFrameworku() {
  RegistrujAkce<TplgAkcePrehledu>("TplgAkcePrehledu");
  RegistrujAkce<TplgAkcePrehledu_Vorkan>("TplgAkcePrehledu_Vorkan");
  RegistrujAkce<TplgAkceOrbenoPrehledu>("TplgAkceOrbenoPrehledu");
}

void SpustPrikazPrehledu(const TOrbeno& H, const TplgKatalog& k, const std::string& guid) {
  if (Orizni(guid) == "{}") throw EPlgChyba(Hlaska(60));
  TplgVytvoreniAkci v;
  const int cislo = H.CisloPrehledu();
  const TplgBrowse b = cislo > 99999 ? k.BrowseZeJmenaView(H.JmenoPrehledu()) : bZadny;
  bool hostitelsky = false;
  if (const TplgVychoziNastaveniBrowse* def = b != bZadny ? k.DefiniceBrowse(b) : nullptr) {
    v = Create(H, k, b, def->EditorClass);
  } else {
    const TplgExtAkceDef* ext = nullptr;
    for (int i = 1; const TplgExtAkceDef* d = k.DefiniceExtAkce(i); ++i)
      if (d->BrowseID == cislo) {
        ext = d;
        break;
      }
    // No definition at all for this browse: the command cannot belong to the plug-in.
    if (!ext) throw EPlgChyba(Hlaska(60));
    v = CreateTab(H, k, *ext);
    hostitelsky = true;
  }
  if (v.JmenoTridy.empty()) return;
  std::unique_ptr<TplgAkcePrehledu> akce =
      RegistrTrid().Vytvor<TplgAkcePrehledu, const TplgVytvoreniAkci&>(v.JmenoTridy, v);
  if (hostitelsky && dynamic_cast<TplgAkceOrbenoPrehledu*>(akce.get()))
    ChybaBuildu("Třída nemůže být potomkem TplgAkceOrbenoPrehledu!");
  akce->SpustAkci(guid);
}
