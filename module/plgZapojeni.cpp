#include "plgZapojeni.h"

#include "PolozkyPrijemky.h"
#include "TfrmAbout.h"
#include "plgAkce.h"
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
  // The translation form is not part of this build yet: say so instead of succeeding.
  k.Preklady = [](const TOrbeno&, bool naWeb) {
    throw EPlgChyba(
        naWeb ? "Formulář překladů (TfrmPreklady, směr na web) není v této verzi pluginu k dispozici!"
              : "Formulář překladů (TfrmPreklady, směr do knihoven) není v této verzi pluginu k "
                "dispozici!");
  };
  RegistrujAkceFrameworku();
  RegistrujAkcePrijmu();
  k.SpustPrikaz = [](const TOrbeno& H, const std::string& guid) { SpustPrikazPrehledu(H, Katalog(), guid); };
}
