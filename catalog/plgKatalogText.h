// Text helpers of the catalog's checks: case-insensitive comparison, blank texts, line lists, identifiers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "plgFormat.h"
#include "plgText.h"

namespace plg_katalog {

//! Reports a definition error: the formatted text goes to the fatal-error handler.
[[noreturn]] void ChybaKatalogu(std::string_view format, std::initializer_list<TFmtArg> args);

//! Upper case of ASCII and of the Latin-1 and Latin Extended-A letters (Czech, Slovak, German).
std::string Velka(std::string_view s);
//! Equal without regard to case.
bool StejneBezVelikosti(std::string_view a, std::string_view b);
//! True when the text is empty or only blanks, tabs and line breaks.
inline bool Prazdny(std::string_view s) {
  return Orizni(s).empty();
}
//! The lines of a text (CR, LF or CR LF), each trimmed; empty lines dropped.
std::vector<std::string> Radky(std::string_view s);
//! Number of characters (not bytes).
std::size_t PocetZnaku(std::string_view s);
//! An ASCII letter or "_" first, then ASCII letters, digits and "_".
bool JeIdentifikator(std::string_view s);
//! Every occurrence of `co` (without regard to case) replaced by `cim`.
std::string NahradBezVelikosti(std::string_view s, std::string_view co, std::string_view cim);

}  // namespace plg_katalog
