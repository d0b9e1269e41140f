#include "plgTextPortalu.h"

#include <cstdint>

namespace {

constexpr std::string_view kNahrada = "\xEF\xBF\xBD";  // U+FFFD

bool Ridici(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 ||
         c == 0x2029 ||                                // line and paragraph separator
         c == 0x061C || c == 0x200E || c == 0x200F ||  // directional marks
         (c >= 0x202A && c <= 0x202E) ||               // embeddings and overrides
         (c >= 0x2066 && c <= 0x2069) ||               // isolates
         c == 0xFDD0 || c == 0xFDD1;                   // what a text document takes for frame breaks
}

// The length of the UTF-8 sequence at `i` and its character; 0 when the bytes there are not UTF-8.
std::size_t Znak(std::string_view t, std::size_t i, char32_t& c) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[i + k]); };
  const unsigned char p = b(0);
  std::size_t n;
  char32_t min;
  if (p < 0x80) {
    c = p;
    return 1;
  } else if (p >= 0xC2 && p <= 0xDF) {
    n = 2, c = p & 0x1F, min = 0x80;
  } else if (p >= 0xE0 && p <= 0xEF) {
    n = 3, c = p & 0x0F, min = 0x800;
  } else if (p >= 0xF0 && p <= 0xF4) {
    n = 4, c = p & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > t.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b(k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

std::string BezRidicichZnaku(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = Znak(text, i, c);
    if (n == 0) {
      out += kNahrada;
      ++i;
      continue;
    }
    if (Ridici(c))
      out += kNahrada;
    else
      out.append(text.substr(i, n));
    i += n;
  }
  return out;
}
