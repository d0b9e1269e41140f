#include "SimEval.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "Database.h"
#include "com/WideString.h"

namespace host {

namespace {

using Kind = SimExpr::Kind;
using VK = com::Variant::Kind;

// The false is the guid flag: a uniqueidentifier is held as a Binary variant, and only this flag
// tells it from a plain binary value.
SimValue val(com::Variant v) {
  return SimValue{std::move(v), false};
}
SimValue boolean(bool b) {
  return val(com::Variant(b));
}
// Stands both for a NULL value and for a condition that is neither true nor false.
SimValue unknown() {
  return SimValue{};
}

// Bool counts as a number, so a bit can take part in arithmetic and comparisons without a
// conversion.
bool isNumber(const com::Variant& v) {
  return v.kind() == VK::Int32 || v.kind() == VK::Int64 || v.kind() == VK::Double || v.kind() == VK::Bool;
}
bool isIntegral(const com::Variant& v) {
  return v.kind() == VK::Int32 || v.kind() == VK::Int64 || v.kind() == VK::Bool;
}

// Takes off spaces only, not tabs or line ends, because this decides which trailing characters
// LEN, comparisons and truncation checks disregard.
std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Does not return, so a lambda that ends in this call needs no value after it.
[[noreturn]] void conversionFailed(const SimValue& v, const char* type) {
  throw SqlError(
      245, 16,
      "Conversion failed when converting the nvarchar value '" + simText(v) + "' to data type " + type + ".");
}

// 220 names the value for the small integer types; int and bigint get the general overflow text.
[[noreturn]] void integerOverflow(const std::string& type, double value) {
  // Only these two types show the value, which is why arith can pass 0 for int and bigint.
  if (type == "tinyint" || type == "smallint") {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.0f", value);
    throw SqlError(220, 16, "Arithmetic overflow error for data type " + type + ", value = " + buf + ".");
  }
  throw SqlError(8115, 16, "Arithmetic overflow error converting expression to data type " + type + ".");
}

// The kind chosen here decides later where arithmetic overflows: 5 becomes Int32 and is held to
// the int range, 3000000000 becomes Int64 and makes the whole operation bigint.
com::Variant integer(std::int64_t v) {
  if (v >= INT32_MIN && v <= INT32_MAX) return com::Variant(static_cast<std::int32_t>(v));
  return com::Variant(v);
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" and "1.5" give nothing,
// which lets callers try parseDouble next.
std::optional<std::int64_t> parseInteger(const std::string& text) {
  std::string s = trim(text);
  if (s.empty()) return 0;  // the server reads an empty text as 0
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return v;
}

std::optional<double> parseDouble(const std::string& text) {
  std::string s = trim(text);
  if (s.empty()) return 0.0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (*end != '\0') return std::nullopt;
  return v;
}

// Days since 1899-12-30 of a civil date.
double civilToDays(int y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the very end, where it shifts no other month.
  y -= m <= 2;
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  // Day within the March-based year, 0 for 1 March. 1970-01-01 is taken as month 10 of 1969 and
  // gives (153 * 10 + 2) / 5 + 0 = 306.
  int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long days1970 = static_cast<long>(era) * 146097 + doe - 719468;
  // 25569 is the number of days from 1899-12-30 to 1970-01-01, so 1970-01-01 gives 0 + 25569 and
  // 1900-01-01 gives 2.
  return static_cast<double>(days1970 + 25569);
}

// The inverse of civilToDays, with the same March-based year and 400-year eras of 146097 days; a
// change to one has to be matched in the other.
void daysToCivil(long days, int& y, int& m, int& d) {
  long z = days - 25569 + 719468;
  // Division truncates toward zero, so a negative day count is moved down first to land in the era
  // that contains it.
  long era = (z >= 0 ? z : z - 146096) / 146097;
  long doe = z - era * 146097;
  long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Takes yyyy-mm-dd or yyyymmdd, optionally followed by a time after blanks or a T. The second
// pattern is tried only when the first does not read all three fields, and %n tells where the time
// begins.
std::optional<com::DateTime> parseDateTime(const std::string& text) {
  std::string s = trim(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, ms = 0;
  int n = 0;
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3 ||
      std::sscanf(s.c_str(), "%4d%2d%2d%n", &y, &mo, &d, &n) == 3) {
    std::string rest = trim(s.substr(static_cast<std::size_t>(n)));
    if (!rest.empty() && rest[0] == 'T') rest = rest.substr(1);
    // A time needs at least hours and minutes; seconds and the fraction stay 0 when they are
    // absent.
    if (!rest.empty() && std::sscanf(rest.c_str(), "%d:%d:%d.%d", &h, &mi, &sec, &ms) < 2)
      return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59) return std::nullopt;
    // The time of day becomes the fraction of the day: 1900-01-01 12:00 is 2 + 43200000 / 86400000
    // = 2.5.
    return com::DateTime{civilToDays(y, mo, d) +
                         (h * 3600000.0 + mi * 60000.0 + sec * 1000.0 + ms) / 86400000.0};
  }
  return std::nullopt;
}

std::string dateText(com::DateTime t) {
  // Floor rather than truncation keeps the time part from going negative for dates before
  // 1899-12-30: -0.25 is day -1 at 18:00.
  long days = static_cast<long>(std::floor(t.value));
  long msTotal = std::lround((t.value - static_cast<double>(days)) * 86400000.0);
  // Rounding to milliseconds can reach a full day. A fraction of 0.999999999 rounds to 86400000
  // ms, which must print as 00:00:00.000 of the next day and not as hour 24.
  if (msTotal >= 86400000) {
    ++days;
    msTotal -= 86400000;
  }
  int y, m, d;
  daysToCivil(days, y, m, d);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02ld:%02ld:%02ld.%03ld", y, m, d, msTotal / 3600000,
                msTotal / 60000 % 60, msTotal / 1000 % 60, msTotal % 1000);
  return buf;
}

// A date and time as CONVERT writes it in a style (SQL Server's styles for datetime; 0 and 100 are the
// default). Styles below 100 are those of 100 and above with a two-digit year, except 0, 20, 21 and 23.
std::optional<std::string> dateStyleText(com::DateTime t, int style) {
  long days = static_cast<long>(std::floor(t.value));
  long ms = std::lround((t.value - static_cast<double>(days)) * 86400000.0);
  if (ms >= 86400000) {
    ++days;
    ms -= 86400000;
  }
  int y, m, d;
  daysToCivil(days, y, m, d);
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const long hh = ms / 3600000, mi = ms / 60000 % 60, ss = ms / 1000 % 60, mmm = ms % 1000;
  const bool century = style >= 100 || style == 0 || style == 20 || style == 21 || style == 23;
  const int base =
      style < 100 && style != 0 && style != 20 && style != 21 && style != 23 ? style + 100 : style;
  char yearText[8];
  std::snprintf(yearText, sizeof yearText, century ? "%04d" : "%02d", century ? y : y % 100);
  const std::string yy = yearText;
  char buf[64];
  auto two = [](long v) {
    char b[4];
    std::snprintf(b, sizeof b, "%02ld", v);
    return std::string(b);
  };
  const std::string mm = two(m), dd = two(d);
  switch (base) {
    case 0:
    case 100: {
      // mon dd yyyy hh:miAM, the day and the hour padded with a blank.
      const long h12 = hh % 12 == 0 ? 12 : hh % 12;
      std::snprintf(buf, sizeof buf, "%s %2d %s %2ld:%02ld%s", kMonths[m - 1], d, yy.c_str(), h12, mi,
                    hh < 12 ? "AM" : "PM");
      return std::string(buf);
    }
    case 101:
      return mm + "/" + dd + "/" + yy;
    case 102:
      return yy + "." + mm + "." + dd;
    case 103:
      return dd + "/" + mm + "/" + yy;
    case 104:
      return dd + "." + mm + "." + yy;
    case 105:
      return dd + "-" + mm + "-" + yy;
    case 106:
      return dd + " " + kMonths[m - 1] + " " + yy;
    case 107:
      return std::string(kMonths[m - 1]) + " " + dd + ", " + yy;
    case 108:
      return two(hh) + ":" + two(mi) + ":" + two(ss);
    case 110:
      return mm + "-" + dd + "-" + yy;
    case 111:
      return yy + "/" + mm + "/" + dd;
    case 112:
      return yy + mm + dd;
    case 20:
    case 120:
      return yy + "-" + mm + "-" + dd + " " + two(hh) + ":" + two(mi) + ":" + two(ss);
    case 21:
    case 121:
      std::snprintf(buf, sizeof buf, "%s-%s-%s %02ld:%02ld:%02ld.%03ld", yy.c_str(), mm.c_str(), dd.c_str(),
                    hh, mi, ss, mmm);
      return std::string(buf);
    case 23:
      return yy + "-" + mm + "-" + dd;
    case 126:
      // ISO 8601; the milliseconds are left out when they are 0.
      std::snprintf(buf, sizeof buf, "%s-%s-%sT%02ld:%02ld:%02ld", yy.c_str(), mm.c_str(), dd.c_str(), hh, mi,
                    ss);
      return std::string(buf) + (mmm ? "." + std::to_string(1000 + mmm).substr(1) : std::string());
    default:
      return std::nullopt;
  }
}

// A numeric value's text with its scale's digits, as the server writes a decimal.
std::string numericText(double x, int scale) {
  // A double holds about 15 significant digits: places beyond them are written as zeros, not as the noise
  // of its binary fraction.
  const double size = std::fabs(x);
  const int whole = size >= 1 ? static_cast<int>(std::floor(std::log10(size))) + 1 : 0;
  const int shown = std::min(scale, std::max(0, 15 - whole));
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", shown, x);
  std::string s = buf;
  if (shown < scale) s += (shown == 0 ? "." : "") + std::string(static_cast<std::size_t>(scale - shown), '0');
  if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);
  return s;
}

// The scale of a value in arithmetic with numerics: an integer has none to keep, a float is no numeric.
std::optional<int> numericScale(const SimValue& v) {
  if (v.scale >= 0) return v.scale;
  if (v.v.kind() == VK::Int32 || v.v.kind() == VK::Int64 || v.v.kind() == VK::Bool) return 0;
  return std::nullopt;
}

// Its precision in arithmetic with numerics: an integer has the digits of its type (int 10, bigint 19).
int numericPrecision(const SimValue& v) {
  if (v.precision >= 0) return v.precision;
  if (v.scale >= 0) return 38;
  return v.v.kind() == VK::Int64 ? 19 : v.v.kind() == VK::Bool ? 1 : 10;
}

// The server's byte order of a uniqueidentifier: the first three groups little-endian.
constexpr int kGuidOrder[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

std::optional<com::Binary> parseGuid(const std::string& text) {
  std::string s = trim(text);
  // The form in braces is 38 characters long; what is inside must then pass the same checks as the
  // bare form.
  if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
  if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return std::nullopt;
  std::string hexDigits;
  for (char c : s)
    if (c != '-') {
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
      hexDigits += c;
    }
  std::uint8_t canonical[16];
  for (int i = 0; i < 16; ++i)
    canonical[i] = static_cast<std::uint8_t>(std::stoi(hexDigits.substr(i * 2, 2), nullptr, 16));
  com::Binary b(16);
  // Moves the bytes from the order they are written in to the stored order: a text that starts
  // 00112233 is stored as 33 22 11 00.
  for (int i = 0; i < 16; ++i) b[i] = canonical[kGuidOrder[i]];
  return b;
}

// Undoes the reordering of parseGuid and writes upper-case digits, so two equal values give the
// same text however they were typed. compareSim relies on that.
std::string guidText(const com::Binary& b) {
  std::uint8_t canonical[16] = {};
  // A value shorter than 16 bytes leaves the remaining bytes 0 instead of reading past its end.
  for (int i = 0; i < 16 && i < static_cast<int>(b.size()); ++i) canonical[kGuidOrder[i]] = b[i];
  std::string s;
  char buf[3];
  for (int i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    std::snprintf(buf, sizeof buf, "%02X", canonical[i]);
    s += buf;
  }
  return s;
}

// Both sides of a comparison or search go through this, which is what makes them ignore case.
std::u16string foldWide(const std::string& s) {
  return com::toWide(foldCase(s));
}

// Matches the text from ti against the pattern from pi, and succeeds only when both are used up
// together. It recurses only at a %, so the other pattern elements cost one step each.
bool likeAt(const std::u16string& t, std::size_t ti, const std::u16string& p, std::size_t pi) {
  while (pi < p.size()) {
    char16_t c = p[pi];
    if (c == u'%') {
      while (pi < p.size() && p[pi] == u'%') ++pi;
      // A % at the end accepts whatever text is left, without trying each position.
      if (pi == p.size()) return true;
      // Lets the % swallow one more character on each try until the rest of the pattern fits: for
      // 'abcb' LIKE '%b', the b at position 1 fails because text remains, and the last b succeeds.
      for (std::size_t k = ti; k <= t.size(); ++k)
        if (likeAt(t, k, p, pi)) return true;
      return false;
    }
    if (ti >= t.size()) return false;
    if (c == u'_') {
      ++ti;
      ++pi;
      continue;
    }
    if (c == u'[') {
      std::size_t close = p.find(u']', pi + 1);
      // A [ without a closing ] is no set; it falls through and is matched as an ordinary
      // character.
      if (close != std::u16string::npos) {
        bool negate = pi + 1 < close && p[pi + 1] == u'^';
        bool hit = false;
        for (std::size_t k = pi + 1 + (negate ? 1 : 0); k < close; ++k) {
          // A dash makes a range only with a character on both sides inside the brackets: [a-c]
          // takes a to c, while [a-] takes a or the dash itself.
          if (k + 2 < close && p[k + 1] == u'-') {
            hit = hit || (t[ti] >= p[k] && t[ti] <= p[k + 2]);
            k += 2;
          } else {
            hit = hit || t[ti] == p[k];
          }
        }
        // Fails when a plain set had no hit or a ^ set had one.
        if (hit == negate) return false;
        ++ti;
        pi = close + 1;
        continue;
      }
    }
    if (t[ti] != c) return false;
    ++ti;
    ++pi;
  }
  return ti == t.size();
}

SimValue arith(const std::string& op, const SimValue& a, const SimValue& b) {
  if (a.isNull() || b.isNull()) return unknown();
  const com::Variant& x = a.v;
  const com::Variant& y = b.v;
  if (op == "+" && x.kind() == VK::Text && y.kind() == VK::Text)
    return val(com::Variant(x.text() + y.text()));
  if (x.kind() == VK::DateTime || y.kind() == VK::DateTime) {
    if (op != "+" && op != "-")
      throw SqlError(8117, 16, "Operand data type datetime is invalid for " + op + " operator.");
    double l = x.kind() == VK::DateTime ? x.dateTime().value : x.toDouble();
    double r = y.kind() == VK::DateTime ? y.dateTime().value : y.toDouble();
    return val(com::Variant(com::DateTime{op == "+" ? l + r : l - r}));
  }
  auto number = [](const SimValue& v) -> com::Variant {
    if (isNumber(v.v)) return v.v;
    if (v.v.kind() == VK::Text) {
      std::string s = v.v.toUtf8();
      if (auto i = parseInteger(s)) return integer(*i);
      if (auto d = parseDouble(s)) return com::Variant(*d);
      conversionFailed(v, "int");
    }
    throw SqlError(8117, 16, "Operand data type is invalid for an arithmetic operator.");
  };
  com::Variant l = number(a), r = number(b);
  if (isIntegral(l) && isIntegral(r)) {
    std::int64_t p = l.toInt64(), q = r.toInt64();
    if ((op == "/" || op == "%") && q == 0) throw SqlError(8134, 16, "Divide by zero error encountered.");
    std::int64_t res = 0;
    bool overflow = false;
    if (op == "+")
      overflow = __builtin_add_overflow(p, q, &res);
    else if (op == "-")
      overflow = __builtin_sub_overflow(p, q, &res);
    else if (op == "*")
      overflow = __builtin_mul_overflow(p, q, &res);
    else
      res = op == "/" ? p / q : op == "%" ? p % q : op == "&" ? (p & q) : op == "|" ? (p | q) : (p ^ q);
    bool bigint = l.kind() == VK::Int64 || r.kind() == VK::Int64;
    // int arithmetic stays int on the server, so a result beyond its range overflows.
    if (overflow || (!bigint && (res < INT32_MIN || res > INT32_MAX)))
      integerOverflow(bigint ? "bigint" : "int", 0);
    return val(bigint ? com::Variant(res) : integer(res));
  }
  double p = l.toDouble(), q = r.toDouble();
  if (op == "/" && q == 0) throw SqlError(8134, 16, "Divide by zero error encountered.");
  // Numerics (and a numeric with an integer) give the numeric of the server's rules for the operator: its
  // scale is what the result keeps. A quotient is cut at its scale, a result whose scale gave way is rounded.
  const std::optional<int> sa = a.v.kind() == VK::Text ? std::nullopt : numericScale(a);
  const std::optional<int> sb = b.v.kind() == VK::Text ? std::nullopt : numericScale(b);
  if (sa && sb && (op == "+" || op == "-" || op == "*" || op == "/" || op == "%")) {
    const SimType t = SimType::decimalResult(op, numericPrecision(a), *sa, numericPrecision(b), *sb);
    double x = op == "+"   ? p + q
               : op == "-" ? p - q
               : op == "*" ? p * q
               : op == "/" ? p / q
                           : std::fmod(p, q);
    const double unit = std::pow(10.0, t.scale);
    x = op == "/" ? std::trunc(x * unit) / unit : std::round(x * unit) / unit;
    if (std::fabs(x) >= std::pow(10.0, t.precision - t.scale))
      throw SqlError(8115, 16, "Arithmetic overflow error converting expression to data type numeric.");
    SimValue r = val(com::Variant(x));
    r.scale = t.scale;
    r.precision = t.precision;
    return r;
  }
  if (op == "+") return val(com::Variant(p + q));
  if (op == "-") return val(com::Variant(p - q));
  if (op == "*") return val(com::Variant(p * q));
  if (op == "/") return val(com::Variant(p / q));
  if (op == "%") return val(com::Variant(std::fmod(p, q)));
  throw SqlError(402, 16, "The data types numeric and numeric are incompatible in the " + op + " operator.");
}

// DATEADD(part, n, date): whole units of the part added to the date; months and years keep the day,
// the last day of a shorter month taking its place.
SimValue dateAdd(const std::string& part, const SimValue& number, const SimValue& date) {
  if (number.isNull() || date.isNull()) return unknown();
  const double n = std::trunc(number.v.toDouble());
  const double t = convertSim(date, SimType{"datetime"}).v.dateTime().value;
  static const std::map<std::string, double> kPerDay = {{"day", 1},
                                                        {"dd", 1},
                                                        {"d", 1},
                                                        {"dayofyear", 1},
                                                        {"dy", 1},
                                                        {"y", 1},
                                                        {"weekday", 1},
                                                        {"dw", 1},
                                                        {"w", 1},
                                                        {"week", 7},
                                                        {"wk", 7},
                                                        {"ww", 7},
                                                        {"hour", 1 / 24.0},
                                                        {"hh", 1 / 24.0},
                                                        {"minute", 1 / 1440.0},
                                                        {"mi", 1 / 1440.0},
                                                        {"n", 1 / 1440.0},
                                                        {"second", 1 / 86400.0},
                                                        {"ss", 1 / 86400.0},
                                                        {"s", 1 / 86400.0},
                                                        {"millisecond", 1 / 86400000.0},
                                                        {"ms", 1 / 86400000.0}};
  if (auto it = kPerDay.find(part); it != kPerDay.end())
    return val(com::Variant(com::DateTime{t + n * it->second}));
  int months = 0;
  if (part == "month" || part == "mm" || part == "m")
    months = static_cast<int>(n);
  else if (part == "quarter" || part == "qq" || part == "q")
    months = static_cast<int>(n) * 3;
  else if (part == "year" || part == "yy" || part == "yyyy")
    months = static_cast<int>(n) * 12;
  else
    throw SqlError(155, 15, "'" + part + "' is not a recognized dateadd option.");
  const long days = static_cast<long>(std::floor(t));
  const double time = t - static_cast<double>(days);
  int y = 0, m = 0, d = 0;
  daysToCivil(days, y, m, d);
  long total = static_cast<long>(y) * 12 + (m - 1) + months;
  y = static_cast<int>(total / 12);
  m = static_cast<int>(total % 12) + 1;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = kDays[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 1 : 0);
  if (d > last) d = last;
  return val(com::Variant(com::DateTime{civilToDays(y, m, d) + time}));
}

SimValue builtin(const std::string& name, const std::vector<SimValue>& a, bool& found) {
  found = true;
  auto need = [&](std::size_t n) {
    if (a.size() != n)
      throw SqlError(174, 16, "The " + name + " function requires " + std::to_string(n) + " argument(s).");
  };
  auto text = [&](std::size_t i) { return com::toWide(simText(a[i])); };
  if (name == "isnull") {
    need(2);
    return a[0].isNull() ? a[1] : a[0];
  }
  if (name == "coalesce") {
    for (const auto& v : a)
      if (!v.isNull()) return v;
    return unknown();
  }
  if (name == "nullif") {
    need(2);
    auto c = compareSim(a[0], a[1]);
    return c && *c == 0 ? unknown() : a[0];
  }
  if (name == "getdate" || name == "getutcdate" || name == "sysdatetime") return val(com::Variant(simNow()));
  if (name == "newid") {
    static std::mt19937_64 rng{std::random_device{}()};
    com::Binary b(16);
    for (auto& byte : b) byte = static_cast<std::uint8_t>(rng());
    return SimValue{com::Variant(b), true};
  }
  for (const auto& v : a)
    if (v.isNull() && name != "concat") return unknown();
  if (name == "upper" || name == "lower") {
    need(1);
    std::string s = simText(a[0]);
    if (name == "lower") return val(com::Variant::fromUtf8(foldCase(s)));
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return val(com::Variant::fromUtf8(s));
  }
  if (name == "len") {
    need(1);
    return val(com::Variant(static_cast<std::int32_t>(com::utf8Length(trimRight(simText(a[0]))))));
  }
  if (name == "nchar" || name == "char") {
    need(1);
    // NCHAR gives the UTF-16 unit of its code, CHAR the character of a code page byte; NULL beyond them.
    const std::int64_t code = a[0].v.toInt64();
    if (code < 0 || code > (name == "char" ? 255 : 65535)) return unknown();
    return val(com::Variant(std::u16string(1, static_cast<char16_t>(code))));
  }
  if (name == "ltrim" || name == "rtrim") {
    need(1);
    std::u16string s = text(0);
    if (name == "ltrim")
      s.erase(0, s.find_first_not_of(u' ') == std::u16string::npos ? s.size() : s.find_first_not_of(u' '));
    else
      while (!s.empty() && s.back() == u' ') s.pop_back();
    return val(com::Variant(s));
  }
  if (name == "substring" || name == "left" || name == "right") {
    std::u16string s = text(0);
    long start = 1, length = 0;
    if (name == "substring") {
      need(3);
      start = static_cast<long>(a[1].v.toInt64());
      length = static_cast<long>(a[2].v.toInt64());
    } else {
      need(2);
      length = static_cast<long>(a[1].v.toInt64());
      if (name == "right") start = static_cast<long>(s.size()) - length + 1;
    }
    long from = std::max(start, 1L), to = std::min(start + length, static_cast<long>(s.size()) + 1);
    return val(com::Variant(
        from < to ? s.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from))
                  : std::u16string()));
  }
  if (name == "replace") {
    need(3);
    std::u16string s = text(0), from = text(1), to = text(2);
    if (from.empty()) return val(com::Variant(s));
    std::u16string out;
    std::u16string fs = foldWide(simText(a[0])), ff = foldWide(simText(a[1]));
    std::size_t i = 0;
    while (i < s.size()) {
      if (fs.size() == s.size() && fs.compare(i, ff.size(), ff) == 0) {
        out += to;
        i += from.size();
      } else {
        out += s[i++];
      }
    }
    return val(com::Variant(out));
  }
  if (name == "charindex") {
    if (a.size() < 2) need(2);
    std::u16string needle = foldWide(simText(a[0])), hay = foldWide(simText(a[1]));
    std::size_t p = hay.find(needle);
    return val(com::Variant(static_cast<std::int32_t>(p == std::u16string::npos ? 0 : p + 1)));
  }
  if (name == "round") {
    // ROUND(x, n): half away from zero at n decimals (left of the point for a negative n); a third argument
    // other than 0 truncates. An integer stays an integer.
    if (a.size() != 2 && a.size() != 3) need(2);
    if (a[0].isNull() || a[1].isNull()) return unknown();
    const double scale = std::pow(10.0, static_cast<double>(a[1].v.toInt64()));
    const bool truncate = a.size() == 3 && !a[2].isNull() && a[2].v.toInt64() != 0;
    const double x = a[0].v.toDouble() * scale;
    const double r = (truncate ? std::trunc(x) : std::round(x)) / scale;
    if (isIntegral(a[0].v)) return val(integer(static_cast<long long>(r)));
    return val(com::Variant(r));
  }
  if (name == "abs") {
    need(1);
    if (isIntegral(a[0].v)) return val(integer(std::llabs(a[0].v.toInt64())));
    return val(com::Variant(std::fabs(a[0].v.toDouble())));
  }
  found = false;
  return unknown();
}

}  // namespace

SimValue SimEvalScope::aggregate(const SimExpr& call) {
  throw SqlError(147, 16, "An aggregate may not appear here: " + call.text + ".");
}

bool isAggregateName(const std::string& name) {
  std::string n = foldCase(name);
  return n == "count" || n == "sum" || n == "min" || n == "max" || n == "avg";
}

com::DateTime simNow() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  // The clock counts from 1970-01-01 UTC, so the stored value is UTC as well, with millisecond
  // resolution.
  return com::DateTime{25569.0 + static_cast<double>(ms) / 86400000.0};
}

// NULL gives an empty text here, so a caller that must tell NULL from '' has to test isNull first.
std::string simText(const SimValue& v) {
  if (v.isNull()) return {};
  // Must come before the switch: a uniqueidentifier has kind Binary and would otherwise be written
  // as 0x digits in stored byte order.
  if (v.guid) return guidText(v.v.binary());
  switch (v.v.kind()) {
    case VK::Bool:
      return v.v.toBool() ? "1" : "0";
    case VK::DateTime:
      return dateText(v.v.dateTime());
    case VK::Binary: {
      std::string s = "0x";
      char buf[3];
      for (auto b : v.v.binary()) {
        std::snprintf(buf, sizeof buf, "%02X", b);
        s += buf;
      }
      return s;
    }
    default:
      return v.v.toUtf8();
  }
}

// Drops the guid flag, which a plain variant cannot carry, by handing a uniqueidentifier over as
// its text.
com::Variant clientValue(const SimValue& v) {
  if (v.isNull()) return com::Variant::null();
  if (v.guid) return com::Variant::fromUtf8(guidText(v.v.binary()));
  return v.v;
}

SimValue storedValue(const com::Variant& v, const SimType& type) {
  SimValue r{v.isEmpty() ? com::Variant::null() : v, type.name == "uniqueidentifier" && !v.isNullOrEmpty()};
  if (type.isNumeric() && !r.isNull()) {
    r.v = com::Variant(r.v.toDouble());
    r.scale = type.scale;
    r.precision = type.precision;
  } else if (type.isInteger() && !r.isNull()) {
    r.precision = type.prec();
  }
  return r;
}

SimValue convertSim(const SimValue& v, const SimType& t, bool strict, std::optional<int> style) {
  if (v.isNull()) return unknown();
  const std::string& n = t.name;
  if (n == "uniqueidentifier") {
    if (v.guid) return v;
    if (v.v.kind() == VK::Binary) {
      com::Binary b = v.v.binary();
      b.resize(16);
      return SimValue{com::Variant(b), true};
    }
    if (v.v.kind() == VK::Text)
      if (auto g = parseGuid(v.v.toUtf8())) return SimValue{com::Variant(*g), true};
    throw SqlError(8169, 16,
                   "Conversion failed when converting from a character string to uniqueidentifier.");
  }
  if (t.isBinary()) {
    com::Binary b;
    if (v.v.kind() == VK::Binary) {
      b = v.v.binary();
    } else if (isIntegral(v.v)) {
      std::int64_t x = v.v.toInt64();
      for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
    } else {
      std::string s = simText(v);
      b.assign(s.begin(), s.end());
    }
    if (t.length > 0 && static_cast<int>(b.size()) > t.length) {
      if (strict) throw SqlError(8152, 16, "String or binary data would be truncated.");
      b.resize(static_cast<std::size_t>(t.length));
    }
    if (n == "binary" && t.length > 0) b.resize(static_cast<std::size_t>(t.length), 0);
    return val(com::Variant(b));
  }
  if (t.isText()) {
    // A decimal is written with its scale's digits. (Keys, groups and messages use simText, which compares
    // numbers by value whatever their scale.)
    std::string text =
        v.v.kind() == VK::Double && v.scale >= 0 ? numericText(v.v.toDouble(), v.scale) : simText(v);
    if (v.v.kind() == VK::DateTime) {
      std::optional<std::string> styled = dateStyleText(v.v.dateTime(), style.value_or(0));
      if (!styled)
        throw SqlError(
            281, 16,
            std::to_string(*style) +
                " is not a valid style number when converting from datetime to a character string.");
      text = *styled;
    }
    std::u16string s = com::toWide(text);
    if (t.length > 0 && static_cast<int>(s.size()) > t.length) {
      if (strict && trimRight(com::toUtf8(s.substr(static_cast<std::size_t>(t.length)))) != "")
        throw SqlError(8152, 16, "String or binary data would be truncated.");
      s.resize(static_cast<std::size_t>(t.length));
    }
    if ((n == "char" || n == "nchar") && t.length > 0) s.resize(static_cast<std::size_t>(t.length), u' ');
    return val(com::Variant(s));
  }
  if (n == "datetime" || n == "smalldatetime") {
    if (v.v.kind() == VK::DateTime) return v;
    if (v.v.kind() == VK::Text) {
      if (auto d = parseDateTime(v.v.toUtf8())) return val(com::Variant(*d));
      throw SqlError(241, 16, "Conversion failed when converting date and/or time from character string.");
    }
    if (isNumber(v.v)) return val(com::Variant(com::DateTime{v.v.toDouble() + 2.0}));
  }
  if (t.isInteger()) {
    std::int64_t x = 0;
    if (v.guid)
      throw SqlError(529, 16,
                     "Explicit conversion from data type uniqueidentifier to " + n + " is not allowed.");
    if (v.v.kind() == VK::Text) {
      std::string s = v.v.toUtf8();
      if (n == "bit" && (equalsNoCase(trim(s), "true") || equalsNoCase(trim(s), "false")))
        return val(com::Variant(equalsNoCase(trim(s), "true")));
      auto i = parseInteger(s);
      if (!i) conversionFailed(v, n.c_str());
      x = *i;
    } else if (v.v.kind() == VK::DateTime) {
      x = static_cast<std::int64_t>(std::floor(v.v.dateTime().value)) - 2;
    } else if (v.v.kind() == VK::Binary) {
      for (auto b : v.v.binary()) x = (x << 8) | b;
    } else if (v.v.kind() == VK::Double) {
      double d = std::trunc(v.v.toDouble());
      if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) integerOverflow(n, d);
      x = static_cast<std::int64_t>(d);
    } else {
      x = v.v.toInt64();
    }
    if (n == "bit") return val(com::Variant(x != 0));
    if (n == "bigint") return val(com::Variant(x));
    // A value that does not fit fails; the server never wraps it.
    std::int64_t low = n == "tinyint" ? 0 : n == "smallint" ? INT16_MIN : INT32_MIN;
    std::int64_t high = n == "tinyint" ? 255 : n == "smallint" ? INT16_MAX : INT32_MAX;
    if (x < low || x > high) integerOverflow(n, static_cast<double>(x));
    return val(com::Variant(static_cast<std::int32_t>(x)));
  }
  if (t.isNumeric() || n == "float" || n == "real" || n == "money") {
    double x = 0;
    if (v.v.kind() == VK::Text) {
      auto d = parseDouble(v.v.toUtf8());
      if (!d) throw SqlError(8114, 16, "Error converting data type nvarchar to " + n + ".");
      x = *d;
    } else if (v.v.kind() == VK::DateTime) {
      x = v.v.dateTime().value - 2.0;
    } else if (isNumber(v.v)) {
      x = v.v.toDouble();
    } else {
      throw SqlError(8114, 16, "Error converting data type to " + n + ".");
    }
    if (t.isNumeric()) {
      double scale = std::pow(10.0, t.scale);
      x = std::round(x * scale) / scale;
      if (std::fabs(x) >= std::pow(10.0, t.precision - t.scale))
        throw SqlError(8115, 16, "Arithmetic overflow error converting " + n + " to data type numeric.");
      SimValue r = val(com::Variant(x));
      r.scale = t.scale;
      r.precision = t.precision;
      return r;
    }
    return val(com::Variant(x));
  }
  return v;
}

// Gives -1, 0 or 1, or nothing when either side is NULL; callers must treat nothing as unknown,
// not as unequal. The kinds are tested in order of precedence, so a uniqueidentifier or datetime
// on one side decides how the other is read.
std::optional<int> compareSim(const SimValue& a, const SimValue& b) {
  if (a.isNull() || b.isNull()) return std::nullopt;
  auto sign = [](auto d) { return d < 0 ? -1 : d > 0 ? 1 : 0; };
  if (a.guid || b.guid) {
    SimType g{"uniqueidentifier"};
    // Both sides pass through the same conversion, so a guid typed in lower case or in braces
    // equals its stored form.
    return sign(simText(convertSim(a, g)).compare(simText(convertSim(b, g))));
  }
  const com::Variant& x = a.v;
  const com::Variant& y = b.v;
  // Case and trailing spaces do not count, so 'Abc ' equals 'abc'.
  if (x.kind() == VK::Text && y.kind() == VK::Text)
    return sign(foldWide(trimRight(x.toUtf8())).compare(foldWide(trimRight(y.toUtf8()))));
  if (x.kind() == VK::DateTime || y.kind() == VK::DateTime) {
    SimType dt{"datetime"};
    return sign(convertSim(a, dt).v.dateTime().value - convertSim(b, dt).v.dateTime().value);
  }
  if (x.kind() == VK::Binary && y.kind() == VK::Binary)
    return sign(x.binary() < y.binary() ? -1 : x.binary() == y.binary() ? 0 : 1);
  // Reached when at most one side is text and the other is, for instance, a number: '10' against 9
  // is compared as 10 against 9, not character by character.
  auto number = [&](const SimValue& v) -> com::Variant {
    if (isNumber(v.v)) return v.v;
    std::string s = v.v.toUtf8();
    if (auto i = parseInteger(s)) return integer(*i);
    if (auto d = parseDouble(s)) return com::Variant(*d);
    conversionFailed(v, "int");
  };
  com::Variant l = number(a), r = number(b);
  if (isIntegral(l) && isIntegral(r)) return sign(l.toInt64() - r.toInt64());
  return sign(l.toDouble() - r.toDouble());
}

// Folds the pattern as well as the text, so ranges such as [A-C] ignore case too. Trailing spaces
// do count here, unlike in compareSim.
bool likeSim(const std::string& text, const std::string& pattern) {
  return likeAt(foldWide(text), 0, foldWide(pattern), 0);
}

SimValue evaluateSim(const SimExpr& e, SimEvalScope& scope) {
  switch (e.kind) {
    case Kind::Number: {
      if (e.text.find_first_of(".eE") == std::string::npos) {
        if (auto i = parseInteger(e.text)) return val(integer(*i));
      }
      SimValue number = val(com::Variant(std::strtod(e.text.c_str(), nullptr)));
      // A constant with a decimal point and no exponent is a decimal of as many places as it is written with.
      const std::size_t point = e.text.find('.');
      if (point != std::string::npos && e.text.find_first_of("eE") == std::string::npos) {
        // 2.50 is numeric(3,2), 0.5 numeric(1,1): the digits without leading zeros, at least the places.
        number.scale = static_cast<int>(e.text.size() - point - 1);
        const std::size_t first = e.text.find_first_not_of("0");
        const int whole = first == std::string::npos || first >= point ? 0 : static_cast<int>(point - first);
        number.precision = std::max(1, whole + number.scale);
      }
      return number;
    }
    case Kind::String:
      return val(com::Variant::fromUtf8(e.text));
    case Kind::Null:
      return unknown();
    case Kind::Column:
      return scope.column(e);
    case Kind::Variable:
      return scope.variable(e.text);
    case Kind::Star:
      throw SimNotUnderstood("* outside COUNT(*)");
    case Kind::Function: {
      if (!e.qualifiers.empty()) {
        std::vector<SimValue> args;
        for (const auto& a : e.args) args.push_back(evaluateSim(*a, scope));
        if (auto r = scope.userFunction(e, args)) return *r;
        throw SimNotUnderstood("a call of the user function " + e.text + " here");
      }
      std::string name = foldCase(e.text);
      if (isAggregateName(name)) return scope.aggregate(e);
      if (name == "dateadd" && e.args.size() == 3 && e.args[0]->kind == Kind::Column &&
          e.args[0]->qualifiers.empty())
        return dateAdd(foldCase(e.args[0]->text), evaluateSim(*e.args[1], scope),
                       evaluateSim(*e.args[2], scope));
      std::vector<SimValue> args;
      for (const auto& a : e.args) args.push_back(evaluateSim(*a, scope));
      if (auto r = scope.function(name, args)) return *r;
      bool found = false;
      SimValue r = builtin(name, args, found);
      if (!found && isBuiltinSimFunction(name)) throw SimNotUnderstood("running the function " + e.text);
      if (!found) throw SqlError(195, 15, "'" + e.text + "' is not a recognized built-in function name.");
      return r;
    }
    case Kind::Convert:
    case Kind::Cast: {
      SimValue value = evaluateSim(*e.args[0], scope);
      std::optional<int> style;
      if (e.hasStyle && e.args.size() > 1) {
        SimValue s = evaluateSim(*e.args[1], scope);
        if (!s.isNull()) style = static_cast<int>(convertSim(s, SimType{"int"}).v.toInt64());
      }
      return convertSim(value, e.type, false, style);
    }
    case Kind::Case: {
      SimValue input = e.args.front() ? evaluateSim(*e.args.front(), scope) : SimValue{};
      for (std::size_t i = 1; i + 1 < e.args.size(); i += 2) {
        bool hit = false;
        if (e.args.front()) {
          auto c = compareSim(input, evaluateSim(*e.args[i], scope));
          hit = c && *c == 0;
        } else {
          hit = conditionHolds(*e.args[i], scope);
        }
        if (hit) return evaluateSim(*e.args[i + 1], scope);
      }
      return e.args.back() ? evaluateSim(*e.args.back(), scope) : unknown();
    }
    case Kind::Negate:
      return arith("-", val(com::Variant(std::int32_t(0))), evaluateSim(*e.args[0], scope));
    case Kind::Arith:
      return arith(e.text, evaluateSim(*e.args[0], scope), evaluateSim(*e.args[1], scope));
    case Kind::Compare: {
      auto c = compareSim(evaluateSim(*e.args[0], scope), evaluateSim(*e.args[1], scope));
      if (!c) return unknown();
      const std::string& op = e.text;
      bool r = op == "="                 ? *c == 0
               : op == "<>"              ? *c != 0
               : op == "<" || op == "!>" ? (op == "<" ? *c < 0 : *c <= 0)
               : op == ">" || op == "!<" ? (op == ">" ? *c > 0 : *c >= 0)
               : op == "<="              ? *c <= 0
                                         : *c >= 0;
      return boolean(r);
    }
    case Kind::And: {
      SimValue l = evaluateSim(*e.args[0], scope);
      if (!l.isNull() && !l.v.toBool()) return boolean(false);
      SimValue r = evaluateSim(*e.args[1], scope);
      if (!r.isNull() && !r.v.toBool()) return boolean(false);
      if (l.isNull() || r.isNull()) return unknown();
      return boolean(true);
    }
    case Kind::Or: {
      SimValue l = evaluateSim(*e.args[0], scope);
      if (!l.isNull() && l.v.toBool()) return boolean(true);
      SimValue r = evaluateSim(*e.args[1], scope);
      if (!r.isNull() && r.v.toBool()) return boolean(true);
      if (l.isNull() || r.isNull()) return unknown();
      return boolean(false);
    }
    case Kind::Not: {
      SimValue x = evaluateSim(*e.args[0], scope);
      return x.isNull() ? unknown() : boolean(!x.v.toBool());
    }
    case Kind::IsNull:
      return boolean(evaluateSim(*e.args[0], scope).isNull() != e.negated);
    case Kind::In: {
      SimValue x = evaluateSim(*e.args[0], scope);
      if (x.isNull()) return unknown();
      std::vector<SimValue> items;
      if (e.args[1]->kind == Kind::Subquery) {
        for (auto& row : scope.subquery(*e.args[1]->query, scope))
          if (!row.empty()) items.push_back(row[0]);
      } else {
        for (std::size_t i = 1; i < e.args.size(); ++i) items.push_back(evaluateSim(*e.args[i], scope));
      }
      bool sawNull = false;
      for (const auto& item : items) {
        auto c = compareSim(x, item);
        if (!c)
          sawNull = true;
        else if (*c == 0)
          return boolean(!e.negated);
      }
      return sawNull ? unknown() : boolean(e.negated);
    }
    case Kind::Between: {
      SimValue x = evaluateSim(*e.args[0], scope);
      auto lo = compareSim(x, evaluateSim(*e.args[1], scope));
      auto hi = compareSim(x, evaluateSim(*e.args[2], scope));
      if (!lo || !hi) return unknown();
      return boolean((*lo >= 0 && *hi <= 0) != e.negated);
    }
    case Kind::Like: {
      SimValue x = evaluateSim(*e.args[0], scope), p = evaluateSim(*e.args[1], scope);
      if (x.isNull() || p.isNull()) return unknown();
      return boolean(likeSim(simText(x), simText(p)) != e.negated);
    }
    case Kind::Exists:
      return boolean(!scope.subquery(*e.query, scope).empty());
    case Kind::Subquery: {
      auto rows = scope.subquery(*e.query, scope);
      if (rows.empty() || rows[0].empty()) return unknown();
      if (rows.size() > 1)
        throw SqlError(
            512, 16,
            "Subquery returned more than 1 value. This is not permitted when the subquery follows =, !=, "
            "<, <= , >, >= or when the subquery is used as an expression.");
      return rows[0][0];
    }
  }
  return unknown();
}

// Unknown counts as not holding, so a CASE branch whose WHEN compares with NULL is passed over.
bool conditionHolds(const SimExpr& e, SimEvalScope& scope) {
  SimValue v = evaluateSim(e, scope);
  return !v.isNull() && v.v.toBool();
}

}  // namespace host
