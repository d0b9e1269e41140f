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
//! "NULL" for the zero date, else 'yyyymmdd'.
std::string SqlDatum(com::DateTime d);
//! "NULL" for the zero date, else yyyymmdd hh:nn:ss.zzz, in single quotes when asked.
std::string SqlDatumCas(com::DateTime d, bool uvozovky);
//! The number by the format (such as "%.6f") with a full stop and no thousands separator.
std::string SqlFloat(double hodnota, std::string_view format);
//! "0x" and two hexadecimal digits per byte.
std::string SqlBinary(const com::Binary& data);
