// The parameters the process was started with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/Process.h"

namespace {

using Items = std::vector<std::string>;

TEST(Process, SplitsZeroTerminatedItemsAndDropsTheProgram) {
  using namespace std::string_literals;
  // The s suffix builds a std::string of the full length; a plain literal would be cut at its
  // first zero. In "host\0\0x\0" the program is dropped and an empty item and x remain, while the
  // final zero ends x and adds no further item.
  const struct {
    const char* name;
    std::string zeroSeparated;
    Items expected;
  } cases[] = {
      {"nothing", "", {}},
      {"program_only", "/usr/bin/host\0"s, {}},
      {"two_parameters", "host\0--silent\0install\0"s, {"--silent", "install"}},
      {"empty_parameter_kept", "host\0\0x\0"s, {"", "x"}},
      {"blanks_and_utf8_inside", "host\0a b\0žluť\0"s, {"a b", "žluť"}},
      {"last_item_unterminated", "host\0-q"s, {"-q"}},
  };
  for (const auto& c : cases) EXPECT_EQ(os::splitArguments(c.zeroSeparated), c.expected) << c.name;
}

TEST(Process, ReadsTheParametersThisProgramWasStartedWith) {
  // GoogleTest keeps a copy of the arguments from before it strips its own flags, so the two lists
  // agree even when the test runs with a filter.
  Items expected = testing::internal::GetArgvs();
  ASSERT_FALSE(expected.empty());
  expected.erase(expected.begin());
  EXPECT_EQ(os::processArguments(), expected);
}

}  // namespace
