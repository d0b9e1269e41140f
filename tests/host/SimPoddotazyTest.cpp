// Subqueries in the simulated server that refer to the query around them: EXISTS, NOT EXISTS, IN and scalar
// subqueries in SELECT, INSERT ... SELECT, UPDATE and DELETE, and how their names resolve (the innermost
// source that exposes a name wins; an alias hides its table's name).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimPrikazy.h"

namespace {

// A with the rows 1, 2 and 3; its extension A_Ext with rows for 1 (c = 1) and 3 (c = 0).
struct SimPoddotazy : sim_test::SimPrikazy {
  void SetUp() override {
    run("CREATE TABLE dbo.A(ID INT NOT NULL PRIMARY KEY)\r"
        "CREATE TABLE dbo.A_Ext(ID INT NOT NULL PRIMARY KEY, c INT NULL)");
    run("INSERT INTO dbo.A(ID) VALUES(1), (2), (3)\r"
        "INSERT INTO dbo.A_Ext(ID, c) VALUES(1, 1), (3, 0)");
  }
};

TEST_F(SimPoddotazy, ACorrelatedSubquerySeesTheRowOfTheQueryAroundIt) {
  struct Case {
    const char* name;
    const char* sql;
    std::vector<std::string> expected;
  } cases[] = {
      {"not_exists_keeps_rows_without_an_extension",
       "SELECT ID FROM A WHERE NOT EXISTS(SELECT * FROM A_Ext X WHERE X.ID=A.ID)",
       {"2"}},
      {"exists_keeps_rows_with_one",
       "SELECT ID FROM A WHERE EXISTS(SELECT 1 FROM A_Ext X WHERE X.ID = A.ID) ORDER BY ID",
       {"1", "3"}},
      {"scalar_subquery_compared_in_where",
       "SELECT ID FROM A WHERE (select X.c from A_Ext X where X.ID=A.ID)=1",
       {"1"}},
      {"scalar_subquery_in_the_select_list_is_null_without_a_row",
       "SELECT A.ID, (SELECT X.c FROM A_Ext X WHERE X.ID = A.ID) FROM A ORDER BY A.ID",
       {"1|1", "2|NULL", "3|0"}},
      {"in_over_a_correlated_subquery",
       "SELECT ID FROM A WHERE 0 IN (SELECT X.c FROM A_Ext X WHERE X.ID = A.ID)",
       {"3"}},
      {"count_of_a_correlated_subquery",
       "SELECT ID FROM A WHERE (SELECT COUNT(*) FROM A_Ext X WHERE X.ID <= A.ID) = 1 ORDER BY ID",
       {"1", "2"}},
      // Unqualified, ID is the inner table's: the subquery holds for every row of A, not only for A.ID = 3.
      {"unqualified_name_is_the_inner_tables",
       "SELECT ID FROM A WHERE EXISTS(SELECT * FROM A_Ext WHERE ID = 3) ORDER BY ID",
       {"1", "2", "3"}},
      // A column only the outer table has resolves there without a qualifier.
      {"unqualified_name_only_the_outer_table_has",
       "SELECT ID FROM A_Ext WHERE EXISTS(SELECT * FROM A WHERE A.ID = c * 2)",
       {"1"}},
      // Inside, A is aliased B, so A.ID is the outer row's: only the greatest ID has no greater one.
      {"self_reference_through_an_alias",
       "SELECT ID FROM A WHERE NOT EXISTS(SELECT * FROM A B WHERE B.ID > A.ID)",
       {"3"}},
      {"outer_alias_qualifies_the_outer_row",
       "SELECT o.ID FROM A o WHERE NOT EXISTS(SELECT * FROM A WHERE A.ID > o.ID)",
       {"3"}},
      {"second_level_reaches_the_outermost_query",
       "SELECT ID FROM A WHERE EXISTS(SELECT * FROM A_Ext X WHERE X.ID = A.ID AND EXISTS(SELECT * FROM A "
       "B WHERE B.ID = A.ID + 2))",
       {"1"}},
      {"outer_query_with_a_join",
       "SELECT A.ID FROM A LEFT JOIN A_Ext E ON E.ID = A.ID WHERE EXISTS(SELECT * FROM A_Ext X WHERE X.ID "
       "= A.ID + 2 AND E.c = 1)",
       {"1"}},
      {"subquery_with_a_join_of_its_own",
       "SELECT ID FROM A WHERE EXISTS(SELECT * FROM A B JOIN A_Ext X ON X.ID = B.ID WHERE B.ID = A.ID - "
       "2) ORDER BY ID",
       {"3"}},
      {"derived_table_inside_the_subquery",
       "SELECT ID FROM A WHERE EXISTS(SELECT * FROM (SELECT ID FROM A_Ext) d WHERE d.ID = A.ID) ORDER BY "
       "ID",
       {"1", "3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rows(c.sql), c.expected);
  }
}

TEST_F(SimPoddotazy, NamesNoScopeExposesAreRefused) {
  struct Case {
    const char* name;
    const char* sql;
    int number;
    const char* message;
  } cases[] = {
      {"unknown_column", "SELECT ID FROM A WHERE NOT EXISTS(SELECT * FROM A_Ext X WHERE X.ID = Neni)", 207,
       "Invalid column name 'Neni'."},
      // X is the inner table: its missing column is not looked for outside.
      {"missing_column_of_the_inner_alias",
       "SELECT ID FROM A WHERE EXISTS(SELECT * FROM A_Ext X WHERE X.Neni = A.ID)", 207,
       "Invalid column name 'Neni'."},
      {"missing_column_of_the_outer_table",
       "SELECT ID FROM A WHERE EXISTS(SELECT * FROM A_Ext X WHERE X.ID = A.c)", 207,
       "Invalid column name 'c'."},
      {"aliased_inner_table_by_its_name",
       "SELECT ID FROM A WHERE EXISTS(SELECT * FROM A_Ext X WHERE A_Ext.ID = A.ID)", 4104,
       "The multi-part identifier \"A_Ext.ID\" could not be bound."},
      {"aliased_outer_table_by_its_name",
       "SELECT ID FROM A o WHERE EXISTS(SELECT * FROM A_Ext X WHERE X.ID = A.ID)", 4104,
       "The multi-part identifier \"A.ID\" could not be bound."},
      // Without APPLY a derived table does not see the sources beside it.
      {"derived_table_beside_its_source",
       "SELECT A.ID FROM A CROSS JOIN (SELECT X.c FROM A_Ext X WHERE X.ID = A.ID) d", 4104,
       "The multi-part identifier \"A.ID\" could not be bound."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string message;
    EXPECT_EQ(error(c.sql, &message), c.number);
    EXPECT_EQ(message, c.message);
  }
}

TEST_F(SimPoddotazy, DataChangesFilterWithCorrelatedSubqueries) {
  EXPECT_EQ(rows("INSERT INTO A_Ext(ID, c) SELECT A.ID, 5 FROM A WHERE NOT EXISTS(SELECT * FROM A_Ext X "
                 "WHERE X.ID = A.ID)\rSELECT @@ROWCOUNT"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(rows("SELECT ID, c FROM A_Ext ORDER BY ID"), (std::vector<std::string>{"1|1", "2|5", "3|0"}));
  // Run again it finds every row extended.
  EXPECT_EQ(rows("INSERT INTO A_Ext(ID, c) SELECT A.ID, 5 FROM A WHERE NOT EXISTS(SELECT * FROM A_Ext X "
                 "WHERE X.ID = A.ID)\rSELECT @@ROWCOUNT"),
            std::vector<std::string>{"0"});

  EXPECT_EQ(rows("UPDATE A_Ext SET c = c + 10 WHERE EXISTS(SELECT * FROM A WHERE A.ID = A_Ext.ID + 1)\r"
                 "SELECT @@ROWCOUNT"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(rows("SELECT ID, c FROM A_Ext ORDER BY ID"), (std::vector<std::string>{"1|11", "2|15", "3|0"}));
  EXPECT_EQ(rows("UPDATE A_Ext SET c = 7 WHERE (SELECT X.c FROM A_Ext X WHERE X.ID = A_Ext.ID) = 15\r"
                 "SELECT @@ROWCOUNT"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(rows("UPDATE e SET c = 8 FROM A_Ext e WHERE NOT EXISTS(SELECT * FROM A WHERE A.ID = e.ID + 1)\r"
                 "SELECT @@ROWCOUNT"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(rows("SELECT ID, c FROM A_Ext ORDER BY ID"), (std::vector<std::string>{"1|11", "2|7", "3|8"}));

  run("DELETE FROM A_Ext WHERE ID = 2\rINSERT INTO A(ID) VALUES(4)");
  EXPECT_EQ(
      rows("DELETE FROM A WHERE NOT EXISTS(SELECT * FROM A_Ext X WHERE X.ID = A.ID)\rSELECT @@ROWCOUNT"),
      std::vector<std::string>{"2"});
  EXPECT_EQ(rows("SELECT ID FROM A ORDER BY ID"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(rows("DELETE a FROM A a WHERE EXISTS(SELECT * FROM A_Ext X WHERE X.ID = a.ID AND X.c = 8)\r"
                 "SELECT @@ROWCOUNT"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(rows("SELECT ID FROM A"), std::vector<std::string>{"1"});
}

}  // namespace
