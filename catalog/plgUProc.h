// Stored-procedure records: procedures the installer creates or replaces.
#pragma once
#include <string>
#include <vector>

#include "plgLegislativa.h"

//! One stored procedure (index 0 of the catalog is an empty placeholder).
struct TplgUlozenaProcedura {
  //! Legislation set; empty = all.
  TplgMnozinaLegislativa Legislativa{};
  //! Database name; empty = the host's current database.
  std::string Databaze{};
  //! The whole CREATE PROCEDURE text (line breaks CR).
  std::string Text{};
};

//! A procedure or function name as the name rules read it: upper case, without square brackets, with
//! "DBO." in front when the owner is missing.
std::string NormalizovaneJmenoObjektu(const std::string& jmeno);
//! The name rule a stored procedure's name breaks (the message), or empty; `identifikator` is the
//! plug-in identifier of the configuration.
std::string ChybaJmenaUlozeneProcedury(const std::string& jmeno, const std::string& identifikator);
//! The same rules as a check: a broken rule goes to the fatal-error handler.
void KontrolaJmenaUlozeneProcedury(const std::string& jmeno, const std::string& identifikator);

//! Self-check of the stored procedures (index 0 the placeholder).
void SelfCheckUProc(const std::vector<TplgUlozenaProcedura>& procedury);
