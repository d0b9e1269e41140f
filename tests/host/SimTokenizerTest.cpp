// The simulated server's tokenizer: where comments end, and names compared without regard to case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimPrikazy.h"
#include "SimTokenizer.h"

namespace {

std::vector<std::string> texts(const std::string& sql) {
  std::vector<std::string> out;
  for (const host::SimToken& t : host::tokenizeSql(sql))
    if (t.kind != host::SimToken::Kind::End) out.push_back(t.text);
  return out;
}

struct CommentCase {
  const char* name;
  const char* sql;
  std::vector<std::string> tokens;
};

class SimLineComment : public ::testing::TestWithParam<CommentCase> {};

TEST_P(SimLineComment, EndsWhereTheServerEndsIt) {
  EXPECT_EQ(texts(GetParam().sql), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SimLineComment,
    ::testing::Values(
        CommentCase{"line_feed", "SELECT 1 -- one\nSELECT 2", {"SELECT", "1", "SELECT", "2"}},
        CommentCase{
            "carriage_return_and_line_feed", "SELECT 1 -- one\r\nSELECT 2", {"SELECT", "1", "SELECT", "2"}},
        CommentCase{"bare_carriage_return", "SELECT 1 -- one\rSELECT 2", {"SELECT", "1", "SELECT", "2"}},
        CommentCase{"end_of_the_text", "SELECT 1 -- one", {"SELECT", "1"}},
        CommentCase{"dashes_in_a_string_are_text", "SELECT '--x'\r", {"SELECT", "--x"}}),
    [](const ::testing::TestParamInfo<CommentCase>& i) { return std::string(i.param.name); });

// A statement after a line comment that a bare carriage return ends runs.
struct SimLineCommentRuns : sim_test::SimPrikazy {};

TEST_F(SimLineCommentRuns, TheStatementAfterABareCarriageReturnRuns) {
  run("CREATE TABLE dbo.GTabK(ID INT NOT NULL PRIMARY KEY)");
  run("INSERT GTabK(ID) VALUES(1) -- the first row\rINSERT GTabK(ID) VALUES(2)");
  EXPECT_EQ(rows("SELECT ID FROM GTabK ORDER BY ID"), (std::vector<std::string>{"1", "2"}));
}

TEST(SimNames, CompareAsTheCaseInsensitiveCollationDoes) {
  EXPECT_TRUE(host::equalsNoCase("TabVorkan", "tABvORKAN"));
  EXPECT_FALSE(host::equalsNoCase("TabVorkan", "TabVorkan_"));
  EXPECT_FALSE(host::equalsNoCase("Tab_1", "Tab_2"));
  EXPECT_TRUE(host::equalsNoCase("\xC4\x8C\x61rka", "\xC4\x8D\x41RKA"));  // Čarka, čARKA
  EXPECT_TRUE(host::equalsNoCase("\xC3\x89tage", "\xC3\xA9TAGE"));        // Étage, éTAGE
  EXPECT_FALSE(host::equalsNoCase("\xC4\x8C\x61rka", "Carka"));
  host::SimToken word;
  word.kind = host::SimToken::Kind::Word;
  word.text = "sElEcT";
  EXPECT_TRUE(word.is("SELECT"));
  EXPECT_FALSE(word.is("SELECTS"));
  EXPECT_FALSE(word.is("INSERT"));
}

}  // namespace
