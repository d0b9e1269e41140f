#include "plgVerzeVDB.h"

#include <strings.h>

#include "com/WideString.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKonfig.h"
#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"
#include "plgVerze.h"

TVerzeVDB CtiVerziVDatabazi(const TOrbeno& H) {
  TObQuery q =
      H.OtevriSQL(Format("IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=%s)\r"
                         "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE NazevSys=%0:s\r"
                         "ELSE\r"
                         "SELECT %s, CAST(0 AS INT)",
                         {SqlNStr(Konfigurace().FPluginSystemoveJmeno), SqlNStr("000000000000")}));
  TVerzeVDB v;
  if (q.Konec()) return v;
  v.Verze = q.Hodnota(0).toUtf8();
  Variant ok = q.Hodnota(1);
  v.ZmenyOK = !ok.isNullOrEmpty() && ok.toInt64() == 1;
  return v;
}

// Character order equals numeric order only for zero-padded texts of the same width: 00000000000A
// is newer than 000000000009 because A sorts after 9, but a bare A would also beat 000000000010.
TPorovnaniVerzi PorovnejVerzi(const std::string& instalovana, const std::string& knihovna) {
  if (strcasecmp(instalovana.c_str(), knihovna.c_str()) == 0) return pvShodna;
  // An ordinal comparison of the characters, as the stored texts are compared; like the equality it ignores
  // the case of hexadecimal letters, or a newer version stored in upper case would read as an older one.
  return Velka(instalovana) > Velka(knihovna) ? pvDatabazeNovejsi : pvDatabazeStarsi;
}

TPorovnaniVerzi PorovnejVerzi(const std::string& instalovana) {
  return PorovnejVerzi(instalovana, TextVerze(6));
}

std::string SkriptZapisVerze(const std::string& verze, bool zmenyOK) {
  const TPluginKonfigBase& k = Konfigurace();
  const int ok = zmenyOK ? 1 : 0;
  return Format(
      "DECLARE @VerzePluginu NVARCHAR(12)\r"
      "SET @VerzePluginu = %s\r"
      "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=%s)\r"
      "UPDATE TabPluginInfo SET\r"
      "VerzePluginu=@VerzePluginu,\r"
      "NazevObjektu=%s,\r"
      "NazevVerejny=%s,\r"
      "ZmenyOK=%d\r"
      "WHERE NazevSys=%1:s\r"
      "ELSE\r"
      "INSERT TabPluginInfo(VerzePluginu,NazevSys,NazevObjektu,NazevVerejny,ZmenyOK)\r"
      "VALUES(@VerzePluginu,%1:s,%s,%s,%d)",
      {SqlNStr(verze), SqlNStr(k.FPluginSystemoveJmeno), SqlNStr(k.FPluginClassName),
       SqlNStr(k.GetPluginVerejneJmeno()), ok, SqlNStr(k.FPluginClassName),
       SqlNStr(k.GetPluginVerejneJmeno()), ok});
}

std::string SkriptZapisDoZurnalu(int druh, int kod, const std::string& text) {
  // The cut comes before the quoting, so it can't split the finished literal.
  const std::string cely =
      std::string(com::utf8Prefix(Konfigurace().FPluginSystemoveJmeno + " - " + text, 255));
  return Format("EXEC dbo.hp_ZapisDoZurnalu %d,%d,%s", {druh, kod, SqlNStr(cely)});
}

void ZapisDoZurnalu(const TOrbeno& H, int druh, int kod, const std::string& text) {
  H.SpustSQL(SkriptZapisDoZurnalu(druh, kod, text));
}

std::string TextDatabazeNovejsi(const std::string& instalovana) {
  return Format("%s\r\r%s: %s\r%s: %s", {Hlaska(59), Hlaska(57), instalovana, Hlaska(58), TextVerze(6)});
}

std::string TextInstalaceNutna(const std::string& instalovana) {
  return Hlaska(62) + "\r\001" + Hlaska(61) + "\001" +
         Format("\r\r%s: %s\r%s: %s", {Hlaska(57), instalovana, Hlaska(58), TextVerze(6)});
}

std::string TextInstalaceNedokoncena() {
  return Hlaska(63) + "\r\001" + Hlaska(61) + "\001";
}

TStavInstalace StavInstalace(const TOrbeno& H) {
  const TVerzeVDB v = CtiVerziVDatabazi(H);
  switch (PorovnejVerzi(v.Verze)) {
    case pvDatabazeNovejsi:
      return {TextDatabazeNovejsi(v.Verze), ""};
    case pvDatabazeStarsi:
      return {"", TextInstalaceNutna(v.Verze)};
    case pvShodna:
      break;
  }
  // The completion flag matters only here, with equal versions; two empty texts refuse nothing.
  return {"", v.ZmenyOK ? "" : TextInstalaceNedokoncena()};
}
