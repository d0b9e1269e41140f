// Relation records: relations between overviews registered in the host.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plgHlasky.h"
#include "plgLegislativa.h"

//! Type of one direction of a relation.
enum TplgTypVztahu : std::uint8_t { tvZadny, tv11, tv1N };

//! One relation (index 0 of the catalog is an empty placeholder); fields in catalog order.
struct TplgVztahDef {
  //! GUID of the relation, in braces.
  std::string GUIDVazby{};
  //! Legislation set; empty = all.
  TplgMnozinaLegislativa Legislativa{};
  //! Left object: view or table name.
  std::string TabLStr{};
  //! Public name of the left-to-right direction and its message.
  std::string NazevLP{};
  TplgTxt NazevLPTxt = 0;
  //! System name of the left-to-right direction.
  std::string NazevLPSys{};
  //! Type of the left-to-right direction.
  TplgTypVztahu TypLP = tvZadny;
  //! Right object.
  std::string TabPStr{};
  //! The same for the right-to-left direction.
  std::string NazevPL{};
  TplgTxt NazevPLTxt = 0;
  std::string NazevPLSys{};
  TplgTypVztahu TypPL = tvZadny;
  //! Join condition; "<HT>" stands for the main table when both sides are the same object.
  std::string Join{};
};

//! Self-check of the relations (index 0 the placeholder).
void SelfCheckVazeb(const std::vector<TplgVztahDef>& vazby);
