#include "plgZapojeni.h"

#include "PolozkyPrijemky.h"
#include "RegistraceStitkuAExpedice.h"
#include "TfrmAbout.h"
#include "TfrmPreklady.h"
#include "plgAkce.h"
#include "plgAkceVyrobyARealizace.h"
#include "plgChyba.h"
#include "plgInstalace.h"
#include "plgKatalog.h"
#include "plgSpust.h"
#include "plgVerzeVDB.h"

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
  RegistrujAkceVyrobyARealizace();
  RegistrujAkceStitkuAExpedice();
  k.SpustPrikaz = [](const TOrbeno& H, const std::string& guid) { SpustPrikazPrehledu(H, Katalog(), guid); };
}
