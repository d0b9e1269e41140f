// What the label actions share: the check that labels may be generated in the user's warehouse, the
// statements that create a handling unit with its parameter row, numbers written for SQL and the number of
// the handling-unit browse.
#pragma once
#include <string>

#include "plgOrbeno.h"

namespace stitky {

//! The query that answers 1 when the configuration's `SkladyVC` lists the warehouse.
std::string SqlSmiGenerovatStitky(const std::string& sklad);
//! True when labels may be generated in the user's current warehouse; otherwise the host shows
//! "Na tomto skladě není možné generovat štítky".
bool SmiGenerovatStitky(const TOrbeno& H);

//! Statements that create an inactive unit of the category (an SQL expression) without parent into the
//! variable `promenna`, give it its parameter row when it has none and record the warehouse it was made in.
std::string SqlNovaManJed(const std::string& promenna, const std::string& kategorie,
                          const std::string& sklad);

//! The number with a full stop and without exponent, as short as it reads back unchanged.
std::string CisloSql(double hodnota);

//! The host number of the handling-unit browse; throws when the module has not registered it.
int CisloPrehleduManJed(const TOrbeno& H);

}  // namespace stitky
