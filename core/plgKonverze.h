// Coded values: a column's stored values shown by a list of "value=display" lines.
#pragma once
#include <optional>
#include <string>

#include "plgOrbeno.h"

class QComboBox;

//! The display of a stored value by a coded list ("value=display" lines); Null shows the "NULL" entry
//! or message 7, an unlisted value shows itself.
std::string KonverzeZobraz(const std::string& konverze, const Variant& hodnota);
//! The coded list turned round: "display=value" lines, for reading typed display texts back.
std::string KonverzeObrat(const std::string& konverze);
//! Fills a pick list with the display texts (in list order or sorted); the item data are the values,
//! as numbers when asked; selects the item showing `aktualniText` when one is given.
void NaplnSeznamZKonverze(QComboBox* seznam, const std::string& konverze, bool setridit,
                          bool hodnotyJakoCisla,
                          const std::optional<std::string>& aktualniText = std::nullopt);
