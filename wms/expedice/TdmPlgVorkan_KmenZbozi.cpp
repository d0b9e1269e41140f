#include "TdmPlgVorkan_KmenZbozi.h"

#include "plgDotazy.h"
#include "plgFormat.h"
#include "spolecne/SkladPomocne.h"

TdmPlgVorkan_KmenZbozi::TdmPlgVorkan_KmenZbozi(const TplgVytvoreniAkci& v) : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionHromadnaZmena", "Hromadná změna \"Nové WMS\"", true, "", kzpNikdy, 0, "",
             "{535AB1D7-2ADA-4675-88F2-BB39AF2C9C2B}", [this] { ActionHromadnaZmena(); });
}

void TdmPlgVorkan_KmenZbozi::ActionHromadnaZmena() {
  if (!AktualniID()) return;
  spolecne::PripravOznacene(FOrbeno);
  bool nove = false;
  if (!TfrmDotazBitForm::go(FOrbeno, "Hromadná změna", "Nové WMS", nove)) return;
  FOrbeno.SpustSQL(
      "insert into TabKmenZbozi_EXT (ID) select ID from #Oznacene where ID not in (select ID from TabKmenZbozi_EXT)");
  FOrbeno.SpustSQL(Format("update TabKmenZbozi_EXT set _noveWMS=%d where ID in (select * from #Oznacene)",
                          {nove ? 1 : 0}));
  FOrbeno.Obnov(-1);
}
