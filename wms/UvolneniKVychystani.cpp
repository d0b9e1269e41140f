#include "UvolneniKVychystani.h"

#include <cmath>

#include "plgSqlLiteraly.h"

namespace uvolneni {

std::string PodminkaRampy(const std::string& sklad) {
  return "TabUmisteni.IDSklad=" + SqlNStr(sklad) +
         " AND (select X._ExpedicniRampa from TabUmisteni_Ext X where X.ID=TabUmisteni.ID)=1";
}

std::string Kontrola(bool datumZadan, const std::optional<long long>& rampa) {
  return datumZadan && rampa ? "" : "Údaje nejsou zadány";
}

com::DateTime Spoj(com::DateTime datum, com::DateTime cas) {
  // Days before 1899-12-30 are negative with a positive fraction: the whole day is the one toward zero.
  const double den = std::trunc(datum.value);
  const double zlomek = std::fabs(cas.value - std::trunc(cas.value));
  return com::DateTime{den >= 0 ? den + zlomek : den - zlomek};
}

}  // namespace uvolneni
