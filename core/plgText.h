// Text helpers of the whole plug-in: trimming, removing and replacing characters, repeating and joining.
#pragma once
#include <string>
#include <string_view>

//! Blanks, tabs and line breaks: what trimming removes unless told otherwise.
inline constexpr std::string_view plgBileZnaky = " \t\r\n";

//! The text without the given characters at both ends.
std::string Orizni(std::string_view s, std::string_view znaky = plgBileZnaky);
//! The text without any of the given characters.
std::string BezZnaku(std::string_view s, std::string_view znaky);
//! Every occurrence of `co` replaced by `cim`, left to right and without overlaps; an empty `co`
//! leaves the text as it is.
std::string NahradVse(std::string_view text, std::string_view co, std::string_view cim);
//! `pocet` copies of the character; empty for a count of 0 or less.
std::string DupeChar(int pocet, char32_t znak);
//! Every "\r\n", then every remaining "\r", replaced by `nahrada`.
std::string ReplaceLineBreaks(const std::string& text, const std::string& nahrada);
//! prvni + oddelovac + druhy when both are non-blank, else prvni + druhy.
std::string JoinNonEmpty(const std::string& prvni, const std::string& druhy, const std::string& oddelovac);
//! True when the texts are equal without regard to letter case, in the whole of Unicode (the catalog's
//! `plg_katalog::StejneBezVelikosti` knows the Latin letters only).
bool StejneBezVelikostiUnicode(std::string_view a, std::string_view b);
