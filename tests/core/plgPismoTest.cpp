// The old system font replaced by an installed successor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeOrbeno.h"
#include "plgPismo.h"

namespace {

TEST(NahradPismo, ReplacesTheOldSystemFontByAnInstalledSuccessor) {
  const std::vector<std::string> oba = {"Arial", "Microsoft Sans Serif", "Tahoma"};
  EXPECT_EQ(NahradPismo("MS Sans Serif", oba), "Microsoft Sans Serif");
  EXPECT_EQ(NahradPismo("ms sans SERIF", oba), "Microsoft Sans Serif");
  EXPECT_EQ(NahradPismo("MS Sans Serif", std::vector<std::string>{"tahoma"}), "Tahoma");
  EXPECT_EQ(NahradPismo("MS Sans Serif", std::vector<std::string>{"Arial"}), "MS Sans Serif");
  EXPECT_EQ(NahradPismo("Arial", oba), "Arial");
  fake::Aplikace();
  EXPECT_EQ(NahradPismo("Verdana"), "Verdana");
}

}  // namespace
