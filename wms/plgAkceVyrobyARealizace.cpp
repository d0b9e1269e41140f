#include "plgAkceVyrobyARealizace.h"

#include "plgAkce.h"
#include "plgEditOtevreni.h"
#include "plgInventury.h"
#include "plgKonfigurace.h"
#include "plgOdlozenaRealizace.h"
#include "plgPolozkyInventury.h"
#include "plgPozadNaPresklad.h"
#include "plgPreskladneniAZajisteni.h"
#include "plgPrikaz.h"
#include "plgSqlLiteraly.h"
#include "plgSqlPrikazy.h"
#include "plgText.h"

void RegistrujAkceVyrobyARealizace() {
  RegistrujAkce<TdmPlgVorkan_PozadNaPreskladDoVyroby>("TdmPlgVorkan_PozadNaPreskladDoVyroby");
  RegistrujAkce<TdmPlgVorkan_PreskladneniAZajisteni>("TdmPlgVorkan_PreskladneniAZajisteni");
  RegistrujAkce<TdmPlgVorkan_Prikaz>("TdmPlgVorkan_Prikaz");
  RegistrujAkce<TdmPlgVorkan_OdlozenaRealizace>("TdmPlgVorkan_OdlozenaRealizace");
  RegistrujAkce<TdmPlgVorkan_Inventury>("TdmPlgVorkan_Inventury");
  RegistrujAkce<TdmPlgVorkan_PolozkyInventury>("TdmPlgVorkan_PolozkyInventury");
  RegistrujEditor<TedKonfigurace>("TedKonfigurace");
}

namespace vyroba {

std::vector<long long> OznaceneDoTabulky(const TOrbeno& H, const std::string& tabulka) {
  H.SpustSQL(
      "if object_id('tempdb..#tabtempuziv') is null create table #tabtempuziv (tabulka varchar(255) not "
      "null, "
      "scope_identity int, datum datetime)\rif object_id('tempdb.." +
      tabulka + "') is not null drop table " + tabulka);
  return OznaceneRadkyDoTabulky(H, tabulka, false);
}

Variant PrvniHodnota(const TOrbeno& H, const std::string& sql) {
  TObQuery q = H.OtevriSQL(sql);
  if (!q || q.Konec()) return Variant::null();
  return q.Hodnota(0);
}

long long PrvniCislo(const TOrbeno& H, const std::string& sql) {
  const Variant v = PrvniHodnota(H, sql);
  return v.isNullOrEmpty() ? 0 : v.toInt64();
}

std::string CisloSkladu(const std::string& text) {
  const std::string cislo = Orizni(text);
  if (cislo.empty()) throw EPlgChyba("Chybné číslo skladu: " + text);
  return cislo;
}

std::string SqlAktualniSklad(const TOrbeno& H) {
  return SqlNStr(CisloSkladu(H.AktualniSklad()));
}

}  // namespace vyroba
