#include "DatabaseFactory.h"

#include "HostOptions.h"
#include "ScriptedDatabase.h"

namespace host {

std::unique_ptr<Database> openDatabase(const std::string& spec) {
  if (spec.rfind("scripted:", 0) == 0) {
    std::string file = spec.substr(9);
    if (file.empty()) throw UsageError("--database scripted:FILE needs a file");
    return std::make_unique<ScriptedDatabase>(ScriptedDatabase::fromFile(file));
  }
  if (spec == "sim" || spec.rfind("sim:", 0) == 0) {
    // Until the simulated database lands, an empty scripted one answers every batch with nothing.
    return std::make_unique<ScriptedDatabase>();
  }
  throw UsageError("--database: unknown kind '" + spec + "' (sim, sim:FILE or scripted:FILE)");
}

}  // namespace host
