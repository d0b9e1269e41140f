// What the warehouse actions of several parts share: the temporary tables of the marked rows, the first value
// of a query, the user's warehouse, and texts that LIKE must read literally.
#pragma once
#include <string>
#include <vector>

#include "plgOrbeno.h"

namespace spolecne {

//! "#tabtempuziv" is created when missing, the temporary table `tabulka` dropped and filled with the action's
//! marked rows (OznaceneRadkyDoTabulky); returns their IDs.
std::vector<long long> OznaceneDoTabulky(const TOrbeno& H, const std::string& tabulka);
//! Creates "#tabtempuziv" when missing, drops "#Oznacene" and fills it with the action's marked rows
//! (OznaceneRadkyDoTabulky).
void PripravOznacene(const TOrbeno& H);
//! Creates "#tabtempuziv" when missing.
void PripravTabtempuziv(const TOrbeno& H);
//! The action's marked rows (OznaceneRadky) written "1,2,3"; empty when there are none.
std::string OznaceneIDSql(const TOrbeno& H);

//! The first column of the first row of the batch's result; Null without a row.
Variant PrvniHodnota(const TOrbeno& H, const std::string& sql);
//! A value as a whole number; 0 for Null.
long long Cislo(const Variant& v);
//! `PrvniHodnota` as a whole number; 0 for Null or no row.
long long PrvniCislo(const TOrbeno& H, const std::string& sql);

//! The user's current warehouse as a Unicode literal; refused when there is none.
std::string SqlAktualniSklad(const TOrbeno& H);
//! A warehouse code, which is a text of any characters (surrounding blanks dropped; SQL takes it only as a
//! Unicode literal); throws EPlgChyba when nothing is left.
std::string CisloSkladu(const std::string& text);

//! The text with the characters that LIKE reads as wildcards ("%", "_", "[") enclosed in brackets, so that
//! it matches only itself.
std::string LikeDoslova(const std::string& text);

}  // namespace spolecne
