// orbeno-host install --dry-run: the silent installation against a copy of a simulated database, its plan,
// its verdict in the exit status, and the plan written as a script that a person can read or run.
#include <algorithm>
#include <set>

#include "OrbenoHostFixture.h"
#include "SqlScript.h"

namespace fs = std::filesystem;
using e2e::HostRun;
using e2e::slurp;
using nlohmann::json;

namespace {

struct DryRun : e2e::OrbenoHost {
  //! A state file of an empty simulated database, as a first run would save it.
  void emptyState(const std::string& name) { host::SimDatabase().save((dir / name).string()); }

  //! The batches of a script, split at its "GO" lines as a script tool splits them; the comment lines
  //! before the first batch are its heading.
  static std::vector<std::string> batchesOf(const std::string& script, std::vector<std::string>& heading) {
    std::vector<std::string> lines;
    EXPECT_EQ(script.rfind("\xEF\xBB\xBF", 0), 0u) << "no byte order mark";
    std::istringstream in(script.rfind("\xEF\xBB\xBF", 0) == 0 ? script.substr(3) : script);
    for (std::string line; std::getline(in, line);) {
      EXPECT_TRUE(!line.empty() && line.back() == '\r') << "a line not ended by CR LF: " << line;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    std::size_t i = 0;
    for (; i < lines.size() && lines[i].rfind("-- ", 0) == 0; ++i) heading.push_back(lines[i].substr(3));
    if (i < lines.size() && lines[i].empty()) ++i;
    std::vector<std::string> batches;
    std::string batch;
    bool open = false;
    for (; i < lines.size(); ++i) {
      if (lines[i] == "GO") {
        batches.push_back(batch);
        batch.clear();
        open = false;
        continue;
      }
      batch += (open ? "\n" : "") + lines[i];
      open = true;
    }
    EXPECT_FALSE(open) << "text after the last GO: " << batch;
    return batches;
  }

  //! A batch with its line ends as a script holds them.
  static std::string lf(const std::string& sql) {
    std::string out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
      if (sql[i] == '\r') {
        out += '\n';
        if (i + 1 < sql.size() && sql[i + 1] == '\n') ++i;
      } else {
        out += sql[i];
      }
    }
    return out;
  }

  //! What a state file holds, without what runs move on by themselves and the stamps of when and by whom.
  std::string contents(const std::string& state) {
    return host::SimDatabase::load((dir / state).string())->contents({"DatPorizeni", "DatZmeny", "Zmenil"});
  }

  //! Runs the plan with orbeno-host sql on copies of `state`, as written and with its line ends made LF by a
  //! tool, and expects each copy to hold what `installed` holds; a dry run on it then finds nothing to
  //! change.
  void expectPlanMakes(const std::string& state, const std::string& plan, const std::string& installed) {
    const std::string script = slurp(dir / plan);
    std::vector<std::string> batches;
    for (const host::ScriptBatch& b : host::splitScript(host::decodeScript(script)))
      batches.push_back(b.text);
    host_test::KeKontroleGramatiky(batches);
    std::string lfOnly;
    for (std::size_t i = 0; i < script.size(); ++i)
      if (script.compare(i, 2, "\r\n") != 0) lfOnly += script[i];
    write("plan-lf.sql", lfOnly);
    const std::string expected = contents(installed);
    for (const std::string& file : {plan, std::string("plan-lf.sql")}) {
      SCOPED_TRACE(file);
      const std::string copy = "byhand-" + file + ".json";
      fs::remove(dir / copy);
      if (fs::exists(dir / state)) fs::copy_file(dir / state, dir / copy);
      HostRun run = host("--database sim:" + copy + " sql " + file);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(contents(copy), expected);
      HostRun dry = host("--database sim:" + copy + " install --dry-run");
      EXPECT_EQ(dry.status, 0) << dry.out;
    }
  }

  //! The lines of the plan's list of changes.
  static std::vector<std::string> changeLines(const std::string& out) {
    std::vector<std::string> lines;
    const std::size_t from = out.find("== plan of a dry run");
    if (from == std::string::npos) return lines;
    std::istringstream in(out.substr(from));
    std::string line;
    std::getline(in, line);
    std::getline(in, line);  // "   changes: N statements"
    while (std::getline(in, line) && line.rfind("   [", 0) == 0) lines.push_back(line);
    return lines;
  }
};

}  // namespace

TEST_F(DryRun, AnEmptyDatabaseIsPlannedAsTheWholeInstallationAndItsFileStaysAsItWas) {
  emptyState("state.json");
  const std::string before = slurp(dir / "state.json");
  HostRun r = host("--database sim:state.json --transcript t.jsonl install --dry-run --plan plan.sql");
  EXPECT_EQ(r.status, 3) << r.err;
  EXPECT_EQ(slurp(dir / "state.json"), before) << "a dry run wrote the state file";
  EXPECT_FALSE(fs::exists(dir / "state.json.lock"));

  // All twelve steps ran on the copy, and the later ones saw what the earlier ones would create.
  for (const char* step : {"Změnové skripty", "Kontrola externích atributů", "Kontrola tabulek",
                           "Kontrola jednotlivých atributů", "Kontrola unikátních klíčů",
                           "Kontrola integritních omezení", "Kontrola cizích klíčů", "Kontrola triggerů",
                           "Kontrola indexů", "Kontrola def.přehledů a externích akcí",
                           "Kontrola uložených procedur", "Kontrola uživatelských funkcí"})
    EXPECT_NE(r.out.find(std::string("== ") + step + "\n"), std::string::npos) << step << "\n" << r.out;
  EXPECT_NE(r.out.find("  tree tvZmeny:   GTabKonfiguraceUniKaprolint\n"), std::string::npos);
  EXPECT_NE(r.out.find("] (1/1) CREATE TABLE dbo.GTabKonfiguraceUniKaprolint("), std::string::npos);
  EXPECT_NE(r.out.find("  TfrmInstalace: ===  hotovo  ===\n"), std::string::npos);
  const std::vector<std::string> changes = changeLines(r.out);
  ASSERT_FALSE(changes.empty()) << r.out;
  // On an empty database every registration is new as well: a change, not a rewrite.
  for (const char* change :
       {"] CREATE TABLE dbo.GTabKonfiguraceUniKaprolint(",
        "] EXEC(N'CREATE PROCEDURE dbo.duv_opozdenaRealizacePrijemVydej ",
        "] /* Ext.atribut TabKmenZbozi._DobaSuseni */ (", "] /* Konfigurace pluginu */ ("})
    EXPECT_TRUE(std::any_of(changes.begin(), changes.end(),
                            [&](const std::string& l) { return l.find(change) != std::string::npos; }))
        << change << "\n"
        << r.out;
  EXPECT_NE(r.out.find("\nthe database differs from this build of the plug-in\n"), std::string::npos);

  // The script holds a batch for each one the installation sent, in order, and each passes the grammar check.
  std::vector<json> lines = transcript(dir / "t.jsonl");
  std::vector<std::string> sent;
  for (const json& l : lines)
    if (l.value("op", "") == "SpustSQL") sent.push_back(lf(l["args"][0].get<std::string>()));
  std::vector<std::string> heading;
  const std::vector<std::string> batches = batchesOf(slurp(dir / "plan.sql"), heading);
  ASSERT_EQ(heading.size(), 3u);
  EXPECT_EQ(heading[0],
            "The plan of the installation of PlugVorkan62UniKaprolint.GO into sim:state.json, made by "
            "orbeno-host install --dry-run.");
  EXPECT_EQ(heading[1],
            "Database: state.json; server version 0B000BB8 (11.0.3000); plug-in version 2.0.2017.0914.");
  EXPECT_EQ(heading[2], "Its batches in the order the installation runs them, each ended by GO; " +
                            std::to_string(changes.size()) + " of them change the database.");
  ASSERT_EQ(batches.size(), sent.size());
  EXPECT_EQ(batches.front(), sent.front());
  EXPECT_EQ(tsql::GrammarFailures(batches), std::vector<std::string>{});

  // Run with orbeno-host sql on the same database, the script makes exactly what the installation makes,
  // also after a tool has changed the script's line ends.
  fs::copy_file(dir / "state.json", dir / "real.json");
  ASSERT_EQ(host("--database sim:real.json install --silent").status, 0);
  expectPlanMakes("state.json", "plan.sql", "real.json");
}

TEST_F(DryRun, ThePlanOfAnInstalledDatabaseRunByHandMakesWhatASecondInstallationMakes) {
  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  HostRun r = host("--database sim:state.json install --dry-run --plan plan.sql");
  EXPECT_EQ(r.status, 0) << r.err;
  fs::copy_file(dir / "state.json", dir / "real.json");
  ASSERT_EQ(host("--database sim:real.json install --silent").status, 0);
  expectPlanMakes("state.json", "plan.sql", "real.json");
}

TEST_F(DryRun, AnInstalledDatabaseIsInStepAndAHandEditedDefaultIsPlannedAsItsRepairAlone) {
  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  HostRun same = host("--database sim:state.json install --dry-run");
  EXPECT_EQ(same.status, 0) << same.err << same.out;
  EXPECT_NE(same.out.find("\n   changes: 0 statements\n"), std::string::npos) << same.out;
  EXPECT_NE(same.out.find("\nthe database is in step with this build of the plug-in: only the registrations "
                          "would be written again\n"),
            std::string::npos);

  // Somebody changes the default of the configuration's key in the database.
  json state = json::parse(slurp(dir / "state.json"));
  bool edited = false;
  for (json& d : state["databases"])
    for (json& t : d["tables"])
      for (json& c : t["constraints"])
        if (c["name"] == "DF__GTabKonfiguraceUniKaprolint__ID") {
          c["text"] = "((5))";
          edited = true;
        }
  ASSERT_TRUE(edited);
  write("state.json", state.dump(1) + "\n");
  const std::string before = slurp(dir / "state.json");

  HostRun r = host("--database sim:state.json --transcript t.jsonl install --dry-run --plan plan.sql");
  EXPECT_EQ(r.status, 3) << r.err;
  transcript(dir / "t.jsonl");
  EXPECT_EQ(slurp(dir / "state.json"), before);
  const std::vector<std::string> changes = changeLines(r.out);
  ASSERT_EQ(changes.size(), 1u) << r.out;
  // The default is replaced as one unit: its transaction says nothing of it.
  EXPECT_NE(changes[0].find("] ALTER TABLE GTabKonfiguraceUniKaprolint DROP CONSTRAINT "
                            "[DF__GTabKonfiguraceUniKaprolint__ID] (6 lines)"),
            std::string::npos)
      << changes[0];
  EXPECT_NE(r.out.find("\n   changes: 1 statement\n"), std::string::npos);
  EXPECT_NE(
      slurp(dir / "plan.sql")
          .find(
              "\r\nSET XACT_ABORT ON\r\nBEGIN TRANSACTION\r\nALTER TABLE GTabKonfiguraceUniKaprolint DROP "
              "CONSTRAINT [DF__GTabKonfiguraceUniKaprolint__ID]\r\nALTER TABLE "
              "GTabKonfiguraceUniKaprolint ADD CONSTRAINT DF__GTabKonfiguraceUniKaprolint__ID DEFAULT 0 FOR "
              "ID\r\nCOMMIT TRANSACTION\r\nSET XACT_ABORT OFF\r\nGO\r\n"),
      std::string::npos);

  // A dry run that fails on the copy says so, writes no script, and leaves the file alone too.
  fs::remove(dir / "plan.sql");
  HostRun failed = host(
      "--database sim:state.json --fail-matching 'DROP CONSTRAINT' install --dry-run "
      "--plan plan.sql");
  EXPECT_EQ(failed.status, 1) << failed.err;
  EXPECT_NE(
      failed.out.find("the installation failed on the copy of the database; the plan above is cut short "
                      "and plan.sql was not written\n"),
      std::string::npos)
      << failed.out;
  EXPECT_FALSE(fs::exists(dir / "plan.sql"));
  EXPECT_EQ(slurp(dir / "state.json"), before);

  // The real installation repairs it, and the next dry run finds nothing to do.
  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  EXPECT_EQ(host("--database sim:state.json install --dry-run").status, 0);
}

TEST_F(DryRun, ARegistrationThatWouldWriteMoreThanItFindsIsAChange) {
  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  // Somebody deletes the registration of one external attribute.
  json state = json::parse(slurp(dir / "state.json"));
  std::size_t deleted = 0;
  for (json& d : state["databases"])
    for (json& t : d["tables"]) {
      if (t["name"] != "TabUzivAtr") continue;
      std::size_t column = 0;
      while (column < t["columns"].size() && t["columns"][column]["name"] != "NazevAtrSys") ++column;
      ASSERT_LT(column, t["columns"].size());
      json kept = json::array();
      for (const json& row : t["rows"])
        if (row[column] == "_DobaSuseni")
          ++deleted;
        else
          kept.push_back(row);
      t["rows"] = kept;
    }
  ASSERT_EQ(deleted, 1u);
  write("state.json", state.dump(1) + "\n");

  HostRun r = host("--database sim:state.json --transcript t.jsonl install --dry-run");
  EXPECT_EQ(r.status, 3) << r.err;
  transcript(dir / "t.jsonl");
  const std::vector<std::string> changes = changeLines(r.out);
  ASSERT_EQ(changes.size(), 1u) << r.out;
  EXPECT_NE(changes[0].find("] /* Ext.atribut TabKmenZbozi._DobaSuseni */ ("), std::string::npos)
      << changes[0];
  EXPECT_NE(r.out.find(", 1 of which would change the database (among the changes)\n"), std::string::npos)
      << r.out;
}

TEST_F(DryRun, AChangeThatWouldLoseValuesStopsThePlanWithTheirCount) {
  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  // Somebody widens a column of the configuration by hand and stores a longer value in it.
  json state = json::parse(slurp(dir / "state.json"));
  bool edited = false;
  for (json& d : state["databases"])
    for (json& t : d["tables"]) {
      if (t["name"] != "GTabKonfiguraceUniKaprolint") continue;
      for (std::size_t c = 0; c < t["columns"].size(); ++c) {
        if (t["columns"][c]["name"] != "Kategorie1Rad") continue;
        t["columns"][c]["type"]["length"] = 10;
        for (json& row : t["rows"]) row[c] = "ABCDE";
        edited = true;
      }
    }
  ASSERT_TRUE(edited);
  write("state.json", state.dump(1) + "\n");
  const std::string before = slurp(dir / "state.json");

  HostRun r = host("--database sim:state.json install --dry-run --plan plan.sql");
  EXPECT_EQ(r.status, 1) << r.err;
  const std::size_t stops =
      r.out.find("\n   the installation stops: GTabKonfiguraceUniKaprolint.Kategorie1Rad: ");
  ASSERT_NE(stops, std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" nelze provést bez ztráty hodnot – hodnoty má řádků: 1.\n", stops), std::string::npos)
      << r.out;
  EXPECT_FALSE(fs::exists(dir / "plan.sql"));
  EXPECT_EQ(slurp(dir / "state.json"), before);
}

// Registration rows as a cut of an older build left them: a second row of a command without its GUID (a
// duplicate menu item) and a command without its author and creation date. The dry run sees them as changes;
// a real installation repairs them, and the dry run after it finds the database in step.
TEST_F(DryRun, BrokenRegistrationRowsAreAChangeUntilAnInstallationRepairsThem) {
  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  const std::string seed =
      "INSERT TabExtKom(Typ,IdBrowse,GUID,Popis,UP,ParamOb,HotKey,Skupina) VALUES(3,45,NULL,N'Doplň výrobní "
      "čísla',N'ActionDoplnVyrCis.GO',0,0,N'Univerzální plugin pro Kaproli')\n"
      "GO\n"
      "UPDATE TabExtKom SET Autor=NULL, DatPorizeni=NULL WHERE UP=N'ActionEdit.GO'\n"
      "GO\n";
  write("seed.sql", seed);
  std::vector<std::string> batches;
  for (const host::ScriptBatch& b : host::splitScript(seed)) batches.push_back(b.text);
  host_test::KeKontroleGramatiky(batches);
  ASSERT_EQ(host("--database sim:state.json sql seed.sql").status, 0);
  const std::string broken =
      "SELECT COUNT(*) FROM TabExtKom WHERE GUID IS NULL OR Autor IS NULL OR DatPorizeni IS NULL";
  host_test::KeKontroleGramatiky({broken});
  auto brokenRows = [&]() {
    write("q.sql", broken + "\n");
    const HostRun q = host("--database sim:state.json --json sql q.sql");
    EXPECT_EQ(q.status, 0) << q.err;
    return json::parse(q.out).at("resultSet").at("rows");
  };
  EXPECT_EQ(brokenRows(), json::parse("[[2]]"));
  const std::string state = slurp(dir / "state.json");

  HostRun r = host("--database sim:state.json --transcript t.jsonl install --dry-run");
  EXPECT_EQ(r.status, 3) << r.err << r.out;
  transcript(dir / "t.jsonl");
  // Both rows belong to the commands of the configuration's browse, whose registration is one unit.
  const std::vector<std::string> changes = changeLines(r.out);
  ASSERT_EQ(changes.size(), 1u) << r.out;
  EXPECT_NE(changes[0].find("] /* Konfigurace pluginu */ ("), std::string::npos) << changes[0];
  EXPECT_NE(r.out.find(", 1 of which would change the database (among the changes)\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nthe database differs from this build of the plug-in\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("in step"), std::string::npos) << r.out;
  EXPECT_EQ(slurp(dir / "state.json"), state) << "a dry run wrote the state file";

  ASSERT_EQ(host("--database sim:state.json install --silent").status, 0);
  EXPECT_EQ(brokenRows(), json::parse("[[0]]"));
  HostRun after = host("--database sim:state.json install --dry-run");
  EXPECT_EQ(after.status, 0) << after.err << after.out;
  EXPECT_NE(after.out.find("\nthe database is in step with this build of the plug-in: only the registrations "
                           "would be written again\n"),
            std::string::npos)
      << after.out;
}
