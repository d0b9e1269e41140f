// The plug-in's browses as the host numbers them: a registered browse's TabObecnyPrehled.Cislo moved above
// the host's own numbers, and back.
#pragma once
#include <string>
#include <string_view>

#include "plgOrbeno.h"

//! The host numbers a registered plug-in browse as its TabObecnyPrehled.Cislo plus this.
inline constexpr int plgPosunCislaPrehledu = 100000;

//! The host number of a plug-in browse (view name "hvw_..."), 0 for any other view; throws message 86
//! when the browse is not registered.
int CisloPrehleduPluginu(const TOrbeno& H, const std::string& jmenoView, const std::string& jmenoPrehledu);
//! The view name of a plug-in browse by its host number (empty below 100000); throws message 87.
std::string NazevPrehleduZCisla(const TOrbeno& H, int cislo);
//! True when the name begins with "hvw_", in any case.
bool JePohledPluginu(std::string_view text);
