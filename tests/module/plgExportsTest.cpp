// The module exports its six functions and nothing else of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

namespace {

TEST(ExportyModulu, TheModuleExportsExactlyItsSixFunctions) {
  const std::filesystem::path modul = std::filesystem::path(ORBENO_BIN_DIR) / "PlugVorkan62UniKaprolint.so";
  ASSERT_TRUE(std::filesystem::exists(modul)) << modul;
  FILE* p = popen(("nm -D --defined-only '" + modul.string() + "'").c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string vypis;
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) vypis.append(buf, n);
  ASSERT_EQ(pclose(p), 0) << vypis;

  // Weak and unique symbols are the standard library's template instances that every module carries;
  // a strong symbol is one the module itself offers, apart from the linker's section marks.
  const std::set<std::string> znacky = {"__bss_start", "_edata", "_end"};
  std::set<std::string> funkce, jine;
  std::istringstream radky(vypis);
  for (std::string radek; std::getline(radky, radek);) {
    std::istringstream r(radek);
    std::string adresa, druh, jmeno;
    r >> adresa >> druh >> jmeno;
    if (druh == "T")
      funkce.insert(jmeno);
    else if (druh != "W" && druh != "V" && druh != "u" && !znacky.count(jmeno))
      jine.insert(jmeno);
  }
  EXPECT_EQ(funkce, (std::set<std::string>{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                           "DllUnregisterServer", "PluginGetSysAndClassName",
                                           "PluginReadyForSilentInstall"}));
  EXPECT_TRUE(jine.empty()) << vypis;
}

}  // namespace
