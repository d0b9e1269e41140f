// User-function records: functions the installer creates or replaces.
#pragma once
#include <string>
#include <vector>

#include "plgLegislativa.h"

//! One user function (index 0 of the catalog is an empty placeholder).
struct TplgUzivatelskaFunkce {
  //! Legislation set; empty = all.
  TplgMnozinaLegislativa Legislativa{};
  //! Database name; empty = the host's current database.
  std::string Databaze{};
  //! The whole CREATE FUNCTION text (line breaks CR).
  std::string Text{};
};

//! The name rule a user function's name breaks (the message), or empty (see NormalizovaneJmenoObjektu).
std::string ChybaJmenaUzivatelskeFunkce(const std::string& jmeno, const std::string& identifikator);
//! The same rules as a check: a broken rule goes to the fatal-error handler.
void KontrolaJmenaUzivatelskeFunkce(const std::string& jmeno, const std::string& identifikator);

//! Self-check of the user functions (index 0 the placeholder).
void SelfCheckFunkci(const std::vector<TplgUzivatelskaFunkce>& funkce);
