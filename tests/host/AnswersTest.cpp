#include <gtest/gtest.h>

#include "Answers.h"
#include "HostOptions.h"
#include "JsonValues.h"

using nlohmann::json;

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
  EXPECT_EQ(a.nextDialog("", "frmInstalace"), "reject");
  EXPECT_FALSE(a.nextDialog("frmInstalace", ""));
}

TEST(Answers, UnknownKeysAndWrongShapesAreErrors) {
  for (const char* bad : {R"([])", R"({"Dotazz": [1]})", R"({"Dotaz": 1})", R"({"TextOrbenou": {"1": 2}})",
                          R"({"dialogs": {"x": [1]}})"})
    EXPECT_THROW(host::Answers::fromJson(json::parse(bad)), host::FileError) << bad;
}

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
  auto o = host::parseOptions({"--server-version", "0x09000000", "--host-version", "20020150300", "--language", "4,3",
                               "--marked", "1, 2,3", "--row", "5", "--view", "hvw_X", "run", "--browse", "100001",
                               "--command", "7"});
  EXPECT_EQ(o.state.serverVersion, 0x09000000);
  EXPECT_EQ(o.state.hostVersion, 0x20020150300u);
  EXPECT_EQ(o.env.language, 4);
  EXPECT_EQ(o.env.language2, 3);
  EXPECT_EQ(o.state.marked, (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(o.state.currentId.toInt64(), 5);
  EXPECT_EQ(o.state.view, "hvw_X");
}

TEST(HostOptions, UsageErrorsAreClear) {
  struct Case {
    std::vector<std::string> args;
    const char* text;
  } cases[] = {{{}, "no command given"},
               {{"dance"}, "unknown command dance"},
               {{"--frobnicate", "info"}, "unknown option --frobnicate"},
               {{"run", "--browse", "45"}, "run needs --browse N and --command ID"},
               {{"translations"}, "translations needs --to-web or --to-libraries"},
               {{"info", "--plugin"}, "--plugin needs a value"},
               {{"--server-version", "zz", "info"}, "--server-version: 'zz' is not a hexadecimal number"},
               {{"run", "--browse", "45", "--command", "1", "--marked", "1;2"}, "--marked: '1;2' is not a number"}};
  for (const auto& c : cases) {
    try {
      host::parseOptions(c.args);
      ADD_FAILURE() << c.text;
    } catch (const host::UsageError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}
