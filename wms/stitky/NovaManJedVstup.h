// What the new-handling-unit dialog decides without its widgets: the quantity typed in the user's
// number format and the answer to it.
#pragma once
#include <optional>
#include <string>

namespace novamanjed {

//! The number of a text typed with the given decimal and group separators (UTF-8); blanks around it and
//! group separators are ignored, and a full stop is taken as the decimal point when it is not the group
//! separator. None for a text that is not a number.
std::optional<double> CisloZTextu(const std::string& text, const std::string& desetinny,
                                  const std::string& skupiny);

//! "Množství musí být větší jak 0." for a quantity that is no number, zero or negative, else empty.
std::string KontrolaMnozstvi(const std::optional<double>& mnozstvi);

}  // namespace novamanjed
