// orbeno-host's outputs (--transcript, --plan) never overwrite what the run reads, whatever name they give
// it, and a dry run reads a state file it could not write next to.
#include <unistd.h>

#include "FileLock.h"
#include "OrbenoHostFixture.h"

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::slurp;

namespace {

struct OutputPaths : e2e::OrbenoHost {};

}  // namespace

TEST_F(OutputPaths, AnOutputNamingAnInputIsAUsageErrorBeforeAnythingIsTruncated) {
  host::SimDatabase().save((dir / "state.json").string());
  write("answers.json", "{}");
  write("rules.json", "{\"rules\": []}");
  write("s.sql", "SELECT 1\n");
  write("registry.json", "{}");
  fs::create_directories(dir / "sub");
  fs::create_hard_link(dir / "state.json", dir / "sub" / "link.json");
  fs::create_symlink(dir / "answers.json", dir / "answers-link.json");
  const std::string module = (bin / "PlugVorkan62UniKaprolint.so").string();
  struct Case {
    const char* name;
    std::string args;
    std::string err;
  } cases[] = {
      {"transcript over the state file", "--database sim:state.json --transcript state.json about",
       "--transcript state.json is the database's state file (state.json), which the run reads: an output "
       "never overwrites an input"},
      {"through another path", "--database sim:state.json --transcript sub/../state.json install",
       "--transcript sub/../state.json is the database's state file (state.json), which the run reads: an "
       "output never overwrites an input"},
      {"through a hard link", "--database sim:sub/link.json --transcript state.json about",
       "--transcript state.json is the database's state file (sub/link.json), which the run reads: an output "
       "never overwrites an input"},
      {"through a symbolic link", "--answers answers.json --transcript answers-link.json about",
       "--transcript answers-link.json is the answers file (answers.json), which the run reads: an output "
       "never overwrites an input"},
      {"the rules file", "--database scripted:rules.json --transcript ./rules.json about",
       "--transcript ./rules.json is the database's rules file (rules.json), which the run reads: an output "
       "never overwrites an input"},
      {"the module", "--transcript " + module + " about",
       "--transcript " + module + " is the plug-in module (" + module +
           "), which the run reads: an output never overwrites an input"},
      {"the registration store", "--transcript registry.json about",
       "--transcript registry.json is the registration store (" + registry.string() +
           "), which the run reads: an output never overwrites an input"},
      {"the script", "--database sim:state.json --transcript s.sql sql s.sql",
       "--transcript s.sql is the script (s.sql), which the run reads: an output never overwrites an input"},
      {"the plan over the state file", "--database sim:state.json install --dry-run --plan sub/link.json",
       "--plan sub/link.json is the database's state file, which a dry run never writes"},
      {"the plan over the transcript",
       "--database sim:state.json --transcript p.sql install --dry-run --plan p.sql",
       "--transcript and --plan name the same file p.sql"},
      {"a plan into a missing folder", "--database sim:state.json install --dry-run --plan nic/plan.sql",
       "--plan nic/plan.sql: the folder " + (dir / "nic").string() + " does not exist"},
      {"a transcript into a missing folder", "--transcript nic/t.jsonl about",
       "--transcript nic/t.jsonl: the folder " + (dir / "nic").string() + " does not exist"},
  };
  const std::string state = slurp(dir / "state.json"), answers = slurp(dir / "answers.json"),
                    rules = slurp(dir / "rules.json"), script = slurp(dir / "s.sql"), store = slurp(registry),
                    moduleBytes = slurp(module);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostRun r = host(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "orbeno-host: " + c.err + "\n");
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(slurp(dir / "state.json"), state);
  EXPECT_EQ(slurp(dir / "answers.json"), answers);
  EXPECT_EQ(slurp(dir / "rules.json"), rules);
  EXPECT_EQ(slurp(dir / "s.sql"), script);
  EXPECT_EQ(slurp(registry), store);
  EXPECT_EQ(slurp(module), moduleBytes);
  EXPECT_FALSE(fs::exists(dir / "p.sql"));
  EXPECT_FALSE(fs::exists(dir / "nic"));
}

TEST_F(OutputPaths, ADryRunReadsAStateFileInAFolderItCannotWriteAndWaitsForARunThatWritesIt) {
  ASSERT_EQ(host("--database sim:ro/state.json install --silent", "mkdir ro && ").status, 0);
  fs::create_directories(dir / "out");
  fs::permissions(dir / "out", fs::perms::all);
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // The superuser writes into any folder: the dry run then runs as nobody, to whom the folder is read-only.
  const std::string as = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  HostRun r = host("--database sim:ro/state.json install --dry-run --plan out/plan.sql", as);
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_TRUE(fs::exists(dir / "out" / "plan.sql"));
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir / "ro"), {}),
            std::vector<fs::path>{dir / "ro" / "state.json"});

  // While another run holds the state file, the dry run waits for it, here in vain.
  fs::permissions(dir / "ro", fs::perms::owner_all, fs::perm_options::add);
  host::FileLock writer = host::FileLock::acquire((dir / "ro" / "state.json.lock").string(), {});
  HostRun waited = host("--database sim:ro/state.json --lock-wait 1 install --dry-run");
  EXPECT_EQ(waited.status, 1);
  EXPECT_EQ(waited.err,
            "orbeno-host: the simulated database ro/state.json is in use by another run (waited 1 s)\n");
}
