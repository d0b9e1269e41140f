#include "plgText.h"

#include <QString>

#include "com/WideString.h"

std::string Orizni(std::string_view s, std::string_view znaky) {
  const std::size_t b = s.find_first_not_of(znaky);
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(znaky);
  return std::string(s.substr(b, e - b + 1));
}

std::string BezZnaku(std::string_view s, std::string_view znaky) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (znaky.find(c) == std::string_view::npos) out += c;
  return out;
}

std::string NahradVse(std::string_view text, std::string_view co, std::string_view cim) {
  // An empty pattern would match at the same position forever, as pos would not advance.
  if (co.empty()) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  // The search resumes after the match in the source, so inserted text is not searched again:
  // "aaa" with "aa" replaced by "b" gives "ba".
  for (std::size_t f; (f = text.find(co, pos)) != std::string_view::npos; pos = f + co.size()) {
    out.append(text, pos, f - pos);
    out.append(cim);
  }
  out.append(text, pos, std::string_view::npos);
  return out;
}

std::string DupeChar(int pocet, char32_t znak) {
  std::string jeden;
  com::appendUtf8(jeden, znak);
  std::string s;
  for (int i = 0; i < pocet; ++i) s += jeden;
  return s;
}

std::string ReplaceLineBreaks(const std::string& text, const std::string& nahrada) {
  // The pair goes first so that it yields one replacement and no stray "\n". A lone "\n" stays.
  return NahradVse(NahradVse(text, "\r\n", nahrada), "\r", nahrada);
}

// Only blanks count as empty space here: line breaks and the emphasis character of code 1 are content.
std::string JoinNonEmpty(const std::string& prvni, const std::string& druhy, const std::string& oddelovac) {
  if (!Orizni(prvni, " ").empty() && !Orizni(druhy, " ").empty()) return prvni + oddelovac + druhy;
  return prvni + druhy;
}

bool StejneBezVelikostiUnicode(std::string_view a, std::string_view b) {
  return QString::fromUtf8(a.data(), qsizetype(a.size()))
             .compare(QString::fromUtf8(b.data(), qsizetype(b.size())), Qt::CaseInsensitive) == 0;
}
