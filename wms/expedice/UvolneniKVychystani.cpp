#include "UvolneniKVychystani.h"

#include <cmath>

#include "plgFormat.h"
#include "plgSqlLiteraly.h"

namespace uvolneni {

std::string PodminkaRampy(const std::string& sklad) {
  return "TabUmisteni.IDSklad=" + SqlNStr(sklad) +
         " AND (select X._ExpedicniRampa from TabUmisteni_Ext X where X.ID=TabUmisteni.ID)=1";
}

std::string Kontrola(bool datumZadan, const std::optional<long long>& rampa) {
  return datumZadan && rampa ? "" : "Údaje nejsou zadány";
}

std::string SqlUvolneni(long long id, com::DateTime kdy, long long rampa) {
  return Format(
      "BEGIN TRY\r"
      "BEGIN TRAN\r"
      "IF NOT EXISTS(SELECT * FROM TabDokladyZbozi_Ext WHERE ID=%0:d)  INSERT INTO TabDokladyZbozi_Ext(ID) VALUES(%0:d)\r"
      "UPDATE TabDokladyZbozi_Ext SET _KVychystani=1, _DatumACasExpedice=%1:s, _IDUmisteniExpRampy=%2:d WHERE ID=%0:d\r"
      "EXEC DUV_VypocetPozadNaVychystani @IDDokZbo=%0:d\r"
      "COMMIT TRAN\r"
      "END TRY\r"
      "BEGIN CATCH\r"
      "DECLARE @Zprava NVARCHAR(2048)\r"
      "SET @Zprava=ERROR_MESSAGE()\r"
      "IF @@TRANCOUNT>0 ROLLBACK TRAN\r"
      "RAISERROR(N'%%s', 16, 1, @Zprava)\r"
      "END CATCH",
      {id, SqlDateTimeQuoted(kdy), rampa});
}

com::DateTime Spoj(com::DateTime datum, com::DateTime cas) {
  // Days before 1899-12-30 are negative with a positive fraction: the whole day is the one toward zero.
  const double den = std::trunc(datum.value);
  const double zlomek = std::fabs(cas.value - std::trunc(cas.value));
  return com::DateTime{den >= 0 ? den + zlomek : den - zlomek};
}

}  // namespace uvolneni
