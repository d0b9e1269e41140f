// External action records: the plug-in's action sets on host overviews.
#pragma once
#include <cstdint>
#include <string>

#include "plgLegislativa.h"

//! One external action (index 0 of the catalog is an empty placeholder).
struct TplgExtAkceDef {
  //! Number of the host overview (1 to 99999).
  std::int32_t BrowseID = 0;
  //! Name of the action set attached to that overview (class registry, plgTridy.h).
  std::string DMAkceClass{};
  //! Name of the editor form; empty = none.
  std::string EditorClass{};
  //! GUIDs of the New and Edit commands; empty = not offered.
  std::string GUID_ActionNew{};
  std::string GUID_ActionEdit{};
  //! Legislation set; empty = all.
  TplgMnozinaLegislativa Legislativa{};
};
