// GROUP BY and HAVING in the simulated server with COUNT, SUM, MIN and MAX: the groups, their order, and the
// server's refusal of a column that is neither grouped nor aggregated.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimPrikazy.h"

namespace {

using com::Variant;
using host::BatchResult;
using host::SimDatabase;
using host::SqlError;

// Movements of three items on two warehouses; warehouse 003 has none.
struct SimSeskupeni : sim_test::SimPrikazy {
  // GoogleTest calls this before each test on a new fixture object. Mnozstvi is nullable for the
  // NULL cases, and Celkem is nullable because the sum of nothing but NULLs is NULL, which
  // InsertSelectStoresTheGroups stores.
  void SetUp() override {
    run("CREATE TABLE dbo.GTabPohyb(ID INT IDENTITY NOT NULL PRIMARY KEY, Sklad NVARCHAR(10) NOT NULL, Kod "
        "NVARCHAR(10) NOT NULL, Mnozstvi INT NULL)\r"
        "CREATE TABLE dbo.GTabSklad(Cislo NVARCHAR(10) NOT NULL PRIMARY KEY, Nazev NVARCHAR(20) NULL)\r"
        "CREATE TABLE dbo.GTabSoucet(Sklad NVARCHAR(10) NOT NULL, Pocet INT NOT NULL, Celkem INT NULL)");
    // The quantities are 5, 3 and NULL for code A, 7 and NULL for B, and 2 for C; both NULLs lie
    // in warehouse 002. The expected results below are worked out from these six rows, so a change
    // here means recomputing them.
    run("INSERT INTO dbo.GTabPohyb(Sklad, Kod, Mnozstvi) VALUES(N'001', N'A', 5), (N'001', N'A', 3), "
        "(N'001', N'B', 7), (N'002', N'A', NULL), (N'002', N'C', 2), (N'002', N'B', NULL)\r"
        "INSERT INTO dbo.GTabSklad(Cislo, Nazev) VALUES(N'001', N'Hlavní'), (N'002', N'Výroba'), (N'003', "
        "N'Prázdný')");
  }
};

// The queries only read, so the cases share the rows filled in by SetUp and may stand in any
// order. Warehouse 002 shows the difference between the counts: it has three rows with one
// quantity, so COUNT(*) gives 3, COUNT(Mnozstvi) gives 1, and MIN and MAX are both 2.
TEST_F(SimSeskupeni, GroupsGiveOneRowEach) {
  struct Case {
    const char* name;
    const char* sql;
    // One string per row, the columns joined by a bar. The vectors are compared element by
    // element, so a query that yields several rows needs an ORDER BY without ties. TOP 1 manages
    // with COUNT(*) DESC because A leads with three rows against two and one.
    std::vector<std::string> expected;
  } cases[] = {
      {"count_and_sum_per_warehouse",
       "SELECT Sklad, COUNT(*), SUM(Mnozstvi) FROM GTabPohyb GROUP BY Sklad ORDER BY Sklad",
       {"001|3|15", "002|3|2"}},
      {"aggregates_of_a_column_skip_nulls",
       "SELECT Sklad, COUNT(Mnozstvi), MIN(Mnozstvi), MAX(Mnozstvi) FROM GTabPohyb GROUP BY Sklad ORDER BY "
       "Sklad",
       {"001|3|3|7", "002|1|2|2"}},
      {"sum_of_only_nulls_is_null",
       "SELECT Sklad, Kod, SUM(Mnozstvi) FROM GTabPohyb GROUP BY Sklad, Kod ORDER BY Sklad, Kod",
       {"001|A|8", "001|B|7", "002|A|NULL", "002|B|NULL", "002|C|2"}},
      {"nulls_form_one_group",
       "SELECT Mnozstvi, COUNT(*) FROM GTabPohyb GROUP BY Mnozstvi ORDER BY Mnozstvi",
       {"NULL|2", "2|1", "3|1", "5|1", "7|1"}},
      {"having_an_aggregate",
       "SELECT Kod, SUM(Mnozstvi) FROM GTabPohyb GROUP BY Kod HAVING COUNT(*) > 1 ORDER BY Kod",
       {"A|8", "B|7"}},
      {"having_a_grouped_column",
       "SELECT Kod, SUM(Mnozstvi) FROM GTabPohyb GROUP BY Kod HAVING Kod <> N'A' ORDER BY Kod",
       {"B|7", "C|2"}},
      {"having_with_a_subquery",
       "SELECT Kod FROM GTabPohyb GROUP BY Kod HAVING SUM(Mnozstvi) > (SELECT COUNT(*) FROM GTabSklad) "
       "ORDER BY Kod",
       {"A", "B"}},
      {"order_by_an_alias_of_an_aggregate",
       "SELECT Kod, COUNT(*) AS Pocet FROM GTabPohyb GROUP BY Kod ORDER BY Pocet DESC, Kod",
       {"A|3", "B|2", "C|1"}},
      {"order_by_an_aggregate_not_selected",
       "SELECT Kod FROM GTabPohyb GROUP BY Kod ORDER BY SUM(Mnozstvi)",
       {"C", "B", "A"}},
      {"top_of_the_ordered_groups",
       "SELECT TOP 1 Kod FROM GTabPohyb GROUP BY Kod ORDER BY COUNT(*) DESC",
       {"A"}},
      {"group_by_an_expression",
       "SELECT Mnozstvi % 2, COUNT(*) FROM GTabPohyb WHERE Mnozstvi IS NOT NULL GROUP BY Mnozstvi % 2 ORDER "
       "BY 1",
       {"0|1", "1|3"}},
      {"over_a_join",
       "SELECT s.Nazev, SUM(p.Mnozstvi) FROM GTabPohyb p JOIN GTabSklad s ON s.Cislo = p.Sklad GROUP BY "
       "s.Nazev ORDER BY s.Nazev",
       {"Hlavní|15", "Výroba|2"}},
      {"left_join_counts_no_partner_as_zero",
       "SELECT s.Cislo, COUNT(p.ID) FROM GTabSklad s LEFT JOIN GTabPohyb p ON p.Sklad = s.Cislo GROUP BY "
       "s.Cislo ORDER BY s.Cislo",
       {"001|3", "002|3", "003|0"}},
      {"no_rows_give_no_groups", "SELECT Kod, COUNT(*) FROM GTabPohyb WHERE Sklad = N'003' GROUP BY Kod", {}},
      {"having_without_group_by_is_one_group", "SELECT COUNT(*) FROM GTabPohyb HAVING COUNT(*) > 1", {"6"}},
      {"having_without_group_by_can_drop_it", "SELECT COUNT(*) FROM GTabPohyb HAVING COUNT(*) > 6", {}},
      {"derived_table_of_groups",
       "SELECT COUNT(*), MAX(g.Pocet) FROM (SELECT Kod, COUNT(*) AS Pocet FROM GTabPohyb GROUP BY Kod) g",
       {"3|3"}},
  };
  // A failed EXPECT does not end the loop, so the later cases still run. For the order by an
  // unselected sum the totals are A 8, B 7 and C 2, hence C, B, A.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rows(c.sql), c.expected);
  }
}

// The WHERE drops the C row before grouping, so warehouse 002 keeps two rows whose quantities are
// both NULL: its count is 2 and its sum NULL. The INSERT returns no rows itself, so the one row
// seen is @@ROWCOUNT, 2 for the two groups stored.
TEST_F(SimSeskupeni, InsertSelectStoresTheGroups) {
  EXPECT_EQ(
      rows("INSERT INTO dbo.GTabSoucet(Sklad, Pocet, Celkem) SELECT Sklad, COUNT(*), SUM(Mnozstvi) FROM "
           "dbo.GTabPohyb WHERE Kod <> N'C' GROUP BY Sklad\rSELECT @@ROWCOUNT"),
      std::vector<std::string>{"2"});
  EXPECT_EQ(rows("SELECT Sklad, Pocet, Celkem FROM dbo.GTabSoucet ORDER BY Sklad"),
            (std::vector<std::string>{"001|3|15", "002|2|NULL"}));
}

// The message names the column through its source as the query wrote it: the alias if there is one
// (p.Kod), otherwise the table with the schema if given (dbo.GTabPohyb.Kod).
TEST_F(SimSeskupeni, AColumnNeitherGroupedNorAggregatedIsRefused) {
  // Shared tail of the 8120 and 8121 messages; the unknown column, 207, has a text of its own.
  const std::string why =
      " because it is not contained in either an aggregate function or the GROUP BY clause.";
  struct Case {
    const char* name;
    const char* sql;
    int number;
    std::string message;
  } cases[] = {
      {"select_list", "SELECT Sklad, Kod, COUNT(*) FROM GTabPohyb GROUP BY Sklad", 8120,
       "Column 'GTabPohyb.Kod' is invalid in the select list" + why},
      {"select_list_names_the_alias", "SELECT p.Kod FROM GTabPohyb p GROUP BY p.Sklad", 8120,
       "Column 'p.Kod' is invalid in the select list" + why},
      {"select_list_names_the_schema_as_written", "SELECT Kod FROM dbo.GTabPohyb GROUP BY Sklad", 8120,
       "Column 'dbo.GTabPohyb.Kod' is invalid in the select list" + why},
      {"aggregate_without_group_by", "SELECT Kod, COUNT(*) FROM GTabPohyb p", 8120,
       "Column 'p.Kod' is invalid in the select list" + why},
      {"star_of_a_grouped_query", "SELECT * FROM GTabSklad GROUP BY Cislo", 8120,
       "Column 'GTabSklad.Nazev' is invalid in the select list" + why},
      {"one_source_of_a_join",
       "SELECT s.Nazev, COUNT(*) FROM GTabPohyb p JOIN GTabSklad s ON s.Cislo = p.Sklad GROUP BY s.Cislo",
       8120, "Column 's.Nazev' is invalid in the select list" + why},
      {"having", "SELECT Sklad FROM GTabPohyb GROUP BY Sklad HAVING Kod = N'A'", 8121,
       "Column 'GTabPohyb.Kod' is invalid in the HAVING clause" + why},
      {"unknown_group_column", "SELECT COUNT(*) FROM GTabPohyb GROUP BY Neni", 207,
       "Invalid column name 'Neni'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that a text left by an earlier case cannot satisfy a later one.
    std::string message;
    EXPECT_EQ(error(c.sql, &message), c.number);
    EXPECT_EQ(message, c.message);
  }
  std::string message;
  // A stray column in ORDER BY has its own number, 8127; only the number is compared here.
  EXPECT_EQ(error("SELECT Sklad FROM GTabPohyb GROUP BY Sklad ORDER BY Kod", &message), 8127);
}

}  // namespace
