// What the release dialog decides without its widgets: the filter of the ramp look-up, the check of OK
// and the dispatch date-time composed of the two pickers.
#pragma once
#include <optional>
#include <string>

#include "com/Variant.h"

namespace uvolneni {

//! The host's browse of storage locations the ramp is picked from.
inline constexpr int kPrehledUmisteni = 11276;

//! Only the dispatch ramps of the warehouse.
std::string PodminkaRampy(const std::string& sklad);
//! "Údaje nejsou zadány" when the date or the ramp is missing, else empty.
std::string Kontrola(bool datumZadan, const std::optional<long long>& rampa);
//! The date part of `datum` with the time of day of `cas`.
com::DateTime Spoj(com::DateTime datum, com::DateTime cas);

}  // namespace uvolneni
