// Runs the built orbeno-host against the built module, as a person or a script would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FileLock.h"
#include "OrbenoHostFixture.h"

namespace fs = std::filesystem;
using nlohmann::json;

using e2e::HostRun;
using e2e::OrbenoHost;
using e2e::slurp;

// Info is checked without a prior register call, so the class ID has to come from the module
// itself and not from the user's registration store.
TEST_F(OrbenoHost, InfoShowsNameLengthClassAndExports) {
  HostRun r = host("info");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("name: PlugVorkan62UniKaprolint.GO\n"), std::string::npos) << r.out;
  // The length is the number of characters in the name: 24 for PlugVorkan62UniKaprolint and 3 for
  // .GO.
  EXPECT_NE(r.out.find("length: 27\n"), std::string::npos);
  EXPECT_NE(r.out.find("class: {0B8E5C6B-9F76-4097-B60F-A27DEC531A33}\n"), std::string::npos);
  EXPECT_NE(r.out.find("exports: DllGetClassObject DllCanUnloadNow DllRegisterServer DllUnregisterServer "
                       "PluginGetSysAndClassName PluginReadyForSilentInstall\n"),
            std::string::npos);
  // Learning the class ID leaves the user's store untouched.
  EXPECT_FALSE(fs::exists(registry));
}

// The steps depend on each other: a ProgID can be resolved only through the store that register
// writes, so the same info command works after register and fails with status 2 after unregister.
TEST_F(OrbenoHost, RegisterThenLoadByProgIdThenUnregister) {
  ASSERT_EQ(host("register").status, 0);
  json store = json::parse(slurp(registry));
  const auto& entry = store["classes"]["{0B8E5C6B-9F76-4097-B60F-A27DEC531A33}"];
  EXPECT_EQ(entry["ProgID"], "PlugVorkan62UniKaprolint.GO");
  EXPECT_EQ(entry["ThreadingModel"], "Apartment");
  // Both sides are compared as resolved paths, since the store holds the module's canonical
  // location even if ORBENO_BIN is a link.
  EXPECT_EQ(fs::path(entry["InprocServer32"].get<std::string>()),
            fs::canonical(bin / "PlugVorkan62UniKaprolint.so"));

  HostRun byProgId = host("--plugin PlugVorkan62UniKaprolint.GO info");
  ASSERT_EQ(byProgId.status, 0) << byProgId.err;
  EXPECT_NE(byProgId.out.find("length: 27"), std::string::npos);

  // Unregistering empties the list of classes but keeps the file, which must still parse.
  ASSERT_EQ(host("unregister").status, 0);
  EXPECT_TRUE(json::parse(slurp(registry))["classes"].empty());
  HostRun gone = host("--plugin PlugVorkan62UniKaprolint.GO info");
  EXPECT_EQ(gone.status, 2);
  EXPECT_NE(gone.err.find("the ProgID PlugVorkan62UniKaprolint.GO is not registered"), std::string::npos)
      << gone.err;
}

TEST_F(OrbenoHost, FailureTextOfARunReachesStderrAndTheTranscript) {
  // The first rule reports the plug-in's own version as completely installed, which gets the
  // command past the version gate; the second fails the lookup of the command. The doubled
  // backslashes belong to JSON, so the pattern itself reads EXISTS\(SELECT.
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
  // The checks inside the loop run only for a matching line, so this flag is what fails the test
  // when the query was never sent.
  bool sawQuery = false;
  for (const auto& l : lines)
    if (l.value("op", "") == "OtevriSQL" &&
        l["args"][0].get<std::string>().find("TabExtKom") != std::string::npos) {
      sawQuery = true;
      EXPECT_EQ(l["args"][0],
                "SELECT CAST(CAST(GUID AS UNIQUEIDENTIFIER) AS NVARCHAR(36))\rFROM TabExtKom WHERE ID=12");
      EXPECT_EQ(l["result"]["error"]["number"], 208);
    }
  EXPECT_TRUE(sawQuery);
}

// These are mistakes the host finds before any command does its work, and all of them end with
// status 2, unlike status 1 for a failure reported by the plug-in.
TEST_F(OrbenoHost, BadInputIsAClearMessageAndStatus2) {
  // The stray comma stands on the file's third line, which is why the message is expected to say
  // bad-rules.json:3.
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
      {"--database odbc: about", "--database odbc:CONNECTION needs a connection string or DSN=NAME"},
      {"--statement-timeout 86401 about", "--statement-timeout: 86401 is out of range (0 to 86400)"},
      {"--database odbc:DSN=Kopie --fail-at 3 about",
       "--fail-at and --fail-matching need a simulated database (sim or sim:FILE)"},
      {"--wat info", "unknown option --wat"},
      {"", "no command given"},
  };
  for (const auto& c : cases) {
    HostRun r = host(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    // The text is searched for anywhere in stderr, because some messages carry a full path or a
    // loader's explanation around it.
    EXPECT_NE(r.err.find(c.text), std::string::npos) << c.args << "\n" << r.err;
  }
}

TEST_F(OrbenoHost, CorruptRegistrationStoreIsReportedNotRewritten) {
  // The file is valid JSON of the wrong shape: classes is a number where an object is needed.
  write("registry.json", "{\"classes\": 5}");
  HostRun r = host("register");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("is corrupt"), std::string::npos) << r.err;
  // The byte-for-byte comparison shows that register gave up without replacing the damaged store,
  // so its content can still be examined.
  EXPECT_EQ(slurp(registry), "{\"classes\": 5}");
}

TEST_F(OrbenoHost, VersionChecksAndTheGateRefuseWithTheirMessages) {
  struct Case {
    std::string args;
    std::string text;
  } cases[] = {
      {"--server-version 0x09000000 install",
       "Plugin vyžaduje MS SQL Server verze minimálně \001MS SQL Server 2008\001!"},
      {"--host-version 0x20020150101 install",
       "Plugin vyžaduje minimální verzi Orbenou \0012.0.2015.0300\001 !"},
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
      if (ch == '\r')
        readable += '\n';
      else if (ch != '\001')
        readable += ch;
    EXPECT_NE(r.err.find(readable), std::string::npos) << r.err;
  }
  // The about box needs no installed version: it comes before the gate and lists the plug-in as not
  // installed.
  HostRun about = host("about");
  EXPECT_EQ(about.status, 0) << about.err;
  EXPECT_NE(about.out.find("  row LV_Info: Instalovaná verze | <neinstalováno>\n"), std::string::npos)
      << about.out;
}

// Each case puts one record of the plug-in into a fresh database and checks what the gate makes of
// it. The version text is compared with the plug-in's 020020170914: a lower one asks for an
// installation, a higher one refuses even the installation, and an equal one passes only if the
// changes were completed.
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
       "Verze pluginu je nižší než verze v databázi!\r\rVerze v DB: 020020170915\rVerze pluginu: "
       "020020170914"},
      {"newer_refuses_the_installation_too", "020020170915", true, "install", 1,
       "Verze pluginu je nižší než verze v databázi!\r\rVerze v DB: 020020170915\rVerze pluginu: "
       "020020170914"},
      {"equal_but_incomplete", "020020170914", false, "run --browse 45 --command 12", 1,
       "Při minulé instalaci nebyly korektně provedeny všechny změny!\r\001Je třeba spustit instalaci "
       "pluginu!\001"},
      // Past the gate: the command has no TabExtKom row in this database.
      {"equal_and_complete", "020020170914", true, "run --browse 45 --command 12", 1, "Neznámá akce!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new database for each case replaces state.json, so no record is carried over from the case
    // before.
    host::SimDatabase db;
    // Without a version no row is written, and the gate then reports the database version as
    // 000000000000.
    if (c.version) db.setPluginInfo("PlugVorkan62UniKaprolint", c.version, c.complete);
    db.save((dir / "state.json").string());
    HostRun r = host("--database sim:state.json --transcript t.jsonl " + std::string(c.command));
    EXPECT_EQ(r.status, c.status) << r.err;
    auto lines = transcript(dir / "t.jsonl");
    ASSERT_FALSE(lines.empty());
    // The refusal has to be the last line, which also shows that nothing ran after the gate had
    // decided.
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
        "SELECT VerzePluginu, CAST(ZmenyOK AS INT) FROM TabPluginInfo WHERE "
        "NazevSys=N'PlugVorkan62UniKaprolint'\r"
        "ELSE\rSELECT N'000000000000', CAST(0 AS INT)");
    const auto& row = r.resultSets.at(0).rows.at(0);
    return row[0].toUtf8() + "|" + std::to_string(row[1].toInt64());
  };
  const std::string sim = "--database sim:state.json --transcript t.jsonl ";

  // Without a display and without answers the installation dialog is printed and closed with Storno: nothing
  // is installed, the run fails and commands stay refused.
  HostRun zavrena = host(sim + "install");
  EXPECT_EQ(zavrena.status, 1) << zavrena.err;
  EXPECT_NE(zavrena.out.find("dialog TfrmInstalace"), std::string::npos) << zavrena.out;
  EXPECT_EQ(zaznam(), "000000000000|0");
  EXPECT_NE(host(sim + "run --browse 45 --command 12").err.find("Je třeba spustit instalaci pluginu!"),
            std::string::npos);

  // Declining the review of the missing tables stops the installation with the record incomplete.
  write("answers.json", R"({"dialogs": {"TfrmInstalace": ["Spustit"], "TsqAlterForm": ["Storno"]}})");
  HostRun odmitnuta = host(sim + "--answers answers.json install");
  EXPECT_EQ(odmitnuta.status, 1) << odmitnuta.err;
  EXPECT_EQ(zaznam(), "000000000000|0");
  EXPECT_EQ(
      journal("state.json").back().rfind("PlugVorkan62UniKaprolint - Instalace ERROR - 2.0.2017.0914", 0),
      0u);

  // Every review executed: the run prints the steps, the reviews, the statements and the summary.
  write("answers.json",
        R"({"dialogs": {"TfrmInstalace": ["Spustit"], "TsqAlterForm": ["Provést", "Provést", "Provést",
            "Provést", "Provést", "Provést", "Provést", "Provést"]}})");
  HostRun instalace = host(sim + "--answers answers.json install");
  ASSERT_EQ(instalace.status, 0) << instalace.err;
  auto lines = transcript(dir / "t.jsonl");
  EXPECT_EQ(ops(lines, "Dotaz"), 0);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2],
            (json{{"op", "Informace"}, {"args", {"Aplikace Orbeno bude ukončena."}}}));
  EXPECT_EQ(zaznam(), "020020170914|1");
  for (const char* text : {"== Kontrola tabulek\n", "== Kontrola uživatelských funkcí\n",
                           "  TfrmInstalace: ===  hotovo  ===\n", "  TfrmInstalace: Kroků: 12, příkazů: ",
                           "orbeno-host: the plug-in ended the application (its main window was closed)\n"})
    EXPECT_NE(instalace.out.find(text), std::string::npos) << text << "\n" << instalace.out;
  EXPECT_NE(instalace.out.find("tree tvZmeny:   GTabKonfiguraceUniKaprolint"), std::string::npos)
      << instalace.out;

  // The gate is open: the command reaches the dispatch, which knows no command 9999 in this database.
  EXPECT_EQ(firstLine(host(sim + "run --browse 45 --command 9999").err), "Neznámá akce!");

  // A second installation changes no structure and no programmable object.
  HostRun znovu = host(sim + "--answers answers.json install");
  ASSERT_EQ(znovu.status, 0) << znovu.err;
  lines = transcript(dir / "t.jsonl");
  const char* const zmeny[] = {"CREATE TABLE",   "ALTER TABLE",     "CREATE PROCEDURE",
                               "CREATE TRIGGER", "CREATE FUNCTION", " INDEX "};
  for (const auto& l : lines) {
    if (l.value("op", "") != "SpustSQL") continue;
    for (const char* zmena : zmeny)
      EXPECT_EQ(l["args"][0].get<std::string>().find(zmena), std::string::npos) << l["args"][0];
  }
  EXPECT_EQ(zaznam(), "020020170914|1");
}

// Every case must end with status 2 and exactly the given first line, so a changed wording in the
// host has to be changed here as well. Further lines on stderr are allowed.
TEST_F(OrbenoHost, BadCommandLinesAreUsageErrorsWithTheirExactText) {
  // An existing, valid rules file makes sure that the cases using it fail for the option
  // combination and not for an unreadable file.
  write("rules.json", R"({"rules": []})");
  // The first rule is valid and the second is not, so the expected "rule 2" shows that rules are
  // counted from one.
  write("backreference.json", R"({"rules": [{"sql": "SELECT 1"}, {"regex": "(a)\\1"}]})");
  // One character more than the 128 a login may have.
  const std::string login(129, 'u');
  // Several values are picked to look harmless if cut to a narrower type. 4294968167 is 4294967296
  // + 871 and would become browse 871; 18446744073709551617 is one more than 2 to the 64th and
  // would become 1. The range check must therefore work on the number as typed, before any
  // conversion.
  struct Case {
    const char* name;
    std::string args;
    std::string text;
  } cases[] = {
      {"browse_wraps_to_871", "run --browse 4294968167 --command -3",
       "--browse: 4294968167 is out of range (-2147483648 to 2147483647)"},
      {"command_above_32_bits", "run --browse 45 --command 2147483648",
       "--command: 2147483648 is out of range (-2147483648 to 2147483647)"},
      // Row IDs are as wide as a BIGINT identity, and no wider.
      {"row_above_64_bits", "--row 99999999999999999999 run --browse 45 --command 12",
       "--row: 99999999999999999999 is out of range (-9223372036854775808 to 9223372036854775807)"},
      {"marked_item_above_64_bits", "--marked 1,18446744073709551617 run --browse 45 --command 12",
       "--marked: 18446744073709551617 is out of range (-9223372036854775808 to 9223372036854775807)"},
      {"period_above_32_bits", "--period 2147483648 about",
       "--period: 2147483648 is out of range (-2147483648 to 2147483647)"},
      {"legislation_not_whole", "--legislation 1e3 about", "--legislation: '1e3' is not a number"},
      {"second_language_not_a_number", "--language 4,x about", "--language: 'x' is not a number"},
      {"server_version_above_32_bits", "--server-version FFFFFFFFFFFF install",
       "--server-version: FFFFFFFFFFFF is out of range (0 to 7FFFFFFF)"},
      {"server_version_negative_as_int32", "--server-version 0x80000000 install",
       "--server-version: 0x80000000 is out of range (0 to 7FFFFFFF)"},
      {"server_version_with_a_sign", "--server-version -1 install",
       "--server-version: '-1' is not a hexadecimal number"},
      {"host_version_above_64_bits", "--host-version 10000000000000000 install",
       "--host-version: 10000000000000000 is out of range (0 to FFFFFFFFFFFFFFFF)"},
      {"login_of_129_characters", "--login " + login + " about",
       "--login: a login has at most 128 characters, this one has 129"},
      {"fail_at_zero", "--fail-at 0 install", "--fail-at: 0 is out of range (1 to 2147483647)"},
      {"fail_at_not_a_number", "--fail-at 12x install", "--fail-at: '12x' is not a number"},
      {"fail_error_without_text", "--fail-at 3 --fail-error 50000 install",
       "--fail-error: error 50000 needs a text (NUMBER[,SEVERITY]:TEXT)"},
      {"fail_error_severity_of_no_error", "--fail-at 3 --fail-error 50000,10:x install",
       "--fail-error: 10 is out of range (11 to 25)"},
      {"fail_error_alone", "--fail-error 1205 install", "--fail-error needs --fail-at or --fail-matching"},
      {"lock_wait_negative", "--lock-wait -1 install", "--lock-wait: -1 is out of range (0 to 86400)"},
      {"fail_at_on_a_scripted_database", "--database scripted:rules.json --fail-at 3 about",
       "--fail-at and --fail-matching need a simulated database (sim or sim:FILE)"},
      {"fail_matching_backreference", "--fail-matching '(a)\\1' install",
       "--fail-matching: the pattern '(a)\\1' cannot be used: invalid escape sequence: \\1"},
      {"dry_run_on_a_scripted_database", "--database scripted:rules.json install --dry-run",
       "install --dry-run needs a simulated database (sim or sim:FILE): a scripted database answers from "
       "rules and has no state to copy"},
      {"dry_run_on_a_server", "--database odbc:DSN=orbeno install --dry-run",
       "install --dry-run needs a simulated database (sim or sim:FILE): a server's database cannot be copied "
       "for a dry run, so it would be changed"},
      {"plan_without_dry_run", "install --plan plan.sql", "--plan needs --dry-run"},
      {"dry_run_of_another_command", "--dry-run about", "--dry-run and --plan belong to the install command"},
      {"plan_without_a_file", "install --dry-run --plan ''", "--plan needs a file"},
      {"plan_over_the_state_file", "--database sim:state.json install --dry-run --plan ./state.json",
       "--plan ./state.json is the database's state file, which a dry run never writes"},
      {"rules_backreference", "--database scripted:backreference.json about",
       "backreference.json: rule 2: the regex '(a)\\1' cannot be used: invalid escape sequence: \\1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HostRun r = host(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(firstLine(r.err), "orbeno-host: " + c.text);
  }
}

// Answers are numbered from one in the messages: in [1, "x"] the first is valid, so the complaint
// is about answer 2. A number outside 0 to 2 is refused just like a text.
TEST_F(OrbenoHost, BadAnswersFilesNameTheFileAndTheAnswer) {
  struct Case {
    const char* name;
    const char* content;
    std::string text;
  } cases[] = {
      {"dotaz_text", R"({"Dotaz": [1, "x"]})",
       R"("Dotaz" answer 2 ("x") must be 0 (cancel), 1 (yes) or 2 (no))"},
      {"dotaz_99", R"({"Dotaz": [99]})", R"("Dotaz" answer 1 (99) must be 0 (cancel), 1 (yes) or 2 (no))"},
      {"dotaz_minus_one", R"({"Dotaz": [-1]})",
       R"("Dotaz" answer 1 (-1) must be 0 (cancel), 1 (yes) or 2 (no))"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write("answers.json", c.content);
    HostRun r = host("--answers answers.json --transcript t.jsonl install");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(firstLine(r.err), "orbeno-host: answers.json: " + c.text);
    // Nothing reached the database; the transcript says why the run ended.
    EXPECT_EQ(transcript(dir / "t.jsonl"),
              (std::vector<json>{{{"status", "failure"}, {"text", "answers.json: " + c.text}}}));
  }
}

TEST_F(OrbenoHost, ABacktrackingRulePatternIsMatchedInLinearTime) {
  // A backtracking matcher takes exponential time for this pattern on every batch that lacks an X.
  write("rules.json", R"({"rules": [{"regex": "(.*)*X", "results": [{"columns": ["A"], "rows": [[1]]}]}]})");
  // The rules answer nothing the plug-in needs, so the run is expected to fail. What matters is
  // that it ends at all.
  HostRun r = host("--database scripted:rules.json --transcript t.jsonl run --browse 45 --command 12");
  EXPECT_EQ(r.status, 1) << r.err;
  // Counts the batches the pattern did not match. At least one is needed, otherwise the slow case
  // of the matcher was never tried. A result without the understood field counts as matched.
  int unmatched = 0;
  for (const auto& l : transcript(dir / "t.jsonl"))
    if (l.contains("result") && l["result"].is_object() && l["result"].value("understood", true) == false)
      ++unmatched;
  EXPECT_GT(unmatched, 0);
}

// Both processes work on the same state.json at the same time. Had they overlapped, one would have
// saved over the work of the other, and the journal would lack an entry.
TEST_F(OrbenoHost, TwoInstallationsOnOneStateFileRunOneAfterTheOther) {
  const std::string run = hostCommand() + " --database sim:state.json install --silent";
  // Each background group writes its own exit code to a file, because a plain wait returns 0
  // whatever the jobs returned. The status checked first therefore says only that the shell script
  // ran.
  int status =
      shell("(" + run + " >a.txt 2>&1; echo $? >a.rc) & (" + run + " >b.txt 2>&1; echo $? >b.rc) & wait");
  ASSERT_EQ(status, 0);
  EXPECT_EQ(slurp(dir / "a.rc"), "0\n") << slurp(dir / "a.txt");
  EXPECT_EQ(slurp(dir / "b.rc"), "0\n") << slurp(dir / "b.txt");
  // The results of both runs; the registrations' notes of action sets this build lacks stand beside them.
  std::vector<std::string> entries;
  for (const std::string& e : journal("state.json"))
    if (e.rfind("PlugVorkan62UniKaprolint - Instalace ", 0) == 0) entries.push_back(e);
  // Two entries mean that the second run loaded the state after the first had saved it.
  ASSERT_EQ(entries.size(), 2u);
  for (const auto& e : entries)
    EXPECT_EQ(e.rfind("PlugVorkan62UniKaprolint - Instalace OK - 2.0.2017.0914", 0), 0u) << e;
  // Nothing is left beside the state: no lock file, no temporary file.
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(dir)) left.push_back(f.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before the comparison.
  std::sort(left.begin(), left.end());
  // The exact list also shows that neither installation created a registration store in the
  // folder.
  EXPECT_EQ(left, (std::vector<std::string>{"a.rc", "a.txt", "b.rc", "b.txt", "state.json"}));
}

TEST_F(OrbenoHost, AStateFileInUseBeyondTheWaitEndsTheRunWithStatus1) {
  host::SimDatabase().save((dir / "state.json").string());
  const std::string before = slurp(dir / "state.json");
  {
    host::FileLock held =
        host::FileLock::acquire((dir / "state.json.lock").string(), std::chrono::milliseconds(0));
    HostRun r = host("--database sim:state.json --lock-wait 0 --transcript t.jsonl about");
    EXPECT_EQ(r.status, 1);
    const std::string text = "the simulated database state.json is in use by another run (waited 0 s)";
    EXPECT_EQ(firstLine(r.err), "orbeno-host: " + text);
    EXPECT_EQ(transcript(dir / "t.jsonl"), (std::vector<json>{{{"status", "failure"}, {"text", text}}}));
    EXPECT_EQ(slurp(dir / "state.json"), before);
  }
  EXPECT_NE(host("--database sim:state.json --lock-wait 0 about").out.find("TfrmAbout"), std::string::npos);
}

// Two failures outside the plug-in, one before the run and one after it, must both end up as the
// transcript's last line.
TEST_F(OrbenoHost, TheTranscriptEndsWithTheFailureToSaveTheState) {
  // A folder that does not exist: the run cannot even take the state file.
  HostRun missing = host("--database sim:/nonexistent/x.json --transcript t.jsonl install --silent");
  // A lock that cannot be created gives status 2, whereas a lock held by another run gives status
  // 1.
  EXPECT_EQ(missing.status, 2);
  const std::string lockText =
      "the simulated database /nonexistent/x.json cannot be locked: "
      "/nonexistent/x.json.lock: No such file or directory";
  EXPECT_EQ(firstLine(missing.err), "orbeno-host: " + lockText);
  EXPECT_EQ(transcript(dir / "t.jsonl"), (std::vector<json>{{{"status", "failure"}, {"text", lockText}}}));

  // A state that no longer fits the file size limit: the run goes, the save fails, the old state stays whole.
  host::SimDatabase big;
  big.setup("CREATE TABLE dbo.GTabVelka(ID INT NOT NULL PRIMARY KEY, Text NVARCHAR(4000) NULL)");
  // 300 rows of 4000 characters make at least 1.2 million bytes of text, far above the file size
  // limit set for the run.
  for (int i = 1; i <= 300; ++i)
    big.setup("INSERT GTabVelka(ID, Text) VALUES(" + std::to_string(i) + ", N'" + std::string(4000, 'x') +
              "')");
  big.save((dir / "state.json").string());
  const std::string before = slurp(dir / "state.json");
  // Guards the setup: a smaller state would fit under the limit, and the save would then succeed.
  ASSERT_GT(before.size(), 1000000u);
  // Without the signal the write fails with "File too large"; the transcript of the about box is small.
  HostRun r = host("--database sim:state.json --transcript t.jsonl about", "trap '' XFSZ; ulimit -f 400; ");
  EXPECT_EQ(r.status, 2) << r.err;
  const std::string saveText = "cannot write the simulated database state.json: File too large";
  // Searched for anywhere in stderr, because the about box has been printed before the save is
  // tried.
  EXPECT_NE(r.err.find("orbeno-host: " + saveText + "\n"), std::string::npos) << r.err;
  auto lines = transcript(dir / "t.jsonl");
  ASSERT_FALSE(lines.empty());
  // The about box itself succeeded; the failed save is the run's failure.
  EXPECT_EQ(lines.back(), (json{{"status", "failure"}, {"text", saveText}}));
  // The old content survives a failed write, so the new state cannot have been written straight
  // over the file.
  EXPECT_EQ(slurp(dir / "state.json"), before);
  std::vector<std::string> left;
  for (const auto& f : fs::directory_iterator(dir)) left.push_back(f.path().filename().string());
  std::sort(left.begin(), left.end());
  // No lock file and no partly written state may remain after the failure either.
  EXPECT_EQ(left, (std::vector<std::string>{"err.txt", "out.txt", "state.json", "t.jsonl"}));
}

TEST_F(OrbenoHost, ASilentInstallationPrintsItsStepsReviewsStatementsAndSummary) {
  // No answers file is given: in a silent installation the reviews go ahead without one.
  HostRun r = host("--database sim:state.json install --silent");
  ASSERT_EQ(r.status, 0) << r.err;
  // The texts are samples from the whole course of the run, from the opening dialog through
  // reviews and statements to the summary. Each is searched for separately, so their order is not
  // checked.
  for (const char* text :
       {"dialog TfrmInstalace \"", "== Změnové skripty\n", "== Kontrola indexů\n", "dialog TsqAlterForm \"",
        "  tree tvZmeny:   GTabKonfiguraceUniKaprolint\n", "      [x] Index v databázi chybí\n",
        "      [x] Trigger v databázi chybí\n", "] (1/1) CREATE TABLE dbo.GTabKonfiguraceUniKaprolint(",
        "== Externí atributy\n", "(2/31) /* Ext.atribut TabKmenZbozi._DobaSuseni */",
        "== Definované přehledy a jejich akce\n", "== Skupina nástrojů přizpůsobení\n",
        "  TfrmInstalace: ===  hotovo  ===\n", "  TfrmInstalace: Kroků: 12, příkazů: "})
    EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  // Silent: the host stays.
  EXPECT_EQ(r.out.find("ended the application"), std::string::npos);

  // The second installation reviews no table: nothing of the structure differs.
  HostRun znovu = host("--database sim:state.json install --silent");
  ASSERT_EQ(znovu.status, 0) << znovu.err;
  // The tree of a review would list the tables with the prefix GTab, so its absence means that no
  // table was offered for a change.
  EXPECT_EQ(znovu.out.find("  tree tvZmeny:   GTab"), std::string::npos) << znovu.out;
  EXPECT_NE(znovu.out.find("  TfrmInstalace: ===  hotovo  ===\n"), std::string::npos) << znovu.out;
}

// A deadlock is injected at one point of the installation, and then the same installation is run
// again without it. The rerun starts from whatever the broken run left in state.json, so it must
// be able to continue from a half-finished state.
TEST_F(OrbenoHost, AnInjectedFailureEndsTheInstallationAndARerunCompletesIt) {
  HostRun cut = host("--database sim:state.json --fail-at 12 --transcript t.jsonl install --silent");
  EXPECT_EQ(cut.status, 1) << cut.err;
  EXPECT_NE(cut.err.find("Transaction was deadlocked."), std::string::npos) << cut.err;
  auto lines = transcript(dir / "t.jsonl");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["status"], "failure");
  // Exactly one error is expected: after the injected failure no further statement may fail as a
  // consequence of it.
  int errors = 0;
  for (const auto& l : lines)
    if (l.contains("result") && l["result"].is_object() && l["result"].contains("error")) {
      ++errors;
      EXPECT_EQ(l["result"]["error"],
                (json{{"number", 1205}, {"severity", 13}, {"text", "Transaction was deadlocked."}}));
    }
  EXPECT_EQ(errors, 1);
  // The broken run may have stopped before it wrote anything to the journal. If there is an entry,
  // the last one must not report success.
  EXPECT_TRUE(journal("state.json").empty() ||
              journal("state.json").back().find("Instalace OK") == std::string::npos);

  HostRun rerun = host("--database sim:state.json --transcript t.jsonl install --silent");
  ASSERT_EQ(rerun.status, 0) << rerun.err;
  EXPECT_EQ(transcript(dir / "t.jsonl").back(), (json{{"status", "ok"}, {"text", ""}}));
  // The text comes from the command lookup behind the version gate, so it confirms that the rerun
  // left a complete record.
  EXPECT_EQ(firstLine(host("--database sim:state.json run --browse 45 --command 9999").err), "Neznámá akce!");
}

TEST_F(OrbenoHost, StatementsMatchingAPatternFailWithTheChosenError) {
  // The pattern and the error are in single quotes, so the shell passes on the backslash, the
  // space and the comma. The error is written as NUMBER,SEVERITY:TEXT, here 1101 with severity 17.
  HostRun r = host(
      "--database sim:state.json --fail-matching 'CREATE TABLE dbo\\.GTab' "
      "--fail-error '1101,17:Could not allocate a new page.' --transcript t.jsonl install --silent");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Could not allocate a new page."), std::string::npos) << r.err;
  bool failed = false;
  for (const auto& l : transcript(dir / "t.jsonl"))
    if (l.contains("result") && l["result"].is_object() && l["result"].contains("error")) {
      failed = true;
      // An error on a statement that does not create such a table would mean that the pattern hit
      // too much.
      EXPECT_NE(l["args"][0].get<std::string>().find("CREATE TABLE dbo.GTab"), std::string::npos);
      EXPECT_EQ(l["result"]["error"],
                (json{{"number", 1101}, {"severity", 17}, {"text", "Could not allocate a new page."}}));
    }
  // Without this check the test would pass even if no statement had matched the pattern.
  EXPECT_TRUE(failed);
  // The statement failed inside the review of the missing tables: the installation ends with its error
  // entry, and the next one finishes the work.
  ASSERT_FALSE(journal("state.json").empty());
  EXPECT_EQ(
      journal("state.json").back().rfind("PlugVorkan62UniKaprolint - Instalace ERROR - 2.0.2017.0914", 0),
      0u);
  // The option applied to the first run only, so the tables that failed can be created now.
  HostRun rerun = host("--database sim:state.json install --silent");
  ASSERT_EQ(rerun.status, 0) << rerun.err;
  EXPECT_EQ(journal("state.json").back().rfind("PlugVorkan62UniKaprolint - Instalace OK - 2.0.2017.0914", 0),
            0u);
}

TEST_F(OrbenoHost, TheScratchRegistrationStoreAndTheRuntimeFolderLeaveNothingInTheTemporaryFolder) {
  // Both are private folders of the run's own, made fresh and removed at its end; neither has a name
  // that another user could have prepared.
  fs::create_directories(dir / "tmp");
  // The prefix is placed in front of the host command in the same shell. With XDG_RUNTIME_DIR
  // unset and TMPDIR pointing into the test's folder, the temporary files of the run go to a place
  // the test can inspect.
  HostRun r = host("info", "unset XDG_RUNTIME_DIR; TMPDIR='" + (dir / "tmp").string() + "' ");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("class: {0B8E5C6B-9F76-4097-B60F-A27DEC531A33}\n"), std::string::npos) << r.out;
  // The folder was created empty by the test, so anything found in it now was left by the run.
  EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  EXPECT_FALSE(fs::exists(registry));
}

TEST_F(OrbenoHost, ABrowseCommandOpensTheRecordEditorAnsweredFromTheAnswersFile) {
  write("rules.json", R"({"rules": [
    {"regex": "IF EXISTS\\(SELECT\\*FROM TabPluginInfo.*", "results": [{"columns": ["V", "OK"], "rows": [["020020170914", 1]]}]},
    {"regex": "SELECT CAST.*FROM TabExtKom WHERE ID=5", "results": [{"columns": ["G"], "rows": [["201E0B44-7901-475E-80DA-962304CBDBC9"]]}]},
    {"sql": "SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=1", "results": [{"columns": ["NazevSys"], "rows": [["hvw_GTabKonfiguraceUniKaprolint"]]}]},
    {"sql": "SELECT ID,Kategorie1Rad,Kategorie2Rad,TiskFormManJed,TiskFormBal,SkladyVC FROM GTabKonfiguraceUniKaprolint WHERE ID=0",
     "results": [{"columns": ["ID", "Kategorie1Rad", "Kategorie2Rad", "TiskFormManJed", "TiskFormBal", "SkladyVC"],
                  "rows": [[0, "K", null, 3, null, "001"]]}]}]})");
  const std::string run =
      "--database scripted:rules.json --answers answers.json --transcript t.jsonl run --browse 100001 "
      "--view hvw_GTabKonfiguraceUniKaprolint --command 5 --row 0 ";
  const auto sent = [&] {
    std::vector<std::string> out;
    for (const auto& l : transcript(dir / "t.jsonl")) {
      const std::string op = l.value("op", "");
      // The editor form's own reads (its browse's name and remembered size, the host's code formats, the
      // handling-unit module's browses).
      const std::string sql = l.contains("args") && !l["args"].empty() && l["args"][0].is_string()
                                  ? l["args"][0].get<std::string>()
                                  : "";
      if (sql.rfind("SELECT NazevSys FROM TabObecnyPrehled", 0) == 0 ||
          sql.find("TabVelikostEditOkna") != std::string::npos || sql == "SELECT * FROM TabHGlob" ||
          sql.rfind("select isnull((select top 1 Cislo+100000 from TabObecnyPrehled", 0) == 0)
        continue;
      if (op == "SpustSQL" || op == "OtevriSQL") out.push_back(sql);
      if (op == "Obnov") out.push_back("Obnov " + l["args"][0].dump());
    }
    return std::vector<std::string>(out.end() - std::min<std::size_t>(out.size(), 3), out.end());
  };

  write("answers.json",
        R"({"Editor": [{"ok": true, "fields": {"Kategorie1Rad": "P1", "TiskFormManJed": "3"}}]})");
  HostRun ok = host(run + "--rows 0");
  ASSERT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(sent(), (std::vector<std::string>{
                        "SELECT ID,Kategorie1Rad,Kategorie2Rad,TiskFormManJed,TiskFormBal,SkladyVC FROM "
                        "GTabKonfiguraceUniKaprolint WHERE ID=0",
                        "UPDATE GTabKonfiguraceUniKaprolint SET \rKategorie1Rad=N'P1'\rWHERE ID=0\rSELECT 0",
                        "Obnov 0",
                    }));
  bool editor = false;
  for (const auto& l : transcript(dir / "t.jsonl"))
    if (l.value("op", "") == "Editor") {
      editor = true;
      EXPECT_EQ(l["args"][0], "GTabKonfiguraceUniKaprolint");
      EXPECT_EQ(l["args"][1], "existing");
      EXPECT_EQ(l["args"][2]["Kategorie1Rad"], "K");
      EXPECT_EQ(l["args"][2]["Kategorie2Rad"], nullptr);
    }
  EXPECT_TRUE(editor);

  // Cancel, and no answer at all (headless: cancel), write nothing.
  for (const char* answers : {R"({"Editor": [{"ok": false}]})", "{}"}) {
    SCOPED_TRACE(answers);
    write("answers.json", answers);
    HostRun cancel = host(run);
    ASSERT_EQ(cancel.status, 0) << cancel.err;
    EXPECT_EQ(sent().back(), "Obnov 0");
    EXPECT_EQ(sent()[1].rfind("SELECT ID,Kategorie1Rad", 0), 0u);
  }

  // A typed text the field cannot hold: the form names the field and stays open, the host closes it with
  // cancel, and the command did not do what the answer asked.
  write("answers.json", R"({"Editor": [{"ok": true, "fields": {"TiskFormManJed": "tři"}}]})");
  HostRun bad = host(run);
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(
      bad.out.find("[Informace] Prázdná nebo chybně zadaná položka Tiskový formulář manipulační jednotky !"),
      std::string::npos)
      << bad.out;
  EXPECT_NE(
      bad.err.find("the answer ButtonOK did not close the dialog TedKonfigurace: its own checks kept it "
                   "open, and it was closed with cancel"),
      std::string::npos)
      << bad.err;
  EXPECT_EQ(sent().back(), "Obnov 0") << "nothing was written";
}

// The options and the answers file are checked before the command starts, so each case ends with
// status 2. The quoted answer is printed from the parsed JSON, whose keys are sorted: an answer
// written with ok first appears with fields first.
TEST_F(OrbenoHost, BrowseOptionsAndEditorAnswersAreChecked) {
  struct Case {
    const char* name;
    std::string args;
    std::string answers;
    std::string text;
  } cases[] = {
      {"row_not_among_rows", "run --browse 100001 --command 5 --row 4 --rows 1,2,3", "{}",
       "orbeno-host: --row 4 is not among --rows"},
      {"row_beyond_bigint", "run --browse 100001 --command 5 --row 9223372036854775808", "{}",
       "orbeno-host: --row: 9223372036854775808 is out of range (-9223372036854775808 to "
       "9223372036854775807)"},
      {"editor_without_ok", "run --browse 100001 --command 5", R"({"Editor": [{"fields": {}}]})",
       "orbeno-host: answers.json: \"Editor\" answer 1 ({\"fields\":{}}) must be {\"ok\": true, \"fields\": "
       "{\"Name\": \"text\", ...}} or {\"ok\": false}"},
      {"editor_typing_a_number", "run --browse 100001 --command 5",
       R"({"Editor": [{"ok": true, "fields": {"A": 1}}]})",
       "orbeno-host: answers.json: \"Editor\" answer 1 ({\"fields\":{\"A\":1},\"ok\":true}) types into field "
       "\"A\" "
       "something that is not a text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets an answers file, a valid empty one where the mistake is in the options, so
    // that only one thing is wrong at a time.
    write("answers.json", c.answers);
    HostRun r = host("--answers answers.json " + c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(firstLine(r.err), c.text);
  }
  // 64-bit row IDs pass.
  write("answers.json", "{}");
  // 5000000000 does not fit into 32 bits, whose unsigned limit is 4294967295. Only status 2 is
  // ruled out, because the command may still be refused later for other reasons.
  EXPECT_NE(
      host("--answers answers.json run --browse 45 --command 5 --row 5000000000 --rows 1,5000000000").status,
      2);
}

// Every action set the catalogs name is built (a class missing from the registry is the framework's
// test); a command the host has no TabExtKom row of is unknown.
TEST_F(OrbenoHost, ACommandWithoutItsTabExtKomRowIsUnknown) {
  // The only rule answers the version query, so the gate opens. The lookup of the command then
  // gets no row, which the plug-in must report as an unknown command.
  write("rules.json", R"({"rules": [
    {"regex": "IF EXISTS\\(SELECT\\*FROM TabPluginInfo.*", "results": [{"columns": ["V", "OK"], "rows": [["020020170914", 1]]}]}]})");
  HostRun nic = host("--database scripted:rules.json --transcript t.jsonl run --browse 454 --command 12");
  EXPECT_EQ(nic.status, 1);
  EXPECT_EQ(firstLine(nic.err), "Neznámá akce!");
  // The transcript carries the same text as stderr, so a script can tell this refusal from other
  // failures with status 1.
  EXPECT_EQ(transcript(dir / "t.jsonl").back(), (json{{"status", "failure"}, {"text", "Neznámá akce!"}}));
}
