// The fixture of tests that run the built orbeno-host against the built module, as a person or a script
// would: a folder of the test's own, its registration store, and the run's status, stdout and stderr.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "KontrolaGramatiky.h"
#include "SimDatabase.h"
#include "SimHostModel.h"
#include "SqlScript.h"
#include "TsqlGrammar.h"

namespace e2e {

namespace fs = std::filesystem;
using nlohmann::json;

struct HostRun {
  int status = -1;
  std::string out, err;
};

inline std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct OrbenoHost : ::testing::Test {
  fs::path bin = std::getenv("ORBENO_BIN") ? fs::path(std::getenv("ORBENO_BIN")) : fs::path(ORBENO_BIN_DIR);
  fs::path dir =
      fs::temp_directory_path() / ("e2e-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path registry = dir / "registry.json";

  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& name, const std::string& content) {
    std::ofstream(dir / name) << content;
    return dir / name;
  }

  std::string hostCommand() const { return "'" + (bin / "orbeno-host").string() + "'"; }

  //! Runs a shell command in the test's folder, with the test's registration store.
  int shell(const std::string& command) {
    std::string cmd = "cd '" + dir.string() + "' && export ORBENO_REGISTRY='" + registry.string() +
                      "' && { " + command + "\n}";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  HostRun host(const std::string& args, const std::string& prefix = "") {
    HostRun r;
    r.status = shell(prefix + hostCommand() + " " + args + " >out.txt 2>err.txt");
    r.out = slurp(dir / "out.txt");
    r.err = slurp(dir / "err.txt");
    return r;
  }

  static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

  //! The journal of the state file's host database.
  std::vector<std::string> journal(const std::string& state) {
    std::vector<std::string> texts;
    auto db = host::SimDatabase::load((dir / state).string());
    for (const auto& e : db->journal()) texts.push_back(e.text);
    return texts;
  }

  //! The lines of a run's transcript; the batches it records go to the program's grammar check.
  std::vector<json> transcript(const fs::path& p) {
    std::vector<json> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    host_test::KeKontroleGramatiky(tsql::SentBatches(lines));
    return lines;
  }
};

//! A warehouse flow run as a person runs it: the plug-in installed silently into the state file state.json,
//! the data seeded with `orbeno-host sql`, the browse commands run by the numbers the installation gave them
//! (with the answers file for their dialogs), and the rows read back with `orbeno-host sql --json`.
struct WarehouseHost : OrbenoHost {
  //! Installs the plug-in silently into a fresh state file.
  void install() {
    const HostRun r = host("--database sim:state.json install --silent");
    ASSERT_EQ(r.status, 0) << r.err;
  }
  //! Adds the host's data model (its document, stock, batch, inventory and production tables and the host
  //! procedures the plug-in calls) to the state file, as batches of a script run by `orbeno-host sql`.
  void seedHostModel() {
    std::string script;
    for (const std::string& batch : host::simHostModelBatches()) script += batch + "\nGO\n";
    const HostRun r = sql(script);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  //! The installed plug-in on a database with the host's data model, then the seed script.
  void prepare(const std::string& seed) {
    install();
    seedHostModel();
    const HostRun r = sql(seed);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  //! Runs a script on the state file; its batches go to the grammar check.
  HostRun sql(const std::string& script, const std::string& options = "") {
    write("s.sql", script);
    std::vector<std::string> batches;
    for (const host::ScriptBatch& b : host::splitScript(script)) batches.push_back(b.text);
    host_test::KeKontroleGramatiky(batches);
    return host("--database sim:state.json " + options + " sql s.sql");
  }
  //! The rows of the one query, each value as JSON text joined with "|".
  std::vector<std::string> rows(const std::string& query) {
    const HostRun r = sql(query, "--json");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> out;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      const json j = json::parse(line);
      if (!j.contains("resultSet")) continue;
      for (const json& row : j["resultSet"]["rows"]) {
        std::string t;
        for (std::size_t i = 0; i < row.size(); ++i) t += (i ? "|" : "") + row[i].dump();
        out.push_back(t);
      }
    }
    return out;
  }
  //! The TabExtKom ID the installation gave the command registered as `akce` on host browse `prehled`.
  std::string command(int prehled, const std::string& akce) {
    const std::vector<std::string> r = rows(
        "SELECT ID FROM TabExtKom WHERE IdBrowse=" + std::to_string(prehled) + " AND UP=N'" + akce + ".GO'");
    EXPECT_EQ(r.size(), 1u) << akce;
    return r.empty() ? "0" : r[0];
  }
  //! Runs a browse command with its transcript in t.jsonl (and the host's further options, such as the
  //! current warehouse); the batches it sent go to the grammar check.
  HostRun run(const std::string& args, const std::string& answers = "", const std::string& hostOptions = "") {
    std::string options = hostOptions + " --transcript t.jsonl";
    if (!answers.empty()) {
      write("answers.json", answers);
      options += " --answers answers.json";
    }
    HostRun r = host("--database sim:state.json " + options + " run " + args);
    lastTranscript = transcript(dir / "t.jsonl");
    return r;
  }
  //! The transcript lines of the last run whose operation is `op`.
  std::vector<json> operations(const std::string& op) const {
    std::vector<json> out;
    for (const json& l : lastTranscript)
      if (l.value("op", "") == op) out.push_back(l);
    return out;
  }
  std::vector<json> lastTranscript;
};

}  // namespace e2e
