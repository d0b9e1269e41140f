// Test language library that cannot be loaded: it needs a function that no library provides.
#include <cstdint>

#define EXPORT extern "C" __attribute__((visibility("default")))

extern "C" const char* plgFunkceKteraNikdeNeni(std::uint32_t cislo);

EXPORT const char* CtiOznamID(std::uint32_t cislo) {
  return plgFunkceKteraNikdeNeni(cislo);
}
