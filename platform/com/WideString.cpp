/*
 * Converts between UTF-8 and UTF-16 and walks UTF-8 by character. readUtf8 does the decoding for
 * both toWide and decodeUtf8, which differ in what they do when it fails: toWide puts in a
 * replacement character and goes on, decodeUtf8 returns false and stays in place. appendUtf8 is
 * the encoder that toUtf8 uses for each code point. utf8Length and utf8Prefix decode nothing and
 * go by the byte patterns alone.
 */
#include "WideString.h"

namespace com {

namespace {
// Reads one code point at s[i] and advances i past the bytes it read, also when they turn out malformed
// (then it returns false).
bool readUtf8(std::string_view s, std::size_t& i, char32_t& codePoint) {
  auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) {
    codePoint = c;
    return true;
  }
  int extra = 0;
  char32_t cp = 0;
  // The high bits of the lead byte tell how many bytes follow, its low bits begin the value. E2 82
  // AC has two to follow and builds 0x2, 0x82, 0x20AC.
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return false;
  }
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks a sequence is not consumed, so the next read starts with it and a valid
    // character there is kept.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  codePoint = cp;
  return true;
}
}  // namespace

bool decodeUtf8(std::string_view utf8, std::size_t& pos, char32_t& codePoint) {
  if (pos >= utf8.size()) return false;
  // Works on a copy, as readUtf8 advances its index on failure too.
  std::size_t i = pos;
  if (!readUtf8(utf8, i, codePoint)) return false;
  pos = i;
  return true;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

WideString toWide(std::string_view utf8) {
  WideString out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t cp;
    if (!readUtf8(utf8, i, cp)) cp = 0xFFFD;
    if (cp >= 0x10000) {
      // Code points beyond 16 bits become a surrogate pair: U+1F600 leaves 0xF600, giving D83D and
      // DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t cp = wide[i];
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
        ++i;
      } else {
        cp = 0xFFFD;
      }
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    appendUtf8(out, cp);
  }
  return out;
}

// Characters are counted by their lead bytes: every byte that is not a continuation byte starts one.
std::size_t utf8Length(std::string_view utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string_view utf8Prefix(std::string_view utf8, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t chars = 0; pos < utf8.size() && chars < count; ++chars) {
    // The first byte is taken whatever it is, so the loop advances even on a stray continuation
    // byte.
    ++pos;
    while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) ++pos;
  }
  return utf8.substr(0, pos);
}

}  // namespace com
