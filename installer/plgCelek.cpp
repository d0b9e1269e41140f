/*
 * Builds batch text and sends nothing; lines are separated by CR, and an empty list still gives an
 * empty transaction.
 */
#include "plgCelek.h"

#include "plgFormat.h"
#include "plgSqlLiteraly.h"

std::string SkriptJakoCelek(const std::vector<std::string>& prikazy) {
  std::string s = "SET XACT_ABORT ON\rBEGIN TRANSACTION";
  for (const std::string& p : prikazy) s += "\r" + p;
  return s + "\rCOMMIT TRANSACTION\rSET XACT_ABORT OFF";
}

std::string SkriptVlastniDavka(const std::string& prikaz) {
  return Format("EXEC(%s)", {SqlNStr(prikaz)});
}
