// The handling-unit module as the plug-in sees it: the names of its tables, views and procedures, the
// movement kind that places units, and the look-up of its browses in the host. The module is installed in
// the database before the plug-in; the plug-in creates none of these objects.
#pragma once
#include <string>

#include "plgOrbeno.h"

namespace manjed {

// Tables.
inline constexpr const char* tabManJed = "Vorkan_ManJed";
inline constexpr const char* tabManJedPol = "Vorkan_ManJedPol";
inline constexpr const char* tabKategorieManJed = "Vorkan_KategorieManJed";
inline constexpr const char* tabPohybManJed = "Vorkan_PohybManJed";
inline constexpr const char* tabPohybManJedStruk = "Vorkan_PohybManJedStruk";
inline constexpr const char* tabPohybManJedPolOZ = "Vorkan_PohybManJedPolOZ";
inline constexpr const char* tabEdiObalyBar = "ASV_BAR_EDI_obaly";

// Views; the first three are also the system names of the module's browses.
inline constexpr const char* vwManJed = "hvw_Vorkan_ManJed";
inline constexpr const char* vwKategorieManJed = "hvw_Vorkan_KategorieManJed";
inline constexpr const char* vwEdiObaly = "hvw_EDI_obaly";
inline constexpr const char* vwManJedPol = "hvw_Vorkan_ManJedPol";
inline constexpr const char* vwStrukManJed = "hvw_Vorkan_StrukManJed";

// Procedures.
inline constexpr const char* procNovaManJed = "DUV_Vorkan_ManJed_GetNewManJed";
inline constexpr const char* procPolozkaManJed = "DUV_Vorkan_ManJed_GetManJedPol";
inline constexpr const char* procSmazaniManJed = "DUV_Vorkan_ManJed_SmazaniManJed";

//! `RadMJ`: a first-order unit (box) and a second-order unit (pallet).
inline constexpr int radKrabice = 1;
inline constexpr int radPaleta = 2;

//! `DruhPohybu` of a movement request that takes effect in the same batch: placing a unit at a location
//! (`SkladCil`, `IDUmisteniCil`), under a parent (`IDManJedCil`), or out of stock (all three NULL).
inline constexpr int pohybUmisteni = 3;

//! `TypRadku` of `hvw_Vorkan_StrukManJed` for an item line.
inline constexpr int typRadkuPolozka = 1;

//! The statement that reads the host number (`Cislo` + 100000) of the module's browse over `view`, 0 when
//! the browse is not registered.
std::string SqlCisloPrehledu(const std::string& view);

//! The host number of the module's browse over `view`, 0 when it is not registered.
int CisloPrehledu(const TOrbeno& H, const std::string& view);

//! The message shown when the module's browses are not registered (the module is not installed).
inline constexpr const char* hlaskaChybiModul =
    "Vyskytla se neočekávaná chyba. Pravděpodobně nemáte nainstalovaný plugin \"Lomarit\".";

}  // namespace manjed
