// SQL literals for texts and date-times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plgChyba.h"
#include "plgSqlLiteraly.h"

namespace {

// Reads one T-SQL Unicode literal the way the server's parser does; returns the text and where the
// literal ended, or npos when it is not a well-formed literal.
std::pair<std::string, std::size_t> PrectiLiteral(const std::string& sql) {
  if (sql.size() < 3 || sql[0] != 'N' || sql[1] != '\'') return {"", std::string::npos};
  std::string text;
  for (std::size_t i = 2; i < sql.size(); ++i) {
    if (sql[i] != '\'') {
      text += sql[i];
    } else if (i + 1 < sql.size() && sql[i + 1] == '\'') {
      text += '\'';
      ++i;
    } else {
      return {text, i + 1};
    }
  }
  return {"", std::string::npos};
}

TEST(SqlNStr, DoublesInnerQuotes) {
  EXPECT_EQ(SqlNStr("abc"), "N'abc'");
  EXPECT_EQ(SqlNStr(""), "N''");
  EXPECT_EQ(SqlNStr("'"), "N''''");
  EXPECT_EQ(SqlNStr("O'Brien"), "N'O''Brien'");
  EXPECT_EQ(SqlNStr("a'"), "N'a'''");
}

TEST(SqlNStr, EveryTextIsOneLiteralThatReadsBackUnchanged) {
  const std::vector<std::string> texty = {"",
                                          "'",
                                          "''",
                                          "'''",
                                          "x'); DROP TABLE TabUziv; --",
                                          "a\r\nb\rc\nd",
                                          "\001zvýrazněno\001",
                                          "Žluťoučký kůň",
                                          "Съешь же ещё",
                                          "中文",
                                          "😀'😀",
                                          "\\'",
                                          "N'",
                                          "'+N'",
                                          "\t'\r'\n",
                                          std::string("a\0b'", 4)};
  for (const std::string& t : texty) {
    const std::string lit = SqlNStr(t);
    auto [zpet, konec] = PrectiLiteral(lit);
    EXPECT_EQ(konec, lit.size()) << "the literal of [" << t << "] ends early";
    EXPECT_EQ(zpet, t);
    if (!t.empty()) {
      EXPECT_EQ(SqlNStrOrNull(t), lit);
    }
  }
}

// Reads one bracketed identifier as the server's parser does; the name and where it ended, or npos.
std::pair<std::string, std::size_t> PrectiJmeno(const std::string& sql) {
  if (sql.empty() || sql[0] != '[') return {"", std::string::npos};
  std::string jmeno;
  for (std::size_t i = 1; i < sql.size(); ++i) {
    if (sql[i] != ']') {
      jmeno += sql[i];
    } else if (i + 1 < sql.size() && sql[i + 1] == ']') {
      jmeno += ']';
      ++i;
    } else {
      return {jmeno, i + 1};
    }
  }
  return {"", std::string::npos};
}

TEST(SqlJmeno, EveryNameIsOneBracketedIdentifierThatReadsBackUnchanged) {
  EXPECT_EQ(SqlJmeno("GTabLogWMS"), "[GTabLogWMS]");
  EXPECT_EQ(SqlJmeno("DF_a]b"), "[DF_a]]b]");
  EXPECT_EQ(SqlJmeno("]"), "[]]]");
  const std::vector<std::string> jmena = {"CK_q; DROP TABLE GTabLogWMS; --",
                                          "IX_a'b;c",
                                          "a]]b",
                                          "]",
                                          "[x]",
                                          "x] DROP TABLE GTabLogWMS --",
                                          "*/ a /*",
                                          "tr\r\nb",
                                          "Žluťoučký kůň",
                                          "a.b"};
  for (const std::string& j : jmena) {
    const std::string s = SqlJmeno(j);
    auto [zpet, konec] = PrectiJmeno(s);
    EXPECT_EQ(konec, s.size()) << "the identifier of [" << j << "] ends early";
    EXPECT_EQ(zpet, j);
  }
}

TEST(SqlNStrOrNull, BlanksOnlyGiveNull) {
  EXPECT_EQ(SqlNStrOrNull(""), "NULL");
  EXPECT_EQ(SqlNStrOrNull("   "), "NULL");
  EXPECT_EQ(SqlNStrOrNull(" a'b"), "N' a''b'");
  // Line breaks and the emphasis character are content, not blanks.
  EXPECT_EQ(SqlNStrOrNull("\r\n"), "N'\r\n'");
  EXPECT_EQ(SqlNStrOrNull("\001"), "N'\001'");
}

TEST(SqlDateTimeText, WritesDateAndTimeWithoutFractions) {
  // 2024-01-31 is day 45322 after 1899-12-30; 13:45:07.6 of the day.
  const double cas = (13 * 3600 + 45 * 60 + 7.6) / 86400.0;
  EXPECT_EQ(SqlDateTimeText(com::DateTime{45322 + cas}), "20240131 13:45:07");
  EXPECT_EQ(SqlDateTimeQuoted(com::DateTime{45322 + cas}), "'20240131 13:45:07'");
  EXPECT_EQ(SqlDateTimeText(com::DateTime{0}), "18991230 00:00:00");
  // Before the epoch the integral part is the day and the fraction's size the time.
  EXPECT_EQ(SqlDateTimeText(com::DateTime{-1.25}), "18991229 06:00:00");
  // 23:59:59.9996 rounds to midnight of the next day.
  EXPECT_EQ(SqlDateTimeText(com::DateTime{45322 + 86399.9996 / 86400.0}), "20240201 00:00:00");
}

TEST(SqlDatum, ZeroIsNullWithoutQuotes) {
  EXPECT_EQ(SqlDatum(com::DateTime{0}), "NULL");
  EXPECT_EQ(SqlDatum(com::DateTime{45322.75}), "'20240131'");
  EXPECT_EQ(SqlDatumCas(com::DateTime{0}, true), "NULL");
  EXPECT_EQ(SqlDatumCas(com::DateTime{0}, false), "NULL");
}

TEST(SqlDatumCas, IncludesMillisecondsAndQuotesWhenAsked) {
  const double cas = (13 * 3600 + 45 * 60 + 7) / 86400.0 + 123 / 86400000.0;
  EXPECT_EQ(SqlDatumCas(com::DateTime{45322 + cas}, false), "20240131 13:45:07.123");
  EXPECT_EQ(SqlDatumCas(com::DateTime{45322 + cas}, true), "'20240131 13:45:07.123'");
}

TEST(SqlFloat, UsesTheFormatWithAFullStop) {
  EXPECT_EQ(SqlFloat(1234.5, "%.6f"), "1234.500000");
  EXPECT_EQ(SqlFloat(10000000.0, "%.2f"), "10000000.00");
  EXPECT_EQ(SqlFloat(-0.375, "%.1f"), "-0.4");
  EXPECT_THROW(SqlFloat(std::nan(""), "%.2f"), EPlgChyba);
}

TEST(SqlBinary, WritesTwoHexDigitsPerByte) {
  EXPECT_EQ(SqlBinary({0x00, 0xAB, 0x10, 0xFF}), "0x00AB10FF");
  EXPECT_EQ(SqlBinary({}), "0x");
}

}  // namespace
