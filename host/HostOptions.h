// The command line of orbeno-host.
#pragma once
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Database.h"
#include "DatabaseFactory.h"
#include "HostSession.h"

namespace host {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HostOptions {
  std::string command;  //!< info, register, unregister, install, about, configuration, translations, run, sql
  std::string plugin;   //!< path or ProgID; empty: the module beside orbeno-host
  std::string database = "sim";
  std::string answers;
  std::string transcript;
  bool silent = false;
  //! install --dry-run: the silent installation against a copy of a simulated database in memory.
  bool dryRun = false;
  //! install --dry-run --plan FILE: where the plan's batches are written as a T-SQL script.
  std::string plan;
  //! sql FILE|-: the script to run ("-": standard input).
  std::string script;
  //! sql --json: JSON Lines instead of tables.
  bool json = false;
  //! sql --continue: go on after a batch that fails.
  bool keepGoing = false;
  std::optional<bool> toWeb;  //!< translations: --to-web (true) or --to-libraries (false)
  DatabaseEnvironment env;
  HostState state;
  FaultInjection faults;
  //! How long a sim:FILE waits for another run on the same file.
  std::chrono::seconds lockWait{120};
  //! An odbc: database's statement time-out (--statement-timeout); the rest of its settings come from
  //! --login and the environment.
  OdbcSettings odbc;
  //! --login and --server-version were given: they override what a server says of itself.
  bool loginGiven = false;
  bool serverVersionGiven = false;
  bool browseGiven = false;
  bool commandGiven = false;
};

//! The usage text printed for --help and after a usage error.
extern const char* const kUsage;

//! Parses argv; throws UsageError with a clear text. Every number is checked against the range of what it
//! stands for; nothing is cut to fit.
HostOptions parseOptions(const std::vector<std::string>& args);

}  // namespace host
