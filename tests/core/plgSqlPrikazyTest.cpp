// The small statements through the host: row existence, the temporary ID table, the marked IDs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeOrbeno.h"
#include "plgChyba.h"
#include "plgSqlPrikazy.h"

namespace {

// Checks the SQL that three helpers send to the host, using a substitute host that is set up and
// read directly. A test first puts canned answers or row IDs into the substitute, then calls the
// helper through the wrapped host, and finally compares the returned value or the recorded
// statements. Statements are compared as exact text, so a changed blank or line end in the
// production SQL fails here. Each test builds its own substitute, and some change its fields
// between calls.
TEST(RecordExists, AsksTheHostWithAndWithoutCondition) {
  auto f = fake::Orbeno::Novy();
  f->FOdpovedi["IF EXISTS(SELECT * FROM TabKmenZbozi WHERE ID=5) SELECT 1 ELSE SELECT 0"] =
      fake::Jedna("", 1);
  f->FOdpovedi["IF EXISTS(SELECT * FROM TabKmenZbozi) SELECT 1 ELSE SELECT 0"] = fake::Jedna("", 0);
  EXPECT_TRUE(RecordExists(fake::Obal(f), "TabKmenZbozi", "ID=5"));
  // A condition of blanks counts as none: the statement must have no WHERE, or the canned answer 0
  // would not be found under its text.
  EXPECT_FALSE(RecordExists(fake::Obal(f), "TabKmenZbozi", "  "));
  EXPECT_FALSE(RecordExists(fake::Obal(f), "TabKmenZbozi", ""));
}

TEST(FillIdTempTable, CreatesTheTableAndInsertsInBatchesOf25) {
  auto f = fake::Orbeno::Novy();
  std::string idcka;
  // Odd numbers follow a bare comma and even ones a comma with blanks, giving "1 , 2,3 , 4", so
  // blanks around the separators are covered too. 26 IDs are one more than a batch holds.
  for (int i = 1; i <= 26; ++i) idcka += (i > 1 ? (i % 2 ? "," : " , ") : "") + std::to_string(i);
  FillIdTempTable(fake::Obal(f), idcka, "#Oznacene");

  // One statement prepares the table, one inserts IDs 1 to 25, and one inserts the remaining 26.
  ASSERT_EQ(f->FSpustene.size(), 3u);
  EXPECT_EQ(
      f->FSpustene[0],
      "IF OBJECT_ID('tempdb..#Oznacene')IS NULL CREATE TABLE #Oznacene (ID INT NOT NULL) ELSE TRUNCATE TABLE "
      "#Oznacene");
  std::string prvni;
  for (int i = 1; i <= 25; ++i) prvni += "INSERT #Oznacene(ID) VALUES(" + std::to_string(i) + ")\r";
  EXPECT_EQ(f->FSpustene[1], prvni);
  EXPECT_EQ(f->FSpustene[2], "INSERT #Oznacene(ID) VALUES(26)\r");
}

// At the exact limit no empty second batch may follow: one statement for the table and one for the
// 25 inserts.
TEST(FillIdTempTable, ExactlyTwentyFiveIdsMakeOneBatch) {
  auto f = fake::Orbeno::Novy();
  std::string idcka = "1";
  for (int i = 2; i <= 25; ++i) idcka += "," + std::to_string(i);
  FillIdTempTable(fake::Obal(f), idcka, "#T");
  EXPECT_EQ(f->FSpustene.size(), 2u);
}

TEST(FillIdTempTable, BlankListOnlyEmptiesTheTable) {
  auto f = fake::Orbeno::Novy();
  FillIdTempTable(fake::Obal(f), "  ", "#T");
  EXPECT_EQ(
      f->FSpustene,
      std::vector<std::string>{
          "IF OBJECT_ID('tempdb..#T')IS NULL CREATE TABLE #T (ID INT NOT NULL) ELSE TRUNCATE TABLE #T"});
}

TEST(FillIdTempTable, RefusesAnythingButWholeNumbersAndRunsNothing) {
  for (const char* spatne : {"1,a", "1;2", "1,,2", "1,", ",1", "1) DELETE FROM TabUziv --", "1 2", "0x10",
                             "1.5", "--1", "+1", "9223372036854775808", "-9223372036854775809"}) {
    auto f = fake::Orbeno::Novy();
    try {
      FillIdTempTable(fake::Obal(f), spatne, "#T");
      ADD_FAILURE() << "accepted " << spatne;
    } catch (const EPlgChyba& e) {
      EXPECT_EQ(std::string(e.what()), std::string("Seznam ID záznamů \001") + spatne +
                                           "\001 není seznamem celých čísel oddělených čárkami!");
    }
    EXPECT_TRUE(f->FSQL.empty()) << spatne;
  }
}

TEST(FillIdTempTable, TakesEveryIdABigintHolds) {
  auto f = fake::Orbeno::Novy();
  FillIdTempTable(fake::Obal(f), "9223372036854775807,-9223372036854775808,1000000000000000000", "#T");
  ASSERT_EQ(f->FSpustene.size(), 2u);
  EXPECT_EQ(f->FSpustene[1],
            "INSERT #T(ID) VALUES(9223372036854775807)\rINSERT #T(ID) VALUES(-9223372036854775808)\r"
            "INSERT #T(ID) VALUES(1000000000000000000)\r");
}

TEST(GetMarkedIds, PrefersMarkedRowsThenTheCurrentRow) {
  auto f = fake::Orbeno::Novy();
  f->FOznaceneID = " 3, 4 ,-5";
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "3,4,-5");

  f->FOznaceneID = "";
  // With no marked rows the current row's ID is used, whether it comes as a 32-bit or 64-bit
  // integer or as text with blanks; null and an unset value both give "0".
  f->FAktualniID = Variant(std::int32_t(7));
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "7");
  f->FAktualniID = Variant(std::int64_t(8));
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "8");
  f->FAktualniID = Variant::fromUtf8(" 9 ");
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "9");
  f->FAktualniID = Variant::null();
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "0");
  f->FAktualniID = Variant();
  EXPECT_EQ(GetMarkedIds(fake::Obal(f)), "0");
}

TEST(GetMarkedIds, RefusesIdsThatAreNotWholeNumbers) {
  auto f = fake::Orbeno::Novy();
  f->FOznaceneID = "1,2) OR (1=1";
  EXPECT_THROW(GetMarkedIds(fake::Obal(f)), EPlgChyba);
  f->FOznaceneID = "";
  f->FAktualniID = Variant::fromUtf8("1 OR 1=1");
  EXPECT_THROW(GetMarkedIds(fake::Obal(f)), EPlgChyba);
  // A fractional number is refused rather than rounded or cut to 2.
  f->FAktualniID = Variant(2.5);
  EXPECT_THROW(GetMarkedIds(fake::Obal(f)), EPlgChyba);
}

TEST(OznaceneRadky, TheMarkedRowsElseTheCurrentRowElseNone) {
  struct Pripad {
    const char* nazev;
    std::string oznacene;
    Variant aktualni;
    std::vector<long long> radky;
  };
  const Pripad pripady[] = {
      {"marked rows win over the current row", " 3, 4 ,-5", Variant(std::int32_t(7)), {3, 4, -5}},
      {"the current row without marked rows", "", Variant(std::int64_t(8)), {8}},
      {"a current row the host reports as text", " ", Variant::fromUtf8(" 9 "), {9}},
      {"neither: Null", "", Variant::null(), {}},
      {"neither: Empty", "", Variant(), {}},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    auto f = fake::Orbeno::Novy();
    f->FOznaceneID = p.oznacene;
    f->FAktualniID = p.aktualni;
    EXPECT_EQ(OznaceneRadky(fake::Obal(f)), p.radky);
    // The table gets the same rows: the host fills it with the marked ones, the plug-in with the others.
    EXPECT_EQ(OznaceneRadkyDoTabulky(fake::Obal(f), "#T", false), p.radky);
    std::vector<std::string> davky;
    if (p.oznacene.find_first_not_of(' ') == std::string::npos) {
      davky.push_back(
          "IF OBJECT_ID('tempdb..#T')IS NULL CREATE TABLE #T (ID INT NOT NULL) ELSE TRUNCATE TABLE #T");
      for (long long id : p.radky) davky.push_back("INSERT #T(ID) VALUES(" + std::to_string(id) + ")\r");
    }
    EXPECT_EQ(f->FSpustene, davky);
  }
}

TEST(OznaceneRadky, RefusesACurrentRowThatIsNotAWholeNumber) {
  auto f = fake::Orbeno::Novy();
  f->FAktualniID = Variant::fromUtf8("1 OR 1=1");
  EXPECT_THROW(OznaceneRadky(fake::Obal(f)), EPlgChyba);
  EXPECT_THROW(OznaceneRadkyDoTabulky(fake::Obal(f), "#T", false), EPlgChyba);
  EXPECT_TRUE(f->FSQL.empty());
}

}  // namespace
