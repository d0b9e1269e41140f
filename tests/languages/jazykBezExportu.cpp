// Test language library that loads but has none of the four translation exports.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const char* CtiOznam(std::uint32_t) {
  return "a near miss of the export's name";
}
