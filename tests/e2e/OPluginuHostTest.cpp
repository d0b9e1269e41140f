// orbeno-host's about command before and after a silent installation into a state file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "OrbenoHostFixture.h"

namespace fs = std::filesystem;

namespace {

struct OPluginuHost : e2e::OrbenoHost {};
using Beh = e2e::HostRun;

}  // namespace

TEST_F(OPluginuHost, AfterASilentInstallationTheAboutListShowsTheInstalledVersionAsComplete) {
  Beh about = host("--database sim:state.json about");
  ASSERT_EQ(about.status, 0) << about.err;
  EXPECT_NE(about.out.find("  row LV_Info: Instalovaná verze | <neinstalováno>\n"), std::string::npos)
      << about.out;

  Beh install = host("--database sim:state.json install --silent");
  ASSERT_EQ(install.status, 0) << install.err;

  about = host("--database sim:state.json about");
  ASSERT_EQ(about.status, 0) << about.err;
  const std::string& e = about.out;
  EXPECT_NE(e.find("dialog TfrmAbout \"O pluginu... [Univerzální plugin pro Kaprolint]\"\n"),
            std::string::npos)
      << e;
  EXPECT_NE(e.find("  row LV_Info: Instalovaná verze | 2.0.2017.0914 (OK)\n"), std::string::npos) << e;
  EXPECT_NE(e.find("  row LV_Info: SysName | PlugVorkan62UniKaprolint\n"), std::string::npos) << e;
  EXPECT_NE(e.find("  row LV_Info: ClassID | {0B8E5C6B-9F76-4097-B60F-A27DEC531A33}\n"), std::string::npos)
      << e;
  EXPECT_NE(e.find("  row LV_Info: Umístění | " +
                   fs::canonical(bin / "PlugVorkan62UniKaprolint.so").string() + "\n"),
            std::string::npos)
      << e;
  // The rows come in the box's order: the plug-in, the maker, the COM identity, the core.
  EXPECT_LT(e.find("row LV_Info: Název |"), e.find("row LV_Info: VÝROBCE |"));
  EXPECT_LT(e.find("row LV_Info: VÝROBCE |"), e.find("row LV_Info: PLUGIN (SYS) |"));
  EXPECT_LT(e.find("row LV_Info: PLUGIN (SYS) |"), e.find("row LV_Info: JÁDRO |"));
}
