// Statements over several sources in the simulated server, and what they leave in @@ROWCOUNT, @@ERROR and
// @@TRANCOUNT: joins, UNION, views, UPDATE and DELETE with FROM, assignments by SELECT, conversions that end
// the batch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimPrikazy.h"

namespace {

using host::BatchResult;

// Items A (5) and B (7) belong to warehouse 1, item C has neither a warehouse nor a quantity, and
// warehouse 2 has no items. The expected results below follow from these gaps. SetUp runs before
// each test, so changes made by one test do not reach the next.
struct SimJoin : sim_test::SimPrikazy {
  void SetUp() override {
    // GTabZaznam is a place for a batch to note its counters. A batch that ends with an error
    // returns no rows to the test, so a later query reads the notes instead.
    run("CREATE TABLE dbo.GTabSklad(ID INT IDENTITY NOT NULL PRIMARY KEY, Cislo NVARCHAR(30) NOT NULL, Nazev "
        "NVARCHAR(40) NULL)\r"
        "CREATE TABLE dbo.GTabPolozka(ID INT IDENTITY NOT NULL PRIMARY KEY, IDSklad INT NULL, Kod "
        "NVARCHAR(30) "
        "NOT NULL UNIQUE, Mnozstvi INT NULL)\r"
        "CREATE TABLE dbo.GTabZaznam(Chyba INT NULL, Transakci INT NULL, Radku INT NULL)");
    // The identity columns number the rows in the order of these inserts, so the first warehouse
    // gets ID 1, the value that A and B carry in IDSklad.
    run("INSERT GTabSklad(Cislo, Nazev) VALUES(N'001', N'Hlavní')\rINSERT GTabSklad(Cislo, Nazev) "
        "VALUES(N'002', "
        "N'Výroba')\r"
        "INSERT GTabPolozka(IDSklad, Kod, Mnozstvi) VALUES(1, N'A', 5)\rINSERT GTabPolozka(IDSklad, Kod, "
        "Mnozstvi) "
        "VALUES(1, N'B', 7)\r"
        "INSERT GTabPolozka(IDSklad, Kod, Mnozstvi) VALUES(NULL, N'C', NULL)");
  }
};

// The last case turns on NULL: the subquery returns 7 and NULL, and a comparison with NULL is
// unknown, so NOT IN is true for no row, not even for A with its 5. The cross join counts 3 items
// times 2 warehouses, 6.
TEST_F(SimJoin, JoinsSelectTheRowsTheServerSelects) {
  struct Case {
    const char* name;
    const char* sql;
    std::vector<std::string> expected;
  } cases[] = {
      {"inner_join_drops_rows_without_a_partner",
       "SELECT p.Kod, s.Cislo FROM GTabPolozka p JOIN GTabSklad s ON s.ID = p.IDSklad ORDER BY p.Kod",
       {"A|001", "B|001"}},
      {"left_join_keeps_them_with_nulls",
       "SELECT p.Kod, s.Cislo FROM GTabPolozka p LEFT OUTER JOIN GTabSklad s ON s.ID = p.IDSklad ORDER BY "
       "p.Kod",
       {"A|001", "B|001", "C|NULL"}},
      {"left_join_from_the_other_side",
       "SELECT s.Cislo, COUNT(p.ID) FROM GTabSklad s LEFT JOIN GTabPolozka p ON p.IDSklad = s.ID AND "
       "p.Mnozstvi > 6",
       {"(aggregate refused)"}},
      {"where_after_the_join_filters_null_rows",
       "SELECT p.Kod FROM GTabPolozka p LEFT JOIN GTabSklad s ON s.ID = p.IDSklad WHERE s.Nazev IS NULL",
       {"C"}},
      {"comma_is_a_cross_join", "SELECT COUNT(*) FROM GTabPolozka, GTabSklad", {"6"}},
      {"star_of_one_source",
       "SELECT s.* FROM GTabPolozka p JOIN GTabSklad s ON s.ID = p.IDSklad WHERE p.Kod = N'B'",
       {"1|001|Hlavní"}},
      {"union_removes_duplicates",
       "SELECT Cislo FROM GTabSklad UNION SELECT N'001' UNION SELECT N'003'",
       {"001", "002", "003"}},
      {"union_all_keeps_them", "SELECT Cislo FROM GTabSklad UNION ALL SELECT N'001'", {"001", "002", "001"}},
      {"aggregate_over_a_join",
       "SELECT ISNULL(MIN(p.Mnozstvi),0), MAX(s.Cislo) FROM GTabPolozka p JOIN GTabSklad s ON s.ID = "
       "p.IDSklad",
       {"5|001"}},
      {"isnull_of_min_over_no_rows",
       "SELECT ISNULL(MIN(Mnozstvi),0) FROM GTabPolozka WHERE Kod = N'X'",
       {"0"}},
      {"not_in_a_list_with_null_holds_nowhere",
       "SELECT Kod FROM GTabPolozka WHERE Mnozstvi NOT IN (SELECT Mnozstvi FROM GTabPolozka WHERE Kod <> "
       "N'A')",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text in brackets is a marker, not a row. That query selects s.Cislo beside COUNT without
    // a GROUP BY, so it must end with error 8120 instead of returning a result.
    if (c.expected.size() == 1 && c.expected[0] == "(aggregate refused)") {
      EXPECT_EQ(error(c.sql), 8120);
      continue;
    }
    // Rows are compared in order, also for the queries without ORDER BY, so those cases depend on
    // the order in which the simulator returns rows.
    EXPECT_EQ(rows(c.sql), c.expected);
  }
}

// Both tables have an ID, so the bare name gives 209. A qualified name that its table lacks gives
// 207, and a UNION of one column with two gives 205.
TEST_F(SimJoin, ANameThatTwoSourcesHaveMustBeQualified) {
  std::string message;
  EXPECT_EQ(error("SELECT ID FROM GTabPolozka p JOIN GTabSklad s ON s.ID = p.IDSklad", &message), 209);
  EXPECT_EQ(message, "Ambiguous column name 'ID'.");
  EXPECT_EQ(error("SELECT p.Neni FROM GTabPolozka p JOIN GTabSklad s ON s.ID = p.IDSklad", &message), 207);
  EXPECT_EQ(error("SELECT 1 FROM GTabPolozka p UNION SELECT 1, 2", &message), 205);
}

// The steps build on each other: each one starts from the rows the one before it left, so their
// order matters.
TEST_F(SimJoin, UpdateAndDeleteWithFromChangeOnlyTheirTargetRows) {
  // Hlavní has 6 letters, so A goes from 5 to 11 and B from 7 to 13. C has no warehouse, drops out
  // of the join and keeps its NULL. @@ROWCOUNT must be read in the same batch, right after the
  // UPDATE.
  EXPECT_EQ(
      rows(
          "UPDATE p SET Mnozstvi = p.Mnozstvi + LEN(s.Nazev)\rFROM GTabPolozka p\rJOIN GTabSklad s ON s.ID = "
          "p.IDSklad\rWHERE s.Cislo = N'001'\rSELECT @@ROWCOUNT"),
      std::vector<std::string>{"2"});
  EXPECT_EQ(rows("SELECT Kod, Mnozstvi FROM GTabPolozka ORDER BY Kod"),
            (std::vector<std::string>{"A|11", "B|13", "C|NULL"}));
  // A target row that the join meets twice changes once.
  run("INSERT GTabSklad(Cislo, Nazev) VALUES(N'001', N'Dvojník')");
  // Two warehouses now have the number 001, so A and B each appear twice in the join. That makes
  // four joined rows but two target rows, and @@ROWCOUNT counts the latter.
  EXPECT_EQ(
      rows("UPDATE GTabPolozka SET Mnozstvi = 0 FROM GTabPolozka JOIN GTabSklad s ON s.Cislo = N'001' AND "
           "GTabPolozka.IDSklad = 1\rSELECT @@ROWCOUNT"),
      std::vector<std::string>{"2"});
  // Here p names the warehouse and x the items, so the alias after DELETE decides which table
  // loses rows. A and B go, while all three warehouses stay.
  EXPECT_EQ(rows("DELETE x FROM GTabPolozka x\rJOIN GTabSklad p ON p.ID = x.IDSklad\rWHERE p.Cislo = N'001'\r"
                 "SELECT @@ROWCOUNT"),
            std::vector<std::string>{"2"});
  EXPECT_EQ(rows("SELECT Kod FROM GTabPolozka"), std::vector<std::string>{"C"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM GTabSklad"), std::vector<std::string>{"3"});
  // A change that breaks a key undoes the whole statement.
  run("INSERT GTabPolozka(IDSklad, Kod) VALUES(2, N'D')\rINSERT GTabPolozka(IDSklad, Kod) VALUES(2, N'E')");
  // D and E both belong to warehouse 2, so both would get the Kod 002 and break the UNIQUE key.
  // The query after it finds D and E unchanged, so no half of the update remains.
  EXPECT_EQ(error("UPDATE p SET Kod = s.Cislo FROM GTabPolozka p JOIN GTabSklad s ON s.ID = p.IDSklad"),
            2627);
  EXPECT_EQ(rows("SELECT Kod FROM GTabPolozka ORDER BY Kod"), (std::vector<std::string>{"C", "D", "E"}));
}

// A SELECT without rows assigns nothing, so @v stays 9, but MAX over no rows still returns one row
// with NULL, so there @v loses its 4 and ISNULL gives -1. With several rows the last one wins: C,
// B, A in descending order leaves A and a count of 3.
TEST_F(SimJoin, AssignmentBySelectAndTheCountersAfterEachKindOfStatement) {
  struct Case {
    const char* name;
    const char* sql;
    const char* expected;
  } cases[] = {
      {"select_without_rows_keeps_the_variable",
       "DECLARE @v INT\rSET @v = 9\rSELECT @v = Mnozstvi FROM GTabPolozka WHERE Kod = N'X'\rSELECT @v, "
       "@@ROWCOUNT",
       "9|0"},
      {"select_takes_the_last_row",
       "DECLARE @v NVARCHAR(30)\rSELECT @v = Kod FROM GTabPolozka ORDER BY Kod DESC\rSELECT @v, @@ROWCOUNT",
       "A|3"},
      {"set_counts_one", "DECLARE @v INT\rSET @v = 1\rSELECT @@ROWCOUNT", "1"},
      {"begin_transaction_resets_it",
       "UPDATE GTabPolozka SET Mnozstvi = 1\rBEGIN TRANSACTION\rSELECT @@ROWCOUNT, @@TRANCOUNT\rCOMMIT",
       "0|1"},
      {"max_of_no_rows_assigns_null",
       "DECLARE @v INT\rSET @v = 4\rSELECT @v = MAX(Mnozstvi) FROM GTabPolozka WHERE Kod = N'X'\rSELECT "
       "ISNULL(@v, "
       "-1)",
       "-1"},
      {"update_without_matches_counts_none",
       "UPDATE GTabPolozka SET Mnozstvi = 1 WHERE Kod = N'X'\rSELECT @@ROWCOUNT, @@ERROR", "0|0"},
      {"exec_of_a_text_passes_its_count",
       "EXEC(N'UPDATE GTabPolozka SET Mnozstvi = 2 WHERE IDSklad = 1')\rSELECT @@ROWCOUNT", "2"},
      {"nested_transactions_count_and_commit_counts_down",
       "BEGIN TRANSACTION\rBEGIN TRANSACTION\rCOMMIT\rSELECT @@TRANCOUNT, @@ROWCOUNT\rCOMMIT", "1|0"},
      {"a_failed_statement_counts_no_rows",
       "BEGIN TRY\rUPDATE GTabPolozka SET Kod = N'A'\rEND TRY\rBEGIN CATCH\rSELECT @@ROWCOUNT, "
       "ERROR_NUMBER()\rEND CATCH",
       "0|2627"},
      {"object_id_of_a_table_as_a_view_is_null", "SELECT ISNULL(OBJECT_ID(N'dbo.GTabSklad','V'), 0)", "0"},
  };
  // The cases run on the same data one after another, and some of them change Mnozstvi. A case
  // that opens a transaction must also close it, or the next one would start with @@TRANCOUNT
  // above 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = rows(c.sql);
    EXPECT_EQ(r, std::vector<std::string>{c.expected});
  }
}

// The second A breaks the UNIQUE key, but the batch runs on to its COMMIT and reports 2627 to the
// caller all the same. The next insert notes 2627|1|0: the error, the transaction still open, and
// no rows from the failed statement.
TEST_F(SimJoin, AStatementErrorInATransactionEndsOnlyTheStatement) {
  EXPECT_EQ(
      error("BEGIN TRANSACTION\rINSERT GTabPolozka(IDSklad, Kod) VALUES(2, N'A')\r"
            "INSERT GTabZaznam(Chyba, Transakci, Radku) VALUES(@@ERROR, @@TRANCOUNT, @@ROWCOUNT)\rCOMMIT"),
      2627);
  EXPECT_EQ(rows("SELECT Chyba, Transakci, Radku FROM GTabZaznam"), std::vector<std::string>{"2627|1|0"});
  // The COMMIT after the failed insert was reached, so no transaction is left open.
  EXPECT_EQ(rows("SELECT @@TRANCOUNT"), std::vector<std::string>{"0"});
}

// The first text lacks the last group of the GUID. In the binary form of the complete one the
// first three groups have their bytes reversed, so 2F1C3B9E becomes 9E3B1C2F, while the last two
// groups keep their order; casting back restores the text in capitals.
TEST_F(SimJoin, AnInvalidGuidEndsTheBatchAndRollsBackItsTransaction) {
  std::string message;
  EXPECT_EQ(error("DECLARE @g BINARY(16)\rBEGIN TRANSACTION\rINSERT GTabZaznam(Chyba) VALUES(1)\r"
                  "SET @g = CAST(CAST(N'{2F1C3B9E-7D4A-4C1E-9B8F}' AS uniqueidentifier) AS BINARY(16))\r"
                  "INSERT GTabZaznam(Chyba) VALUES(2)\rCOMMIT",
                  &message),
            8169);
  EXPECT_EQ(message, "Conversion failed when converting from a character string to uniqueidentifier.");
  // Unlike a key violation, this error stops the batch at the SET. The second insert and the
  // COMMIT do not run, and the first insert is rolled back, so both the row count and @@TRANCOUNT
  // are 0.
  EXPECT_EQ(rows("SELECT COUNT(*), @@TRANCOUNT FROM GTabZaznam"), std::vector<std::string>{"0|0"});
  // A well-formed one, with or without braces, gives the server's 16 bytes.
  EXPECT_EQ(
      rows("SELECT CAST(CAST(N'{2F1C3B9E-7D4A-4C1E-9B8F-0A6D5E4C3B21}' AS uniqueidentifier) AS BINARY(16)), "
           "CAST(CAST(CAST(CAST(N'2f1c3b9e-7d4a-4c1e-9b8f-0a6d5e4c3b21' AS uniqueidentifier) AS BINARY(16)) "
           "AS "
           "uniqueidentifier) AS NVARCHAR(36))"),
      std::vector<std::string>{"9E3B1C2F4A7D1E4C9B8F0A6D5E4C3B21|2F1C3B9E-7D4A-4C1E-9B8F-0A6D5E4C3B21"});
}

TEST_F(SimJoin, AViewIsInSysobjectsAndItsTextAsSentInSyscomments) {
  // The leading comment, the line ends and the accented letters are there to show that the text is
  // stored whole, not rebuilt from the parsed statement.
  const std::string text =
      "/* Položky se skladem */\r\nCREATE VIEW dbo.hvw_GTabPolozky\r\nAS\r\nSELECT p.Kod, s.Cislo FROM "
      "GTabPolozka p "
      "JOIN GTabSklad s ON s.ID = p.IDSklad";
  run(text);
  // xtype is two characters wide, so V comes back padded with a space. The single row with colid 1
  // shows that the text is held in one piece.
  EXPECT_EQ(rows("SELECT o.name, o.xtype, c.colid FROM sysobjects o JOIN syscomments c ON c.id = o.id WHERE "
                 "o.xtype = 'V' AND o.name LIKE N'hvw_GTab%'"),
            std::vector<std::string>{"hvw_GTabPolozky|V |1"});
  BatchResult r = run("SELECT c.text FROM syscomments c WHERE c.id = OBJECT_ID(N'dbo.hvw_GTabPolozky')");
  // These two checks are ASSERT, because after a failed EXPECT the test would go on and index a
  // result set or a row that does not exist.
  ASSERT_EQ(r.resultSets.size(), 1u);
  ASSERT_EQ(r.resultSets[0].rows.size(), 1u);
  EXPECT_EQ(r.resultSets[0].rows[0][0].toUtf8(), text);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM sysobjects WHERE name = N'GTabPolozka' AND xtype = 'U'"),
            std::vector<std::string>{"1"});
}

TEST_F(SimJoin, ViewsAreCheckedWhenCreatedAndDroppedAsTheServerDoes) {
  std::string message;
  // Inside EXEC a refused view ends the EXEC; the batch goes on with @@ERROR set.
  EXPECT_EQ(error("EXEC(N'CREATE VIEW dbo.hvw_GTabChybny AS SELECT * FROM GTabNeni')\r"
                  "INSERT GTabZaznam(Chyba) VALUES(@@ERROR)",
                  &message),
            208);
  EXPECT_EQ(message, "Invalid object name 'GTabNeni'.");
  EXPECT_EQ(rows("SELECT Chyba FROM GTabZaznam"), std::vector<std::string>{"208"});
  // p.ID and s.ID both give the column name ID. A plain SELECT may return both, but a view needs
  // distinct names.
  EXPECT_EQ(
      error("CREATE VIEW dbo.hvw_GTabDvakrat AS SELECT p.ID, s.ID FROM GTabPolozka p JOIN GTabSklad s ON "
            "s.ID = p.IDSklad",
            &message),
      4506);
  EXPECT_EQ(message,
            "Column names in each view or function must be unique. Column name 'ID' in view or function "
            "'hvw_GTabDvakrat' is specified more than once.");
  // Mnozstvi + 1 has no alias, so the view column would have no name.
  EXPECT_EQ(error("CREATE VIEW dbo.hvw_GTabBezJmena AS SELECT Kod, Mnozstvi + 1 FROM GTabPolozka"), 4511);
  // ORDER BY alone is refused in a view with 1033. With TOP, as in the next view, it is allowed
  // because it decides which row is taken; descending order picks C.
  EXPECT_EQ(error("CREATE VIEW dbo.hvw_GTabSerazeny AS SELECT Kod FROM GTabPolozka ORDER BY Kod"), 1033);
  run("CREATE VIEW dbo.hvw_GTabPrvni AS SELECT TOP 1 Kod FROM GTabPolozka ORDER BY Kod DESC");
  EXPECT_EQ(rows("SELECT Kod FROM hvw_GTabPrvni"), std::vector<std::string>{"C"});
  run("CREATE VIEW dbo.hvw_GTabPolozky AS SELECT p.Kod, s.Cislo AS Sklad FROM GTabPolozka p LEFT JOIN "
      "GTabSklad s "
      "ON s.ID = p.IDSklad");
  // This view reads another view. The LEFT JOIN below it gives C a NULL in Sklad, so the filter
  // leaves A and B.
  run("CREATE VIEW dbo.hvw_GTabPolozkySkladu AS SELECT * FROM hvw_GTabPolozky WHERE Sklad IS NOT NULL");
  EXPECT_EQ(rows("SELECT Kod FROM hvw_GTabPolozkySkladu ORDER BY Kod"), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(error("DROP VIEW dbo.hvw_GTabNeni", &message), 3701);
  run("DROP VIEW dbo.hvw_GTabPolozkySkladu");
  EXPECT_EQ(rows("SELECT ISNULL(OBJECT_ID(N'dbo.hvw_GTabPolozkySkladu','V'), 0)"),
            std::vector<std::string>{"0"});
  // The undeclared variable is reported before the procedure is looked for. Once @x is declared,
  // the same call gets as far as the missing procedure and gives 2812.
  EXPECT_EQ(error("EXEC @x = dbo.GProcNeni"), 137);
  EXPECT_EQ(error("DECLARE @x INT\rEXEC @x = dbo.GProcNeni", &message), 2812);
}

}  // namespace
