#include "plgSqlLiteraly.h"

#include <cmath>

#include "TDatumCas.h"
#include "plgChyba.h"
#include "plgFormat.h"
#include "plgText.h"

std::string SqlNStr(std::string_view text) {
  // Doubling the quote is all T-SQL needs: inside N'...' nothing else ends the literal.
  std::string s = "N'";
  s.reserve(text.size() + 3);
  for (char c : text) {
    s += c;
    if (c == '\'') s += '\'';
  }
  s += '\'';
  return s;
}

std::string SqlJmeno(std::string_view jmeno) {
  // Inside [...] only "]" ends the identifier; doubled, it stands for itself.
  std::string s = "[";
  s.reserve(jmeno.size() + 3);
  for (char c : jmeno) {
    s += c;
    if (c == ']') s += ']';
  }
  s += ']';
  return s;
}

// Only blanks make a text empty here: line breaks and the emphasis character of code 1 are content.
std::string SqlNStrOrNull(std::string_view text) {
  return Orizni(text, " ").empty() ? "NULL" : SqlNStr(text);
}

std::string SqlDateTimeText(com::DateTime d) {
  const TDatumCas t = RozlozDatumCas(d);
  return Format("%.4d%.2d%.2d %.2d:%.2d:%.2d", {t.Rok, t.Mesic, t.Den, t.Hodina, t.Minuta, t.Sekunda});
}

std::string SqlDateTimeQuoted(com::DateTime d) {
  return "'" + SqlDateTimeText(d) + "'";
}

std::string SqlDatum(com::DateTime d) {
  if (d.value == 0) return "NULL";
  const TDatumCas t = RozlozDatumCas(d);
  return Format("'%.4d%.2d%.2d'", {t.Rok, t.Mesic, t.Den});
}

std::string SqlDatumCas(com::DateTime d, bool uvozovky) {
  if (d.value == 0) return "NULL";
  const TDatumCas t = RozlozDatumCas(d);
  const std::string s = Format("%.4d%.2d%.2d %.2d:%.2d:%.2d.%.3d",
                               {t.Rok, t.Mesic, t.Den, t.Hodina, t.Minuta, t.Sekunda, t.Milisekunda});
  return uvozovky ? "'" + s + "'" : s;
}

std::string SqlFloat(double hodnota, std::string_view format) {
  if (!std::isfinite(hodnota)) throw EPlgChyba("Číslo bez konečné hodnoty nelze zapsat do SQL!");
  return Format(format, {hodnota});
}

std::string SqlBinary(const com::Binary& data) {
  static const char* hex = "0123456789ABCDEF";
  std::string s = "0x";
  s.reserve(2 + data.size() * 2);
  for (std::uint8_t b : data) {
    s += hex[b >> 4];
    s += hex[b & 15];
  }
  return s;
}
