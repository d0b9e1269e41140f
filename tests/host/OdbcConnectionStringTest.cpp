/*
 * Parses ODBC connection strings into attributes and writes them back, once in full for the driver
 * and once without passwords for people to read. Keys are found in any case, while the written
 * text keeps the spelling and order of the input. The malformed strings show that an error names a
 * position or a key but never repeats a value, since that value could be a password.
 */
#include <gtest/gtest.h>

#include "OdbcConnectionString.h"

using host::OdbcConnectionString;

TEST(OdbcConnectionString, ReadsPlainAndBracedValues) {
  // Blanks around a key and a plain value are dropped. Braces let a value hold a semicolon, and a
  // doubled closing brace inside them stands for one, so {a}}b} reads as a}b.
  auto cs = OdbcConnectionString::parse(
      "Driver={ODBC Driver 18};Server = db1 ; Port=1433;Database={Orbeno;Kopie};App={a}}b};Empty=");
  ASSERT_EQ(cs.attributes().size(), 6u);
  EXPECT_EQ(cs.find({"driver"}), "ODBC Driver 18");
  EXPECT_EQ(cs.find({"SERVER"}), "db1");
  EXPECT_EQ(cs.find({"Database"}), "Orbeno;Kopie");
  EXPECT_EQ(cs.find({"App"}), "a}b");
  EXPECT_EQ(cs.find({"Empty"}), "");
  // A missing key gives nullopt, which differs from the empty string of Empty=. Several names can
  // be asked for at once.
  EXPECT_EQ(cs.find({"UID", "User ID"}), std::nullopt);
  // Written back, a value that needs braces gets them again, so the driver reads the same attributes.
  EXPECT_EQ(cs.text(),
            "Driver=ODBC Driver 18;Server=db1;Port=1433;Database={Orbeno;Kopie};App={a}}b};Empty=");
  EXPECT_EQ(OdbcConnectionString::parse(cs.text()).text(), cs.text());
}

TEST(OdbcConnectionString, LeavesEveryPasswordOutOfTheTextShown) {
  // Each password attribute goes, whatever its case or place. In the braced case the value runs on
  // to the last brace, so cutting at the first semicolon would leave part of it in view.
  struct Case {
    const char* name;
    const char* input;
    const char* shown;
  } cases[] = {
      {"pwd_plain", "Driver=FreeTDS;Server=db1;UID=sa;PWD=tajne", "Driver=FreeTDS;Server=db1;UID=sa"},
      {"password_key_any_case", "DSN=Orbeno;password=tajne;UID=sa", "DSN=Orbeno;UID=sa"},
      {"braced_with_separators", "UID=sa;PWD={ta;j=ne}};x};Server=db1", "UID=sa;Server=db1"},
      {"blanks_around_key", "UID=sa; Pwd =tajne;Server=db1", "UID=sa;Server=db1"},
      {"first_of_two", "PWD=a;Server=db1;Password={b;c}", "Server=db1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cs = OdbcConnectionString::parse(c.input);
    EXPECT_TRUE(cs.hasPassword());
    EXPECT_EQ(cs.withoutPassword(), c.shown);
    EXPECT_EQ(cs.withoutPassword().find("tajne"), std::string::npos);
  }
}

TEST(OdbcConnectionString, APasswordSetForTheDriverIsQuotedAndNeverShown) {
  auto cs = OdbcConnectionString::parse("Driver=FreeTDS;Server=db1;UID=sa");
  EXPECT_FALSE(cs.hasPassword());
  // A new key is appended and its value braced as needed. An existing key is changed in place, so
  // uid replaces sa under the old spelling UID.
  cs.set("PWD", "a;b}c");
  EXPECT_EQ(cs.text(), "Driver=FreeTDS;Server=db1;UID=sa;PWD={a;b}}c}");
  EXPECT_EQ(cs.withoutPassword(), "Driver=FreeTDS;Server=db1;UID=sa");
  cs.set("uid", "orbeno");
  EXPECT_EQ(cs.withoutPassword(), "Driver=FreeTDS;Server=db1;UID=orbeno");
}

// Positions count from 1: Driver=FreeTDS; fills characters 1 to 15, so the next attribute begins
// at 16.
TEST(OdbcConnectionString, RefusesMalformedStringsWithoutQuotingAValue) {
  struct Case {
    const char* name;
    const char* input;
    const char* error;
  } cases[] = {
      {"no_equals", "Driver=FreeTDS;tajne",
       "the attribute at character 16 has no '=' (KEY=VALUE;KEY=VALUE...)"},
      {"empty_key", "Driver=FreeTDS;=tajne", "an attribute at character 16 has no key"},
      {"unclosed_brace", "UID=sa;PWD={tajne", "the value of PWD opens a brace that is never closed"},
      {"text_after_brace", "PWD={taj}ne;UID=sa", "the value of PWD goes on after its closing brace"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      OdbcConnectionString::parse(c.input);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.error);
    }
  }
}
