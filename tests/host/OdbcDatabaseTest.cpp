// The ODBC backend's plumbing through the real driver manager, with the SQLite ODBC driver standing in for a
// server. The batches here are SQLite's plain SQL, not T-SQL for SQL Server, so they skip the grammar check.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "DatabaseFactory.h"
#include "HostOptions.h"
#include "JsonValues.h"
#include "OdbcDatabase.h"

namespace fs = std::filesystem;
using com::Variant;
using host::OdbcConnectError;
using host::OdbcDatabase;
using host::OdbcSettings;
using host::SqlError;

namespace {

//! Skips the test when a Debian package it needs is not installed (bash scripts/setup.sh installs them).
bool driverInstalled(const char* library) {
  // Looks for the library file in the directories where the packages put drivers, for two
  // processor types and the older common path. It tells that the file is there, not that the
  // driver is registered with the driver manager.
  for (const char* dir :
       {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"})
    if (fs::exists(fs::path(dir) / library)) return true;
  return false;
}
// This has to be a macro because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave only the helper and the test would run on. Both arguments must be string
// literals, since they are joined to the message by the preprocessor's neighbours.
#define REQUIRE_DRIVER(library, package)                         \
  if (!driverInstalled(library))                                 \
  GTEST_SKIP() << "the ODBC driver " library " (Debian " package \
                  ") is not installed; bash scripts/setup.sh "   \
                  "installs it"

// Gives each test a fresh temporary directory and the path of a database file in it. SetUp only
// names the file, and connections opened through open() in one test share it. That is how one test
// can look at another connection's committed rows.
class OdbcSqlite : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_DRIVER("libsqlite3odbc.so", "libsqliteodbc");
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char name[] = "/tmp/orbeno-odbc-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    file_ = (dir_ / "kopie.db").string();
  }
  void TearDown() override {
    std::error_code ec;
    // TearDown also runs after a skipped SetUp, when dir_ is still empty and there is nothing to
    // remove. The error_code overload keeps a failed removal from throwing.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }
  std::string connection() const { return "Driver=SQLite3;Database=" + file_; }
  std::unique_ptr<OdbcDatabase> open(OdbcSettings settings = {}) {
    return OdbcDatabase::connect(connection(), std::move(settings));
  }
  //! The only result set of a batch.
  static host::ResultSet only(const host::BatchResult& r) {
    // A fatal assertion cannot be used in a function that returns a value. The mismatch is
    // recorded here and an empty set returned, so resultSets[0] is not read when there is none.
    EXPECT_EQ(r.resultSets.size(), 1u);
    return r.resultSets.empty() ? host::ResultSet{} : r.resultSets[0];
  }

  fs::path dir_;
  std::string file_;
};

}  // namespace

TEST_F(OdbcSqlite, ReturnsEveryTypeSqliteHasAsTheHostsValues) {
  auto db = open();
  db->execute(
      "CREATE TABLE GTabTypy(i INTEGER, si SMALLINT, ti TINYINT, bi BIGINT, r REAL, f FLOAT, b BIT, c "
      "CHAR(5), "
      "vc VARCHAR(20), tx TEXT, dt DATETIME, da DATE, tm TIME, bl BLOB, vb VARBINARY(10))");
  db->execute(
      "INSERT INTO GTabTypy VALUES(-2147483648, -32768, 255, 9007199254740993, 1.5, -2.25e-3, 1, 'ab', 'x "
      "y', "
      "'dlouhý', '2024-02-29 13:14:15.250', '2024-03-01', '08:30:15.5', x'00FF10', x'0102')");
  db->execute(
      "INSERT INTO GTabTypy VALUES(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
      "NULL, NULL, NULL)");
  // i IS NULL is 0 for the filled row and 1 for the empty one, so the filled row comes first.
  auto rs = only(db->execute("SELECT * FROM GTabTypy ORDER BY i IS NULL"));
  EXPECT_EQ(rs.columns, (std::vector<std::string>{"i", "si", "ti", "bi", "r", "f", "b", "c", "vc", "tx", "dt",
                                                  "da", "tm", "bl", "vb"}));
  ASSERT_EQ(rs.rows.size(), 2u);
  // The smaller integer types all arrive as 32-bit values. 9007199254740993 is 2^53 + 1, which a
  // double cannot hold, so it would come back changed if BIGINT went through one. The lowest int
  // is written as a subtraction because 2147483648 does not fit an int. A time without a date
  // falls on 1899-12-30, day zero of OLE dates.
  const std::vector<Variant> expected{
      Variant(std::int32_t{-2147483647 - 1}),
      Variant(std::int32_t{-32768}),
      Variant(std::int32_t{255}),
      Variant(std::int64_t{9007199254740993}),
      Variant(1.5),
      Variant(-2.25e-3),
      Variant(true),
      Variant(u"ab"),
      Variant(u"x y"),
      Variant(u"dlouhý"),
      Variant(com::DateTime{host::encodeDateTime(2024, 2, 29, 13, 14, 15, 250)}),
      Variant(com::DateTime{host::encodeDateTime(2024, 3, 1)}),
      Variant(com::DateTime{host::encodeDateTime(1899, 12, 30, 8, 30, 15, 500)}),
      Variant(com::Binary{0x00, 0xFF, 0x10}),
      Variant(com::Binary{0x01, 0x02}),
  };
  ASSERT_EQ(rs.rows[0].size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(rs.columns[i]);
    if (expected[i].kind() == Variant::Kind::DateTime) {
      ASSERT_EQ(rs.rows[0][i].kind(), Variant::Kind::DateTime);
      // A DateTime counts days as a double, so milliseconds are not exact in it. The tolerance is
      // half a millisecond: a day has 86400000 of them.
      EXPECT_NEAR(rs.rows[0][i].dateTime().value, expected[i].dateTime().value, 0.5 / 86400000.0);
    } else {
      EXPECT_EQ(rs.rows[0][i], expected[i]);
    }
    // The second row was inserted as NULL in each column, so every type must also give a null
    // value.
    EXPECT_TRUE(rs.rows[1][i].isNull()) << com::kindName(rs.rows[1][i].kind());
  }
}

TEST_F(OdbcSqlite, TextsBeyondTheBasicPlaneArriveAsUtf16BothWays) {
  auto db = open();
  db->execute("CREATE TABLE GTabText(t NVARCHAR(20))");
  // U+1F600 and U+10348 take two UTF-16 units each.
  db->execute("INSERT INTO GTabText VALUES('Žluť 😀 𐍈')");
  // char(128512) is U+1F600 built inside SQLite, so that column checks the way back even if the
  // text sent was damaged on the way in.
  auto rs = only(db->execute("SELECT t, char(128512) AS smajlik, length(t) AS znaku FROM GTabText"));
  ASSERT_EQ(rs.rows.size(), 1u);
  EXPECT_EQ(rs.rows[0][0], Variant(u"Žluť \U0001F600 \U00010348"));
  EXPECT_EQ(rs.rows[0][1], Variant(u"\U0001F600"));
  // SQLite counts characters: four letters, a blank, the emoji, a blank and the last sign make 8.
  // The host's text counts UTF-16 units, and the two signs beyond the basic plane take two each,
  // which gives 10.
  EXPECT_EQ(rs.rows[0][2], Variant(std::int32_t{8}));
  EXPECT_EQ(rs.rows[0][0].text().size(), 10u);
  // Names of tables and columns travel the same way.
  db->execute("CREATE TABLE \"Sklad😀\"(\"Množství\" INTEGER)");
  db->execute("INSERT INTO \"Sklad😀\" VALUES(3)");
  auto named = only(db->execute("SELECT \"Množství\" FROM \"Sklad😀\""));
  EXPECT_EQ(named.columns, std::vector<std::string>{"Množství"});
}

TEST_F(OdbcSqlite, LongTextsAndBinariesAreReadInChunks) {
  OdbcSettings small;
  small.chunk = 257;  // an odd size, so that chunks end inside surrogate pairs too
  auto db = open(small);
  db->execute("CREATE TABLE GTabDlouhe(t TEXT, b BLOB)");
  // The hex text of 20000 zero bytes is 20000 times 00, and each pair becomes a😀, three UTF-16
  // units, hence 60000. The blob's 70001 bytes are no multiple of 257, so its end does not fall on
  // a multiple of the chunk size.
  db->execute("INSERT INTO GTabDlouhe VALUES(replace(hex(zeroblob(20000)), '00', 'a😀'), randomblob(70001))");
  auto rs = only(db->execute("SELECT t, b, hex(b) FROM GTabDlouhe"));
  ASSERT_EQ(rs.rows.size(), 1u);
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"a\U0001F600";
  EXPECT_EQ(rs.rows[0][0].text().size(), 60000u);
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of 60000 units.
  EXPECT_TRUE(rs.rows[0][0].text() == text);
  ASSERT_EQ(rs.rows[0][1].kind(), Variant::Kind::Binary);
  EXPECT_EQ(rs.rows[0][1].binary().size(), 70001u);
  // The bytes are random, so SQLite's own hex() of the blob serves as the expected value.
  EXPECT_EQ(rs.rows[0][1].toUtf8(), rs.rows[0][2].toUtf8());

  // The default chunk reads the same value in a few calls.
  auto whole = only(open()->execute("SELECT t FROM GTabDlouhe"));
  EXPECT_TRUE(whole.rows.at(0).at(0).text() == text);
}

TEST_F(OdbcSqlite, AnErrorComesWithItsNumberSeverityAndText) {
  auto db = open();
  try {
    db->execute("SELECT ID FROM GTabChybi");
    ADD_FAILURE() << "the batch ran";
  } catch (const SqlError& e) {
    // The number is SQLite's own error code. The (1) at the end belongs to the driver's text and
    // is kept, as only bracketed prefixes at the front are dropped.
    EXPECT_EQ(e.number(), 1);
    EXPECT_EQ(e.severity(), 16);
    EXPECT_STREQ(e.what(), "no such table: GTabChybi (1)");
  }
  // The connection stays usable after the error.
  EXPECT_EQ(only(db->execute("SELECT 7 AS x")).rows.at(0).at(0), Variant(std::int32_t{7}));
}

TEST_F(OdbcSqlite, ABatchOfSeveralStatementsFailsClearlyWhereTheDriverAllowsOnlyOne) {
  // The SQLite driver runs one statement per call, so the draining of several result sets is SQL Server's
  // to show; here the batch must fail with the driver's reason rather than run in part.
  auto db = open();
  db->execute("CREATE TABLE GTabA(ID INTEGER)");
  try {
    db->execute("INSERT INTO GTabA VALUES(1); SELECT ID FROM GTabA");
    ADD_FAILURE() << "the batch ran";
  } catch (const SqlError& e) {
    EXPECT_STREQ(e.what(), "only one SQL statement allowed");
  }
  // The INSERT that came first in the batch left no row, so nothing of it ran.
  EXPECT_TRUE(only(db->execute("SELECT ID FROM GTabA")).rows.empty());
}

TEST_F(OdbcSqlite, OneConnectionForTheRunInAutocommit) {
  auto db = open();
  // A temporary table lives as long as the connection, as #Oznacene does on the server.
  db->execute("CREATE TEMP TABLE Oznacene(ID INTEGER NOT NULL)");
  db->execute("INSERT INTO Oznacene VALUES(11)");
  EXPECT_EQ(only(db->execute("SELECT ID FROM Oznacene")).rows.size(), 1u);
  db->execute("CREATE TABLE GTabB(ID INTEGER)");
  db->execute("INSERT INTO GTabB VALUES(5)");
  // Another connection sees the row at once: every batch is committed when it ends.
  auto other = open();
  EXPECT_EQ(only(other->execute("SELECT ID FROM GTabB")).rows,
            (std::vector<std::vector<Variant>>{{Variant(5)}}));
  // Temporary tables are private to the connection that made them. If execute opened a new
  // connection per batch, the reads of Oznacene above would fail in the same way.
  EXPECT_THROW(other->execute("SELECT ID FROM Oznacene"), SqlError);
  EXPECT_EQ(db->dbmsName(), "SQLite");
  // SQLite yields no server version, and callers must expect the empty optional. Its current
  // database is the path of the file.
  EXPECT_FALSE(db->serverVersion().has_value());
  EXPECT_EQ(db->currentDatabase(), file_);
}

TEST_F(OdbcSqlite, APasswordGivenToTheDriverStaysOutOfTheConnectionShown) {
  host::Secret password;
  for (char c : std::string("Ta;j}né heslo")) password.append(c);
  auto db =
      host::openDatabase("odbc:" + connection() + ";UID=orbeno", {}, std::chrono::seconds(1), {}, &password);
  // Handed to the driver, the password is erased.
  EXPECT_TRUE(password.empty());
  auto* odbc = dynamic_cast<OdbcDatabase*>(db.get());
  ASSERT_NE(odbc, nullptr);
  EXPECT_EQ(odbc->connection(), connection() + ";UID=orbeno");
  EXPECT_EQ(only(db->execute("SELECT 1 AS x")).rows.size(), 1u);
}

TEST_F(OdbcSqlite, APasswordInsideTheConnectionStringIsRefusedWithoutShowingIt) {
  for (const char* given : {";PWD=tajne", ";Password={taj;ne}"}) {
    SCOPED_TRACE(given);
    try {
      host::openDatabase("odbc:" + connection() + given);
      ADD_FAILURE() << "accepted";
    } catch (const host::UsageError& e) {
      EXPECT_STREQ(
          e.what(),
          "--database odbc: a password does not belong in the connection string, where every user of the "
          "machine can read it; set ORBENO_DB_PASSWORD or let orbeno-host ask for it");
    }
  }
  // No database file was made, so the string was refused before the driver opened anything.
  EXPECT_FALSE(fs::exists(file_));
}

TEST(OdbcConnect, AMissingDriverIsNamed) {
  try {
    // No installed driver is needed here, because the driver manager itself reports the failure.
    // The message takes the missing name from the connection string, from Driver= here and from
    // DSN= below.
    OdbcDatabase::connect("Driver=OrbenoNoSuchDriver;Database=/tmp/x.db", {});
    ADD_FAILURE() << "connected";
  } catch (const OdbcConnectError& e) {
    EXPECT_STREQ(e.what(),
                 "the ODBC driver 'OrbenoNoSuchDriver' is not installed (odbcinst -q -d lists the "
                 "installed drivers)");
  }
  try {
    OdbcDatabase::connect("DSN=OrbenoNoSuchSource", {});
    ADD_FAILURE() << "connected";
  } catch (const OdbcConnectError& e) {
    EXPECT_STREQ(
        e.what(),
        "the ODBC data source 'OrbenoNoSuchSource' is not defined (odbcinst -q -s lists the data sources)");
  }
}

TEST(OdbcConnect, ARefusedConnectionSaysTheServerCannotBeReached) {
  REQUIRE_DRIVER("libtdsodbc.so", "tdsodbc");
  // A port that was just free: nothing listens there, so the server refuses at once.
  int s = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t len = sizeof a;
  ASSERT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const std::string port = std::to_string(ntohs(a.sin_port));
  close(s);
  host::Secret password;
  for (char c : std::string("tajne")) password.append(c);
  const std::string conn = "Driver=FreeTDS;Server=127.0.0.1;Port=" + port + ";UID=orbeno";
  try {
    OdbcDatabase::connect(conn, {}, &password);
    ADD_FAILURE() << "connected";
  } catch (const OdbcConnectError& e) {
    EXPECT_EQ(std::string(e.what()), "the database server cannot be reached (" + conn + ")");
  }
}
