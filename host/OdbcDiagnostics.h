// What an ODBC driver reports, turned into what the host reports: SQL errors with SQL Server's number,
// severity and text, connection failures in plain words, the server's version number, exact decimals.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "com/Variant.h"

namespace host {

//! One diagnostic record as SQLGetDiagRec and SQLGetDiagField give it.
struct OdbcDiagnostic {
  std::string sqlState;         //!< five characters, "42S02"
  std::int32_t native = 0;      //!< the server's message number where the driver passes it on
  std::string text;             //!< with the driver's "[vendor][component]" prefixes
  std::optional<int> severity;  //!< the server's severity, where the driver reports it
  int line = 0;                 //!< the line of the batch the server names (SQL Server's drivers); 0: none
};

//! The text without the leading "[unixODBC][FreeTDS][SQL Server]" style prefixes.
std::string plainMessage(const std::string& text);

//! True for a record that reports an error; informational messages (PRINT, RAISERROR up to severity 10,
//! "changed database context") are SQLSTATE class 01 or carry a severity of 10 or less.
bool isError(const OdbcDiagnostic& d);

//! SQL Server's severity of the record: the one the driver reports, else the one the server gives that
//! number, else 16 (the severity of user errors).
int severityOf(const OdbcDiagnostic& d);

//! The first error of the records as the host raises it; nullopt when none is an error.
std::optional<SqlError> firstError(const std::vector<OdbcDiagnostic>& records);

//! Why a connection could not be made, in one sentence without the driver's prefixes.
//! `connection` is the connection string without its password.
std::string connectFailureText(const std::vector<OdbcDiagnostic>& records, const std::string& connection);

//! SERVERPROPERTY('ProductVersion') ("15.0.2000.5") as the host's number: major × 0x1000000 + minor ×
//! 0x10000 + build. Throws std::invalid_argument for a text of another form.
std::int32_t serverVersionNumber(const std::string& productVersion);

//! A numeric or decimal value read as text: a double when the double shows the same number, else the
//! exact digits as text, so that nothing is rounded away. Throws std::invalid_argument for a non-number.
com::Variant decimalValue(const std::string& text);

}  // namespace host
