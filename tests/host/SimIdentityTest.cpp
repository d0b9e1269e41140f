// Identity values in the simulated server: as on SQL Server, neither a rollback nor a failed insert gives a
// value back; the next insert takes the next number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimDatabase.h"
#include "TsqlGrammar.h"

namespace {

using host::BatchResult;
using host::SimDatabase;
using host::SqlError;

// SetUp and the case loop both create the table from this text. ID starts at 1 and goes up by 1,
// so the IDs a test expects count the inserts tried since the last CREATE. The UNIQUE on Kod is
// what lets a case provoke error 2627.
constexpr const char* kTable =
    "CREATE TABLE dbo.GTabDoklad(ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, Kod NVARCHAR(10) NOT NULL "
    "UNIQUE)";

// Every batch a test sends goes through run, also when it comes from error or rows, so sent holds
// the full list of texts for the grammar check in TearDown.
struct SimIdentity : ::testing::Test {
  SimDatabase db;
  std::vector<std::string> sent;

  void SetUp() override { run(kTable); }
  void TearDown() override { EXPECT_EQ(tsql::GrammarFailures(sent), std::vector<std::string>{}); }
  // The text is recorded before it is executed, so a batch that throws is still checked. Without a
  // second argument the batch runs on db itself, otherwise on the given connection.
  BatchResult run(const std::string& sql, host::Database* on = nullptr) {
    sent.push_back(sql);
    return (on ? *on : static_cast<host::Database&>(db)).execute(sql);
  }
  //! The error number the batch ends with, 0 when it succeeds.
  int error(const std::string& sql) {
    // Only SqlError is turned into a number; an exception of another type leaves the function and
    // fails the test.
    try {
      run(sql);
    } catch (const SqlError& e) {
      return e.number();
    }
    return 0;
  }
  // Joins the columns of each row with a bar, so ID 1 and Kod a become "1|a". Only the first
  // result set is read, and at(0) throws if the batch returned none.
  std::vector<std::string> rows(const std::string& sql) {
    BatchResult r = run(sql);
    std::vector<std::string> out;
    for (const auto& row : r.resultSets.at(0).rows) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i)
        line += (i ? "|" : "") + (row[i].isNullOrEmpty() ? std::string("NULL") : row[i].toUtf8());
      out.push_back(line);
    }
    return out;
  }
};

// The numbers show which attempts used a value: a takes 1, the undone or refused insert takes 2,
// so c gets 3 and the query returns "1|a" and "3|c".
TEST_F(SimIdentity, AValueOnceHandedOutIsNeverHandedOutAgain) {
  struct Batch {
    const char* sql;
    int error;
  };
  struct Case {
    const char* name;
    std::vector<Batch> batches;
    const char* query;
    std::vector<std::string> expected;
  } cases[] = {
      {"rolled_back_transaction",
       {{"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')", 0},
        {"BEGIN TRAN\rINSERT INTO dbo.GTabDoklad(Kod) VALUES(N'b')\rROLLBACK", 0},
        {"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'c')", 0}},
       "SELECT ID, Kod FROM dbo.GTabDoklad ORDER BY ID",
       {"1|a", "3|c"}},
      {"rolled_back_to_a_save_point",
       {{"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')", 0},
        {"BEGIN TRAN\rSAVE TRAN Pred\rINSERT INTO dbo.GTabDoklad(Kod) VALUES(N'b')\rROLLBACK TRAN Pred\r"
         "INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'c')\rCOMMIT",
         0}},
       "SELECT ID, Kod FROM dbo.GTabDoklad ORDER BY ID",
       {"1|a", "3|c"}},
      {"insert_refused_by_a_unique_key",
       {{"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')", 0},
        {"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')", 2627},
        {"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'c')", 0}},
       "SELECT ID, Kod FROM dbo.GTabDoklad ORDER BY ID",
       {"1|a", "3|c"}},
      // b takes 2, the refused duplicate 3; XACT_ABORT then rolls both back.
      {"rolled_back_by_xact_abort",
       {{"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')", 0},
        {"SET XACT_ABORT ON\rBEGIN TRAN\rINSERT INTO dbo.GTabDoklad(Kod) VALUES(N'b')\r"
         "INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')\rCOMMIT",
         2627},
        {"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'c')", 0}},
       "SELECT ID, Kod FROM dbo.GTabDoklad ORDER BY ID",
       {"1|a", "4|c"}},
      // The rollback brings back the table that was dropped, with its own counter; the counter of the table
      // created in its place goes with that table.
      {"rolled_back_drop_and_create",
       {{"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')", 0},
        {"BEGIN TRAN\rDROP TABLE dbo.GTabDoklad\r"
         "CREATE TABLE dbo.GTabDoklad(ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, Kod NVARCHAR(10) NOT NULL "
         "UNIQUE)\r"
         "INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'x')\rINSERT INTO dbo.GTabDoklad(Kod) VALUES(N'y')\r"
         "ROLLBACK",
         0},
        {"INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'c')", 0}},
       "SELECT ID, Kod FROM dbo.GTabDoklad ORDER BY ID",
       {"1|a", "2|c"}},
      {"temporary_table",
       {{"CREATE TABLE #Pom(ID INT IDENTITY NOT NULL, Kod NVARCHAR(10) NULL)\r"
         "INSERT INTO #Pom(Kod) VALUES(N'a')\rBEGIN TRAN\rINSERT INTO #Pom(Kod) VALUES(N'b')\rROLLBACK\r"
         "INSERT INTO #Pom(Kod) VALUES(N'c')",
         0}},
       "SELECT ID, Kod FROM #Pom ORDER BY ID",
       {"1|a", "3|c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one connection, so what an earlier one left must go: XACT_ABORT stays on
    // until it is switched off, and #Pom lives as long as the connection. Making the table anew
    // starts its counter at 1 again.
    run("SET XACT_ABORT OFF\rIF OBJECT_ID(N'tempdb..#Pom') IS NOT NULL DROP TABLE #Pom\r"
        "DROP TABLE dbo.GTabDoklad\r" +
        std::string(kTable));
    // A batch that fails as expected does not stop the loop, because the insert after it is the
    // one that shows the next number.
    for (const auto& b : c.batches) EXPECT_EQ(error(b.sql), b.error) << b.sql;
    EXPECT_EQ(rows(c.query), c.expected);
  }
}

TEST_F(SimIdentity, IdentityFunctionsKeepTheValueOfARolledBackInsert) {
  run("INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')");
  // The rollback removes the row of b, so COUNT(*) is 1, yet both functions still return its value
  // 2. The SELECT is in the same batch because SCOPE_IDENTITY() sees only inserts of its own
  // scope.
  EXPECT_EQ(rows("BEGIN TRAN\rINSERT INTO dbo.GTabDoklad(Kod) VALUES(N'b')\rROLLBACK\r"
                 "SELECT @@IDENTITY, SCOPE_IDENTITY(), COUNT(*) FROM dbo.GTabDoklad"),
            std::vector<std::string>{"2|2|1"});
}

TEST_F(SimIdentity, AClosedConnectionGivesNoValueBack) {
  {
    // The transaction is left open on purpose: the end of this block destroys the connection,
    // which must undo both rows. Their values 1 and 2 stay used, so the insert on db gets 3.
    auto other = db.connect();
    run("BEGIN TRAN\rINSERT INTO dbo.GTabDoklad(Kod) VALUES(N'a')\rINSERT INTO dbo.GTabDoklad(Kod) "
        "VALUES(N'b')",
        other.get());
  }
  run("INSERT INTO dbo.GTabDoklad(Kod) VALUES(N'c')");
  EXPECT_EQ(rows("SELECT ID, Kod FROM dbo.GTabDoklad"), std::vector<std::string>{"3|c"});
}

}  // namespace
