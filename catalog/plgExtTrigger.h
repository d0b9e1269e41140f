// External trigger records: triggers the plug-in puts on host tables.
#pragma once
#include <string>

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
