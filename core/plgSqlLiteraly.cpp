#include "plgSqlLiteraly.h"

#include "TDatumCas.h"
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
