// Change-script records: one-off T-SQL run once when the installed version is older than the script.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

//! One change script (index 0 of the catalog is an empty placeholder).
struct TplgZmenovySkript {
  //! Version from which the script applies (the library's version encoding).
  std::int64_t PlatiOd = 0;
  //! T-SQL text.
  std::string Skript{};
};

//! Self-check of the change scripts (index 0 the placeholder).
void SelfCheckZmen(const std::vector<TplgZmenovySkript>& zmeny, std::int64_t verzePluginu);
