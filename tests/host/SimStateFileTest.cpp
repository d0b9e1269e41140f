// The state file of the simulated database: a file whose keys, indexes, defaults, checks or computed columns
// name what the table lacks is refused with a text that says what is wrong, before anything runs on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "SimDatabase.h"

namespace {

using nlohmann::json;

// Builds a sound state by running DDL on a database of its own, so each caller gets a separate
// copy to damage. The tests rely on the column order: ID is 0, A is 1, the computed B is 2 and C
// is 3. The row gives A explicitly, since the default 0 would fail the check A > 0.
json stateWithOneTable() {
  host::SimDatabase db;
  db.setup(
      "CREATE TABLE dbo.GTabT(ID INT NOT NULL CONSTRAINT PK__GTabT__ID PRIMARY KEY, A INT NULL CONSTRAINT "
      "DF__GTabT__A DEFAULT 0, B AS A + 1, C INT NULL, CONSTRAINT CK__GTabT__A CHECK (A > 0))\n"
      "CREATE INDEX IX__GTabT__A ON GTabT (A)\n"
      "INSERT GTabT(ID, A) VALUES(1, 5)");
  return host::simStateToJson(db.state());
}

// Returns a reference into `state`, so an assignment through it changes the caller's document.
// Only the first database is searched. A name not found throws logic_error, which the tests cannot
// mistake for a refusal because they catch runtime_error alone.
json& table(json& state, const std::string& name) {
  for (auto& t : state["databases"][0]["tables"])
    if (t["name"] == name) return t;
  throw std::logic_error("no table " + name);
}

// Searches GTabT alone. Adding to the constraints array may invalidate the returned reference.
json& constraint(json& state, const std::string& name) {
  for (auto& c : table(state, "GTabT")["constraints"])
    if (c["name"] == name) return c;
  throw std::logic_error("no constraint " + name);
}

struct BrokenState {
  const char* name;
  // Damages the sound state in place, in one spot, so that the refusal can be traced to that
  // fault.
  std::function<void(json&)> breakIt;
  const char* text;
};

const BrokenState kBroken[] = {
    {"primary_key_over_a_missing_column",
     [](json& s) { constraint(s, "PK__GTabT__ID")["columns"] = {"Chybi"}; },
     "inconsistent simulated database state: the table GTabT: the primaryKey PK__GTabT__ID names the column "
     "\"Chybi\", which the table does not "
     "have"},
    {"primary_key_without_columns",
     [](json& s) { constraint(s, "PK__GTabT__ID")["columns"] = json::array(); },
     "inconsistent simulated database state: the table GTabT: the primaryKey PK__GTabT__ID has no columns"},
    {"index_over_a_missing_column",
     [](json& s) {
       // The first column exists and the second does not, so the check has to go past the first
       // entry of the list.
       table(s, "GTabT")["indexes"][0]["columns"] = {"A", "Nic"};
     },
     "inconsistent simulated database state: the table GTabT: the index IX__GTabT__A names the column "
     "\"Nic\", which the table does not have"},
    {"default_of_a_missing_column", [](json& s) { constraint(s, "DF__GTabT__A")["columns"] = {"X"}; },
     "inconsistent simulated database state: the table GTabT: the default DF__GTabT__A names the column "
     "\"X\", which the table does not have"},
    {"check_using_a_missing_column", [](json& s) { constraint(s, "CK__GTabT__A")["text"] = "([Z]>(0))"; },
     "inconsistent simulated database state: the table GTabT: the check CK__GTabT__A names the column \"Z\", "
     "which the table does not have"},
    {"computed_column_using_a_missing_column",
     [](json& s) { table(s, "GTabT")["columns"][2]["computed"] = "([Q]+(1))"; },
     "inconsistent simulated database state: the table GTabT: the computed column B names the column \"Q\", "
     "which the table does not have"},
    {"foreign_key_to_a_missing_table",
     [](json& s) {
       // The referencing column C exists in GTabT, so the fault lies in the table referred to. The
       // nested pairs that start with a string become a JSON object.
       table(s, "GTabT")["constraints"].push_back({{"id", 5000},
                                                   {"name", "FK__GTabT__C"},
                                                   {"kind", "foreignKey"},
                                                   {"columns", {"C"}},
                                                   {"refTable", "GTabNic"},
                                                   {"refColumns", {"ID"}}});
     },
     "inconsistent simulated database state: the table GTabT: the foreignKey FK__GTabT__C refers to the "
     "table \"GTabNic\", which the database "
     "Orbeno does "
     "not have"},
};

// GoogleTest finds this through the parameter's type, so it has to stay in the namespace of
// BrokenState; without it a failing case is printed as raw bytes.
void PrintTo(const BrokenState& c, std::ostream* os) {
  *os << c.name;
}

class SimStateFile : public ::testing::TestWithParam<BrokenState> {};

TEST_P(SimStateFile, IsRefusedWithATextNamingTheFault) {
  json state = stateWithOneTable();
  GetParam().breakIt(state);
  try {
    // Returning normally leads to FAIL, which records the failure and leaves the test without
    // throwing, so the catch below cannot hide it.
    host::simStateFromJson(state);
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), GetParam().text);
  }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Broken, SimStateFile, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimStateFile, OpeningAFileWithAKeyOverAMissingColumnFailsBeforeAnyBatchRuns) {
  json state = stateWithOneTable();
  constraint(state, "PK__GTabT__ID")["columns"] = {"Chybi"};
  std::string path = (std::filesystem::temp_directory_path() / "sim-state-file-test.json").string();
  {
    // The inner block closes the stream, so the text is written out before open reads the file.
    std::ofstream out(path);
    out << state.dump();
  }
  try {
    host::SimDatabase::open("sim:" + path);
    FAIL() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(
        e.what(),
        "inconsistent simulated database state: the table GTabT: the primaryKey PK__GTabT__ID names the "
        "column \"Chybi\", which the table does not have");
  }
  std::filesystem::remove(path);
}

TEST(SimStateFile, ASoundStateLoadsAndKeepsItsRows) {
  // The state is kept in a local because `t` points into it.
  host::SimState s = host::simStateFromJson(stateWithOneTable());
  const host::SimTable* t = s.currentDatabase().table("GTabT");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->rows.size(), 1u);
  EXPECT_EQ(t->rows[0][1].toInt64(), 5);
}

}  // namespace
