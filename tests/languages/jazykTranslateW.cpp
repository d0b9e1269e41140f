// Test language library of kind W through TranslateW only (German).
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const char16_t* TranslateW(std::uint32_t cislo) {
  switch (cislo) {
    case 5000060:
      return u"Unbekannte Aktion!";
    case 5000085:
      return u"Nein";
    default:
      return u"";
  }
}
