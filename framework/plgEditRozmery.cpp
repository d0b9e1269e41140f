#include "plgEditRozmery.h"

#include <QString>

#include "plgFormat.h"
#include "plgSqlLiteraly.h"

namespace {
constexpr const char* kKdo = "WHERE LoginName = SUSER_SNAME() AND FormIdent = ";
}

std::string KlicProRozmeryOkna(const std::string& jmenoTridy, const std::string& prehled) {
  // Characters, not bytes, count towards the column's 100.
  const QString klic = QString::fromStdString(jmenoTridy + prehled).left(100);
  return SqlNStr(klic.toStdString());
}

std::string SqlNactiRozmery(const std::string& klic) {
  return Format("SELECT FormLeft,FormTop,FormWidth,FormHeight,Maximized\rFROM TabVelikostEditOkna\r%s%s",
                {kKdo, klic});
}

std::string SqlZapisRozmery(const std::string& klic, const TRozmeryOkna& r) {
  auto cislo = [&](int v) { return r.Maximized ? std::string("NULL") : std::to_string(v); };
  return Format(
      // clang-format off
      "IF EXISTS(SELECT*FROM TabVelikostEditOkna\r"
      "WHERE LoginName = SUSER_SNAME() AND FormIdent = %s)\r"
      "UPDATE TabVelikostEditOkna SET\r"
      "FormLeft=%s,\r"
      "FormTop=%s,\r"
      "FormWidth=%s,\r"
      "FormHeight=%s,\r"
      "Maximized=%d\r"
      "WHERE LoginName = SUSER_SNAME() AND FormIdent = %0:s\r"
      "ELSE\r"
      "INSERT TabVelikostEditOkna(\r"
      "FormIdent, FormLeft, FormTop, FormWidth, FormHeight, Maximized)\r"
      "VALUES(%0:s,%s,%s,%s,%s,%d)",
      // clang-format on
      {klic, cislo(r.Left), cislo(r.Top), cislo(r.Width), cislo(r.Height), r.Maximized ? 1 : 0});
}

std::string SqlSmazRozmery(const std::string& klic) {
  return Format("DELETE FROM TabVelikostEditOkna\r%s%s", {kKdo, klic});
}

std::string SqlRozmeryPriZruseni(const std::string& klic, const TRozmeryOkna& aktualni,
                                 const TRozmeryOkna& original, const std::optional<TRozmeryOkna>& nactene) {
  // Tested first, so a window back at its original drops the row even if the row held the same
  // size. With original width 800 and remembered width 900: closing at 800 deletes, at 900 does
  // nothing, at 1000 writes.
  if (aktualni == original) return nactene ? SqlSmazRozmery(klic) : std::string();
  if (nactene && aktualni == *nactene) return {};
  return SqlZapisRozmery(klic, aktualni);
}
