#include "JsonValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace host {

using nlohmann::json;

namespace {
// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(int y, unsigned m, unsigned d) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the year's end. 1970-01-01 becomes year 1969, era 4, year 369 of the era, day 306
  // of that year; 584388 + 135080 - 719468 gives 0.
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}
void civilFromDays(long z, int& y, unsigned& m, unsigned& d) {
  // The inverse of daysFromCivil: it shifts to the same March-based count, splits off 400-year
  // eras of 146097 days, and moves January and February back into the following year at the end.
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int>(yoe) + static_cast<int>(era * 400);
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y += m <= 2;
}
// This is -25569; subtracting it turns days since 1970 into days since 1899-12-30, so 1900-01-01
// encodes as 2.
const long kEpochOffset = daysFromCivil(1899, 12, 30);
}  // namespace

double encodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
  long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset;
  double frac = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + ms) / 86400000.0;
  return static_cast<double>(days) + frac;
}

std::string formatDateTime(double value) {
  // Rounding down rather than towards zero keeps the time of day positive before the epoch: -0.25
  // is 18:00 on 1899-12-29.
  long days = static_cast<long>(std::floor(value));
  long ms = std::lround((value - static_cast<double>(days)) * 86400000.0);
  // Rounding to milliseconds can reach a full day, which would print as hour 24; the excess moves
  // to midnight of the next day.
  if (ms >= 86400000) {
    ++days;
    ms -= 86400000;
  }
  int y;
  unsigned m, d;
  civilFromDays(days + kEpochOffset, y, m, d);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02ld:%02ld:%02ld.%03ld", y, m, d, ms / 3600000,
                (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
  return buf;
}

com::Variant variantFromJson(const json& j) {
  if (j.is_null()) return com::Variant::null();
  if (j.is_boolean()) return com::Variant(j.get<bool>());
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) return com::Variant(static_cast<std::int32_t>(v));
    return com::Variant(v);
  }
  if (j.is_number()) return com::Variant(j.get<double>());
  if (j.is_string()) return com::Variant::fromUtf8(j.get<std::string>());
  if (j.is_object()) {
    if (j.contains("empty")) return com::Variant();
    if (j.contains("datetime")) {
      std::string s = j["datetime"].get<std::string>();
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, ms = 0, used = 0;
      int n = std::sscanf(s.c_str(), "%d-%d-%d%n %d:%d:%d%n.%d%n", &y, &mo, &d, &used, &h, &mi, &se, &used,
                          &ms, &used);
      // A date the calendar has, written whole: 2024-02-30 is no day, and nothing may follow what was read.
      static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
      const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
      const bool ok = (n == 3 || n == 6 || n == 7) && static_cast<std::size_t>(used) == s.size() && y >= 1 &&
                      y <= 9999 && mo >= 1 && mo <= 12 && d >= 1 && d <= kDays[mo - 1] &&
                      (mo != 2 || d <= 28 || leap) && h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && se >= 0 &&
                      se <= 59 && ms >= 0 && ms <= 999;
      if (!ok) throw std::invalid_argument("bad datetime '" + s + "' (YYYY-MM-DD[ hh:mm:ss[.mmm]])");
      return com::Variant(com::DateTime{encodeDateTime(y, mo, d, h, mi, se, ms)});
    }
    if (j.contains("binary")) {
      std::string hex = j["binary"].get<std::string>();
      com::Binary b;
      auto digit = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                      : -1;
      };
      if (hex.size() % 2 || !std::all_of(hex.begin(), hex.end(), [&](char c) { return digit(c) >= 0; }))
        throw std::invalid_argument("bad binary '" + hex + "' (an even number of hexadecimal digits)");
      for (std::size_t i = 0; i < hex.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(digit(hex[i]) * 16 + digit(hex[i + 1])));
      return com::Variant(std::move(b));
    }
  }
  throw std::invalid_argument("unsupported value " + j.dump());
}

json variantToJson(const com::Variant& v) {
  using K = com::Variant::Kind;
  switch (v.kind()) {
    case K::Empty:
      return json{{"empty", true}};
    case K::Null:
      return nullptr;
    case K::Int32:
    case K::Int64:
      return v.toInt64();
    case K::Double:
      return v.toDouble();
    case K::Bool:
      return v.toBool();
    case K::Text:
      return v.toUtf8();
    case K::DateTime:
      return json{{"datetime", formatDateTime(v.dateTime().value)}};
    case K::Binary:
      return json{{"binary", v.toUtf8()}};
  }
  return nullptr;
}

ResultSet resultSetFromJson(const json& j) {
  ResultSet rs;
  if (!j.is_object()) throw std::invalid_argument("a result set must be an object");
  for (const auto& c : j.value("columns", json::array())) rs.columns.push_back(c.get<std::string>());
  for (const auto& r : j.value("rows", json::array())) {
    // Checked before the cells are converted, so each stored row has exactly one value per column.
    // A missing "columns" or "rows" member counts as an empty array.
    if (!r.is_array() || r.size() != rs.columns.size())
      throw std::invalid_argument("a row must be an array with one value per column");
    std::vector<com::Variant> row;
    for (const auto& v : r) row.push_back(variantFromJson(v));
    rs.rows.push_back(std::move(row));
  }
  return rs;
}

json resultSetToJson(const ResultSet& rs) {
  json rows = json::array();
  for (const auto& r : rs.rows) {
    json row = json::array();
    for (const auto& v : r) row.push_back(variantToJson(v));
    rows.push_back(std::move(row));
  }
  return json{{"columns", rs.columns}, {"rows", std::move(rows)}};
}

void checkJsonNesting(const std::string& text, const std::string& path) {
  int depth = 0;
  std::size_t line = 1;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') ++line;
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonNesting)
        throw FileError(path + ":" + std::to_string(line) + ": values nested deeper than " +
                        std::to_string(kMaxJsonNesting) + " levels");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

json readJsonFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) throw FileError(path + ": is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(path + ": cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  const std::string text = buf.str();
  // Deeper values are no file a person writes, and every walk of them (an error text that shows one, say)
  // would run out of stack.
  checkJsonNesting(text, path);
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    std::size_t upto = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    std::size_t line = 1;
    for (std::size_t i = 0; i < upto; ++i)
      if (text[i] == '\n') ++line;
    throw FileError(path + ":" + std::to_string(line) + ": malformed JSON: " + e.what());
  }
}

}  // namespace host
