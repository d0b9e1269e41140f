// Connections to one simulated database: each keeps its own session (database in use, #tables, transaction,
// XACT_ABORT), and two of them on two threads never see each other's transactions half done.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "SimDatabase.h"

namespace {

using host::Database;
using host::SimDatabase;
using host::SqlError;

std::int64_t scalar(Database& db, const std::string& sql) {
  host::BatchResult r = db.execute(sql);
  return r.resultSets.at(0).rows.at(0).at(0).toInt64();
}

TEST(SimSessions, KeepTheirOwnDatabaseTemporaryTablesAndOptions) {
  SimDatabase db;
  db.addDatabase("Archiv");
  auto a = db.connect();
  auto b = db.connect();
  a->execute("USE Archiv\rSET XACT_ABORT ON\rCREATE TABLE #Pom(ID INT NOT NULL)");
  host::BatchResult r = b->execute("SELECT DB_NAME(), OBJECT_ID(N'tempdb..#Pom')");
  EXPECT_EQ(r.resultSets.at(0).rows.at(0).at(0).toUtf8(), "Orbeno");
  EXPECT_TRUE(r.resultSets.at(0).rows.at(0).at(1).isNullOrEmpty());
  r = a->execute("SELECT DB_NAME(), OBJECT_ID(N'tempdb..#Pom')");
  EXPECT_EQ(r.resultSets.at(0).rows.at(0).at(0).toUtf8(), "Archiv");
  EXPECT_FALSE(r.resultSets.at(0).rows.at(0).at(1).isNullOrEmpty());

  // XACT_ABORT is a's alone: the same failure rolls back a's transaction and leaves b's open.
  const std::string failing = "BEGIN TRAN\rCREATE TABLE dbo.GTab%(ID INT NOT NULL)\rDROP TABLE GTabNic";
  auto batch = [&](const char* name) {
    std::string s = failing;
    return s.replace(s.find('%'), 1, name);
  };
  EXPECT_THROW(a->execute("USE Orbeno\r" + batch("A")), SqlError);
  EXPECT_THROW(b->execute(batch("B")), SqlError);
  EXPECT_EQ(scalar(*b, "SELECT @@TRANCOUNT"), 1);
  b->execute("COMMIT");
  EXPECT_EQ(scalar(*a, "SELECT @@TRANCOUNT"), 0);
  EXPECT_EQ(db.state().database("Orbeno")->table("GTabA"), nullptr);
  EXPECT_NE(db.state().database("Orbeno")->table("GTabB"), nullptr);
  EXPECT_EQ(db.state().current, "Orbeno");
}

TEST(SimSessions, AClosedConnectionRollsBackItsTransactionAndFreesTheDatabase) {
  SimDatabase db;
  {
    auto a = db.connect();
    a->execute("BEGIN TRAN\rCREATE TABLE dbo.GTabA(ID INT NOT NULL)");
  }
  EXPECT_EQ(db.state().currentDatabase().table("GTabA"), nullptr);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM TabStrom"), 0);
}

// Each transaction spans three batches: it raises the counter, logs the value it sees and commits. Were the
// other session let in between, two transactions would log the same value.
TEST(SimSessions, TwoSessionsOnTwoThreadsNeverInterleaveTheirTransactions) {
  SimDatabase db;
  db.setup(
      "CREATE TABLE dbo.GTabCitac(V INT NOT NULL)\nINSERT GTabCitac(V) VALUES(0)\n"
      "CREATE TABLE dbo.GTabLog(V INT NOT NULL CONSTRAINT PK__GTabLog__V PRIMARY KEY, Kdo NVARCHAR(1) NOT "
      "NULL)");
  constexpr int kRounds = 300;
  auto work = [&](Database& c, const char* who, std::vector<std::string>& errors) {
    for (int i = 0; i < kRounds; ++i) {
      try {
        // Yielding between the batches gives the other thread every chance to get in.
        c.execute("BEGIN TRAN\rUPDATE GTabCitac WITH (UPDLOCK, HOLDLOCK) SET V = V + 1");
        std::this_thread::yield();
        c.execute(std::string("INSERT GTabLog(V, Kdo) SELECT V, N'") + who + "' FROM GTabCitac");
        std::this_thread::yield();
        c.execute("COMMIT");
        std::this_thread::yield();
      } catch (const std::exception& e) {
        errors.push_back(e.what());
        return;
      }
    }
  };
  auto a = db.connect();
  auto b = db.connect();
  std::vector<std::string> errorsA, errorsB;
  std::thread ta([&] { work(*a, "A", errorsA); });
  std::thread tb([&] { work(*b, "B", errorsB); });
  ta.join();
  tb.join();
  EXPECT_TRUE(errorsA.empty()) << errorsA.front();
  EXPECT_TRUE(errorsB.empty()) << errorsB.front();
  EXPECT_EQ(scalar(db, "SELECT V FROM GTabCitac"), 2 * kRounds);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM GTabLog"), 2 * kRounds);
  EXPECT_EQ(scalar(db, "SELECT COUNT(*) FROM GTabLog WHERE Kdo = N'A'"), kRounds);
  EXPECT_EQ(scalar(db, "SELECT MAX(V) FROM GTabLog"), 2 * kRounds);
}

}  // namespace
