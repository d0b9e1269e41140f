#include "SkladPomocne.h"

#include "plgChyba.h"
#include "plgSqlLiteraly.h"
#include "plgSqlPrikazy.h"
#include "plgText.h"

namespace spolecne {

std::vector<long long> OznaceneDoTabulky(const TOrbeno& H, const std::string& tabulka) {
  H.SpustSQL(
      "if object_id('tempdb..#tabtempuziv') is null create table #tabtempuziv (tabulka varchar(255) not null, scope_identity int, datum datetime)\r"
      "if object_id('tempdb.." +
      tabulka + "') is not null drop table " + tabulka);
  return OznaceneRadkyDoTabulky(H, tabulka, false);
}

void PripravTabtempuziv(const TOrbeno& H) {
  H.SpustSQL(
      "IF OBJECT_ID('tempdb..#tabtempuziv') IS NULL CREATE TABLE #tabtempuziv(tabulka varchar(255) NOT NULL, scope_identity int, datum datetime)");
}

void PripravOznacene(const TOrbeno& H) {
  PripravTabtempuziv(H);
  H.SpustSQL("IF OBJECT_ID('tempdb..#Oznacene') IS NOT NULL DROP TABLE #Oznacene");
  OznaceneRadkyDoTabulky(H, "#Oznacene", true);
}

std::string OznaceneIDSql(const TOrbeno& H) {
  std::string r;
  for (long long id : OznaceneRadky(H)) r += (r.empty() ? "" : ",") + std::to_string(id);
  return r;
}

Variant PrvniHodnota(const TOrbeno& H, const std::string& sql) {
  TObQuery q = H.OtevriSQL(sql);
  if (!q || q.Konec()) return Variant::null();
  return q.Hodnota(0);
}

long long Cislo(const Variant& v) {
  return v.isNullOrEmpty() ? 0 : v.toInt64();
}

long long PrvniCislo(const TOrbeno& H, const std::string& sql) {
  return Cislo(PrvniHodnota(H, sql));
}

std::string CisloSkladu(const std::string& text) {
  const std::string cislo = Orizni(text);
  if (cislo.empty()) throw EPlgChyba("Chybné číslo skladu: " + text);
  return cislo;
}

std::string SqlAktualniSklad(const TOrbeno& H) {
  return SqlNStr(CisloSkladu(H.AktualniSklad()));
}

std::string LikeDoslova(const std::string& text) {
  std::string r;
  for (char c : text) {
    if (c == '%' || c == '_' || c == '[')
      r += std::string("[") + c + "]";
    else
      r += c;
  }
  return r;
}

}  // namespace spolecne
