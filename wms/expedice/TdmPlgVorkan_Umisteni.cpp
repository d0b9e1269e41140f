#include "TdmPlgVorkan_Umisteni.h"

#include "plgDotazy.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "spolecne/SkladPomocne.h"

TdmPlgVorkan_Umisteni::TdmPlgVorkan_Umisteni(const TplgVytvoreniAkci& v) : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionHromNastKoduUlicky", "Hromadné nastavení kódu uličky retraku", true, "", kzpNikdy, 0,
             "WMS", "{BF8F2B15-968E-4FF3-BD6B-E19B6C16F399}", [this] { ActionHromNastKoduUlicky(); });
}

void TdmPlgVorkan_Umisteni::ActionHromNastKoduUlicky() {
  if (!AktualniID()) return;
  std::string kod;
  if (!TfrmDotazStringForm::go(FOrbeno, "Hromadná změna", "Kód uličky retraku", kod, 20)) return;
  const std::string idcka = spolecne::OznaceneIDSql(FOrbeno);
  if (idcka.empty()) return;
  FOrbeno.SpustSQL(Format(
      "INSERT INTO TabUmisteni_Ext(ID) SELECT ID FROM TabUmisteni WHERE ID IN (%0:s) AND ID NOT IN (SELECT ID FROM TabUmisteni_Ext)\r"
      "UPDATE TabUmisteni_Ext SET _KodUlickyRetrak=%1:s WHERE ID IN (%0:s)",
      {idcka, SqlNStrOrNull(kod)}));
  FOrbeno.Obnov(-1);
}
