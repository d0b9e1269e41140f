// A warehouse flow run as a person runs it through orbeno-host on a simulated database: the plug-in installed
// silently into a state file, the data seeded with `orbeno-host sql`, the browse commands run by the numbers
// the installation gave them (with the answers file for their dialogs), and the rows asserted afterwards with
// `orbeno-host sql --json`.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "KontrolaGramatiky.h"
#include "OrbenoHostFixture.h"

using nlohmann::json;

namespace e2e {
namespace {

struct WarehouseFlow : OrbenoHost {
  //! Runs a script on the state file; the run's status, and its batches go to the grammar check.
  HostRun sql(const std::string& script, const std::string& options = "") {
    write("s.sql", script);
    host_test::KeKontroleGramatiky({script});
    return host("--database sim:state.json " + options + " sql s.sql");
  }
  //! The rows of the one query, each value as JSON text joined with "|".
  std::vector<std::string> rows(const std::string& query) {
    const HostRun r = sql(query, "--json");
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> out;
    std::istringstream in(r.out);
    for (std::string line; std::getline(in, line);) {
      if (line.empty()) continue;
      const json j = json::parse(line);
      if (!j.contains("resultSet")) continue;
      for (const json& row : j["resultSet"]["rows"]) {
        std::string t;
        for (std::size_t i = 0; i < row.size(); ++i) t += (i ? "|" : "") + row[i].dump();
        out.push_back(t);
      }
    }
    return out;
  }
  //! The TabExtKom ID the installation gave the command registered as `akce` on host browse `prehled`.
  std::string command(int prehled, const std::string& akce) {
    const std::vector<std::string> r = rows(
        "SELECT ID FROM TabExtKom WHERE IdBrowse=" + std::to_string(prehled) + " AND UP=N'" + akce + ".GO'");
    EXPECT_EQ(r.size(), 1u) << akce;
    return r.empty() ? "0" : r[0];
  }
  //! Runs a browse command; the batches it sent go to the grammar check.
  HostRun run(const std::string& args, const std::string& answers = "") {
    std::string options = "--transcript t.jsonl";
    if (!answers.empty()) {
      write("answers.json", answers);
      options += " --answers answers.json";
    }
    HostRun r = host("--database sim:state.json " + options + " run " + args);
    transcript(dir / "t.jsonl");
    return r;
  }
};

TEST_F(WarehouseFlow, SerialNumbersAndGoodsFlagsFollowTheMarkedRowsElseTheCurrentRow) {
  const HostRun instalace = host("--database sim:state.json install --silent");
  ASSERT_EQ(instalace.status, 0) << instalace.err;

  // Batches 1 to 4 of goods with their extension rows; 3 is blocked already, 4 has no extension row yet.
  HostRun seed =
      sql("INSERT TabVyrCS_EXT(ID, _Blokovano) VALUES(1, 0), (2, 0), (3, 1)\n"
          "INSERT TabKmenZbozi_EXT(ID, _noveWMS) VALUES(1, 0), (2, 0)\n");
  ASSERT_EQ(seed.status, 0) << seed.err;

  const std::string blokovat = command(75, "ActionAktivuj");
  const std::string odblokovat = command(75, "ActionDeaktivuj");
  const std::string noveWms = command(2, "ActionHromadnaZmena");

  // Blocking batches 2 and 4, marked, while the cursor stands on 1: 4 gets its extension row.
  HostRun r = run("--browse 75 --command " + blokovat + " --row 1 --marked 2,4");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla dokončena."), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true", "3|true", "4|true"}));

  // Unblocking with nothing marked takes the current batch 3 only.
  r = run("--browse 75 --command " + odblokovat + " --row 3");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true", "3|false", "4|true"}));

  // Without a current row nothing changes.
  r = run("--browse 75 --command " + odblokovat);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true", "3|false", "4|true"}));

  // "Nové WMS" checked for the current goods 2 with nothing marked, answered from the answers file.
  r = run("--browse 2 --command " + noveWms + " --row 2",
          R"({"dialogs": {"TfrmDotazBitForm": [{"fields": {"chkCheck": true}, "button": "OK"}]}})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _noveWMS FROM TabKmenZbozi_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true"}));

  // Then unchecked for the marked goods 1 and 3: goods 3 gets its extension row with the flag cleared.
  r = run("--browse 2 --command " + noveWms + " --row 2 --marked 1,3",
          R"({"dialogs": {"TfrmDotazBitForm": [{"fields": {"chkCheck": false}, "button": "OK"}]}})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _noveWMS FROM TabKmenZbozi_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true", "3|false"}));
}

}  // namespace
}  // namespace e2e
