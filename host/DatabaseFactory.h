// Opens the database backend that --database names, with the failures to inject into it.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "OdbcDatabase.h"

namespace host {

//! Statements of a simulated database that fail on purpose, to rehearse a failed run.
struct FaultInjection {
  //! Ordinals (from 1) of the statements that reach the database during the whole run.
  std::vector<int> failAt;
  //! Patterns (RE2 syntax); every statement in whose text one is found fails.
  std::vector<std::string> failMatching;
  SqlError error{1205, 13, "Transaction was deadlocked."};

  bool any() const { return !failAt.empty() || !failMatching.empty(); }
};

//! "sim" (empty simulated database in memory), "sim:FILE" (kept in FILE), "scripted:FILE" (a rules file),
//! "odbc:CONNECTION" (a server through ODBC, with `odbc`; the password, unless given there, from
//! ORBENO_DB_PASSWORD or the terminal; OdbcConnectError when the connection fails).
//! A sim:FILE waits at most `lockWait` for another run on the same file. Throws UsageError for an unknown
//! kind or a pattern that cannot be used, FileError for a file that cannot be used, LockTimeout when the
//! wait ends.
std::unique_ptr<Database> openDatabase(const std::string& option, const FaultInjection& faults = {},
                                       std::chrono::milliseconds lockWait = std::chrono::seconds(120),
                                       OdbcSettings odbc = {});

}  // namespace host
