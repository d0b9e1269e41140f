// UTF-16 texts that cross the COM boundary, and their conversion to and from UTF-8.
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

}  // namespace com
