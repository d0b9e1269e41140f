#include "StitkyPomocne.h"

#include <charconv>
#include <cmath>

#include "manjed/plgManJed.h"
#include "plgChyba.h"
#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "plgSqlPrikazy.h"
#include "spolecne/SkladPomocne.h"

namespace stitky {

std::string SqlSmiGenerovatStitky(const std::string& sklad) {
  // The warehouse is compared as a text: a wildcard in it must not widen the match to other warehouses.
  return Format(
      "select case when SkladyVC like N'%%,'+%s+',%%' then 1 else 0 end from GTabKonfiguraceUniKaprolint where ID=0",
      {SqlNStr(spolecne::LikeDoslova(sklad))});
}

bool SmiGenerovatStitky(const TOrbeno& H) {
  TObQuery q = H.OtevriSQL(SqlSmiGenerovatStitky(H.AktualniSklad()));
  const bool smi = !q.Konec() && !q.Hodnota(0).isNullOrEmpty() && q.Hodnota(0).toInt64() == 1;
  if (!smi) H.Informace("Na tomto skladě není možné generovat štítky");
  return smi;
}

std::string SqlNovaManJed(const std::string& promenna, const std::string& kategorie,
                          const std::string& sklad) {
  return Format(
      "EXEC %0:s=%1:s @Kategorie=%2:s, @IDNadrizeneManJed=NULL\r"
      "IF NOT EXISTS(SELECT * FROM GTabVazbaManJedDoklad WHERE ID=%0:s) INSERT INTO GTabVazbaManJedDoklad(ID) VALUES(%0:s)\r"
      "UPDATE GTabVazbaManJedDoklad SET SkladVzniku=%3:s WHERE ID=%0:s",
      {promenna, manjed::procNovaManJed, kategorie, SqlNStr(sklad)});
}

std::string CisloSql(double hodnota) {
  if (!std::isfinite(hodnota)) throw EPlgChyba("Číslo bez konečné hodnoty nelze zapsat do SQL!");
  if (hodnota == 0) return "0";
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, hodnota, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

int CisloPrehleduManJed(const TOrbeno& H) {
  const int cislo = manjed::CisloPrehledu(H, manjed::vwManJed);
  if (cislo == 0)
    throw EPlgChyba(
        Format("Přehled manipulačních jednotek (%s) není v Orbenu registrován.", {manjed::vwManJed}));
  return cislo;
}

}  // namespace stitky
