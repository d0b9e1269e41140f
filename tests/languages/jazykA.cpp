// Test language library of kind A (Polish, code page 1250). Some numbers have no translation: an empty
// text or a null pointer. It also exports TranslateW, which must not be used because CtiOznamID comes first.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const char* CtiOznamID(std::uint32_t cislo) {
  switch (cislo) {
    case 5000003:
      return "Zapisa\xE6 zmiany ?";
    case 5000013:
      return "Usu\xF1";
    case 5000015:
      return "Zamknij";
    case 5000060:
      return "Nieznana akcja!";
    case 5000008:
      return nullptr;
    default:
      return "";
  }
}

EXPORT const char16_t* TranslateW(std::uint32_t) {
  return u"TranslateW must not be used";
}
