// What the ODBC backend does only for SQL Server, through the real driver manager with a scripted driver that
// says it is one (tests/odbc/FakeSqlServerDriver.cpp). The batches are the ones the backend itself sends and
// the script's own names for the batches it answers.
#include <gtest/gtest.h>

#include "OdbcDatabase.h"

using com::Variant;
using host::OdbcDatabase;
using host::SqlError;

namespace {
std::unique_ptr<OdbcDatabase> openFake(std::chrono::seconds timeout = std::chrono::seconds(600)) {
  host::OdbcSettings settings;
  host::Secret password;
  for (char c : std::string("tajne")) password.append(c);
  settings.chunk = 3;
  settings.statementTimeout = timeout;
  return OdbcDatabase::connect(
      std::string("Driver=") + ORBENO_FAKE_SQLSERVER_DRIVER + ";Server=db1;UID=kopie", settings, &password);
}
}  // namespace

TEST(OdbcSqlServer, TheServerSaysItsVersionLoginAndDatabase) {
  auto db = openFake();
  EXPECT_TRUE(db->isSqlServer());
  EXPECT_EQ(db->productVersion(), "15.0.2000.5");
  EXPECT_EQ(db->serverVersion(), std::optional<std::int32_t>(0x0F0007D0));
  EXPECT_EQ(db->login(), "kopie");
  EXPECT_EQ(db->currentDatabase(), "OrbenoKopie");
  // USE answers with a message, not an error, and the database it names becomes the current one.
  EXPECT_TRUE(db->execute("USE Orbeno2").resultSets.empty());
  EXPECT_EQ(db->currentDatabase(), "Orbeno2");
}

TEST(OdbcSqlServer, EveryResultOfABatchIsDrainedAndTheFirstErrorRaised) {
  auto db = openFake();
  auto r = db->execute("two result sets");
  ASSERT_EQ(r.resultSets.size(), 2u);
  EXPECT_EQ(r.resultSets[0].rows, (std::vector<std::vector<Variant>>{{Variant(7)}}));
  EXPECT_EQ(r.resultSets[1].columns, (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(r.resultSets[1].rows,
            (std::vector<std::vector<Variant>>{{Variant(u"x"), Variant(std::int64_t{9007199254740993})}}));
  try {
    db->execute("PRINT + two result sets + two errors");
    ADD_FAILURE() << "the batch ran";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 2627);
    EXPECT_EQ(e.severity(), 14);  // as the driver reports it, not the number's usual 16
    EXPECT_STREQ(e.what(), "Violation of PRIMARY KEY constraint 'PK_GTabA'.");
  }
  // Everything after the error was read too, up to the driver's end of the batch.
  EXPECT_EQ(db->execute("results read of the last batch").resultSets.at(0).rows,
            (std::vector<std::vector<Variant>>{{Variant(5), Variant(5)}}));
  EXPECT_EQ(db->execute("SELECT DB_NAME()").resultSets.at(0).rows.at(0).at(0), Variant(u"OrbenoKopie"));
}

TEST(OdbcSqlServer, MessagesThatAreNoErrorsComeWithTheBatchInTheirPlace) {
  auto db = openFake();
  const host::BatchResult r = db->execute("USE OrbenoJina");
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_EQ(r.messages[0].number, 5701);
  EXPECT_EQ(r.messages[0].severity, 0);
  EXPECT_EQ(r.messages[0].text, "Changed database context to 'OrbenoJina'.");
  EXPECT_EQ(r.messages[0].afterResultSets, 0u);
  EXPECT_TRUE(db->execute("two result sets").messages.empty());
}

TEST(OdbcSqlServer, ABatchLongerThanTheTimeOutIsCancelledWithAClearError) {
  try {
    openFake(std::chrono::seconds(20))->execute("WAITFOR DELAY '00:01:00'");
    ADD_FAILURE() << "the batch ran";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 0);
    EXPECT_EQ(e.severity(), 16);
    // The driver's own query time-out ended it, before orbeno-host's watchdog had to.
    EXPECT_STREQ(
        e.what(),
        "The batch did not finish within 20 s, the limit --statement-timeout sets: the driver's query "
        "time-out cancelled it.");
  }
  // The default leaves a minute's batch alone, and 0 sets no limit.
  EXPECT_NO_THROW(openFake()->execute("WAITFOR DELAY '00:01:00'"));
  EXPECT_NO_THROW(openFake(std::chrono::seconds(0))->execute("WAITFOR DELAY '00:01:00'"));
}

TEST(OdbcSqlServer, ThePasswordReachesTheDriverQuotedAndOnlyThere) {
  host::Secret password;
  for (char c : std::string("Ta;j}ne heslo")) password.append(c);
  auto db = OdbcDatabase::connect(
      std::string("Driver=") + ORBENO_FAKE_SQLSERVER_DRIVER + ";Server=db1;UID=kopie", {}, &password);
  EXPECT_EQ(db->execute("the connection string the driver got").resultSets.at(0).rows.at(0).at(0),
            Variant::fromUtf8(std::string("Driver=") + ORBENO_FAKE_SQLSERVER_DRIVER +
                              ";Server=db1;UID=kopie;PWD={Ta;j}}ne heslo}"));
  EXPECT_EQ(db->connection(),
            std::string("Driver=") + ORBENO_FAKE_SQLSERVER_DRIVER + ";Server=db1;UID=kopie");
}
