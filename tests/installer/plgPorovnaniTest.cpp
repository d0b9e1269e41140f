/*
 * Checks the helpers that compare a catalog definition with what a database holds, on literal
 * input and without a connection. One group of tests takes pairs of expressions, the server's
 * stored form against the catalog's spelling, together with a server version that selects the
 * rules. The others build a column's type text, split a constraint name into its parts and merge
 * two ordered lists through callbacks. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "plgPorovnani.h"

TEST(VyrazyShodne, FollowsTheServersStoredFormsFromVersion9) {
  struct Case {
    const char* name;
    const char* db;
    const char* def;
    // The major version sits in the top byte. Rows with 0x0A and 0x0B are compared without the
    // server's brackets, added parentheses and zero CONVERT style, those with 0x08 only without
    // regard to case. So ((0)) equals 0 under 0x0A000000 and differs from it under 0x08000000.
    int version;
    bool equal;
  } cases[] = {
      {"default_zero", "((0))", "0", 0x0A000000, true},
      {"check_greater", "([Mnozstvi]>(0))", "Mnozstvi > 0", 0x0A000000, true},
      {"function_case", "(getdate())", "GETDATE()", 0x0A000000, true},
      {"convert_style_written_bare", "(CONVERT([int],case when [A]>=[B] then (2) else (0) end,0))",
       "convert(int, (case when A>=B then 2 else 0 end))", 0x0B000000, true},
      {"convert_style_in_parentheses", "(CONVERT([int],case when [A]>=[B] then (2) else (0) end,(0)))",
       "convert(int, (case when A>=B then 2 else 0 end))", 0x0B000000, true},
      {"convert_without_style", "(CONVERT([int],case when [A]>=[B] then (2) else (0) end))",
       "convert(int, (case when A>=B then 2 else 0 end))", 0x0B000000, true},
      {"convert_nested_styles", "(CONVERT([numeric](19,6),CONVERT([int],[A],(0))+(1),(0)))",
       "convert(numeric(19, 6), convert(int, A)+1)", 0x0B000000, true},
      {"convert_style_other_than_zero_stays", "(CONVERT([nvarchar](30),[D],(121)))",
       "convert(nvarchar(30), D)", 0x0B000000, false},
      {"isnull_zero_is_no_style", "(isnull([A],(0)))", "ISNULL(A)", 0x0B000000, false},
      {"isnull_zero_kept", "(isnull([A],(0)))", "ISNULL(A,0)", 0x0B000000, true},
      {"different_constant", "((1))", "0", 0x0A000000, false},
      {"old_server_case_only", "(getdate())", "(GETDATE())", 0x08000000, true},
      {"old_server_parentheses_count", "((0))", "0", 0x08000000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(VyrazyShodne(c.db, c.def, c.version), c.equal) << c.name;
}

TEST(VyrazyShodne, IgnoresServerStyleArgumentFromVersion9InEveryStoredForm) {
  // The plug-in's computed state column as servers of three generations give it back.
  const char* def =
      "convert(int, (case when MnozstviPreskl>=Mnozstvi then 2 when MnozstviPreskl>0.0 then 1 else 0 end))";
  // The three forms differ only in the last CONVERT argument: a bare 0, a 0 in parentheses, and
  // none. The definition names no style, so each has to match it.
  for (const char* db : {"(CONVERT([int],case when [MnozstviPreskl]>=[Mnozstvi] then (2) when "
                         "[MnozstviPreskl]>(0.0) then (1) else (0) end,0))",
                         "(CONVERT([int],case when [MnozstviPreskl]>=[Mnozstvi] then (2) when "
                         "[MnozstviPreskl]>(0.0) then (1) else (0) end,(0)))",
                         "(CONVERT([int],case when [MnozstviPreskl]>=[Mnozstvi] then (2) when "
                         "[MnozstviPreskl]>(0.0) then (1) else (0) end))"})
    EXPECT_TRUE(VyrazyShodne(db, def, 0x0A000000)) << db;
}

// The arguments are type, identity text, length, precision, scale and nullability. The type
// decides which numbers count: nvarchar takes the length 30, numeric takes 19 and 6, and int and
// datetime drop theirs.
TEST(TextTypuSloupce, BuildsTheTypeTextsOfBothSides) {
  EXPECT_EQ(TextTypuSloupce("nvarchar", "", "30", "0", "", false), "NVARCHAR(30) NOT NULL");
  EXPECT_EQ(TextTypuSloupce("NUMERIC", "", "19", "19", "6", true), "NUMERIC(19,6) NULL");
  EXPECT_EQ(TextTypuSloupce("int", "IDENTITY(1,1)", "10", "10", "0", false), "INT IDENTITY(1,1) NOT NULL");
  EXPECT_EQ(TextTypuSloupce("binary", "", "16", "0", "", true), "BINARY(16) NULL");
  EXPECT_EQ(TextTypuSloupce("datetime", "", "23", "23", "3", true), "DATETIME NULL");
}

// A double underscore separates the parts: prefix, table, then the columns, which come back joined
// with commas. A name without column parts gives an empty text, not an error.
TEST(RozeberJmenoOmezeni, TakesPrefixTableAndColumnsBackOutOfAName) {
  auto j = RozeberJmenoOmezeni("IX__GTabLogWMS__SSCC__Autor");
  EXPECT_EQ(j.Prefix, "IX");
  EXPECT_EQ(j.Tabulka, "GTabLogWMS");
  EXPECT_EQ(j.Atributy, "SSCC,Autor");
  auto k = RozeberJmenoOmezeni("PK__GTabX__ID");
  EXPECT_EQ(k.Atributy, "ID");
  EXPECT_EQ(RozeberJmenoOmezeni("CK__GTabX").Atributy, "");
}

TEST(SlucSerazene, PairsMissingAndSuperfluousEntriesAsTheMergeRulesSay) {
  struct Case {
    const char* name;
    std::vector<std::string> L, D;
    // The sign = marks a pair, - an entry of L missing in D, and + an entry of D missing in L. In
    // neither_found X and Y have no partner, and the left one is reported first.
    std::string expected;
  } cases[] = {
      {"equal", {"A", "B"}, {"A", "B"}, "=A =B "},
      {"one_missing", {"A", "B", "C"}, {"A", "C"}, "=A -B =C "},
      {"one_superfluous", {"A", "C"}, {"A", "B", "C"}, "=A +B =C "},
      {"neither_found", {"A", "X"}, {"A", "Y"}, "=A -X +Y "},
      {"remainders", {"A", "B"}, {}, "-A -B "},
      {"db_remainder", {}, {"Q"}, "+Q "},
  };
  for (const auto& c : cases) {
    std::string out;
    SlucSerazene(
        c.L.size(), c.D.size(), [&](std::size_t i, std::size_t j) { return c.L[i] == c.D[j]; },
        [&](std::size_t i, std::size_t) { out += "=" + c.L[i] + " "; },
        [&](std::size_t i) { out += "-" + c.L[i] + " "; }, [&](std::size_t j) { out += "+" + c.D[j] + " "; });
    EXPECT_EQ(out, c.expected) << c.name;
  }
}
