#include "plgZapojeni.h"

#include "TfrmAbout.h"
#include "TfrmPreklady.h"
#include "expedice/RegistraceExpedice.h"
#include "konfigurace/RegistraceKonfigurace.h"
#include "plgAkce.h"
#include "plgChyba.h"
#include "plgFatal.h"
#include "plgInstalace.h"
#include "plgKatalog.h"
#include "plgKontext.h"
#include "plgPrikazInstalace.h"
#include "plgSpust.h"
#include "plgVerzeVDB.h"
#include "prijem/RegistracePrijmu.h"
#include "realizace/RegistraceRealizace.h"
#include "stitky/RegistraceStitku.h"
#include "vyroba/RegistraceVyroby.h"

void ZapojPlugin() {
  TKrokySpust& k = KrokySpust();
  k.StavInstalace = StavInstalace;
  k.PripravDefinice = [](const TOrbeno& H) { Katalog().PripravDefinice(H); };
  k.Instalace = [](const TOrbeno& H, bool ticha) { SpustInstalaci(H, Katalog(), ticha); };
  k.OPluginu = [](const TOrbeno& H) {
    const TVerzeVDB instalovana = CtiVerziVDatabazi(H);
    TfrmAbout form(Konfigurace());
    form.ShowModalEx(H, instalovana.Verze, instalovana.ZmenyOK);
  };
  k.Preklady = [](const TOrbeno& H, bool naWeb) { TfrmPreklady::go(H, naWeb ? sphNaWeb : sphDoDLL); };
  RegistrujAkceFrameworku();
  RegistrujAkcePrijmu();
  RegistrujAkceVyroby();
  RegistrujAkceRealizace();
  RegistrujEditorKonfigurace();
  RegistrujAkceStitku();
  RegistrujAkceExpedice();
  // The installer asks the action sets for their registration text; a class this build lacks is none.
  RegistracniTextAkciProcesu() = [](const TOrbeno& H, const TplgKatalog& kat, const std::string& trida,
                                    TplgBrowse browse, const TplgExtAkceDef* extAkce,
                                    TplgGUIDyAkciInstalace& guidy) -> std::optional<std::string> {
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
  };
  k.SpustPrikaz = [](const TOrbeno& H, const std::string& guid) { SpustPrikazPrehledu(H, Katalog(), guid); };
}
