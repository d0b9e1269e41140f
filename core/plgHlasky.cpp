#include "plgHlasky.h"

#include <charconv>

#include "plgJazyky.h"

std::string Hlaska(TplgTxt index) {
  return Jazyky().Hlaska(index);
}

std::string HlaskaZCisla(const std::string& text) {
  // Only the whole text as a plain decimal number counts; spaces, signs or trailing characters do not.
  std::uint64_t cislo = 0;
  const char* konec = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), konec, cislo);
  if (text.empty() || ec != std::errc() || p != konec) return text;
  if (cislo <= plgCisloHlasky0 || cislo > plgCisloHlasky0 + plgPosledniHlaskaJadra) return text;
  return Hlaska(static_cast<TplgTxt>(cislo - plgCisloHlasky0));
}
