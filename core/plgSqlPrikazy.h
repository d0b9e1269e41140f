// The small statements that run through the host: whether a row exists, the temporary table of IDs,
// and the IDs of the marked rows.
#pragma once
#include <string>
#include <vector>

#include "plgOrbeno.h"

//! True when the table or view has a row (satisfying the condition, when it is not blank).
bool RecordExists(const TOrbeno& H, const std::string& nazev, const std::string& podminka);
//! Creates or empties the temporary table (column ID) and inserts the IDs of the comma-separated list.
void FillIdTempTable(const TOrbeno& H, const std::string& idcka, const std::string& tabulka);
//! The marked rows' IDs as "1,2,3"; without marked rows the current row's ID ("0" for none).
std::string GetMarkedIds(const TOrbeno& H);

//! The IDs of a comma-separated list of whole numbers (blanks around items allowed); throws EPlgChyba
//! for any other text, so that nothing but numbers reaches SQL.
std::vector<long long> RozeberSeznamID(const std::string& idcka);
