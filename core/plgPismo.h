// The substitution of the old system font by an installed successor.
#pragma once
#include <string>
#include <vector>

//! "MS Sans Serif" replaced by an installed "Microsoft Sans Serif" or "Tahoma"; other names stay.
std::string NahradPismo(const std::string& pismo);
//! The same against a given list of installed font families.
std::string NahradPismo(const std::string& pismo, const std::vector<std::string>& nainstalovana);
