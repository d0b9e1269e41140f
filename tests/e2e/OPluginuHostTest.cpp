// orbeno-host's about command after a silent installation into a state file, and the offer of new import
// files at the end of an installation.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct OPluginuHost : ::testing::Test {
  fs::path bin = std::getenv("ORBENO_BIN") ? fs::path(std::getenv("ORBENO_BIN")) : fs::path(ORBENO_BIN_DIR);
  fs::path dir =
      fs::temp_directory_path() / ("e2e-about-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());

  void SetUp() override { fs::create_directories(dir); }
  void TearDown() override { fs::remove_all(dir); }

  static std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  struct Beh {
    int status = -1;
    std::string out, err;
  };
  Beh host(const std::string& args) {
    const std::string cmd = "cd '" + dir.string() + "' && export ORBENO_REGISTRY='" +
                            (dir / "reg.json").string() + "' && '" + (bin / "orbeno-host").string() + "' " +
                            args + " >out.txt 2>err.txt";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(dir / "out.txt"), slurp(dir / "err.txt")};
  }
};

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
