// The state file of the simulated database: a file whose keys, indexes, defaults, checks or computed columns
// name what the table lacks, whose values do not fit their columns (out of range, not hexadecimal, NULL where
// the column allows none, a key value twice), whose types or module texts the server could not have kept, or
// whose expressions nest without end, is refused with a text naming the table and the value, before
// anything runs on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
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

//! A column added to GTabT, NULL in its one row.
void addColumn(json& state, const std::string& name, const json& type) {
  json& t = table(state, "GTabT");
  t["columns"].push_back({{"name", name}, {"type", type}, {"nullable", true}});
  for (json& row : t["rows"]) row.push_back(nullptr);
}

std::string nested(int depth) {
  return std::string(depth, '(') + "0" + std::string(depth, ')');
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
    {"int_value_out_of_range", [](json& s) { table(s, "GTabT")["rows"][0][1] = 99999999999; },
     "inconsistent simulated database state: the table GTabT, row 1: the value of the column A is "
     "99999999999, outside -2147483648 to 2147483647"},
    {"int_value_with_a_fraction", [](json& s) { table(s, "GTabT")["rows"][0][1] = 1.5; },
     "inconsistent simulated database state: the table GTabT, row 1: the value of the column A is 1.5, not a "
     "whole number"},
    {"bigint_value_beyond_64_bits",
     [](json& s) {
       addColumn(s, "D", {{"name", "bigint"}});
       table(s, "GTabT")["rows"][0][4] = 18446744073709551615ull;
     },
     "inconsistent simulated database state: the table GTabT, row 1: the value of the column D is "
     "18446744073709551615, outside -9223372036854775808 to 9223372036854775807"},
    {"tinyint_value_out_of_range",
     [](json& s) {
       addColumn(s, "D", {{"name", "tinyint"}});
       table(s, "GTabT")["rows"][0][4] = 256;
     },
     "inconsistent simulated database state: the table GTabT, row 1: the value of the column D is 256, "
     "outside 0 to 255"},
    {"text_where_a_number_belongs", [](json& s) { table(s, "GTabT")["rows"][0][1] = "5"; },
     "inconsistent simulated database state: the table GTabT, row 1: the value of the column A is \"5\", not "
     "a whole number"},
    {"table_id_out_of_range", [](json& s) { table(s, "GTabT")["id"] = 99999999999; },
     "inconsistent simulated database state: the table GTabT's id is 99999999999, outside 1 to 2147483647"},
    {"binary_value_with_an_odd_digit",
     [](json& s) {
       addColumn(s, "G", {{"name", "varbinary"}, {"length", 4}});
       table(s, "GTabT")["rows"][0][4] = "ABC";
     },
     "inconsistent simulated database state: the table GTabT, row 1: the value of the column G is \"ABC\", "
     "an odd number of hexadecimal digits"},
    {"binary_value_that_is_not_hexadecimal",
     [](json& s) {
       addColumn(s, "G", {{"name", "varbinary"}, {"length", 4}});
       table(s, "GTabT")["rows"][0][4] = "0G";
     },
     "inconsistent simulated database state: the table GTabT, row 1: the value of the column G is \"0G\", "
     "not hexadecimal digits"},
    {"uniqueidentifier_of_four_bytes",
     [](json& s) {
       addColumn(s, "G", {{"name", "uniqueidentifier"}});
       table(s, "GTabT")["rows"][0][4] = "0A0B0C0D";
     },
     "inconsistent simulated database state: the table GTabT, row 1: the value of the column G is "
     "\"0A0B0C0D\", not the 16 bytes of a uniqueidentifier"},
    {"two_tables_of_one_name",
     [](json& s) {
       json copy = table(s, "GTabT");
       copy["id"] = 4999;
       s["databases"][0]["tables"].push_back(copy);
     },
     "inconsistent simulated database state: the database Orbeno has more than one object named GTabT"},
    {"constraint_name_twice_in_a_table",
     [](json& s) {
       json& t = table(s, "GTabT");
       for (auto& c : t["constraints"])
         if (c["name"] == "DF__GTabT__A") c["name"] = "CK__GTabT__A";
     },
     "inconsistent simulated database state: the table GTabT: the database Orbeno has more than one object "
     "named CK__GTabT__A"},
    {"constraint_name_of_another_tables_constraint",
     [](json& s) {
       json copy = table(s, "GTabT");
       copy["id"] = 4999;
       copy["name"] = "GTabU";
       int id = 5000;
       for (auto& c : copy["constraints"]) {
         c["id"] = id++;
         if (c["name"] != "PK__GTabT__ID") c["name"] = std::string(c["name"]) + "_U";
       }
       s["databases"][0]["tables"].push_back(copy);
     },
     "inconsistent simulated database state: the table GTabU: the database Orbeno has more than one object "
     "named PK__GTabT__ID"},
    {"constraint_named_like_its_table",
     [](json& s) {
       json& t = table(s, "GTabT");
       for (auto& c : t["constraints"])
         if (c["name"] == "CK__GTabT__A") c["name"] = "GTabT";
     },
     "inconsistent simulated database state: the table GTabT: the database Orbeno has more than one object "
     "named GTabT"},
    {"null_in_a_not_null_column", [](json& s) { table(s, "GTabT")["rows"][0][0] = nullptr; },
     "inconsistent simulated database state: the table GTabT, row 1: the column ID is NULL, which it does "
     "not allow"},
    {"primary_key_value_twice",
     [](json& s) {
       table(s, "GTabT")["rows"].push_back({1, 7, nullptr, nullptr});
     },
     "inconsistent simulated database state: the table GTabT: the primaryKey PK__GTabT__ID holds the value "
     "(1) more than once"},
    {"unique_index_value_twice",
     [](json& s) {
       json& t = table(s, "GTabT");
       t["indexes"][0]["unique"] = true;
       t["rows"].push_back({2, 5, nullptr, nullptr});
     },
     "inconsistent simulated database state: the table GTabT: the unique index IX__GTabT__A holds the value "
     "(5) more than once"},
    {"negative_text_length",
     [](json& s) {
       table(s, "GTabT")["columns"][3]["type"] = {{"name", "nvarchar"}, {"length", -5}};
     },
     "inconsistent simulated database state: the table GTabT: the column C has the type nvarchar(-5), which "
     "the server does not allow"},
    {"nvarchar_longer_than_the_server_allows",
     [](json& s) {
       table(s, "GTabT")["columns"][3]["type"] = {{"name", "nvarchar"}, {"length", 4001}};
     },
     "inconsistent simulated database state: the table GTabT: the column C has the type nvarchar(4001), "
     "which the server does not allow"},
    {"numeric_scale_beyond_its_precision",
     [](json& s) {
       table(s, "GTabT")["columns"][3]["type"] = {{"name", "numeric"}, {"precision", 5}, {"scale", 7}};
     },
     "inconsistent simulated database state: the table GTabT: the column C has the type numeric(5,7), which "
     "the server does not allow"},
    {"procedure_text_that_is_not_a_procedure",
     [](json& s) {
       s["databases"][0]["modules"].push_back(
           {{"id", 6000}, {"name", "GEpPokus"}, {"xtype", "P"}, {"text", "this is no procedure"}});
     },
     "inconsistent simulated database state: the module GEpPokus: its text is not a procedure the server "
     "could have stored: expected CREATE near 'this'"},
    {"procedure_text_with_an_unclosed_string",
     [](json& s) {
       s["databases"][0]["modules"].push_back({{"id", 6000},
                                               {"name", "GEpPokus"},
                                               {"xtype", "P"},
                                               {"text", "CREATE PROCEDURE dbo.GEpPokus AS SELECT 'abc"}});
     },
     "inconsistent simulated database state: the module GEpPokus: its text is not a procedure the server "
     "could have stored: Unclosed quotation mark after the character string 'abc'."},
    {"procedure_text_creating_another_procedure",
     [](json& s) {
       s["databases"][0]["modules"].push_back({{"id", 6000},
                                               {"name", "GEpPokus"},
                                               {"xtype", "P"},
                                               {"text", "CREATE PROCEDURE dbo.GEpJiny AS SELECT 1"}});
     },
     "inconsistent simulated database state: the module GEpPokus: its text creates GEpJiny"},
    {"default_nested_ten_thousand_deep",
     [](json& s) { constraint(s, "DF__GTabT__A")["text"] = nested(10000); },
     "inconsistent simulated database state: the table GTabT: the default DF__GTabT__A is not an expression "
     "the simulated database understands: Some part of your SQL statement is nested too deeply. Rewrite the "
     "query or break it up into smaller queries."},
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
    std::ofstream out(path);
    out << state.dump();
  }
  try {
    host::SimDatabase::open("sim:" + path);
    FAIL() << "opened";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), "the simulated database " + path +
                            ": inconsistent simulated database state: the table GTabT: the primaryKey "
                            "PK__GTabT__ID names the column \"Chybi\", which the table does not have");
  }
  std::filesystem::remove(path);
}

TEST(SimStateFile, ASoundStateLoadsAndKeepsItsRows) {
  // Keys that differ, NULL only where allowed, the widest values of their types: nothing is refused.
  json state = stateWithOneTable();
  addColumn(state, "D", {{"name", "bigint"}});
  addColumn(state, "G", {{"name", "uniqueidentifier"}});
  table(state, "GTabT")["rows"][0][4] = -9223372036854775807LL - 1;
  table(state, "GTabT")["rows"].push_back(
      {2, 2147483647, nullptr, nullptr, 9223372036854775807LL, "000102030405060708090A0B0C0D0E0F"});
  host::SimState wide = host::simStateFromJson(state);
  const host::SimTable* w = wide.currentDatabase().table("GTabT");
  ASSERT_EQ(w->rows.size(), 2u);
  EXPECT_EQ(w->rows[0][4].toInt64(), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(w->rows[1][1].toInt64(), 2147483647);
  EXPECT_EQ(w->rows[1][4].toInt64(), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(w->rows[1][5].binary().size(), 16u);

  host::SimState s = host::simStateFromJson(stateWithOneTable());
  const host::SimTable* t = s.currentDatabase().table("GTabT");
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->rows.size(), 1u);
  EXPECT_EQ(t->rows[0][1].toInt64(), 5);
}

}  // namespace
