#include "plgCelek.h"

#include "plgFormat.h"
#include "plgSqlLiteraly.h"

std::string SkriptJakoCelek(const std::vector<std::string>& prikazy) {
  std::string s =
      "SET XACT_ABORT ON\r"
      "BEGIN TRANSACTION\r";
  for (const std::string& p : prikazy) s += p + "\r";
  return s +
         "COMMIT TRANSACTION\r"
         "SET XACT_ABORT OFF";
}

std::string SkriptVlastniDavka(const std::string& prikaz) {
  return Format("EXEC(%s)", {SqlNStr(prikaz)});
}
