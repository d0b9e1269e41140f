#include "TdmPlgVorkan_PolozkyInventury.h"

#include "spolecne/SkladPomocne.h"

TdmPlgVorkan_PolozkyInventury::TdmPlgVorkan_PolozkyInventury(const TplgVytvoreniAkci& v)
    : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionNaplnitVS", "Naplnit virtuálním stavem skladu", true, "", kzpNikdy, 0, "",
             "{1E26D557-A946-40FC-86A9-FAB617570F5A}", [this] { ActionNaplnitVS(); });
}

void TdmPlgVorkan_PolozkyInventury::ActionNaplnitVS() {
  if (!AktualniID()) return;
  spolecne::OznaceneDoTabulky(FOrbeno, "#Oznacene");
  FOrbeno.SpustSQL("exec dbo.duv_doplnitVirtStavSkladu");
  FOrbeno.Obnov(-1);
}
