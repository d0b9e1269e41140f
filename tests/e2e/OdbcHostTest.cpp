// orbeno-host against a database reached through unixODBC: the SQLite ODBC driver stands in for the server
// (with an extension that answers SUSER_SNAME()), FreeTDS shows a server that cannot be reached. The SQL
// that prepares the SQLite file is SQLite's plain SQL, not T-SQL for SQL Server: no grammar check for it;
// the plug-in's batches in the transcripts are T-SQL and get it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "KontrolaGramatiky.h"
#include "OdbcDatabase.h"
#include "OrbenoHostFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The semicolon and the closing brace have a meaning of their own in ODBC connection strings, so
// this password also exercises the quoting of values. Tests look only for its start,
// "Tajne-heslo", which stays the same however the last characters are escaped.
const char* const kPassword = "Tajne-heslo;42}";

using e2e::slurp;

// Looks for the driver's library file in the listed folders and does not ask unixODBC, so a driver
// installed elsewhere counts as absent and its tests are skipped.
bool driverInstalled(const char* library) {
  for (const char* dir :
       {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc"})
    if (fs::exists(fs::path(dir) / library)) return true;
  return false;
}

struct OdbcHost : e2e::OrbenoHost {
  fs::path database = dir / "kopie.db";
  int status = -1;
  std::string out, err, transcriptText;

  void SetUp() override {
    if (!driverInstalled("libsqlite3odbc.so"))
      GTEST_SKIP() << "the SQLite ODBC driver (Debian libsqliteodbc) is not installed; bash scripts/setup.sh "
                      "installs it";
    OrbenoHost::SetUp();
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  //! The host's tables that the plug-in reads when it starts, for the login "kopie".
  void prepareDatabase() {
    // Needs the folder from SetUp, because the connection creates the SQLite file in it. The test
    // that is refused for its password relies on the same effect: there, no file means no
    // connection was opened.
    auto db = host::OdbcDatabase::connect("Driver=SQLite3;Database=" + database.string(), {});
    db->execute("CREATE TABLE TabUziv(LoginName NVARCHAR(128) NOT NULL, Jazyk INTEGER, Jazyk2 INTEGER)");
    // The second user is there to prove the filter: a query that ignored the login would also
    // return 2, 2, while the test expects the single row 1, 3.
    db->execute("INSERT INTO TabUziv VALUES('jiny', 2, 2)");
    db->execute("INSERT INTO TabUziv VALUES('kopie', 1, 3)");
    db->execute("CREATE TABLE TabHGlob(Legislativa INTEGER)");
    db->execute("INSERT INTO TabHGlob VALUES(0)");
  }

  //! Runs orbeno-host with the password in the environment, without a terminal to ask on.
  void run(const std::string& args) {
    const e2e::HostRun r = host("--transcript t.jsonl " + args + " </dev/null",
                                "ORBENO_DB_PASSWORD='" + std::string(kPassword) + "' setsid ");
    status = r.status;
    out = r.out;
    err = r.err;
    transcriptText = slurp(dir / "t.jsonl");
  }

  // Parses the text kept by the last run, one JSON document a line. A line that is not valid JSON
  // makes parse throw, which fails the test; an empty transcript gives an empty list, so callers
  // check for that before using back().
  std::vector<json> transcript() const {
    std::vector<json> lines;
    std::istringstream in(transcriptText);
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    return lines;
  }

  // Covers the last run only, so a test with several runs calls it after each one.
  void expectNoPasswordAnywhere() const {
    for (const std::string* text : {&out, &err, &transcriptText}) {
      EXPECT_EQ(text->find("Tajne-heslo"), std::string::npos) << *text;
    }
  }
};

// Binding to port 0 lets the kernel choose an unused port, and getsockname reads back which one.
// The socket never listens and is closed before the return, so a connection to that port is
// refused.
std::string freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return std::to_string(ntohs(a.sin_port));
}

}  // namespace

TEST_F(OdbcHost, ThePluginReadsTheUsersSettingsFromTheDatabaseThroughOdbc) {
#ifndef ORBENO_SQLITE_HOST_EXTENSION
  GTEST_SKIP() << "the SQLite extension for these tests needs sqlite3ext.h (Debian libsqlite3-dev); bash "
                  "scripts/setup.sh installs it";
#else
  prepareDatabase();
  // LoadExt makes the SQLite driver load the extension that supplies SUSER_SNAME(), and the UID
  // names the login whose row the plug-in should find.
  const std::string connection = "Driver=SQLite3;Database=" + database.string() +
                                 ";LoadExt=" + ORBENO_SQLITE_HOST_EXTENSION + ";UID=kopie";
  // The about box: the run reads the user's settings in the catalog preparation first.
  run("--database 'odbc:" + connection + "' about");
  EXPECT_EQ(status, 1) << err;
  // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
  // SQLite version after the bracket open.
  EXPECT_EQ(err.rfind("orbeno-host: connected to " + database.string() + " (SQLite ", 0), 0u) << err;
  auto lines = transcript();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]["op"], "connect");
  EXPECT_EQ(lines[0]["args"], json::array({connection}));
  EXPECT_EQ(lines[0]["result"]["dbms"], "SQLite");
  EXPECT_EQ(lines[0]["result"]["database"], database.string());
  // Other calls are recorded between the queries, so they are filtered out first and the indexes 0
  // to 2 below count queries, not transcript lines.
  std::vector<json> queries;
  for (const auto& l : lines)
    if (l.value("op", "") == "OtevriSQL") queries.push_back(l);
  ASSERT_EQ(queries.size(), 3u);
  EXPECT_EQ(queries[0]["args"][0], "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()");
  EXPECT_EQ(queries[0]["result"]["resultSet"],
            json::parse(R"({"columns": ["Jazyk", "Jazyk2"], "rows": [[1, 3]]})"));
  EXPECT_EQ(queries[1]["result"]["resultSet"], json::parse(R"({"columns": ["Legislativa"], "rows": [[0]]})"));
  // The about box then reads the installed version, which is T-SQL that SQLite does not speak: its error is
  // the run's failure, as the driver reported it.
  EXPECT_EQ(queries[2]["args"][0],
            "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint')\r"
            "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE "
            "NazevSys=N'PlugVorkan62UniKaprolint'\rELSE\rSELECT N'000000000000', CAST(0 AS INT)");
  const std::string sqliteError = queries[2]["result"]["error"]["text"];
  EXPECT_NE(sqliteError.find("syntax error"), std::string::npos) << sqliteError;
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ(lines.back(), (json{{"status", "failure"}, {"text", sqliteError}}));
  expectNoPasswordAnywhere();
  // What the plug-in sent is T-SQL, whatever answered it.
  EXPECT_EQ(host_test::KeKontroleGramatikyZPrepisu((dir / "t.jsonl").string()).size(), 3u);
#endif
}

TEST_F(OdbcHost, FailuresEndWithStatus1AndOnePlainLine) {
  // The port is fetched once and kept in the string, because the expected message repeats the
  // connection string exactly.
  const std::string refused = "Driver=FreeTDS;Server=127.0.0.1;Port=" + freePort() + ";UID=sa";
  struct Case {
    const char* name;
    std::string connection;
    std::string error;
    bool needsFreeTds;
  } cases[] = {
      {"missing_driver", "Driver=OrbenoNoSuchDriver;Server=db1;UID=sa",
       "the ODBC driver 'OrbenoNoSuchDriver' is not installed (odbcinst -q -d lists the installed drivers)",
       false},
      {"refused_connection", refused, "the database server cannot be reached (" + refused + ")", true},
      // The database answers, but it is no Orbeno database: the plug-in's first query fails with its text.
      {"query_fails", "Driver=SQLite3;Database=" + database.string() + ";UID=sa",
       "no such table: TabUziv (1)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsFreeTds && !driverInstalled("libtdsodbc.so")) {
      std::cout << "skipped " << c.name << ": the FreeTDS driver (Debian tdsodbc) is not installed\n";
      // Only this case is left out when FreeTDS is absent; GTEST_SKIP here would end the other
      // cases too.
      continue;
    }
    run("--database '" + std::string("odbc:") + c.connection + "' about");
    EXPECT_EQ(status, 1);
    if (std::string(c.name) == "query_fails") {
      // This case does connect, so stderr starts with the line about the connection. The text
      // after the first line break is the driver's error, without the "orbeno-host: " prefix that
      // the two connection failures carry.
      EXPECT_EQ(err.substr(err.find('\n') + 1), c.error + "\n");
    } else {
      EXPECT_EQ(err, "orbeno-host: " + c.error + "\n");
    }
    // back() on an empty vector is undefined, so the check must be an ASSERT, which leaves the
    // test.
    ASSERT_FALSE(transcript().empty());
    EXPECT_EQ(transcript().back(), (json{{"status", "failure"}, {"text", c.error}}));
    host_test::KeKontroleGramatikyZPrepisu((dir / "t.jsonl").string());
    expectNoPasswordAnywhere();
  }
}

TEST_F(OdbcHost, APasswordOnTheCommandLineIsAUsageErrorThatDoesNotRepeatIt) {
  // The braces around the value are ODBC quoting, which lets the semicolon belong to the password.
  // The refusal therefore has to recognise PWD without printing any part of its value.
  run("--database 'odbc:Driver=SQLite3;Database=" + database.string() + ";UID=sa;PWD={Tajne-heslo;1}' about");
  EXPECT_EQ(status, 2);
  EXPECT_EQ(
      err,
      "orbeno-host: --database odbc: a password does not belong in the connection string, where every user "
      "of the machine can read it; set ORBENO_DB_PASSWORD or let orbeno-host ask for it\n");
  expectNoPasswordAnywhere();
  EXPECT_FALSE(fs::exists(database));
}

TEST_F(OdbcHost, ASqlServerGivesTheHostItsVersionUnlessTheCommandLineOverridesIt) {
  // A scripted driver that says it is a SQL Server (tests/odbc/FakeSqlServerDriver.cpp) answers the plug-in's
  // start-up queries and fails the installed-version query, after the host has answered VerzeServeru.
  const std::string driver = ORBENO_FAKE_SQLSERVER_DRIVER;
  struct Case {
    const char* name;
    std::string options;
    // The expected number packs the version the driver reports: for 15.0.2000.5 the top byte is
    // 0x0F, which is 15, and the low half is 0x07D0, which is 2000. The overriding 0B000BB8 reads
    // the same way as 11 and 3000.
    std::int64_t version;
    std::string connection;
  } cases[] = {
      {"from_the_server", "", 0x0F0007D0, "Driver=" + driver + ";Server=db1;UID=kopie"},
      {"overridden", "--server-version 0B000BB8 --login zkouska ", 0x0B000BB8,
       "Driver=" + driver + ";Server=db1;UID=zkouska"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both cases pass UID=kopie. In the overridden one --login replaces it, so the recorded
    // connection string has UID=zkouska, while the login in the result stays what the scripted
    // driver answers.
    run(c.options + "--database 'odbc:Driver=" + driver +
        ";Server=db1;UID=kopie' run --browse 45 --command 12");
    EXPECT_EQ(status, 1);
    auto lines = transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (json{{"op", "connect"},
                              {"args", json::array({c.connection})},
                              {"result",
                               {{"dbms", "Microsoft SQL Server"},
                                {"version", "15.0.2000.5"},
                                {"login", "kopie"},
                                {"database", "OrbenoKopie"}}}}));
    std::optional<json> version, failed;
    for (const auto& l : lines) {
      if (l.value("op", "") == "VerzeServeru") version = l["result"];
      // A result can be a plain value, such as the number of VerzeServeru, so it is tested for
      // being an object before an error is looked for. The last error found is the one kept.
      if (l.contains("result") && l["result"].is_object() && l["result"].contains("error"))
        failed = l["result"];
    }
    // An optional that was never set is unequal to every value, so this also fails when
    // VerzeServeru was not called at all.
    EXPECT_EQ(version, json(c.version));
    ASSERT_TRUE(failed.has_value());
    EXPECT_EQ((*failed)["error"]["number"], 102);
    EXPECT_EQ((*failed)["error"]["severity"], 15);
    // The fake server quotes the first 20 characters of the batch it refuses, which is why the
    // text breaks off after FRO.
    EXPECT_EQ(lines.back()["text"], "The fake server understands no 'IF EXISTS(SELECT*FRO'.");
    expectNoPasswordAnywhere();
    EXPECT_FALSE(host_test::KeKontroleGramatikyZPrepisu((dir / "t.jsonl").string()).empty());
  }
}
