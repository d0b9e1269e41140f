// External trigger records: triggers the plug-in puts on host tables.
#pragma once
#include <string>
#include <vector>

#include "plgLegislativa.h"

//! One external trigger (index 0 of the catalog is an empty placeholder).
struct TplgExterniTrigger {
  //! Host table.
  std::string JmenoTabulky{};
  //! Legislation set; empty = all.
  TplgMnozinaLegislativa Legislativa{};
  //! The whole CREATE TRIGGER text ("CREATE TRIGGER et_" + table name ...).
  std::string TriggerSkript{};
};

//! Self-check of the external triggers (index 0 the placeholder).
void SelfCheckExtTriggeru(const std::vector<TplgExterniTrigger>& triggery);
