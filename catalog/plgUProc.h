// Stored-procedure records: procedures the installer creates or replaces.
#pragma once
#include <string>

#include "plgLegislativa.h"

//! One stored procedure (index 0 of the catalog is an empty placeholder).
struct TplgUlozenaProcedura {
  //! Legislation set; empty = all.
  TplgMnozinaLegislativa Legislativa;
  //! Database name; empty = the host's current database.
  std::string Databaze;
  //! The whole CREATE PROCEDURE text (line breaks CR).
  std::string Text;
};
