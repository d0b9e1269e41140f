#include "TdmPlgVorkan_NeaktivniStitky.h"

#include <algorithm>
#include <cmath>

#include "StitkyPomocne.h"
#include "plgDotazy.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "spolecne/SkladPomocne.h"

TdmPlgVorkan_NeaktivniStitky::TdmPlgVorkan_NeaktivniStitky(const TplgVytvoreniAkci& v)
    : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionGenPaletStitku", "Generování paletových štítků", true, "", kzpNikdy, 0, "",
             "{EDED82FB-0837-426F-85CE-EF77C645EF66}", [this] { ActionGenPaletStitku(); });
}

void TdmPlgVorkan_NeaktivniStitky::ActionGenPaletStitku() {
  spolecne::PripravTabtempuziv(FOrbeno);
  double zadano = 0;
  if (!TfrmDotazCisloForm::go(FOrbeno, "Počet generovaných paletových štítků", "Počet", zadano)) return;
  // The fraction is cut off; a count below zero makes nothing, and no count beyond what a whole number of
  // the server holds is sent.
  const long long pocet =
      std::isfinite(zadano) ? static_cast<long long>(std::clamp(std::trunc(zadano), 0.0, 2147483647.0)) : 0;
  FOrbeno.SpustSQL(
      Format("IF OBJECT_ID('tempdb..#GenPalety') IS NOT NULL DROP TABLE #GenPalety\r"
             "CREATE TABLE #GenPalety(ID int)\r"
             "DECLARE @Kategorie nvarchar(2), @IDManJed int, @i int\r"
             "SELECT @Kategorie=Kategorie2Rad FROM GTabKonfiguraceUniKaprolint WHERE ID=0\r"
             "IF @Kategorie IS NULL\r"
             "BEGIN\r"
             "RAISERROR(%s, 16, 1)\r"
             "RETURN\r"
             "END\r"
             "SET @i=0\r"
             "WHILE @i<%d\r"
             "BEGIN\r"
             "%s\r"
             "INSERT INTO #GenPalety(ID) VALUES(@IDManJed)\r"
             "SET @i=@i+1\r"
             "END",
             {SqlNStr("V konfiguraci není zadána kategorie 2. řádu."), pocet,
              stitky::SqlNovaManJed("@IDManJed", "@Kategorie", FOrbeno.AktualniSklad())}));
  FOrbeno.OtevriPrehled(stitky::CisloPrehleduManJed(FOrbeno),
                        "hvw_Vorkan_ManJed.ID in (select ID from #GenPalety)");
}
