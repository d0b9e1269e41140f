// Opens the database backend that --database names, with the failures to inject into it.
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Database.h"
#include "OdbcDatabase.h"
#include "Secret.h"
#include "SimDatabase.h"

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
//! "odbc:CONNECTION" (a server through ODBC, with `odbc`; OdbcConnectError when the connection fails).
//! A sim:FILE waits at most `lockWait` for another run on the same file. Throws UsageError for an unknown
//! kind or a pattern that cannot be used, FileError for a file that cannot be used, LockTimeout when the
//! wait ends.
//! An odbc: connection gets `password` (taken from the environment), else the terminal's answer when the
//! connection names a user; either is wiped once the driver has it.
std::unique_ptr<Database> openDatabase(const std::string& option, const FaultInjection& faults = {},
                                       std::chrono::milliseconds lockWait = std::chrono::seconds(120),
                                       OdbcSettings odbc = {}, Secret* password = nullptr);

//! The database of `option` as a copy in memory that nothing is written back to, for a dry run: "sim" the
//! empty database, "sim:FILE" the state FILE holds (the empty database when it is missing). It waits at most
//! `lockWait` for a run that writes FILE, takes no lock file of its own (FILE may lie in a folder the caller
//! cannot write) and lets go of FILE once it is read. Throws as openDatabase does.
std::unique_ptr<SimDatabase> openSnapshot(const std::string& option, const FaultInjection& faults = {},
                                          std::chrono::milliseconds lockWait = std::chrono::seconds(120));

}  // namespace host
