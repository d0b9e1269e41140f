// Test language library of kind W through CtiOznamIDW (English).
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const char16_t* CtiOznamIDW(std::uint32_t cislo) {
  switch (cislo) {
    case 5000007:
      return u"(none)";
    case 5000008:
      return u"The plug-in needs Orbenou version \001%s\001 at least!";
    case 5000060:
      return u"Unknown action!";
    case 5000161:
      return u"Trigger changed in the database ✓";
    default:
      return nullptr;
  }
}

// Present as well, but CtiOznamIDW comes first.
EXPORT const char16_t* TranslateW(std::uint32_t) {
  return u"TranslateW must not be used";
}
