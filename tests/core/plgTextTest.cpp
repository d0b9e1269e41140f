// Text helpers: trimming, removing and replacing characters, repeating and joining.
#include <gtest/gtest.h>

#include <string>

#include "plgText.h"

namespace {

// Pins down the text helpers with literal inputs and results, mostly at their edges: empty text,
// empty search text, overlapping matches and letters of several bytes. The helpers are called
// directly and share no state, so the tests can run in any order. The table of trimming cases
// carries a name for each row, which a failure prints.
TEST(Orizni, RemovesTheGivenCharactersAtBothEndsOnly) {
  const struct {
    const char* name;
    std::string text;
    std::string znaky;
    std::string expected;
  } cases[] = {
      {"blanks_tabs_and_breaks", " \t\r\na b\r\n\t ", std::string(plgBileZnaky), "a b"},
      {"only_white", " \r\n\t", std::string(plgBileZnaky), ""},
      {"empty", "", std::string(plgBileZnaky), ""},
      {"blanks_only_keep_breaks", " \r\nx\r ", " ", "\r\nx\r"},
      {"emphasis_character_is_content", " \001x\001 ", " ", "\001x\001"},
      {"multibyte_letters_untouched", "  žluť  ", " ", "žluť"},
  };
  for (const auto& c : cases) EXPECT_EQ(Orizni(c.text, c.znaky), c.expected) << c.name;
  // Without a second argument, tabs and line ends are trimmed as well as blanks.
  EXPECT_EQ(Orizni("\t x \n"), "x");
}

TEST(BezZnaku, DropsEveryGivenCharacterAnywhere) {
  EXPECT_EQ(BezZnaku("([a] + (b))", " ()[]"), "a+b");
  EXPECT_EQ(BezZnaku("abc", ""), "abc");
  EXPECT_EQ(BezZnaku("  ", " "), "");
  EXPECT_EQ(BezZnaku("ž (x)", "()"), "ž x");
}

TEST(NahradVse, ReplacesLeftToRightWithoutRescanningTheReplacement) {
  EXPECT_EQ(NahradVse("A__B__C", "__", ","), "A,B,C");
  // Matching goes on behind the replaced part: the first two letters become "b" and the third is
  // left over, giving "ba".
  EXPECT_EQ(NahradVse("aaa", "aa", "b"), "ba");
  // The inserted "aa" is not searched again, otherwise the replacement would never end.
  EXPECT_EQ(NahradVse("ab", "a", "aa"), "aab");
  EXPECT_EQ(NahradVse("x,0),0)", ",0)", ""), "x");
  // An empty search text leaves the input as it is.
  EXPECT_EQ(NahradVse("abc", "", "x"), "abc");
  EXPECT_EQ(NahradVse("", "a", "b"), "");
}

TEST(ReplaceLineBreaks, ReplacesPairsThenLoneCarriageReturns) {
  EXPECT_EQ(ReplaceLineBreaks("a\r\nb\rc\nd", " | "), "a | b | c\nd");
  // The first CR stands alone and the second belongs to the CR LF pair, so two marks result.
  // Replacing single CRs first would break up the pair and leave an LF behind.
  EXPECT_EQ(ReplaceLineBreaks("\r\r\n", "#"), "##");
  EXPECT_EQ(ReplaceLineBreaks("bez", "#"), "bez");
}

TEST(DupeChar, RepeatsCharactersNotBytes) {
  EXPECT_EQ(DupeChar(3, '0'), "000");
  EXPECT_EQ(DupeChar(2, U'č'), "čč");
  EXPECT_EQ(DupeChar(0, 'x'), "");
  EXPECT_EQ(DupeChar(-4, 'x'), "");
}

TEST(JoinNonEmpty, UsesTheSeparatorOnlyBetweenTwoTexts) {
  EXPECT_EQ(JoinNonEmpty("a", "", ", "), "a");
  EXPECT_EQ(JoinNonEmpty("a", "b", ", "), "a, b");
  EXPECT_EQ(JoinNonEmpty("", "b", ", "), "b");
  // A blank first text counts as empty for the separator, yet its blanks are kept in the result.
  EXPECT_EQ(JoinNonEmpty("  ", "b", ", "), "  b");
}

}  // namespace
