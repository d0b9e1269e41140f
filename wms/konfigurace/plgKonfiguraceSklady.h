// The warehouses allowed to generate labels as the configuration stores them: "," followed by each
// warehouse number and ",", so that every number stands between two commas; "," for none.
#pragma once
#include <string>
#include <vector>

namespace konfigurace {

//! The entries of the stored text: split at every ",", the piece before the first comma and an empty piece
//! after the last one skipped.
std::vector<std::string> RozeberSkladyVC(const std::string& text);
//! The stored text of the list.
std::string SestavSkladyVC(const std::vector<std::string>& sklady);
//! Appends the warehouse when it is not listed yet; true when it was appended.
bool PridejSklad(std::vector<std::string>& sklady, const std::string& sklad);

}  // namespace konfigurace
