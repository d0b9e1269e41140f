/*
 * Checks how openDatabase turns a database option and a set of faults into a database that fails
 * on purpose. Faults are chosen by statement number or by pattern, and a chosen statement throws
 * the configured SqlError from execute. Combinations that cannot work are refused with a
 * UsageError on opening, before any statement runs.
 */
#include <gtest/gtest.h>

#include "DatabaseFactory.h"
#include "HostOptions.h"
#include "SimDatabase.h"

using host::BatchResult;
using host::FaultInjection;
using host::SqlError;

namespace {
//! The number of the error the batch fails with; 0 when it runs.
int errorOf(host::Database& db, const std::string& sql) {
  try {
    db.execute(sql);
    return 0;
  } catch (const SqlError& e) {
    return e.number();
  }
}
}  // namespace

TEST(DatabaseFactory, FailAtCountsTheStatementsOfTheWholeRunFromOne) {
  FaultInjection faults;
  faults.failAt = {3, 5};
  auto db = host::openDatabase("sim", faults);
  // One batch holding two statements split by a carriage return, so it uses up numbers 1 and 2.
  // GTabC is then the third.
  EXPECT_EQ(errorOf(*db, "CREATE TABLE dbo.GTabA(ID INT NOT NULL)\rCREATE TABLE dbo.GTabB(ID INT NOT NULL)"),
            0);
  try {
    db->execute("CREATE TABLE dbo.GTabC(ID INT NOT NULL)");
    ADD_FAILURE() << "the third statement ran";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 1205);
    EXPECT_EQ(e.severity(), 13);
    EXPECT_STREQ(e.what(), "Transaction was deadlocked.");
  }
  // The failed statement was counted too: GTabD is number 4 and runs, GTabE is number 5 and fails.
  EXPECT_EQ(errorOf(*db, "CREATE TABLE dbo.GTabD(ID INT NOT NULL)"), 0);
  EXPECT_EQ(errorOf(*db, "CREATE TABLE dbo.GTabE(ID INT NOT NULL)"), 1205);
  EXPECT_EQ(errorOf(*db, "CREATE TABLE dbo.GTabF(ID INT NOT NULL)"), 0);
}

TEST(DatabaseFactory, FailMatchingFailsEveryStatementWithThePatternAcrossLineBreaks) {
  FaultInjection faults;
  // The dot has to match line breaks as well, or the first batch below, with its break before dbo,
  // would slip through. TabX lacks "GTab" and runs.
  faults.failMatching = {"CREATE TABLE.*GTab"};
  faults.error = SqlError(1101, 17, "Could not allocate a new page.");
  auto db = host::openDatabase("sim", faults);
  EXPECT_EQ(errorOf(*db, "CREATE TABLE\r\ndbo.GTabA(ID INT NOT NULL)"), 1101);
  EXPECT_EQ(errorOf(*db, "CREATE TABLE dbo.GTabB(ID INT NOT NULL)"), 1101);
  EXPECT_EQ(errorOf(*db, "CREATE TABLE dbo.TabX(ID INT NOT NULL)"), 0);
}

// The scripted and odbc cases name paths that do not exist, yet the message is about the faults,
// so that check has to come first. In the malformed string "Driver=SQLite3;" takes 15 characters,
// so the attribute without a value starts at character 16, counted from one.
TEST(DatabaseFactory, FaultsNeedASimulatedDatabaseAndAPatternRe2CanRun) {
  FaultInjection backreference;
  backreference.failMatching = {"(a)\\1"};
  FaultInjection scripted;
  scripted.failAt = {1};
  struct Case {
    const char* name;
    std::string option;
    FaultInjection faults;
    const char* text;
  } cases[] = {
      {"backreference", "sim", backreference,
       "--fail-matching: the pattern '(a)\\1' cannot be used: invalid escape sequence: \\1"},
      {"scripted", "scripted:/nonexistent/rules.json", scripted,
       "--fail-at and --fail-matching need a simulated database (sim or sim:FILE)"},
      {"odbc", "odbc:Driver=SQLite3;Database=/nonexistent/x.db", scripted,
       "--fail-at and --fail-matching need a simulated database (sim or sim:FILE)"},
      {"odbc_without_connection",
       "odbc:",
       {},
       "--database odbc:CONNECTION needs a connection string or DSN=NAME"},
      {"odbc_malformed",
       "odbc:Driver=SQLite3;Database",
       {},
       "--database odbc: the attribute at character 16 has no '=' (KEY=VALUE;KEY=VALUE...)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      host::openDatabase(c.option, c.faults);
      ADD_FAILURE() << "opened";
    } catch (const host::UsageError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}
