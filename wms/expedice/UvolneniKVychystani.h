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
//! The release of issue `id` for picking as one unit of work: the flag, the dispatch time and the ramp are
//! written and the picking requirements computed in one transaction, so that a failure of either leaves
//! the issue as it was and reaches the caller with the server's text.
std::string SqlUvolneni(long long id, com::DateTime kdy, long long rampa);
//! The date part of `datum` with the time of day of `cas`.
com::DateTime Spoj(com::DateTime datum, com::DateTime cas);

}  // namespace uvolneni
