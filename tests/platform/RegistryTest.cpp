/*
 * Exercises the store of class registrations, a JSON file whose path is given to com::Registry.
 * Classes are registered, looked up by class or program identifier, and unregistered; trouble with
 * the file surfaces as RegistryError. The fixture supplies a path for each test and a ready
 * registration. Several tests also look at the disk itself, for the content, links and leftover
 * files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "com/Registry.h"

namespace fs = std::filesystem;

namespace {
struct RegistryTest : ::testing::Test {
  // The process id and the test name keep parallel runs apart. The fixture does not create the
  // file, so a test starts with no store unless it writes one.
  fs::path file =
      fs::temp_directory_path() / ("registry-test-" + std::to_string(::getpid()) + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
  // Removing a file that does not exist is no error, which matters for tests that never write this
  // one.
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
  // plugin() sets no threading model, so this is the default.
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
  // Removing a class that is already gone reports false and does not throw.
  EXPECT_FALSE(reg.unregisterClass(plugin().classId));
}

TEST_F(RegistryTest, CorruptStoreIsReportedAndLeftAsItWas) {
  { std::ofstream(file) << "{ \"classes\": [1, 2"; }
  // Opening a corrupt store does not throw; the error comes from the first call that needs its
  // content.
  com::Registry reg(file);
  // Registering must fail before it writes, since saving over unreadable content would lose the
  // other registrations.
  EXPECT_THROW(reg.registerClass(plugin()), com::RegistryError);
  EXPECT_THROW(reg.findByProgId("x"), com::RegistryError);
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "{ \"classes\": [1, 2");
}

TEST_F(RegistryTest, LocationComesFromTheEnvironment) {
  ::setenv("ORBENO_REGISTRY", file.c_str(), 1);
  // The variable is read at each call, so unsetting it below changes the answer within the same
  // process.
  EXPECT_EQ(com::Registry::defaultPath(), file);
  ::unsetenv("ORBENO_REGISTRY");
  EXPECT_NE(com::Registry::defaultPath(), file);
}

TEST_F(RegistryTest, SavingFollowsNoLinkPlantedBesideTheStore) {
  const fs::path victim = file.string() + ".victim";
  { std::ofstream(victim) << "keep"; }
  // Links at the names a store's temporary file could take: the fixed one and some of the unique ones.
  std::vector<fs::path> planted = {file.string() + ".tmp"};
  // The store may write a temporary file beside itself before it replaces the old one. If it
  // opened one of these names and followed the link, the victim would lose its text.
  for (const char* suffix : {".XXXXXX", ".aaaaaa", ".tmp.1"}) planted.push_back(file.string() + suffix);
  for (const auto& p : planted) fs::create_symlink(victim, p);
  com::Registry(file).registerClass(plugin());
  std::ifstream in(victim);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "keep");
  // The store must end up as a file of its own, not as one of the links moved into its place.
  EXPECT_FALSE(fs::is_symlink(file));
  auto found = com::Registry(file).findByProgId("PlugVorkan62UniKaprolint.GO");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->modulePath, "/opt/orbeno/PlugVorkan62UniKaprolint.so");
  // Beside the store only what the test put there: no temporary file is left.
  std::size_t others = 0;
  for (const auto& e : fs::directory_iterator(file.parent_path()))
    if (e.path().string().rfind(file.string(), 0) == 0 && e.path() != file) ++others;
  // The victim's name also begins with the store's path, so four links and the victim make five.
  EXPECT_EQ(others, planted.size() + 1);
  for (const auto& p : planted) fs::remove(p);
  fs::remove(victim);
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenIsReportedWithTheCause) {
  // No folder can be created under /proc, even by root, so the write fails for whichever user runs
  // the test.
  com::Registry reg(fs::path("/proc/orbeno-registry-test/registry.json"));
  try {
    reg.registerClass(plugin());
    ADD_FAILURE() << "written";
  } catch (const com::RegistryError& e) {
    EXPECT_STREQ(
        e.what(),
        "registration store /proc/orbeno-registry-test/registry.json cannot be written: No such file or "
        "directory");
  }
}
