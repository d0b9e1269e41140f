// The registration text of an action set: one TabExtKom row per action, by its GUID.
#include "com/WideString.h"
#include "plgAkce.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKatalogText.h"
#include "plgKonfig.h"
#include "plgSqlLiteraly.h"

using plg_katalog::StejneBezVelikosti;

namespace {

const char* const kSablonaRegistraceAkce =
    // clang-format off
    "%s\r"
    "SET @GUID = CAST(CAST(%s AS uniqueidentifier) AS BINARY(16))\r"
    "IF EXISTS(SELECT*FROM TabExtKom WHERE GUID = @GUID)\r"
    "UPDATE TabExtKom SET\r"
    "Typ=3,\r"
    "IdBrowse=@Cislo,\r"
    "Popis=%s,\r"
    "UP=%s,\r"
    "ParamOb=0,\r"
    "HotKey=ISNULL(%s,HotKey),\r"
    "Skupina=%s,\r"
    "NazevPodmenu=%s,\r"
    "PoradiVPodmenu=%d,\r"
    "DatZmeny=@DatPorizeni,\r"
    "Zmenil=@Autor,\r"
    "Napoveda=%s,\r"
    "VerejnaAkce=%d\r"
    "%sWHERE GUID = @GUID\r"
    "ELSE\r"
    "INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,\r"
    "Skupina,NazevPodmenu,PoradiVPodmenu,DatPorizeni,Autor,Napoveda,VerejnaAkce,Parametry)\r"
    "VALUES(3,@Cislo,@GUID,%2:s,%s,0,ISNULL(%s,0),%s,%s,%d,@DatPorizeni,@Autor,%s,%d,%11:s)\r"
    "IF @@ERROR<>0 GOTO CHYBAROLLBACK";
// clang-format on

}  // namespace

std::string PrelozitelnyText(const std::string& text, TplgTxt txt) {
  const auto tabulka = TabulkaHlasek();
  if (txt != 0 && txt < tabulka.size()) {
    std::string guid = tabulka[txt].GUID ? tabulka[txt].GUID : "";
    if (guid.size() >= 2 && guid.front() == '{' && guid.back() == '}') return guid.substr(1, guid.size() - 2);
  }
  return text;
}

std::string TplgAkcePrehleduBase::RegistracniText(TplgGUIDyAkciInstalace* beh) const {
  TplgGUIDyAkciInstalace vlastni;
  if (!beh) beh = &vlastni;
  const std::string skupina =
      SqlNStr(std::string(com::utf8Prefix(Konfigurace().GetPluginVerejneJmeno(), 30)));
  std::string text;
  int p = 0;
  for (const auto& a : FSeznamAkci) {
    beh->Pridej(a->GUID, a->NazevSys, FJmenoTridy);
    ++p;
    std::string popis = PrelozitelnyText(a->Nazev, a->NazevTxt);
    if (a->PridatOddelovacMenu && popis.rfind("-", 0) != 0) popis = "-" + popis;
    const std::string parametryUpdate =
        a->KdyZapsatParametry == kzpInsertUpdate ? ",Parametry=" + SqlNStr(a->Parametry) + "\r" : "";
    const std::string parametryInsert = SqlNStr(a->KdyZapsatParametry == kzpNikdy ? "" : a->Parametry);
    text = Format(
        kSablonaRegistraceAkce,
        {text, SqlNStr(a->GUID), SqlNStr(popis), SqlNStr(a->NazevSys + "." + Konfigurace().FPluginClassName),
         a->HotKey == 0 ? std::string("NULL") : std::to_string(a->HotKey), skupina,
         SqlNStr(PrelozitelnyText(a->NazevPodmenu, a->NazevPodmenuTxt)), p,
         SqlNStr(std::string(com::utf8Prefix(PrelozitelnyText(a->Napoveda, a->NapovedaTxt), 255))),
         a->Verejna ? 1 : 0, parametryUpdate, parametryInsert});
  }
  return text;
}
