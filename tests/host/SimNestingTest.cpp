// Expressions nested without end: the simulated server refuses them as SQL Server does, with error 191 when
// the batch compiles, instead of running out of stack; an expression nested as deep as people write stays
// fine, and the connection goes on after the refusal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimDatabase.h"
#include "SimExpression.h"
#include "TsqlGrammar.h"

namespace {

using host::SimDatabase;
using host::SqlError;

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct SimNesting : ::testing::Test {
  SimDatabase db;
  std::vector<std::string> sent;

  void TearDown() override { EXPECT_EQ(tsql::GrammarFailures(sent), std::vector<std::string>{}); }
  std::string value(const std::string& sql) {
    sent.push_back(sql);
    host::BatchResult r = db.execute(sql);
    return r.resultSets.at(0).rows.at(0).at(0).toUtf8();
  }
  //! The error the batch ends with: its number and text.
  std::string error(const std::string& sql) {
    sent.push_back(sql);
    try {
      db.execute(sql);
    } catch (const SqlError& e) {
      return std::to_string(e.number()) + " " + e.what();
    }
    return "no error";
  }
};

constexpr const char* kTooDeep =
    "191 Some part of your SQL statement is nested too deeply. Rewrite the query or break it up into smaller "
    "queries.";

TEST_F(SimNesting, AnExpressionNestedAsDeepAsAPersonWritesItIsEvaluated) {
  EXPECT_EQ(value("SELECT " + repeat("(", 200) + "41 + 1" + repeat(")", 200)), "42");
  EXPECT_EQ(value("SELECT " + repeat("ABS(", 100) + "-7" + repeat(")", 100)), "7");
  EXPECT_EQ(value("SELECT " + repeat("- ", 101) + "5"), "-5");
}

TEST_F(SimNesting, ABatchNestedWithoutEndIsError191AndTheConnectionGoesOn) {
  EXPECT_EQ(error("SELECT " + repeat("(", 1000) + "1" + repeat(")", 1000)), kTooDeep);
  EXPECT_EQ(error("IF " + repeat("NOT ", 1000) + "1 = 1 SELECT 1"), kTooDeep);
  EXPECT_EQ(error("SELECT CASE WHEN 1 = 1 THEN " + repeat("(", 1000) + "1" + repeat(")", 1000) + " END"),
            kTooDeep);
  EXPECT_EQ(value("SELECT 6 * 7"), "42");
}

// Nested ten thousand deep, as a stored default or check could be; the tests' grammar check itself runs out
// of stack on such texts, so they go to the parser directly rather than in a batch.
TEST(SimNestingText, EachKindOfNestingTenThousandDeepIsError191NotACrash) {
  for (const std::string& text :
       {repeat("(", 10000) + "0" + repeat(")", 10000), repeat("abs(", 10000) + "0" + repeat(")", 10000),
        repeat("- ", 10000) + "0", repeat("NOT ", 10000) + "1 = 1",
        repeat("CASE WHEN 1 = 1 THEN ", 10000) + "0" + repeat(" END", 10000)}) {
    try {
      host::normaliseSimExpression(text);
      ADD_FAILURE() << "accepted: " << text.substr(0, 30);
    } catch (const SqlError& e) {
      EXPECT_EQ(std::to_string(e.number()) + " " + e.what(), kTooDeep) << text.substr(0, 30);
    }
  }
  EXPECT_EQ(host::normaliseSimExpression(repeat("(", 50) + "0" + repeat(")", 50)), "((0))");
}

}  // namespace
