// External action records: the plug-in's action sets on host overviews.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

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

//! The reserved action GUID with which an action set is asked for its registration text.
inline constexpr const char* plgGUIDRegistraceAkci = "{224BFCE4-62A1-4990-B723-FCF5BD14F45D}";

//! An action's GUID must not be the reserved one (fatal otherwise).
void KontrolaGUIDAkce(const std::string& guid);

//! The action GUIDs met during one installation run: each must be unique and well formed.
class TplgGUIDyAkciInstalace {
 public:
  //! Checks and remembers the GUID of the action `akce` of the action set `trida` (fatal on an error).
  void Pridej(const std::string& guid, const std::string& akce, const std::string& trida);

 private:
  std::set<std::string> FGuidy;
};

class TplgSeznamGUID;
//! Self-check of the external actions (index 0 the placeholder), their GUIDs in the shared list.
void SelfCheckExtAkci(const std::vector<TplgExtAkceDef>& akce, TplgSeznamGUID& guidy);
