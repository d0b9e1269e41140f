#include "Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace com {

const char* kindName(Variant::Kind kind) {
  switch (kind) {
    case Variant::Kind::Empty:
      return "Empty";
    case Variant::Kind::Null:
      return "Null";
    case Variant::Kind::Int32:
      return "Int32";
    case Variant::Kind::Int64:
      return "Int64";
    case Variant::Kind::Double:
      return "Double";
    case Variant::Kind::Bool:
      return "Bool";
    case Variant::Kind::Text:
      return "Text";
    case Variant::Kind::DateTime:
      return "DateTime";
    case Variant::Kind::Binary:
      return "Binary";
  }
  return "?";
}

std::int64_t Variant::toInt64() const {
  switch (kind()) {
    case Kind::Int32:
      return std::get<std::int32_t>(value_);
    case Kind::Int64:
      return std::get<std::int64_t>(value_);
    case Kind::Double:
      // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
      return static_cast<std::int64_t>(std::get<double>(value_));
    case Kind::Bool:
      return std::get<bool>(value_) ? 1 : 0;
    case Kind::Text: {
      std::string s = com::toUtf8(text());
      std::size_t b = s.find_first_not_of(' ');
      std::size_t e = s.find_last_not_of(' ');
      if (b != std::string::npos) {
        // Spaces at both ends are dropped: for " 42 " b is 1 and e is 2, which leaves "42". Text
        // of spaces alone has no b and goes straight to the throw.
        s = s.substr(b, e - b + 1);
        std::int64_t v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The number must reach the end of the text, so "12a" is refused, as is one that overflows
        // 64 bits.
        if (ec == std::errc() && p == s.data() + s.size()) return v;
      }
      throw std::invalid_argument("text '" + s + "' is not a whole number");
    }
    default:
      break;
  }
  throw std::invalid_argument(std::string("a variant of kind ") + kindName(kind()) +
                              " is not a whole number");
}

double Variant::toDouble() const {
  switch (kind()) {
    case Kind::Double:
      return std::get<double>(value_);
    case Kind::DateTime:
      return std::get<DateTime>(value_).value;
    case Kind::Text: {
      // Read with a full stop whatever the process locale says.
      std::string s = com::toUtf8(text());
      double v = 0;
      auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      if (!s.empty() && ec == std::errc() && p == s.data() + s.size()) return v;
      throw std::invalid_argument("text '" + s + "' is not a number");
    }
    default:
      // Integers and booleans are converted here; Empty, Null and Binary make toInt64 throw.
      return static_cast<double>(toInt64());
  }
}

bool Variant::toBool() const {
  if (kind() == Kind::Bool) return std::get<bool>(value_);
  return toInt64() != 0;
}

DateTime Variant::dateTime() const {
  if (kind() == Kind::DateTime) return std::get<DateTime>(value_);
  // A plain number is taken as days, so 1.5 means noon on 1899-12-31.
  return DateTime{toDouble()};
}

std::string Variant::toUtf8() const {
  switch (kind()) {
    case Kind::Empty:
    case Kind::Null:
      return "";
    case Kind::Int32:
      return std::to_string(std::get<std::int32_t>(value_));
    case Kind::Int64:
      return std::to_string(std::get<std::int64_t>(value_));
    case Kind::Double: {
      // The shortest text that reads back as the same number, with a full stop in any locale.
      char buf[64];
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::get<double>(value_));
      return std::string(buf, ec == std::errc() ? p : buf);
    }
    case Kind::Bool:
      return std::get<bool>(value_) ? "True" : "False";
    case Kind::Text:
      return com::toUtf8(text());
    case Kind::DateTime: {
      char buf[64];
      auto [p, ec] = std::to_chars(buf, buf + sizeof buf, std::get<DateTime>(value_).value);
      return std::string(buf, ec == std::errc() ? p : buf);
    }
    case Kind::Binary: {
      static const char* hex = "0123456789ABCDEF";
      std::string out;
      for (auto b : binary()) {
        // High half first: the byte 0xAF becomes "AF", so the text is twice as long as the data.
        out += hex[b >> 4];
        out += hex[b & 15];
      }
      return out;
    }
  }
  return "";
}

}  // namespace com
