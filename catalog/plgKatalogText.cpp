/*
 * Folds, splits, counts and replaces UTF-8 text for the catalog checks, and passes formatted
 * definition errors to the fatal-error handler. Work without regard to case runs through Velka,
 * which decodes the text character by character and maps each one with VelkyZnak. Replacement
 * searches the folded copies but takes the kept text from the original. No state is held between
 * calls.
 */
#include "plgKatalogText.h"

#include "com/WideString.h"
#include "plgFatal.h"

namespace plg_katalog {

namespace {

char32_t VelkyZnak(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  // 0xF7 is the division sign; subtracting 0x20 would turn it into the multiplication sign 0xD7.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Here the even code is the capital, so 0x10D (č) gives 0x10C; in the ranges from 0x139 and
  // 0x179 the odd code is, so 0x17E (ž) gives 0x17D.
  if (c >= 0x100 && c <= 0x137) return (c % 2) ? c - 1 : c;
  if (c >= 0x139 && c <= 0x148) return (c % 2) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return (c % 2) ? c - 1 : c;
  if (c >= 0x179 && c <= 0x17E) return (c % 2) ? c : c - 1;
  return c;
}

}  // namespace

void ChybaKatalogu(std::string_view format, std::initializer_list<TFmtArg> args) {
  ChybaBuildu(Format(format, args));
}

std::string Velka(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t c;
    if (!com::decodeUtf8(s, i, c)) {
      // Bytes that are no well-formed UTF-8 pass unchanged.
      out += s[i++];
      continue;
    }
    com::appendUtf8(out, VelkyZnak(c));
  }
  return out;
}

bool StejneBezVelikosti(std::string_view a, std::string_view b) {
  return Velka(a) == Velka(b);
}

std::vector<std::string> Radky(std::string_view s) {
  std::vector<std::string> r;
  std::size_t z = 0;
  while (z <= s.size()) {
    std::size_t k = s.find_first_of("\r\n", z);
    std::string radek = Orizni(s.substr(z, k == std::string_view::npos ? std::string_view::npos : k - z));
    if (!radek.empty()) r.push_back(std::move(radek));
    if (k == std::string_view::npos) break;
    // CR LF leaves an empty piece between its two characters, which the test above drops.
    z = k + 1;
  }
  return r;
}

std::size_t PocetZnaku(std::string_view s) {
  return com::utf8Length(s);
}

bool JeIdentifikator(std::string_view s) {
  auto pismeno = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (s.empty() || !pismeno(s[0])) return false;
  for (char c : s)
    if (!pismeno(c) && !(c >= '0' && c <= '9')) return false;
  return true;
}

std::string NahradBezVelikosti(std::string_view s, std::string_view co, std::string_view cim) {
  // An empty pattern would match at z without moving it on, and the loop would not end.
  if (co.empty()) return std::string(s);
  // Upper-casing keeps the byte length of every letter it folds here, so positions carry over.
  const std::string vs = Velka(s), vco = Velka(co);
  std::string r;
  std::size_t z = 0;
  while (true) {
    std::size_t k = vs.find(vco, z);
    if (k == std::string::npos) break;
    r.append(s.substr(z, k - z));
    r.append(cim);
    z = k + co.size();
  }
  r.append(s.substr(z));
  return r;
}

}  // namespace plg_katalog
