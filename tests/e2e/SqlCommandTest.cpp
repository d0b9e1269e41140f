// orbeno-host sql: a script's batches on a simulated state file, its tables and JSON Lines, its errors with
// number and line, and what stays done when a batch fails.
#include "OrbenoHostFixture.h"

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::slurp;
using nlohmann::json;

namespace {

// Runs scripts on the state file with the warehouse fixture's sql(), which hands their batches to the
// grammar check.
struct SqlCommand : e2e::WarehouseHost {
  //! The values of a column of a table of the state file, in row order.
  std::vector<json> column(const std::string& table, const std::string& name) {
    std::vector<json> out;
    const json state = json::parse(slurp(dir / "state.json"));
    for (const json& d : state["databases"])
      for (const json& t : d["tables"]) {
        if (t["name"] != table) continue;
        for (std::size_t c = 0; c < t["columns"].size(); ++c)
          if (t["columns"][c]["name"] == name)
            for (const json& row : t["rows"]) out.push_back(row[c]);
      }
    return out;
  }
};

const char* const kTable =
    "CREATE TABLE dbo.Sklady(ID INT IDENTITY NOT NULL PRIMARY KEY, Kod NVARCHAR(10) NOT NULL)\r\nGO\r\n";

}  // namespace

TEST_F(SqlCommand, SeedsAStateFileAndPrintsEachResultSetAsATable) {
  HostRun r = sql(std::string(kTable) +
                  "INSERT Sklady(Kod) VALUES(N'Š-1')\r\n"
                  "GO 2\r\n"
                  "SELECT ID, Kod FROM Sklady ORDER BY ID\r\n"
                  "SELECT COUNT(*) AS Pocet FROM Sklady\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "ID  Kod\n"
            "--  ---\n"
            " 1  Š-1\n"
            " 2  Š-1\n"
            "(2 rows)\n"
            "\n"
            "Pocet\n"
            "-----\n"
            "    2\n"
            "(1 row)\n"
            "\n");
  EXPECT_EQ(column("Sklady", "Kod"), (std::vector<json>{"Š-1", "Š-1"}));
  EXPECT_FALSE(fs::exists(dir / "state.json.lock"));

  // JSON Lines: one object per result set, with the batch and the line it begins on.
  HostRun j = sql("SELECT Kod FROM Sklady WHERE ID = 2\nGO\nSELECT NULL AS Nic\n", "--json");
  EXPECT_EQ(j.status, 0) << j.err;
  EXPECT_EQ(j.out,
            "{\"batch\":1,\"line\":1,\"resultSet\":{\"columns\":[\"Kod\"],\"rows\":[[\"Š-1\"]]}}\n"
            "{\"batch\":2,\"line\":3,\"resultSet\":{\"columns\":[\"Nic\"],\"rows\":[[null]]}}\n");

  // From standard input, with the script's name "-".
  HostRun in = host("--database sim:state.json sql - < s.sql");
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_EQ(in.out.rfind("Kod\n---\nŠ-1\n(1 row)\n", 0), 0u) << in.out;
}

TEST_F(SqlCommand, MessagesArePrintedInTheirPlaceWithTheirNumberAndLine) {
  HostRun r =
      sql("SELECT 1 AS a\r\nGO\r\nPRINT N'Začátek'\r\nSELECT 2 AS b\r\nRAISERROR(N'Pozor %d', 10, 1, 7)\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "a\n-\n1\n(1 row)\n\n"
            "Začátek\n"
            "b\n-\n2\n(1 row)\n\n"
            "Msg 50000, Level 10, line 5: Pozor 7\n");
  HostRun j = sql("PRINT N'Začátek'\r\nGO\r\n\r\nRAISERROR(N'Pozor', 10, 1)\r\n", "--json");
  EXPECT_EQ(j.status, 0) << j.err;
  EXPECT_EQ(
      j.out,
      "{\"batch\":1,\"line\":1,\"message\":{\"line\":1,\"number\":0,\"severity\":0,\"text\":\"Začátek\"}}\n"
      "{\"batch\":2,\"line\":3,\"message\":{\"line\":4,\"number\":50000,\"severity\":10,\"text\":"
      "\"Pozor\"}}\n");
}

TEST_F(SqlCommand, TheFirstFailingBatchEndsTheRunWithItsNumberAndLineAndWhatRanStaysDone) {
  const std::string script = std::string(kTable) +
                             "INSERT Sklady(Kod) VALUES(N'A')\r\n"
                             "GO\r\n"
                             "-- the third batch\r\n"
                             "SELECT * FROM Nic\r\n"
                             "GO\r\n"
                             "INSERT Sklady(Kod) VALUES(N'B')\r\n";
  HostRun r = sql(script);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "orbeno-host: s.sql:6: Msg 208, Level 16, batch 3 line 2: Invalid object name 'Nic'.\n");
  EXPECT_EQ(column("Sklady", "Kod"), (std::vector<json>{"A"}));

  // --continue runs the batches after it, and the run still ends with 1.
  fs::remove(dir / "state.json");
  HostRun c = sql(script, "--continue --json");
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(
      c.out,
      "{\"batch\":3,\"error\":{\"line\":6,\"number\":208,\"severity\":16,\"text\":\"Invalid object name "
      "'Nic'.\"},\"line\":5}\n");
  EXPECT_EQ(column("Sklady", "Kod"), (std::vector<json>{"A", "B"}));
}

TEST_F(SqlCommand, ATransactionTheScriptLeavesOpenIsRolledBackAsWhenTheConnectionCloses) {
  HostRun r = sql(std::string(kTable) + "BEGIN TRANSACTION\r\nINSERT Sklady(Kod) VALUES(N'A')\r\nGO\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(column("Sklady", "Kod"), std::vector<json>{});
}

TEST_F(SqlCommand, AScriptThatCannotBeRunIsAUsageErrorBeforeTheDatabaseIsOpened) {
  struct Case {
    const char* name;
    std::string args;
    std::string err;
  } cases[] = {
      {"no script", "--database sim:state.json sql",
       "orbeno-host: sql needs a script: FILE, or - for standard input\n"},
      {"missing script", "--database sim:state.json sql nic.sql",
       "orbeno-host: cannot read the script nic.sql: No such file or directory\n"},
      {"bad count", "--database sim:state.json sql bad.sql",
       "orbeno-host: bad.sql: line 2: \"GO 0\": the count after GO must be a whole number from 1 to "
       "9223372036854775807\n"},
      {"json elsewhere", "--json about", "orbeno-host: --json and --continue belong to the sql command\n"},
  };
  write("bad.sql", "SELECT 1\nGO 0\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostRun r = host(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(firstLine(r.err) + "\n", c.err);
    EXPECT_FALSE(fs::exists(dir / "state.json"));
  }
}
