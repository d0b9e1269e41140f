/*
 * Expands a format string with typed arguments into text. Format walks the string once, copying
 * plain characters and parsing each specifier as %[index:][-][width][.precision]type; the counter
 * next points at the argument to use, and an index moves it. The type letter decides how the
 * argument becomes a piece of text, which is then padded to the width and appended. A malformed
 * specifier, a missing argument or one of the wrong type throws EPlgChyba, so no partial text is
 * returned.
 */
#include "plgFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <system_error>

#include "com/WideString.h"
#include "plgChyba.h"

namespace {

[[noreturn]] void invalid(std::string_view format) {
  throw EPlgChyba("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// With left the blanks go after the text: "ab" in width 4 gives "ab  ", otherwise "  ab". A width
// of -1 never pads.
std::string pad(std::string s, int width, bool left) {
  // Width counts characters, not bytes.
  const int chars = static_cast<int>(com::utf8Length(s));
  if (width > chars) {
    std::string fill(static_cast<std::size_t>(width - chars), ' ');
    s = left ? s + fill : fill + s;
  }
  return s;
}

// Precision is the least number of digits: 7 with 3 gives 007. The caller adds the sign
// afterwards, so -7 gives -007.
std::string digitsWithPrecision(std::string digits, int precision) {
  if (precision > 0 && static_cast<int>(digits.size()) < precision)
    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
  return digits;
}

// Widths, precisions and indexes above this are not a sensible format; they raise instead of
// allocating the padding or overflowing the counter.
constexpr int MaxCislo = 100000;

// Floating-point text with a full stop whatever the process's C locale (Qt sets it from the
// environment, and snprintf would then write a decimal comma into SQL).
std::string floatText(double v, std::chars_format fmt, int precision) {
  // Grows until the text fits: 1e300 in fixed form has over 300 digits, so it takes 64, 256, then
  // 1024 bytes.
  std::string buf(64, '\0');
  for (;;) {
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
    if (r.ec == std::errc()) {
      buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
      return buf;
    }
    buf.resize(buf.size() * 4);
  }
}

std::string fixed(double v, int precision, bool thousands) {
  std::string s = floatText(v, std::chars_format::fixed, precision);
  if (!thousands || !std::isfinite(v)) return s;
  std::size_t start = (s[0] == '-') ? 1 : 0;
  std::size_t dot = s.find('.');
  if (dot == std::string::npos) dot = s.size();
  // 1234567.50 has its dot at 7, so separators go in at 4 and 1, giving 1 234 567.50. The index is
  // signed since it may drop below zero, and stopping at start keeps a separator from following
  // the minus.
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(dot) - 3; i > static_cast<std::ptrdiff_t>(start);
       i -= 3)
    s.insert(static_cast<std::size_t>(i), " ");
  return s;
}

}  // namespace

std::string Format(std::string_view format, const std::vector<TFmtArg>& args) {
  std::string out;
  std::size_t next = 0;
  std::size_t i = 0;
  // Reads a width or precision and returns false when there is none. A * takes it from the next
  // argument, before the value itself: "%*d" with 5 and 7 prints 7 in width 5.
  auto takeNumber = [&](int& value) -> bool {
    if (i < format.size() && format[i] == '*') {
      ++i;
      if (next >= args.size()) invalid(format);
      const auto& a = args[next++].value();
      // An unsigned value too large is cut to MaxCislo + 1, so the cast cannot overflow and the
      // check below still rejects it.
      std::int64_t v;
      if (auto* p = std::get_if<std::int64_t>(&a))
        v = *p;
      else if (auto* q = std::get_if<std::uint64_t>(&a))
        v = *q > std::uint64_t(MaxCislo) ? MaxCislo + 1 : std::int64_t(*q);
      else
        invalid(format);
      if (v > MaxCislo) invalid(format);
      // A negative width or precision from an argument counts as none.
      value = v < 0 ? -1 : static_cast<int>(v);
      return true;
    }
    bool any = false;
    value = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
      value = value * 10 + (format[i] - '0');
      if (value > MaxCislo) invalid(format);
      ++i;
      any = true;
    }
    return any;
  };

  while (i < format.size()) {
    char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    ++i;
    if (i >= format.size()) invalid(format);
    if (format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Optional index: digits followed by a colon.
    {
      // Digits without a colon are a width, so the position is restored and they are read again.
      // An index also moves the later arguments: "%1:s %s" prints arguments 1 and 2, counted from
      // 0.
      std::size_t save = i;
      int index = 0;
      bool any = false;
      while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        index = index * 10 + (format[i] - '0');
        if (index > MaxCislo) invalid(format);
        ++i;
        any = true;
      }
      if (any && i < format.size() && format[i] == ':') {
        next = static_cast<std::size_t>(index);
        ++i;
      } else {
        i = save;
      }
    }
    bool left = false;
    if (i < format.size() && format[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1;
    if (!takeNumber(width)) width = -1;
    int precision = -1;
    if (i < format.size() && format[i] == '.') {
      ++i;
      // "%.f" means precision 0, while no dot leaves -1, the type's default.
      if (!takeNumber(precision)) precision = 0;
    }
    if (i >= format.size()) invalid(format);
    char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
    bool upperType = format[i] >= 'A' && format[i] <= 'Z';
    ++i;
    if (next >= args.size()) invalid(format);
    const auto& a = args[next++].value();
    std::string piece;
    switch (type) {
      case 'd': {
        bool negative = false;
        unsigned long long mag;
        if (auto* p = std::get_if<std::int64_t>(&a)) {
          negative = *p < 0;
          // Negating as unsigned also works for the lowest int64, whose magnitude does not fit the
          // signed type.
          mag = negative ? 0ull - static_cast<unsigned long long>(*p) : static_cast<unsigned long long>(*p);
        } else if (auto* q = std::get_if<std::uint64_t>(&a)) {
          mag = *q;
        } else {
          invalid(format);
        }
        piece = (negative ? "-" : "") + digitsWithPrecision(std::to_string(mag), precision);
        break;
      }
      // A negative value within 32 bits prints as its 32-bit pattern: -1 gives 4294967295, not the
      // 64-bit number.
      case 'u': {
        std::uint64_t v;
        if (auto* p = std::get_if<std::int64_t>(&a))
          v = (*p < 0 && *p >= INT32_MIN) ? static_cast<std::uint32_t>(*p) : static_cast<std::uint64_t>(*p);
        else if (auto* q = std::get_if<std::uint64_t>(&a))
          v = *q;
        else
          invalid(format);
        piece = digitsWithPrecision(std::to_string(v), precision);
        break;
      }
      // As with u, -1 is taken as 32 bits and gives FFFFFFFF; the digits are upper-case for x and
      // X alike.
      case 'x': {
        std::uint64_t v;
        if (auto* p = std::get_if<std::int64_t>(&a))
          v = (*p < 0 && *p >= INT32_MIN) ? static_cast<std::uint32_t>(*p) : static_cast<std::uint64_t>(*p);
        else if (auto* q = std::get_if<std::uint64_t>(&a))
          v = *q;
        else
          invalid(format);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
        piece = digitsWithPrecision(buf, precision);
        break;
      }
      case 's': {
        auto* s = std::get_if<std::string>(&a);
        if (!s) invalid(format);
        piece = *s;
        // Precision limits the number of characters.
        if (precision >= 0) piece.resize(com::utf8Prefix(piece, static_cast<std::size_t>(precision)).size());
        break;
      }
      case 'f':
      case 'n':
      case 'm':
      case 'e':
      case 'g': {
        auto* d = std::get_if<double>(&a);
        if (!d) invalid(format);
        if (type == 'f')
          piece = fixed(*d, precision < 0 ? 2 : precision, false);
        else if (type == 'n' || type == 'm')
          piece = fixed(*d, precision < 0 ? 2 : precision, true);
        else if (type == 'e') {
          // Precision counts all significant digits but to_chars counts those after the point,
          // hence one less: 1234.5 with 3 gives 1.23e+03.
          piece = floatText(*d, std::chars_format::scientific,
                            precision < 0       ? 14
                            : precision - 1 < 0 ? 0
                                                : precision - 1);
          if (upperType)
            for (char& ch : piece) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        } else {
          // At least one significant digit is asked for, 15 by default, and the exponent letter is
          // made upper-case.
          piece = floatText(*d, std::chars_format::general,
                            precision < 0    ? 15
                            : precision == 0 ? 1
                                             : precision);
          for (char& ch : piece) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        break;
      }
      case 'p': {
        std::uint64_t v;
        if (auto* p = std::get_if<std::int64_t>(&a))
          v = static_cast<std::uint64_t>(*p);
        else if (auto* q = std::get_if<std::uint64_t>(&a))
          v = *q;
        else
          invalid(format);
        char buf[32];
        // Always 16 digits; precision is ignored.
        std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(v));
        piece = buf;
        break;
      }
      default:
        invalid(format);
    }
    out += pad(std::move(piece), width, left);
  }
  return out;
}
