// Variants and result sets as JSON, for the rules, answers, state and transcript files.
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "Database.h"
#include "com/Variant.h"

namespace host {

//! A file of the host substitute that cannot be used: the text names the file and, where known, the line.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

//! null → Null, whole numbers → Int32/Int64, other numbers → Double, booleans, strings → Text,
//! {"datetime": "yyyy-mm-dd hh:nn:ss[.zzz]"}, {"binary": "0AFF"}, {"empty": true}.
com::Variant variantFromJson(const nlohmann::json& j);
nlohmann::json variantToJson(const com::Variant& v);

//! {"columns": [...], "rows": [[...], ...]}.
ResultSet resultSetFromJson(const nlohmann::json& j);
nlohmann::json resultSetToJson(const ResultSet& rs);

//! How deep the values of an answers or rules file may nest.
constexpr int kMaxJsonNesting = 256;
//! Refuses (FileError naming the file and the line) a JSON text whose arrays and objects nest deeper than
//! kMaxJsonNesting, before anything parses it.
void checkJsonNesting(const std::string& text, const std::string& path);
//! Reads and parses a JSON file; a parse error names the file and the line, as does nesting too deep, and a
//! folder is refused as one.
nlohmann::json readJsonFile(const std::string& path);

//! Days since 1899-12-30 for a calendar date and time, and back.
double encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0);
std::string formatDateTime(double value);

}  // namespace host
