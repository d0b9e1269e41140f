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

}  // namespace e2e
