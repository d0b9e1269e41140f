// UTF-16 texts that cross the COM boundary, their conversion to and from UTF-8, and walking UTF-8 texts
// character by character.
#pragma once
#include <string>
#include <string_view>

#include "Api.h"

namespace com {

using WideString = std::u16string;

//! UTF-8 to UTF-16; malformed bytes become U+FFFD.
OBCOM_API WideString toWide(std::string_view utf8);
//! UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
OBCOM_API std::string toUtf8(std::u16string_view wide);
//! Number of characters (code points) of a UTF-8 text.
OBCOM_API std::size_t utf8Length(std::string_view utf8);
//! The first `count` characters of a UTF-8 text (the whole text when it has fewer).
OBCOM_API std::string_view utf8Prefix(std::string_view utf8, std::size_t count);
//! Decodes the character at `pos` and moves `pos` past it; false (and `pos` unchanged) when the bytes
//! there are no well-formed UTF-8 sequence.
OBCOM_API bool decodeUtf8(std::string_view utf8, std::size_t& pos, char32_t& codePoint);
//! Appends the UTF-8 form of a code point.
OBCOM_API void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace com
