// Runs the built orbeno-host against the built module, as a person or a script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "SimDatabase.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct HostRun {
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct OrbenoHost : ::testing::Test {
  fs::path bin = std::getenv("ORBENO_BIN") ? fs::path(std::getenv("ORBENO_BIN")) : fs::path(ORBENO_BIN_DIR);
  fs::path dir = fs::temp_directory_path() /
                 ("e2e-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path registry = dir / "registry.json";

  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& name, const std::string& content) {
    std::ofstream(dir / name) << content;
    return dir / name;
  }

  HostRun host(const std::string& args) {
    std::string cmd = "cd '" + dir.string() + "' && ORBENO_REGISTRY='" + registry.string() + "' '" +
                      (bin / "orbeno-host").string() + "' " + args + " >out.txt 2>err.txt";
    HostRun r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir / "out.txt");
    r.err = slurp(dir / "err.txt");
    return r;
  }

  std::vector<json> transcript(const fs::path& p) {
    std::vector<json> lines;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);) lines.push_back(json::parse(l));
    return lines;
  }
};

}  // namespace

TEST_F(OrbenoHost, InfoShowsNameLengthClassAndExports) {
  HostRun r = host("info");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("name: PlugVorkan62UniKaprolint.GO\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("length: 27\n"), std::string::npos);
  EXPECT_NE(r.out.find("class: {0B8E5C6B-9F76-4097-B60F-A27DEC531A33}\n"), std::string::npos);
  EXPECT_NE(r.out.find("exports: DllGetClassObject DllCanUnloadNow DllRegisterServer DllUnregisterServer "
                       "PluginGetSysAndClassName PluginReadyForSilentInstall\n"),
            std::string::npos);
  // Learning the class ID leaves the user's store untouched.
  EXPECT_FALSE(fs::exists(registry));
}

TEST_F(OrbenoHost, RegisterThenLoadByProgIdThenUnregister) {
  ASSERT_EQ(host("register").status, 0);
  json store = json::parse(slurp(registry));
  const auto& entry = store["classes"]["{0B8E5C6B-9F76-4097-B60F-A27DEC531A33}"];
  EXPECT_EQ(entry["ProgID"], "PlugVorkan62UniKaprolint.GO");
  EXPECT_EQ(entry["ThreadingModel"], "Apartment");
  EXPECT_EQ(fs::path(entry["InprocServer32"].get<std::string>()), fs::canonical(bin / "PlugVorkan62UniKaprolint.so"));

  HostRun byProgId = host("--plugin PlugVorkan62UniKaprolint.GO info");
  ASSERT_EQ(byProgId.status, 0) << byProgId.err;
  EXPECT_NE(byProgId.out.find("length: 27"), std::string::npos);

  ASSERT_EQ(host("unregister").status, 0);
  EXPECT_TRUE(json::parse(slurp(registry))["classes"].empty());
  HostRun gone = host("--plugin PlugVorkan62UniKaprolint.GO info");
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.err.find("the ProgID PlugVorkan62UniKaprolint.GO is not registered"), std::string::npos) << gone.err;
}

TEST_F(OrbenoHost, FailureTextOfARunReachesStderrAndTheTranscript) {
  write("rules.json", R"({"rules": [
    {"regex": "IF EXISTS\\(SELECT\\*FROM TabPluginInfo.*", "results": [{"columns": ["V", "OK"], "rows": [["020020170914", 1]]}]},
    {"regex": "SELECT CAST.*FROM TabExtKom WHERE ID=12",
                          "error": {"number": 208, "severity": 16, "text": "Invalid object name 'TabExtKom'."}}]})");
  HostRun r = host("--database scripted:rules.json --transcript t.jsonl run --browse 45 --command 12");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Invalid object name 'TabExtKom'."), std::string::npos) << r.err;
  auto lines = transcript(dir / "t.jsonl");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), (json{{"status", "failure"}, {"text", "Invalid object name 'TabExtKom'."}}));
  bool sawQuery = false;
  for (const auto& l : lines)
    if (l.value("op", "") == "OtevriSQL" && l["args"][0].get<std::string>().find("TabExtKom") != std::string::npos) {
      sawQuery = true;
      EXPECT_EQ(l["args"][0], "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=12");
      EXPECT_EQ(l["result"]["error"]["number"], 208);
    }
  EXPECT_TRUE(sawQuery);
}

TEST_F(OrbenoHost, BadInputIsAClearMessageAndStatus2) {
  write("bad-rules.json", "{\n \"rules\": [\n  {\"sql\": 1,,}\n]}\n");
  write("bad-answers.json", "{\"Dotaz\": 3}");
  struct Case {
    std::string args;
    std::string text;
  } cases[] = {
      {"--plugin /nonexistent/Plug.so info", "plug-in module /nonexistent/Plug.so does not exist"},
      {"--plugin '" + (bin / "libobcom.so").string() + "' info", "lacks the export DllGetClassObject"},
      {"--plugin '" + (dir / "bad-rules.json").string() + "' info", "cannot be loaded"},
      {"--database scripted:bad-rules.json run --browse 1 --command 1", "bad-rules.json:3: malformed JSON"},
      {"--answers bad-answers.json about", "bad-answers.json: \"Dotaz\" must be an array of answers"},
      {"--database mysql about", "--database: unknown kind 'mysql'"},
      {"--wat info", "unknown option --wat"},
      {"", "no command given"},
  };
  for (const auto& c : cases) {
    HostRun r = host(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_NE(r.err.find(c.text), std::string::npos) << c.args << "\n" << r.err;
  }
}

TEST_F(OrbenoHost, CorruptRegistrationStoreIsReportedNotRewritten) {
  write("registry.json", "{\"classes\": 5}");
  HostRun r = host("register");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is corrupt"), std::string::npos) << r.err;
  EXPECT_EQ(slurp(registry), "{\"classes\": 5}");
}

TEST_F(OrbenoHost, VersionChecksAndTheGateRefuseWithTheirMessages) {
  struct Case {
    std::string args;
    std::string text;
  } cases[] = {
      {"--server-version 0x09000000 install", "Plugin vyžaduje MS SQL Server verze minimálně \001MS SQL Server 2008\001!"},
      {"--host-version 0x20020150101 install", "Plugin vyžaduje minimální verzi Orbenou \0012.0.2015.0300\001 !"},
      {"run --browse 45 --command 12",
       "Verze pluginu je vyšší než verze v databázi!\r\001Je třeba spustit instalaci pluginu!\001\r\r"
       "Verze v DB: 000000000000\rVerze pluginu: 020020170914"},
  };
  for (const auto& c : cases) {
    HostRun r = host("--transcript t.jsonl " + c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    auto lines = transcript(dir / "t.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (json{{"status", "failure"}, {"text", c.text}})) << c.args;
    // stderr shows the text as a person reads it: no emphasis marks, line breaks as new lines.
    std::string readable;
    for (char ch : c.text)
      if (ch == '\r') readable += '\n';
      else if (ch != '\001') readable += ch;
    EXPECT_NE(r.err.find(readable), std::string::npos) << r.err;
  }
  // The about box needs no installed version.
  EXPECT_EQ(host("about").status, 0);
}

TEST_F(OrbenoHost, GateVerdictsFollowTheStateOfTheSimulatedDatabase) {
  struct Case {
    const char* name;
    const char* version;  // nullptr: no row
    bool complete;
    const char* command;
    int status;
    std::string text;
  } cases[] = {
      {"no_row", nullptr, false, "run --browse 45 --command 12", 1,
       "Verze pluginu je vyšší než verze v databázi!\r\001Je třeba spustit instalaci pluginu!\001\r\r"
       "Verze v DB: 000000000000\rVerze pluginu: 020020170914"},
      {"newer_refuses_commands", "020020170915", true, "run --browse 45 --command 12", 1,
       "Verze pluginu je nižší než verze v databázi!\r\rVerze v DB: 020020170915\rVerze pluginu: 020020170914"},
      {"newer_refuses_the_installation_too", "020020170915", true, "install", 1,
       "Verze pluginu je nižší než verze v databázi!\r\rVerze v DB: 020020170915\rVerze pluginu: 020020170914"},
      {"equal_but_incomplete", "020020170914", false, "run --browse 45 --command 12", 1,
       "Při minulé instalaci nebyly korektně provedeny všechny změny!\r\001Je třeba spustit instalaci pluginu!\001"},
      {"equal_and_complete", "020020170914", true, "run --browse 45 --command 12", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host::SimDatabase db;
    if (c.version) db.setPluginInfo("PlugVorkan62UniKaprolint", c.version, c.complete);
    db.save((dir / "state.json").string());
    HostRun r = host("--database sim:state.json --transcript t.jsonl " + std::string(c.command));
    EXPECT_EQ(r.status, c.status) << r.err;
    auto lines = transcript(dir / "t.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (json{{"status", c.status == 0 ? "ok" : "failure"}, {"text", c.text}}));
  }
}

TEST_F(OrbenoHost, InstallationOpensTheGateAndARerunAsksNothing) {
  const auto ops = [](const std::vector<json>& lines, const std::string& op) {
    int n = 0;
    for (const auto& l : lines) n += l.value("op", "") == op;
    return n;
  };
  const auto zaznam = [&] {
    auto db = host::SimDatabase::load((dir / "state.json").string());
    const host::BatchResult r = db->execute(
        "IF EXISTS(SELECT*FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint')\r"
        "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE NazevSys=N'PlugVorkan62UniKaprolint'\r"
        "ELSE\rSELECT N'000000000000', CAST(0 AS INT)");
    const auto& row = r.resultSets.at(0).rows.at(0);
    return row[0].toUtf8() + "|" + std::to_string(row[1].toInt64());
  };
  const std::string sim = "--database sim:state.json --transcript t.jsonl ";

  // Declining the review of the missing tables (the host's default answer) stops the installation: the record
  // stays incomplete and commands stay refused.
  HostRun odmitnuta = host(sim + "install");
  EXPECT_EQ(odmitnuta.status, 0) << odmitnuta.err;
  EXPECT_EQ(zaznam(), "000000000000|0");
  EXPECT_EQ(host(sim + "run --browse 45 --command 12").status, 1);

  // Every review confirmed: the tables, phase 1 (indexes and the trigger) and phase 2 (the procedures).
  write("answers.json", R"({"Dotaz": [1, 1, 1]})");
  HostRun instalace = host(sim + "--answers answers.json install");
  ASSERT_EQ(instalace.status, 0) << instalace.err;
  auto lines = transcript(dir / "t.jsonl");
  EXPECT_EQ(ops(lines, "Dotaz"), 3);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], (json{{"op", "Informace"}, {"args", {"Aplikace Orbeno bude ukončena."}}}));
  EXPECT_EQ(zaznam(), "020020170914|1");

  EXPECT_EQ(host(sim + "run --browse 45 --command 12").status, 0);

  HostRun znovu = host(sim + "install");
  ASSERT_EQ(znovu.status, 0) << znovu.err;
  lines = transcript(dir / "t.jsonl");
  EXPECT_EQ(ops(lines, "Dotaz"), 0);
  EXPECT_EQ(zaznam(), "020020170914|1");
}
