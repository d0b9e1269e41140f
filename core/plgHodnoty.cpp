/*
 * Picks one of two ready values or rounds a number, without any shared state.
 */
#include "plgHodnoty.h"

#include <cmath>

Variant IfThenVar(bool podminka, const Variant& ano, const Variant& ne) {
  return podminka ? ano : ne;
}

std::string IfThenStr(bool podminka, const std::string& ano, const std::string& ne) {
  return podminka ? ano : ne;
}

Variant NvlVar(const Variant& hodnota, const Variant& nahrada) {
  return hodnota.isNullOrEmpty() ? nahrada : hodnota;
}

double RoundToDecimals(double hodnota, int desetin, bool oriznout) {
  const double p = std::pow(10.0, desetin);
  const double znamenko = hodnota < 0 ? -1.0 : 1.0;
  // Halves move away from zero because the sign is set aside: -0.5 becomes 0.5 + 0.5 = 1, then -1.
  return znamenko * std::trunc(std::fabs(hodnota) * p + (oriznout ? 0.0 : 0.5)) / p;
}
