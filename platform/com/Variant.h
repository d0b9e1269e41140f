// A value that crosses the COM boundary: Empty, Null, integers, double, boolean, text, date-time, binary.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "Api.h"
#include "WideString.h"

namespace com {

//! A date-time as the platform counts it: days since 1899-12-30, the time as the fraction.
struct DateTime {
  double value = 0.0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

using Binary = std::vector<std::uint8_t>;

class OBCOM_API Variant {
 public:
  enum class Kind { Empty, Null, Int32, Int64, Double, Bool, Text, DateTime, Binary };
  struct NullTag {
    friend bool operator==(NullTag, NullTag) { return true; }
  };

  Variant() = default;
  static Variant null() { return Variant(NullTag{}); }
  Variant(std::int32_t v) : value_(v) {}
  Variant(std::int64_t v) : value_(v) {}
  Variant(double v) : value_(v) {}
  Variant(bool v) : value_(v) {}
  Variant(WideString v) : value_(std::move(v)) {}
  Variant(const char16_t* v) : value_(WideString(v)) {}
  //! A UTF-8 text, converted to the wide text that crosses the boundary.
  static Variant fromUtf8(std::string_view text) { return Variant(toWide(text)); }
  Variant(DateTime v) : value_(v) {}
  Variant(Binary v) : value_(std::move(v)) {}

  Kind kind() const { return static_cast<Kind>(value_.index()); }
  bool isEmpty() const { return kind() == Kind::Empty; }
  bool isNull() const { return kind() == Kind::Null; }
  bool isNullOrEmpty() const { return isEmpty() || isNull(); }

  //! Whole number of an integer, boolean, double (truncated) or numeric text; throws otherwise.
  std::int64_t toInt64() const;
  double toDouble() const;
  bool toBool() const;
  //! The value as text: integers in decimal, doubles with a full stop, Null and Empty as "".
  std::string toUtf8() const;
  const WideString& text() const { return std::get<WideString>(value_); }
  DateTime dateTime() const;
  const Binary& binary() const { return std::get<Binary>(value_); }

  friend bool operator==(const Variant&, const Variant&) = default;

 private:
  explicit Variant(NullTag t) : value_(t) {}
  std::variant<std::monostate, NullTag, std::int32_t, std::int64_t, double, bool, WideString, DateTime,
               Binary>
      value_;
};

//! Name of a kind for messages ("Null", "Int32", ...).
OBCOM_API const char* kindName(Variant::Kind kind);

}  // namespace com
