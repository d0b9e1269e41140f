#include "TdmPlgVorkan_Prikaz.h"

#include "manjed/plgManJed.h"
#include "plgFormat.h"
#include "plgSqlPrikazy.h"

namespace {

// The number of the handling-unit module's browse over `view`; without it the module is missing.
int PrehledModulu(const TOrbeno& H, const std::string& view) {
  const int cislo = manjed::CisloPrehledu(H, view);
  if (cislo == 0) throw EPlgChyba(manjed::hlaskaChybiModul);
  return cislo;
}

}  // namespace

TdmPlgVorkan_Prikaz::TdmPlgVorkan_Prikaz(const TplgVytvoreniAkci& v) : TplgAkcePrehledu_Vorkan(v) {
  PridejAkci("ActionPriraditBaleni", "Přiřadit kód balení", true, "", kzpNikdy, 0, "",
             "{E0693AA6-CA2E-4BFF-AD61-5147BE04C03B}", [this] { ActionPriraditBaleni(); });
  PridejAkci("ActionZobrazManJed", "Zobrazení man. jed.", true, "", kzpNikdy, 0, "",
             "{E38968BE-54DB-40D4-859B-B9BA9B0DBA83}", [this] { ActionZobrazManJed(); });
}

void TdmPlgVorkan_Prikaz::ActionPriraditBaleni() {
  const auto prikaz = AktualniID();
  if (!prikaz) return;
  Variant baleni = Variant::null();
  if (!FOrbeno.VyberZaznam(PrehledModulu(FOrbeno, manjed::vwEdiObaly), "ID", baleni,
                           "IDNadrazene is null and KodBaleni is not null", "Balící štítky") ||
      baleni.isNullOrEmpty())
    return;
  const std::vector<long long> id = RozeberSeznamID(baleni.toUtf8());
  if (id.size() != 1) throw EPlgChyba("Chybné ID balení: " + baleni.toUtf8());
  FOrbeno.SpustSQL(Format(
      "declare @id int = %d \r"
      "if not exists(select * from TabPrikaz_EXT where ID=@id) insert into TabPrikaz_EXT (ID) values (@id) \r"
      "update TabPrikaz_EXT set _IDBaleni=%d where ID=@id ",
      {*prikaz, id.front()}));
}

void TdmPlgVorkan_Prikaz::ActionZobrazManJed() {
  const auto prikaz = AktualniID();
  if (!prikaz) return;
  FOrbeno.OtevriPrehled(
      PrehledModulu(FOrbeno, manjed::vwManJed),
      Format("hvw_Vorkan_ManJed.ID in (select ID from GTabVazbaManJedDoklad where IDPrikaz=%d)", {*prikaz}));
}
