#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "com/Registry.h"

namespace fs = std::filesystem;

namespace {
struct RegistryTest : ::testing::Test {
  fs::path file = fs::temp_directory_path() / ("registry-test-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
  void TearDown() override { fs::remove(file); }
  com::ClassRegistration plugin() {
    com::ClassRegistration r;
    r.classId = com::Guid::fromString("{0B8E5C6B-9F76-4097-B60F-A27DEC531A33}");
    r.modulePath = "/opt/orbeno/PlugVorkan62UniKaprolint.so";
    r.progId = "PlugVorkan62UniKaprolint.GO";
    r.className = "GO";
    return r;
  }
};
}  // namespace

TEST_F(RegistryTest, RegisteredClassIsFoundByClassIdAndProgId) {
  com::Registry reg(file);
  reg.registerClass(plugin());
  auto byProgId = reg.findByProgId("PlugVorkan62UniKaprolint.GO");
  ASSERT_TRUE(byProgId);
  EXPECT_EQ(byProgId->classId, plugin().classId);
  EXPECT_EQ(byProgId->modulePath, "/opt/orbeno/PlugVorkan62UniKaprolint.so");
  EXPECT_EQ(byProgId->threadingModel, "Apartment");
  EXPECT_TRUE(reg.findByClassId(plugin().classId));
}

TEST_F(RegistryTest, UnregisterRemovesExactlyThatEntry) {
  com::Registry reg(file);
  com::ClassRegistration other;
  other.classId = com::Guid::fromString("{11111111-2222-3333-4444-555555555555}");
  other.modulePath = "/opt/other.so";
  other.progId = "Other.Plugin";
  reg.registerClass(other);
  reg.registerClass(plugin());
  EXPECT_TRUE(reg.unregisterClass(plugin().classId));
  EXPECT_FALSE(reg.findByProgId("PlugVorkan62UniKaprolint.GO"));
  EXPECT_FALSE(reg.findByClassId(plugin().classId));
  auto kept = reg.findByProgId("Other.Plugin");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->modulePath, "/opt/other.so");
  EXPECT_FALSE(reg.unregisterClass(plugin().classId));
}

TEST_F(RegistryTest, CorruptStoreIsReportedAndLeftAsItWas) {
  { std::ofstream(file) << "{ \"classes\": [1, 2"; }
  com::Registry reg(file);
  EXPECT_THROW(reg.registerClass(plugin()), com::RegistryError);
  EXPECT_THROW(reg.findByProgId("x"), com::RegistryError);
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "{ \"classes\": [1, 2");
}

TEST_F(RegistryTest, LocationComesFromTheEnvironment) {
  ::setenv("ORBENO_REGISTRY", file.c_str(), 1);
  EXPECT_EQ(com::Registry::defaultPath(), file);
  ::unsetenv("ORBENO_REGISTRY");
  EXPECT_NE(com::Registry::defaultPath(), file);
}
