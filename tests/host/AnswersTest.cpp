/*
 * Checks the two inputs that steer a host run without a user: the prepared answers and the command
 * line. Answers come from JSON or from push, are checked on entry, and are then drawn by next and
 * nextDialog, which use them up, or read by lookup, which finds them by key. parseOptions turns
 * the arguments into browse state, environment, faults to inject and lock wait. The error tests
 * compare whole messages, so a change of wording in the host has to be repeated here.
 */
#include <gtest/gtest.h>

#include "Answers.h"
#include "HostOptions.h"
#include "JsonValues.h"

using nlohmann::json;

// A queue that has run out gives an empty result instead of repeating its last answer, and so does
// a lookup of an unlisted key.
TEST(Answers, QueuesAreUsedInOrderAndMapsByArgument) {
  auto a = host::Answers::fromJson(json::parse(R"({
    "Dotaz": [1, 2], "NazevAtributu": {"TabKmenZbozi.SkupZbo": "Skupina"},
    "dialogs": {"frmInstalace": ["accept", "reject"]}})"));
  EXPECT_EQ(a.next("Dotaz"), json(1));
  EXPECT_EQ(a.next("Dotaz"), json(2));
  EXPECT_FALSE(a.next("Dotaz"));
  EXPECT_EQ(a.lookup("NazevAtributu", "TabKmenZbozi.SkupZbo"), "Skupina");
  EXPECT_FALSE(a.lookup("NazevAtributu", "TabKmenZbozi.Nazev1"));
  EXPECT_EQ(a.nextDialog("frmInstalace", "Instalace"), "accept");
  // The dialog is found by either argument: here the first is empty and the second holds the key.
  // Both calls draw on the same queue, so this one gets the second answer and the next call finds
  // nothing left.
  EXPECT_EQ(a.nextDialog("", "frmInstalace"), "reject");
  EXPECT_FALSE(a.nextDialog("frmInstalace", ""));
}

// One wrong shape per case: a root that is no object, an unknown key, a queue that is no array, a
// mapped value that is no text, and a dialog answer that is a number.
TEST(Answers, UnknownKeysAndWrongShapesAreErrors) {
  for (const char* bad : {R"([])", R"({"Dotazz": [1]})", R"({"Dotaz": 1})", R"({"TextOrbenou": {"1": 2}})",
                          R"({"dialogs": {"x": [1]}})"})
    EXPECT_THROW(host::Answers::fromJson(json::parse(bad)), host::FileError) << bad;
}

// The message starts with the file name given to fromJson, counts answers from 1 and shows the
// value as JSON. Values are not coerced: 1.0 is refused where 1 is taken, and the text "1" is no
// number. The numbers above 32 bits guard against silent truncation: 4294967296 is 2^32 and would
// turn into print status 0. A text number must be written plainly, so "011820" is refused rather
// than matched with 11820.
TEST(Answers, AnAnswerTheHostCouldNotGiveNamesTheFileAndTheEntry) {
  struct Case {
    const char* name;
    const char* content;
    const char* text;
  } cases[] = {
      {"dotaz_text", R"({"Dotaz": [1, "x"]})",
       R"(a.json: "Dotaz" answer 2 ("x") must be 0 (cancel), 1 (yes) or 2 (no))"},
      {"dotaz_99", R"({"Dotaz": [99]})",
       R"(a.json: "Dotaz" answer 1 (99) must be 0 (cancel), 1 (yes) or 2 (no))"},
      {"dotaz_minus_one", R"({"Dotaz": [-1]})",
       R"(a.json: "Dotaz" answer 1 (-1) must be 0 (cancel), 1 (yes) or 2 (no))"},
      {"dotaz_fraction", R"({"Dotaz": [1.0]})",
       R"(a.json: "Dotaz" answer 1 (1.0) must be 0 (cancel), 1 (yes) or 2 (no))"},
      {"tri_volby_text", R"({"DotazTriVolby": ["1"]})",
       R"(a.json: "DotazTriVolby" answer 1 ("1") must be a whole number (0 cancel, 1 yes, another no))"},
      {"tri_volby_above_32_bits", R"({"DotazTriVolby": [2147483648]})",
       R"(a.json: "DotazTriVolby" answer 1 (2147483648) must be a whole number (0 cancel, 1 yes, another no))"},
      {"vyber_zaznam_bare_value", R"({"VyberZaznam": [5]})",
       R"(a.json: "VyberZaznam" answer 1 (5) must be {"value": v} or {} (no choice))"},
      {"vyber_zaznam_misspelt", R"({"VyberZaznam": [{"valeu": 5}]})",
       R"(a.json: "VyberZaznam" answer 1 ({"valeu":5}) has an unknown key "valeu"; it must be {"value": v} or {} (no choice))"},
      {"vyber_zaznam_bad_value", R"({"VyberZaznam": [{"value": {"datetime": 5}}]})",
       R"(a.json: "VyberZaznam" answer 1 ({"value":{"datetime":5}}) has a value that is none of null, a number, )"
       R"(a boolean, a text, {"datetime": ...}, {"binary": ...} or {"empty": true})"},
      {"vyber_zaznamy_number", R"({"VyberZaznamy": [3]})",
       R"(a.json: "VyberZaznamy" answer 1 (3) must be a text (the chosen keys))"},
      {"import_number", R"({"ImportSouboru": [1]})",
       R"(a.json: "ImportSouboru" answer 1 (1) must be true or false)"},
      {"tisk_above_32_bits", R"({"Tisk": [4294967296]})",
       R"(a.json: "Tisk" answer 1 (4294967296) must be a whole number (the print status))"},
      {"tisk_text", R"({"Tisk": ["0"]})",
       R"(a.json: "Tisk" answer 1 ("0") must be a whole number (the print status))"},
      {"text_not_a_number", R"({"TextOrbenou": {"abc": "x"}})",
       R"(a.json: "TextOrbenou": "abc" is not a host text number)"},
      {"text_with_a_leading_zero", R"({"TextOrbenou": {"011820": "x"}})",
       R"(a.json: "TextOrbenou": "011820" is not a host text number)"},
      {"attribute_without_table", R"({"NazevAtributu": {"SkupZbo": "x"}})",
       R"(a.json: "NazevAtributu": "SkupZbo" is not a table and an attribute joined by a full stop)"},
  };
  for (const auto& c : cases) {
    // The name is attached to failures reported in this pass of the loop, since the cases share
    // one assertion.
    SCOPED_TRACE(c.name);
    try {
      host::Answers::fromJson(json::parse(c.content), "a.json");
      ADD_FAILURE() << "accepted";
    } catch (const host::FileError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

// The counterpart of the refusals above: values at the edges of what is allowed, such as both ends
// of the 32-bit range, an empty object for no choice and a negative text number.
TEST(Answers, EveryAnswerTheHostCanGiveIsTaken) {
  auto a = host::Answers::fromJson(json::parse(R"({
    "Dotaz": [0, 1, 2], "DotazTriVolby": [0, 1, -7, 2147483647], "VyberZaznam": [{}, {"value": {"datetime": "2017-09-14"}}],
    "VyberZaznamy": ["1,2"], "ImportSouboru": [false], "Tisk": [-2147483648],
    "TextOrbenou": {"11820": "Sklad", "-1": "x"}, "KonverzeAtributu": {"TabKmenZbozi.Druh": "1=A"}})"));
  for (int v : {0, 1, 2}) EXPECT_EQ(a.next("Dotaz"), json(v));
  for (int v : {0, 1, -7, 2147483647}) EXPECT_EQ(a.next("DotazTriVolby"), json(v));
  EXPECT_EQ(a.next("VyberZaznam"), json::object());
  EXPECT_EQ(a.next("Tisk"), json(-2147483648LL));
  EXPECT_EQ(a.lookup("TextOrbenou", "11820"), "Sklad");
}

// push applies the same rule as the file but throws std::invalid_argument, and its message has
// neither a file name nor a position, as there is no file to point to.
TEST(Answers, AnAnswerPushedByATestIsCheckedToo) {
  host::Answers a;
  a.push("Dotaz", 2);
  try {
    a.push("Dotaz", 99);
    ADD_FAILURE() << "accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), R"("Dotaz" answer 99 must be 0 (cancel), 1 (yes) or 2 (no))");
  }
  EXPECT_THROW(a.push("Dotazz", 1), std::invalid_argument);
  // The refused 99 was not queued: only the 2 pushed before it comes out, then the queue is empty.
  EXPECT_EQ(a.next("Dotaz"), json(2));
  EXPECT_FALSE(a.next("Dotaz"));
}

// The named commands are short forms of a browse and command pair. An option can select another
// code: "install" gives -1 and "install --silent" gives -3. "run" passes its own two numbers
// through.
TEST(HostOptions, MenuCommandsBecomeBrowse871WithTheirCodes) {
  struct Case {
    std::vector<std::string> args;
    int browse, command;
  } cases[] = {{{"install"}, 871, -1},
               {{"install", "--silent"}, 871, -3},
               {{"about"}, 871, -2},
               {{"configuration"}, 871, -4},
               {{"translations", "--to-web"}, 871, -5},
               {{"translations", "--to-libraries"}, 871, -6},
               {{"run", "--browse", "45", "--command", "12"}, 45, 12}};
  for (const auto& c : cases) {
    auto o = host::parseOptions(c.args);
    EXPECT_EQ(o.state.browse, c.browse) << c.args[0];
    EXPECT_EQ(o.state.command, c.command) << c.args[0];
  }
}

TEST(HostOptions, ReadsBrowseStateAndVersions) {
  // Versions are hexadecimal with or without the 0x prefix, so "20020150300" means 0x20020150300.
  // Lists are split at commas, and a space after a comma is allowed.
  auto o = host::parseOptions({"--server-version", "0x09000000", "--host-version", "20020150300",
                               "--language", "4,3", "--marked", "1, 2,3", "--row", "5", "--view", "hvw_X",
                               "run", "--browse", "100001", "--command", "7"});
  EXPECT_EQ(o.state.serverVersion, 0x09000000);
  EXPECT_EQ(o.state.hostVersion, 0x20020150300u);
  EXPECT_EQ(o.env.language, 4);
  EXPECT_EQ(o.env.language2, 3);
  EXPECT_EQ(o.state.marked, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(o.state.currentId.toInt64(), 5);
  EXPECT_EQ(o.state.view, "hvw_X");
}

// Limits differ by option: the server version goes up to 0x7FFFFFFF, while the host version fills
// 64 unsigned bits. A value starting with a minus sign, such as that of --row, must be taken as
// the value of the option before it and not as another option.
TEST(HostOptions, NumbersAreTakenUpToTheEndsOfTheirRanges) {
  auto o = host::parseOptions({"--server-version",
                               "7FFFFFFF",
                               "--host-version",
                               "0xFFFFFFFFFFFFFFFF",
                               "--row",
                               "-2147483648",
                               "--marked",
                               "2147483647",
                               "--period",
                               "-1",
                               "--legislation",
                               "2147483647",
                               "--fail-at",
                               "2147483647",
                               "--fail-error",
                               "547,16:conflict",
                               "--lock-wait",
                               "0",
                               "run",
                               "--browse",
                               "2147483647",
                               "--command",
                               "-2147483648"});
  EXPECT_EQ(o.state.serverVersion, 0x7FFFFFFF);
  EXPECT_EQ(o.state.hostVersion, 0xFFFFFFFFFFFFFFFFu);
  EXPECT_EQ(o.state.currentId.toInt64(), -2147483648LL);
  EXPECT_EQ(o.state.marked, (std::vector<std::int64_t>{2147483647}));
  EXPECT_EQ(o.state.period, -1);
  EXPECT_EQ(o.env.legislation, 2147483647);
  EXPECT_EQ(o.state.browse, 2147483647);
  EXPECT_EQ(o.state.command, -2147483648);
  EXPECT_EQ(o.faults.failAt, (std::vector<int>{2147483647}));
  // "547,16:conflict" splits into number, severity and message.
  EXPECT_EQ(o.faults.error.number(), 547);
  EXPECT_EQ(o.faults.error.severity(), 16);
  EXPECT_STREQ(o.faults.error.what(), "conflict");
  EXPECT_EQ(o.lockWait.count(), 0);
  // A login of 128 characters, two bytes each in UTF-8, is within the limit.
  std::string login;
  // This makes 256 bytes, so a limit of 128 counted in bytes instead of characters would refuse
  // the login.
  for (int i = 0; i < 128; ++i) login += "č";
  EXPECT_EQ(host::parseOptions({"--login", login, "about"}).env.login, login);
}

// --fail-at may be repeated and its values are kept in order. Without --fail-error the injected
// error is 1205 with severity 13.
TEST(HostOptions, FailuresToInjectDefaultToADeadlock) {
  auto o =
      host::parseOptions({"--fail-at", "12", "--fail-at", "30", "--fail-matching", "ALTER TABLE", "install"});
  EXPECT_EQ(o.faults.failAt, (std::vector<int>{12, 30}));
  EXPECT_EQ(o.faults.failMatching, (std::vector<std::string>{"ALTER TABLE"}));
  EXPECT_EQ(o.faults.error.number(), 1205);
  EXPECT_EQ(o.faults.error.severity(), 13);
  EXPECT_STREQ(o.faults.error.what(), "Transaction was deadlocked.");
  // A severity given without a text replaces only the severity; error 1205 keeps its deadlock
  // message.
  auto chosen = host::parseOptions({"--fail-at", "1", "--fail-error", "1205,19", "install"});
  EXPECT_EQ(chosen.faults.error.severity(), 19);
  EXPECT_STREQ(chosen.faults.error.what(), "Transaction was deadlocked.");
  // Without a severity, error 50000 gets 16. The message starts after the first colon, so a later
  // colon stays part of it.
  auto texted = host::parseOptions({"--fail-at", "1", "--fail-error", "50000:a: b", "install"});
  EXPECT_EQ(texted.faults.error.severity(), 16);
  EXPECT_STREQ(texted.faults.error.what(), "a: b");
}

// List items are checked one by one: "1,,2" fails on its empty middle item, while "1;2" fails as a
// single item. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. The minus sign in
// "-0x1" must be refused because the host version is unsigned, and 86401 is one above the longest
// lock wait.
TEST(HostOptions, UsageErrorsAreClear) {
  struct Case {
    std::vector<std::string> args;
    const char* text;
  } cases[] = {
      {{}, "no command given"},
      {{"dance"}, "unknown command dance"},
      {{"--frobnicate", "info"}, "unknown option --frobnicate"},
      {{"run", "--browse", "45"}, "run needs --browse N and --command ID"},
      {{"translations"}, "translations needs --to-web or --to-libraries"},
      {{"info", "--plugin"}, "--plugin needs a value"},
      {{"--server-version", "zz", "info"}, "--server-version: 'zz' is not a hexadecimal number"},
      {{"run", "--browse", "45", "--command", "1", "--marked", "1;2"}, "--marked: '1;2' is not a number"},
      {{"run", "--browse", "45", "--command", "1", "--marked", "1,,2"}, "--marked: '' is not a number"},
      {{"--language", "4294967297", "about"},
       "--language: 4294967297 is out of range (-2147483648 to 2147483647)"},
      {{"--host-version", "-0x1", "about"}, "--host-version: '-0x1' is not a hexadecimal number"},
      {{"--lock-wait", "86401", "install"}, "--lock-wait: 86401 is out of range (0 to 86400)"}};
  for (const auto& c : cases) {
    try {
      host::parseOptions(c.args);
      // No exception means the arguments were accepted; the expected message tells which case it
      // was.
      ADD_FAILURE() << c.text;
    } catch (const host::UsageError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}
