// Folder records: the folders of the host's tree of overviews that group the plug-in's overviews.
#pragma once
#include <string>
#include <vector>

//! Identifier of a folder; the plug-in's own enumeration supplies the values from 1 on.
using TplgSoudek = int;
//! "Not shown in any folder".
inline constexpr TplgSoudek sdNeniVidet = 0;

//! One folder.
struct TplgSoudekDef {
  //! Equals the record's index.
  TplgSoudek SelfIdent = sdNeniVidet;
  //! Folder name (at most 40 characters); index 0 has none.
  std::string Jmeno{};
};

//! Self-check of the folders: self-identifiers, names, their length and uniqueness.
void SelfCheckSoudku(const std::vector<TplgSoudekDef>& soudky);
