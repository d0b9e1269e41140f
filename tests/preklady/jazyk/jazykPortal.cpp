// A language library as the translation portal hands it out (packed into "<system name>Lng<n>.zip"): kind W,
// with a translation of message 15 ("Zavřít") in the language JAZYK.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const char16_t* CtiOznamIDW(std::uint32_t cislo) {
  if (cislo != 5000015) return nullptr;
#if JAZYK == 12
  return u"Schließen";
#else
  return u"Close";
#endif
}
