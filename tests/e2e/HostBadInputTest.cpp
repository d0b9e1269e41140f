// orbeno-host on input it cannot use and on outputs that refuse what it writes: each case ends with its exit
// status and one line on stderr that says what is wrong (the state file, the table and the value; the
// output and why), and never with a crash or a success. A state file given through a symbolic link is
// written where it lives, and runs through the link and through the real path exclude each other.
#include <sys/stat.h>

#include <functional>

#include "FileLock.h"
#include "OrbenoHostFixture.h"
#include "SimDatabase.h"

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::slurp;
using nlohmann::json;

namespace {

const char* const kScript = "SELECT 6 * 7 AS Odpoved\n";

//! A state file with the table GTabT(ID INT NOT NULL primary key, A INT NULL with a default) and one row.
json soundState() {
  host::SimDatabase db;
  db.setup(
      "CREATE TABLE dbo.GTabT(ID INT NOT NULL CONSTRAINT PK__GTabT__ID PRIMARY KEY, A INT NULL CONSTRAINT "
      "DF__GTabT__A DEFAULT 0)\n"
      "INSERT GTabT(ID, A) VALUES(1, 5)");
  return host::simStateToJson(db.state());
}

json& gtabT(json& state) {
  for (json& t : state["databases"][0]["tables"])
    if (t["name"] == "GTabT") return t;
  throw std::logic_error("no GTabT");
}

struct BadInput {
  const char* name;
  //! Changes the sound state file before the run; none leaves it as it is.
  std::function<void(json&)> breakState;
  //! What follows orbeno-host in the shell: options, command and redirections (stderr goes to err.txt).
  const char* run;
  int status;
  const char* error;
  //! The script of an sql command.
  const char* script = kScript;
};

const BadInput kCases[] = {
    {"state_value_out_of_range", [](json& s) { gtabT(s)["rows"][0][1] = 99999999999; },
     "--database sim:state.json sql s.sql >out.txt", 2,
     "orbeno-host: the simulated database state.json: inconsistent simulated database state: the table "
     "GTabT, "
     "row 1: the value of the column A is 99999999999, outside -2147483648 to 2147483647"},
    {"state_table_id_out_of_range", [](json& s) { gtabT(s)["id"] = 99999999999; },
     "--database sim:state.json sql s.sql >out.txt", 2,
     "orbeno-host: the simulated database state.json: inconsistent simulated database state: the table "
     "GTabT's id is 99999999999, outside 1 to 2147483647"},
    {"state_key_value_twice",
     [](json& s) {
       gtabT(s)["rows"].push_back({1, 6});
     },
     "--database sim:state.json sql s.sql >out.txt", 2,
     "orbeno-host: the simulated database state.json: inconsistent simulated database state: the table "
     "GTabT: "
     "the primaryKey PK__GTabT__ID holds the value (1) more than once"},
    {"state_constraint_name_twice",
     [](json& s) {
       for (json& c : gtabT(s)["constraints"])
         if (c["name"] == "DF__GTabT__A") c["name"] = "PK__GTabT__ID";
     },
     "--database sim:state.json sql s.sql >out.txt", 2,
     "orbeno-host: the simulated database state.json: inconsistent simulated database state: the table "
     "GTabT: the database Orbeno has more than one object named PK__GTabT__ID"},
    {"state_default_nested_ten_thousand_deep",
     [](json& s) {
       for (json& c : gtabT(s)["constraints"])
         if (c["name"] == "DF__GTabT__A") c["text"] = std::string(10000, '(') + "0" + std::string(10000, ')');
     },
     "--database sim:state.json sql s.sql >out.txt", 2,
     "orbeno-host: the simulated database state.json: inconsistent simulated database state: the table "
     "GTabT: "
     "the default DF__GTabT__A is not an expression the simulated database understands: Some part of your "
     "SQL statement is nested too deeply. Rewrite the query or break it up into smaller queries."},
    {"state_of_a_dry_run_with_a_bad_value", [](json& s) { gtabT(s)["rows"][0][0] = nullptr; },
     "--database sim:state.json install --dry-run >out.txt", 2,
     "orbeno-host: the simulated database state.json is not a state file: inconsistent simulated database "
     "state: the table GTabT, row 1: the column ID is NULL, which it does not allow"},
    {"transcript_onto_a_full_disk", nullptr,
     "--database sim:state.json --transcript /dev/full sql s.sql >out.txt", 1,
     "orbeno-host: --transcript /dev/full could not be written in full: No space left on device"},
    {"plan_onto_a_full_disk", nullptr,
     "--database sim:state.json install --dry-run --plan full-plan.sql >out.txt", 2,
     "orbeno-host: --plan full-plan.sql: No space left on device"},
    {"standard_output_closed", nullptr, "--database sim:state.json sql s.sql >&-", 1,
     "orbeno-host: the standard output is closed; send it somewhere (>/dev/null to discard it)"},
    {"standard_output_onto_a_full_disk", nullptr, "--database sim:state.json sql s.sql >/dev/full", 1,
     "orbeno-host: the standard output could not be written in full"},
    {"script_from_a_closed_standard_input", nullptr, "--database sim:state.json sql - >out.txt <&-", 2,
     "orbeno-host: cannot read the script from the standard input: it is closed"},
    {"length_beyond_every_int_in_a_script", nullptr, "--database sim:state.json sql s.sql >out.txt", 1,
     "orbeno-host: s.sql:1: Msg 59999, Level 16, batch 1: The simulated database does not understand the "
     "batch: expected a whole number of an int near '99999999999'.",
     "CREATE TABLE dbo.GTabDlouha(A NVARCHAR(99999999999) NULL)\n"},
};

void PrintTo(const BadInput& c, std::ostream* os) {
  *os << c.name;
}

struct HostBadInput : e2e::OrbenoHost, ::testing::WithParamInterface<BadInput> {};

TEST_P(HostBadInput, EndsWithItsStatusAndSaysWhatIsWrong) {
  const BadInput& c = GetParam();
  json state = soundState();
  if (c.breakState) c.breakState(state);
  write("state.json", state.dump());
  const std::string before = slurp(dir / "state.json");
  write("s.sql", c.script);
  host_test::KeKontroleGramatiky({c.script});
  // A device reached through a link in the test's folder: the output goes into the device, and neither the
  // link nor the device is ever replaced by a file.
  fs::create_symlink("/dev/full", dir / "full-plan.sql");
  const int status = shell(hostCommand() + " " + c.run + " 2>err.txt");
  const std::string err = slurp(dir / "err.txt");
  EXPECT_EQ(status, c.status) << err;
  EXPECT_EQ(err.substr(err.rfind('\n', err.size() - 2) + 1), std::string(c.error) + "\n") << err;
  EXPECT_TRUE(fs::is_symlink(dir / "full-plan.sql"));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  if (c.breakState) EXPECT_EQ(slurp(dir / "state.json"), before) << "a refused state file was rewritten";
}

INSTANTIATE_TEST_SUITE_P(Cases, HostBadInput, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct HostStateLink : e2e::OrbenoHost {};

TEST_F(HostStateLink, AStateFileThroughALinkIsWrittenWhereItLivesAndTheLinkStays) {
  fs::create_directories(dir / "real");
  fs::create_symlink("real/state.json", dir / "link.json");
  const std::string script =
      "CREATE TABLE dbo.GTabOdkaz(ID INT NOT NULL PRIMARY KEY)\nGO\nINSERT GTabOdkaz VALUES(7)\n";
  write("s.sql", script);
  host_test::KeKontroleGramatiky(
      {"CREATE TABLE dbo.GTabOdkaz(ID INT NOT NULL PRIMARY KEY)\n", "INSERT GTabOdkaz VALUES(7)\n"});
  HostRun first = host("--database sim:link.json sql s.sql");
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  ASSERT_TRUE(fs::is_regular_file(dir / "real" / "state.json"));
  auto db = host::SimDatabase::load((dir / "real" / "state.json").string());
  const host::SimTable* t = db->state().currentDatabase().table("GTabOdkaz");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->rows.size(), 1u);
  EXPECT_EQ(t->rows[0][0].toInt64(), 7);
  // The lock lives beside the real file, not beside the link.
  EXPECT_TRUE(fs::exists(dir / "real" / "state.json.lock"));
  EXPECT_FALSE(fs::exists(dir / "link.json.lock"));
}

TEST_F(HostStateLink, RunsThroughTheLinkAndThroughTheRealPathExcludeEachOther) {
  fs::create_directories(dir / "real");
  fs::create_symlink("real/state.json", dir / "link.json");
  write("s.sql", kScript);
  host_test::KeKontroleGramatiky({kScript});
  for (const auto& [held, run] :
       {std::pair{"real/state.json", "link.json"}, {"link.json", "real/state.json"}}) {
    auto holder = host::SimDatabase::load((dir / held).string());
    HostRun r = host(std::string("--database sim:") + run + " --lock-wait 0 sql s.sql");
    EXPECT_EQ(r.status, 1) << held << " held, " << run << " ran: " << r.err;
    EXPECT_NE(r.err.find("is in use by another run"), std::string::npos) << r.err;
  }
}

TEST_F(HostStateLink, ASaveKilledHalfWayLeavesNoTemporaryForEver) {
  write("state.json", soundState().dump());
  write("s.sql", kScript);
  host_test::KeKontroleGramatiky({kScript});
  // What a save killed between writing and renaming leaves, and files that only look alike.
  write("state.json.4242.0123abcd", "{");
  write("state.json.bak", "kept");
  write("state.json.4242.0123abcd.old", "kept");
  write("other.json.4242.0123abcd", "kept");
  fs::create_directories(dir / "state.json.77.deadbeef");
  HostRun r = host("--database sim:state.json sql s.sql");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir / "state.json.4242.0123abcd"));
  for (const char* kept : {"state.json.bak", "state.json.4242.0123abcd.old", "other.json.4242.0123abcd",
                           "state.json.77.deadbeef"})
    EXPECT_TRUE(fs::exists(dir / kept)) << kept;
}

TEST_F(HostStateLink, TheTemporaryOfARunThatHoldsTheStateFileIsLeftAlone) {
  write("state.json", soundState().dump());
  write("s.sql", kScript);
  host_test::KeKontroleGramatiky({kScript});
  // The run holding the file may be saving it right now: another run that cannot get the lock removes
  // nothing.
  auto holder = host::SimDatabase::load((dir / "state.json").string());
  write("state.json.4243.0123abce", "{");
  HostRun r = host("--database sim:state.json --lock-wait 0 sql s.sql");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(fs::exists(dir / "state.json.4243.0123abce"));
}

}  // namespace
