// orbeno-host sql against a database reached through unixODBC (the SQLite driver standing in for the server):
// its own statement limit cancels a batch the driver would let run, and the password it was given is gone
// from the process's environment while it runs, with core dumps off.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "KontrolaGramatiky.h"
#include "OrbenoHostFixture.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using e2e::slurp;

struct OdbcSql : e2e::OrbenoHost {};

bool sqliteDriverInstalled() {
  for (const char* dir :
       {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"})
    if (fs::exists(fs::path(dir) / "libsqlite3odbc.so")) return true;
  return false;
}

}  // namespace

TEST_F(OdbcSql, ABatchIsCancelledWhenTheStatementLimitPassesAndThePasswordLeftTheEnvironment) {
  if (!sqliteDriverInstalled())
    GTEST_SKIP() << "the SQLite ODBC driver (Debian libsqliteodbc) is not installed; bash scripts/setup.sh "
                    "installs it";
  // A count to two thousand million: minutes of work, which SQLite's driver never cuts short itself (it
  // takes its query time-out for lock waits only).
  const std::string batch =
      "WITH c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000000000) SELECT COUNT(*) AS n FROM "
      "c";
  host_test::KeKontroleGramatiky({batch});
  std::ofstream(dir / "long.sql") << batch << "\n";

  const std::string host = (bin / "orbeno-host").string();
  const std::string database = "odbc:Driver=SQLite3;Database=" + (dir / "x.db").string() + ";UID=kopie";
  const std::string out = (dir / "out.txt").string(), err = (dir / "err.txt").string();
  std::vector<std::string> args = {
      host, "--database", database, "--statement-timeout", "1", "sql", (dir / "long.sql").string()};
  std::vector<std::string> env = {"ORBENO_DB_PASSWORD=Tajne-heslo-77",
                                  "ORBENO_REGISTRY=" + (dir / "r.json").string(), "QT_QPA_PLATFORM=offscreen",
                                  "PATH=/usr/bin:/bin"};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own: no terminal to ask a password on.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, host.c_str(), &files, &attributes, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);

  // While the batch runs (the run is connected), the process's environment holds no password and it may
  // not dump core.
  const fs::path proc = fs::path("/proc") / std::to_string(pid);
  bool looked = false;
  for (int i = 0; i < 2000 && !looked; ++i) {
    if (slurp(err).find("orbeno-host: connected to ") != std::string::npos) {
      const std::string environment = slurp(proc / "environ");
      const std::string limits = slurp(proc / "limits");
      // Only the superuser reads the environment of a process that may not dump core.
      if (::geteuid() == 0) {
        EXPECT_NE(environment.find("ORBENO_REGISTRY="), std::string::npos);
      }
      EXPECT_EQ(environment.find("Tajne-heslo-77"), std::string::npos);
      EXPECT_NE(limits.find("Max core file size        0                    0"), std::string::npos) << limits;
      looked = true;
    }
    int status = 0;
    if (!looked && waitpid(pid, &status, WNOHANG) == pid) {
      ADD_FAILURE() << "orbeno-host ended before it was looked at: " << slurp(err);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(looked) << slurp(err);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string errors = slurp(err);
  EXPECT_NE(
      errors.find("\norbeno-host: " + (dir / "long.sql").string() +
                  ":1: Msg 0, Level 16, batch 1: The batch was cancelled by orbeno-host when it had run "
                  "for 1 s, the limit --statement-timeout sets.\n"),
      std::string::npos)
      << errors;
  EXPECT_EQ(slurp(out), "");
}
