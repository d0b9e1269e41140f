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

// "The marked rows" of an action, the one rule every action set follows: the rows the user marked in the
// browse; when none is marked, the browse's current row, as the user sees it highlighted (the same choice as
// GetMarkedIds and the standard Delete); when there is neither, no row at all, so the action touches nothing.
// The host fills a temporary table with marked rows only (OznaceneDoTabulky), so a set never asks it directly
// but goes through OznaceneRadkyDoTabulky.

//! The IDs of the marked rows, else of the current row, else none.
std::vector<long long> OznaceneRadky(const TOrbeno& H);
//! Fills the temporary table (column ID) with OznaceneRadky: by the host when rows are marked (`priznak` is
//! its flag), else with the current row, else leaves it empty. Returns the IDs.
std::vector<long long> OznaceneRadkyDoTabulky(const TOrbeno& H, const std::string& tabulka, bool priznak);

//! The IDs of a comma-separated list of whole numbers (blanks around items allowed); throws EPlgChyba
//! for any other text, so that nothing but numbers reaches SQL.
std::vector<long long> RozeberSeznamID(const std::string& idcka);
