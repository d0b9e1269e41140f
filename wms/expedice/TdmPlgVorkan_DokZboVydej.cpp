#include "TdmPlgVorkan_DokZboVydej.h"

#include "TfrmUvolneniKVychystaniForm.h"
#include "UvolneniKVychystani.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"

TdmPlgVorkan_DokZboVydej::TdmPlgVorkan_DokZboVydej(const TplgVytvoreniAkci& v) : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionUvolnitKVychystani", "Uvolnit k vychystání", true, "", kzpNikdy, 0, "Expedice",
             "{4DBED83F-6F8D-4133-8441-0E6F57331BED}", [this] { ActionUvolnitKVychystani(); });
}

void TdmPlgVorkan_DokZboVydej::ActionUvolnitKVychystani() {
  const long long id = AktualniID().value_or(0);
  if (id == 0) return;
  TObQuery q = FOrbeno.OtevriSQL(
      Format("SELECT realizovano, IDSklad, DruhPohybuZbo FROM TabDokladyZbozi WHERE ID=%d", {id}));
  // A document that cannot be read counts as realized: nothing is released that is not known.
  const Variant realizovano = q.Konec() ? Variant::null() : q.Hodnota(0);
  if (realizovano.isNullOrEmpty() || realizovano.toInt64() != 0) {
    FOrbeno.Informace("Doklad je již realizovaný.");
    return;
  }
  const Variant druh = q.Hodnota(2);
  if (druh.isNullOrEmpty() || (druh.toInt64() != 2 && druh.toInt64() != 4)) {
    FOrbeno.Informace("Nejedná se o výdejku.");
    return;
  }
  const std::string sklad = q.Hodnota(1).isNullOrEmpty() ? "" : q.Hodnota(1).toUtf8();
  com::DateTime kdy;
  long long rampa = 0;
  if (!TfrmUvolneniKVychystaniForm::go(FOrbeno, sklad, kdy, rampa)) return;
  // The flag and the requirements are one unit of work: no issue is left released without requirements.
  FOrbeno.SpustSQL(uvolneni::SqlUvolneni(id, kdy, rampa));
  FOrbeno.Informace("Výdejka uvolněna k vychystání.");
  FOrbeno.Obnov(0);
}
