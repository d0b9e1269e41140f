// The action sets of production supply, deferred realization and inventories: their registration under the
// class names the catalogs give, and the small steps they share.
#pragma once
#include <string>
#include <vector>

#include "plgOrbeno.h"

//! Registers the six action sets of production supply, deferred realization and inventories (idempotent).
void RegistrujAkceVyrobyARealizace();

namespace vyroba {

//! "#tabtempuziv" is created when missing, the temporary table `tabulka` dropped and filled with the action's
//! marked rows (OznaceneRadkyDoTabulky); returns their IDs.
std::vector<long long> OznaceneDoTabulky(const TOrbeno& H, const std::string& tabulka);
//! The first column of the first row of the batch's result; Null without a row.
Variant PrvniHodnota(const TOrbeno& H, const std::string& sql);
//! `PrvniHodnota` as a whole number; 0 for Null or no row.
long long PrvniCislo(const TOrbeno& H, const std::string& sql);
//! The user's current warehouse as a Unicode literal; refused when there is none.
std::string SqlAktualniSklad(const TOrbeno& H);
//! A warehouse code, which is a text of any characters (surrounding blanks dropped; SQL takes it only as a
//! Unicode literal); throws EPlgChyba when nothing is left.
std::string CisloSkladu(const std::string& text);

}  // namespace vyroba
