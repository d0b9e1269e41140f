// Test language library of kind CP: each text names the code page it is written in.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const char* TranslateCP(std::uint32_t cislo, std::uint32_t* kodovaStranka) {
  switch (cislo) {
    case 5000060:  // "Неизвестное действие!" in code page 1251
      *kodovaStranka = 1251;
      return "\xCD\xE5\xE8\xE7\xE2\xE5\xF1\xF2\xED\xEE\xE5 \xE4\xE5\xE9\xF1\xF2\xE2\xE8\xE5!";
    case 5000002:  // "Отмена" in code page 1251
      *kodovaStranka = 1251;
      return "\xCE\xF2\xEC\xE5\xED\xE0";
    case 5000010:  // "Ελληνικά" in UTF-8
      *kodovaStranka = 65001;
      return "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC";
    case 5000013:  // "Usuń" with the default code page, which is 1250
      *kodovaStranka = 0;
      return "Usu\xF1";
    case 5000015:  // a code page no converter knows
      *kodovaStranka = 4242;
      return "Close";
    default:
      *kodovaStranka = 1251;
      return "";
  }
}
