/*
 * Feeds rule lists written as JSON to a scripted database and checks what each batch gets back:
 * result sets, a thrown error, or an empty answer with the batch put on the unmatched list. Rules
 * come as parsed JSON or from a temporary file, and both ways report a bad rule as a FileError. A
 * rule can be used up, so the order of the execute calls within a test matters. The last test
 * covers the conversion between variants and JSON, and the encoding of dates as day numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "JsonValues.h"
#include "ScriptedDatabase.h"

using host::ScriptedDatabase;
using nlohmann::json;

namespace {
// The process id in the name keeps test runs going on at the same time apart. The unnamed stream
// closes at the end of its statement, so the content is written before the caller opens the path.
std::string writeTemp(const std::string& name, const std::string& content) {
  auto p = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  std::ofstream(p) << content;
  return p.string();
}
}  // namespace

TEST(ScriptedDatabase, ExactRuleAnswersSeveralResultSets) {
  auto db = ScriptedDatabase::fromJson(json::parse(R"({"rules": [
    {"sql": "SELECT 1", "results": [
      {"columns": ["A", "B"], "rows": [[1, "x"], [null, "y"]]},
      {"columns": ["C"], "rows": [[2.5]]}]}]})"));
  auto r = db.execute("SELECT 1");
  // This has to be an ASSERT, because the lines below index into both result sets and must not run
  // when one is absent.
  ASSERT_EQ(r.resultSets.size(), 2u);
  EXPECT_TRUE(r.understood);
  EXPECT_EQ(r.resultSets[0].columns, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(r.resultSets[0].rows[0][1].toUtf8(), "x");
  EXPECT_TRUE(r.resultSets[0].rows[1][0].isNull());
  EXPECT_DOUBLE_EQ(r.resultSets[1].rows[0][0].toDouble(), 2.5);
  // Exact means exact: another spacing is another batch.
  EXPECT_FALSE(db.execute("SELECT  1").understood);
}

// The doubled backslashes are JSON escapes inside a raw string: the rule's pattern is \w+ and \d+
// by the time it is compiled.
TEST(ScriptedDatabase, RegexRuleMatchesTheWholeBatchAndErrorsCarryNumberAndSeverity) {
  auto db = ScriptedDatabase::fromJson(json::parse(R"({"rules": [
    {"regex": "DELETE FROM GTab\\w+ WHERE ID=\\d+", "error": {"number": 547, "severity": 16, "text": "conflict"}},
    {"regex": "SELECT .*", "results": [], "times": 1}]})"));
  try {
    db.execute("DELETE FROM GTabLogWMS WHERE ID=7");
    FAIL();
  } catch (const host::SqlError& e) {
    EXPECT_EQ(e.number(), 547);
    EXPECT_EQ(e.severity(), 16);
    EXPECT_STREQ(e.what(), "conflict");
  }
  EXPECT_TRUE(db.execute("SELECT x").understood);
  // Used up after one answer: now unmatched, recorded, answered with nothing.
  auto r = db.execute("SELECT x");
  EXPECT_FALSE(r.understood);
  EXPECT_TRUE(r.resultSets.empty());
  // The list holds one entry although "SELECT x" was sent twice, since the first one was answered
  // by the rule with "times": 1. The DELETE matched a rule as well and is absent even though it
  // ended in an error.
  EXPECT_EQ(db.unmatched(), (std::vector<std::string>{"SELECT x"}));
  // Not a whole-batch match.
  EXPECT_FALSE(db.execute("XDELETE FROM GTabA WHERE ID=1").understood);
}

TEST(ScriptedDatabase, MalformedRulesFilesNameFileAndLine) {
  // The stray comma before the closing brace stands on the third line of this text, which is why
  // the message must contain ":3:" right after the path.
  std::string bad = writeTemp("rules-bad.json", "{\n  \"rules\": [\n    {\"sql\": \"x\",}\n  ]\n}\n");
  try {
    ScriptedDatabase::fromFile(bad);
    FAIL();
  } catch (const host::FileError& e) {
    EXPECT_NE(std::string(e.what()).find(bad + ":3:"), std::string::npos) << e.what();
  }
  // This one is well-formed JSON, so there is no line to report; the message names the rule by its
  // position, counted from 1.
  std::string noKind = writeTemp("rules-nokind.json", R"({"rules": [{"results": []}]})");
  try {
    ScriptedDatabase::fromFile(noKind);
    FAIL();
  } catch (const host::FileError& e) {
    EXPECT_NE(std::string(e.what()).find("rule 1: a rule needs exactly one of \"sql\" and \"regex\""),
              std::string::npos)
        << e.what();
  }
  EXPECT_THROW(ScriptedDatabase::fromFile("/nonexistent/rules.json"), host::FileError);
  // The row has two values for one column. That must be refused on loading, before any batch asks
  // for the rule.
  std::string badRow = writeTemp(
      "rules-row.json", R"({"rules": [{"sql": "x", "results": [{"columns": ["A"], "rows": [[1, 2]]}]}]})");
  EXPECT_THROW(ScriptedDatabase::fromFile(badRow), host::FileError);
}

TEST(ScriptedDatabase, RegexRulesMatchInLinearTimeWithTheDotCrossingLineBreaks) {
  auto db = ScriptedDatabase::fromJson(json::parse(R"({"rules": [
    {"regex": "(.*)*X", "results": [{"columns": ["A"], "rows": [[1]]}]},
    {"regex": "BEGIN TRAN.*COMMIT", "results": []}]})"));
  // A backtracking matcher tries every split of this batch among the groups before it gives up.
  const std::string noX = "PRINT N'" + std::string(5000, 'a') + "'";
  // The pattern needs an X at the very end and this batch has none, so the matcher must give up
  // quickly on about 5000 characters. With " -- X" appended the same rule matches.
  EXPECT_FALSE(db.execute(noX).understood);
  EXPECT_TRUE(db.execute(noX + " -- X").understood);
  EXPECT_TRUE(db.execute("BEGIN TRAN\rUPDATE T SET A=1\r\nCOMMIT").understood);
  EXPECT_EQ(db.unmatched(), (std::vector<std::string>{noX}));
}

TEST(ScriptedDatabase, APatternWithoutALinearTimeMatchNamesTheFileAndTheRule) {
  struct Case {
    const char* name;
    const char* pattern;
    const char* text;
  } cases[] = {
      {"backreference", R"((a)\\1)",
       R"(r.json: rule 2: the regex '(a)\1' cannot be used: invalid escape sequence: \1)"},
      {"lookahead", R"(SELECT(?=1))",
       R"(r.json: rule 2: the regex 'SELECT(?=1)' cannot be used: invalid perl operator: (?=)"},
      {"unbalanced", R"(SELECT (1)",
       R"(r.json: rule 2: the regex 'SELECT (1' cannot be used: missing ): SELECT (1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json rules = json::parse(R"({"rules": [{"sql": "SELECT 1"}]})");
    // The pattern is parsed as a JSON string, so (a)\\1 in the table becomes (a)\1 in the rule, as
    // it would from a file. It is pushed behind a valid rule, hence "rule 2" in the messages.
    rules["rules"].push_back(json{{"regex", json::parse(std::string("\"") + c.pattern + "\"")}});
    try {
      ScriptedDatabase::fromJson(rules, "r.json");
      ADD_FAILURE() << "accepted";
    } catch (const host::FileError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
  // A pattern added from code has no file or rule number to name, so the same kind of mistake
  // surfaces as std::invalid_argument instead of FileError.
  ScriptedDatabase db;
  EXPECT_THROW(db.answerPattern("(x)\\1", {}), std::invalid_argument);
}

// The first number is 2^32 + 1: cut to 32 bits it would become 1 and pass the range check, so the
// check has to see the full value. Likewise 1.5 must not be rounded into a valid count.
TEST(ScriptedDatabase, NumbersOfARuleMustFitWhatTheyCount) {
  struct Case {
    const char* name;
    const char* rule;
    const char* text;
  } cases[] = {
      {"error_number_above_32_bits", R"({"sql": "x", "error": {"number": 4294967297, "text": "t"}})",
       R"(r.json: rule 1: "number" must be a whole number from 1 to 2147483647, not 4294967297)"},
      {"severity_beyond_25", R"({"sql": "x", "error": {"number": 547, "severity": 99}})",
       R"(r.json: rule 1: "severity" must be a whole number from 0 to 25, not 99)"},
      {"times_fraction", R"({"sql": "x", "times": 1.5})",
       R"(r.json: rule 1: "times" must be a whole number from -1 to 2147483647, not 1.5)"},
      {"times_below_minus_one", R"({"sql": "x", "times": -2})",
       R"(r.json: rule 1: "times" must be a whole number from -1 to 2147483647, not -2)"},
      {"error_not_an_object", R"({"sql": "x", "error": 208})",
       R"(r.json: rule 1: "error" must be an object)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ScriptedDatabase::fromJson(json{{"rules", {json::parse(c.rule)}}}, "r.json");
      ADD_FAILURE() << "accepted";
    } catch (const host::FileError& e) {
      EXPECT_STREQ(e.what(), c.text);
    }
  }
}

TEST(ScriptedDatabase, EnvironmentAnswersTheUsersLanguagesAfterTheFilesRules) {
  ScriptedDatabase db;
  // Without an environment the language query is an ordinary unmatched batch. The same database
  // answers it once setEnvironment has been called.
  EXPECT_FALSE(db.execute(host::kSqlJazykyUzivatele).understood);
  host::DatabaseEnvironment env;
  env.hasLanguages = true;
  env.language = 4;
  db.setEnvironment(env);
  auto r = db.execute("SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()");
  ASSERT_EQ(r.resultSets.size(), 1u);
  EXPECT_EQ(r.resultSets[0].rows[0][0].toInt64(), 4);
  // The test sets the first language and leaves the second alone, which is reported as -1.
  EXPECT_EQ(r.resultSets[0].rows[0][1].toInt64(), -1);
}

TEST(JsonValues, VariantsRoundTripThroughJson) {
  const char* texts[] = {R"(null)",
                         R"(7)",
                         R"(5000000000)",
                         R"(1.25)",
                         R"(true)",
                         R"("Šárka")",
                         R"({"datetime":"2017-09-14 10:20:30.040"})",
                         R"({"binary":"00FF"})",
                         R"({"empty":true})"};
  for (const char* t : texts) {
    json j = json::parse(t);
    // Comparing the JSON and not the variants shows a lost kind: a date or binary value that came
    // back as a plain string would differ from its object form.
    EXPECT_EQ(host::variantToJson(host::variantFromJson(j)), j) << t;
  }
  EXPECT_DOUBLE_EQ(host::encodeDateTime(1899, 12, 30), 0.0);
  // Days are counted from 30 December 1899, and the time is the fraction of a day: 1 January 2000
  // is day 36526, and noon adds 0.5.
  EXPECT_DOUBLE_EQ(host::encodeDateTime(2000, 1, 1, 12), 36526.5);
}
