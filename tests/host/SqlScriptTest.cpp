// orbeno-host sql's script: batches split at GO lines as the server's script tools split them, and result
// sets printed as aligned tables.
#include <gtest/gtest.h>

#include "SqlScript.h"

using host::ScriptBatch;
using host::splitScript;

namespace {

struct Expected {
  std::string text;
  int line;
  long count;
};

std::vector<Expected> split(const std::string& script) {
  std::vector<Expected> out;
  for (const ScriptBatch& b : splitScript(script)) out.push_back({b.text, b.line, b.count});
  return out;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.text == b.text && a.line == b.line && a.count == b.count;
}

void PrintTo(const Expected& e, std::ostream* os) {
  *os << "{\"" << e.text << "\", line " << e.line << ", x" << e.count << "}";
}

}  // namespace

TEST(SplitScript, BatchesEndAtLinesHoldingOnlyGoWithAnOptionalCount) {
  struct Case {
    const char* name;
    std::string script;
    std::vector<Expected> batches;
  } cases[] = {
      {"crlf", "SELECT 1\r\nGO\r\nSELECT 2\r\nGO\r\n", {{"SELECT 1", 1, 1}, {"SELECT 2", 3, 1}}},
      {"any case and blanks", "SELECT 1\n  go  \nSELECT 2\n\tGo\n", {{"SELECT 1", 1, 1}, {"SELECT 2", 3, 1}}},
      {"count", "INSERT T DEFAULT VALUES\nGO 3\n", {{"INSERT T DEFAULT VALUES", 1, 3}}},
      {"count with blanks", "SELECT 1\nGO   12 \n", {{"SELECT 1", 1, 12}}},
      {"text after the last GO", "SELECT 1\nGO\nSELECT 2", {{"SELECT 1", 1, 1}, {"SELECT 2", 3, 1}}},
      {"no GO at all", "SELECT 1\nSELECT 2\n", {{"SELECT 1\nSELECT 2", 1, 1}}},
      {"words that begin with GO are no separator",
       "GOTO konec\nGO_ON:\nkonec:\nGO\n",
       {{"GOTO konec\nGO_ON:\nkonec:", 1, 1}}},
      {"GO inside a line is no separator", "SELECT 1 GO\nGO\n", {{"SELECT 1 GO", 1, 1}}},
      {"empty batches are left out", "GO\n\n  \nGO\nSELECT 1\nGO\nGO\n", {{"SELECT 1", 5, 1}}},
      {"line ends inside a batch are kept",
       "SELECT 1\r\nSELECT 2\rSELECT 3\nGO",
       {{"SELECT 1\r\nSELECT 2\rSELECT 3", 1, 1}}},
      {"bare CR ends lines too", "SELECT 1\rGO\rSELECT 2", {{"SELECT 1", 1, 1}, {"SELECT 2", 3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(split(c.script), c.batches);
  }
}

TEST(SplitScript, ACountThatIsNoNumberFromOneNamesItsLine) {
  for (const char* bad : {"GO 0", "GO -1", "GO x", "GO 3x", "GO 99999999999999999999"}) {
    SCOPED_TRACE(bad);
    try {
      splitScript(std::string("SELECT 1\nSELECT 2\n") + bad + "\n");
      ADD_FAILURE() << "accepted";
    } catch (const host::ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string("line 3: \"") + bad + "\": the count after GO", 0),
                0u)
          << e.what();
    }
  }
}

TEST(DecodeScript, AByteOrderMarkIsDroppedAndUtf16Decoded) {
  EXPECT_EQ(host::decodeScript("\xEF\xBB\xBFSELECT N'\xC5\xA0'"), "SELECT N'\xC5\xA0'");
  EXPECT_EQ(host::decodeScript(std::string("\xFF\xFE"
                                           "S\0\x60\x01",
                                           6)),
            "S\xC5\xA0");
  EXPECT_EQ(host::decodeScript(std::string("\xFE\xFF\0S\x01\x60", 6)), "S\xC5\xA0");
  EXPECT_EQ(host::decodeScript("SELECT 1"), "SELECT 1");
}

TEST(FormatResultSet, ColumnsAreAlignedNumbersOnTheRightAndControlCharactersShown) {
  host::ResultSet rs;
  rs.columns = {"ID", "Název", "Pozn"};
  rs.rows = {{com::Variant(7), com::Variant::fromUtf8("Šroub"), com::Variant::fromUtf8("a\r\nb\\c\x01")},
             {com::Variant(1234), com::Variant::null(), com::Variant::fromUtf8("")}};
  EXPECT_EQ(host::formatResultSet(rs),
            "  ID  Název  Pozn\n"
            "----  -----  -------------\n"
            "   7  Šroub  a\\r\\nb\\\\c\\x01\n"
            "1234  NULL   \n"
            "(2 rows)\n");
  host::ResultSet one;
  one.columns = {"N"};
  one.rows = {{com::Variant(3)}};
  EXPECT_EQ(host::formatResultSet(one), "N\n-\n3\n(1 row)\n");
}
