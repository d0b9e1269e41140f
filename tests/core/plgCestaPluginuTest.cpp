// The path of the module that holds the plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plgCestaPluginu.h"

namespace {

TEST(CestaPluginu, IsTheFullPathOfTheModuleHoldingTheCode) {
  // In this test program the plug-in's code is linked into the program itself.
  const std::string cesta = CestaPluginu();
  EXPECT_TRUE(std::filesystem::path(cesta).is_absolute());
  EXPECT_TRUE(std::filesystem::equivalent(cesta, "/proc/self/exe"));
}

}  // namespace
