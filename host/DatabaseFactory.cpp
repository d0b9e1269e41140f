#include "DatabaseFactory.h"

#include "HostOptions.h"
#include "JsonValues.h"
#include "ScriptedDatabase.h"
#include "SimDatabase.h"

namespace host {

std::unique_ptr<Database> openDatabase(const std::string& spec) {
  if (spec.rfind("scripted:", 0) == 0) {
    std::string file = spec.substr(9);
    if (file.empty()) throw UsageError("--database scripted:FILE needs a file");
    return std::make_unique<ScriptedDatabase>(ScriptedDatabase::fromFile(file));
  }
  if (spec == "sim" || spec.rfind("sim:", 0) == 0) {
    if (spec == "sim:") throw UsageError("--database sim:FILE needs a file");
    try {
      return SimDatabase::open(spec);
    } catch (const std::runtime_error& e) {
      throw FileError(e.what());
    }
  }
  throw UsageError("--database: unknown kind '" + spec + "' (sim, sim:FILE or scripted:FILE)");
}

}  // namespace host
