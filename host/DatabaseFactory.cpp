#include "DatabaseFactory.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "HostOptions.h"
#include "JsonValues.h"
#include "OdbcPassword.h"
#include "ScriptedDatabase.h"
#include "SimDatabase.h"

namespace host {

namespace {

void injectFaults(SimDatabase& db, const FaultInjection& faults) {
  for (int ordinal : faults.failAt) db.failAt(ordinal, faults.error);
  for (const std::string& pattern : faults.failMatching) {
    try {
      db.failMatching(pattern, faults.error, 0);
    } catch (const std::invalid_argument& e) {
      throw UsageError(std::string("--fail-matching: ") + e.what());
    }
  }
}

}  // namespace

std::unique_ptr<Database> openDatabase(const std::string& option, const FaultInjection& faults,
                                       std::chrono::milliseconds lockWait, OdbcSettings odbc,
                                       Secret* password) {
  if (option.rfind("odbc:", 0) == 0) {
    if (faults.any())
      throw UsageError("--fail-at and --fail-matching need a simulated database (sim or sim:FILE)");
    const std::string connection = option.substr(5);
    if (connection.find_first_not_of(" ;") == std::string::npos)
      throw UsageError("--database odbc:CONNECTION needs a connection string or DSN=NAME");
    std::optional<Secret> asked;
    // Handed to the driver once, then erased, whatever the connection's outcome.
    struct Erase {
      Secret* given;
      std::optional<Secret>& asked;
      ~Erase() {
        if (given) given->wipe();
        if (asked) asked->wipe();
      }
    } erase{password, asked};
    try {
      OdbcConnectionString cs = OdbcConnectionString::parse(connection);
      // Asked only when the connection string does not hold one (which connect refuses).
      if (!password && !cs.hasPassword()) asked = askConnectionPassword(cs, odbc.login);
      return OdbcDatabase::connect(connection, std::move(odbc),
                                   password ? password
                                   : asked  ? &*asked
                                            : nullptr);
    } catch (const std::invalid_argument& e) {
      throw UsageError(std::string("--database odbc: ") + e.what());
    }
  }
  if (option.rfind("scripted:", 0) == 0) {
    if (faults.any())
      throw UsageError("--fail-at and --fail-matching need a simulated database (sim or sim:FILE)");
    std::string file = option.substr(9);
    if (file.empty()) throw UsageError("--database scripted:FILE needs a file");
    return std::make_unique<ScriptedDatabase>(ScriptedDatabase::fromFile(file));
  }
  if (option == "sim" || option.rfind("sim:", 0) == 0) {
    if (option == "sim:") throw UsageError("--database sim:FILE needs a file");
    std::unique_ptr<SimDatabase> db;
    try {
      db = SimDatabase::open(option, lockWait);
    } catch (const LockTimeout&) {
      throw;
    } catch (const std::runtime_error& e) {
      throw FileError(e.what());
    }
    injectFaults(*db, faults);
    return db;
  }
  throw UsageError("--database: unknown kind '" + option +
                   "' (sim, sim:FILE, scripted:FILE or odbc:CONNECTION)");
}

}  // namespace host

namespace host {

std::unique_ptr<SimDatabase> openSnapshot(const std::string& option, const FaultInjection& faults,
                                          std::chrono::milliseconds lockWait) {
  if (option != "sim" && option.rfind("sim:", 0) != 0)
    throw UsageError("--database " + option + ": only a simulated database can be copied");
  if (option == "sim:") throw UsageError("--database sim:FILE needs a file");
  auto db = std::make_unique<SimDatabase>();
  if (option != "sim") {
    const std::string path = option.substr(4);
    // A run that writes the file holds its lock file; the copy is read when it has saved its state.
    FileLock lock;
    try {
      lock = FileLock::share(SimDatabase::lockPath(path), lockWait);
    } catch (const LockTimeout&) {
      const auto waited = std::chrono::duration_cast<std::chrono::seconds>(lockWait).count();
      throw LockTimeout("the simulated database " + path + " is in use by another run (waited " +
                        std::to_string(waited) + " s)");
    } catch (const std::system_error& e) {
      throw FileError("the simulated database " + path + " cannot be locked: " + SimDatabase::lockPath(path) +
                      ": " + e.code().message());
    }
    std::ifstream in(path, std::ios::binary);
    if (in) {
      nlohmann::json j;
      try {
        in >> j;
        db->state() = simStateFromJson(j);
      } catch (const std::exception& e) {
        throw FileError("the simulated database " + path + " is not a state file: " + e.what());
      }
    } else if (std::filesystem::exists(path)) {
      throw FileError("cannot read the simulated database " + path);
    }
  }
  injectFaults(*db, faults);
  return db;
}

}  // namespace host
