// SQL literals for texts and date-times, as the composed statements write them.
#pragma once
#include <string>
#include <string_view>

#include "com/Variant.h"

//! The Unicode literal N'...' with inner single quotes doubled.
std::string SqlNStr(std::string_view text);
//! The bracketed identifier [name] with closing brackets inside doubled: how a name read from the database is
//! written into a statement, whatever characters it holds.
std::string SqlJmeno(std::string_view jmeno);
//! "NULL" when the text is only blanks, else `SqlNStr` of the untrimmed text.
std::string SqlNStrOrNull(std::string_view text);
//! "yyyymmdd hh:nn:ss".
std::string SqlDateTimeText(com::DateTime d);
//! `SqlDateTimeText` in single quotes.
std::string SqlDateTimeQuoted(com::DateTime d);
