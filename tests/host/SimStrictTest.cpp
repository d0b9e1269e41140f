// The simulated database refuses what it does not understand (strict mode, the default) and checks the bodies
// of procedures, functions and triggers as far as it knows T-SQL; lenient mode runs nothing of such a batch
// and says so.
#include <gtest/gtest.h>

#include <string>

#include "SimDatabase.h"

namespace {

using host::SimDatabase;
using host::SqlError;

// A body with the constructs the plug-in's own procedures use.
const char* const kRichProcedure =
    "CREATE PROCEDURE dbo.GProcBohata\r  @ID int,\r  @Priznak bit = 0 /* comment */\rAS\rSET NOCOUNT ON\r"
    "DECLARE @Pocet int, @Zprava nvarchar(2048), @Vysledek int\r"
    "DECLARE @Radky TABLE (Poradi int IDENTITY(1,1) PRIMARY KEY, ID int NOT NULL)\r"
    "DECLARE c CURSOR LOCAL FAST_FORWARD FOR SELECT s.ID FROM TabStrom s WHERE s.ID > @ID\r"
    "IF OBJECT_ID(N'tempdb..#Pom') IS NULL\r  CREATE TABLE #Pom (Kod nvarchar(30) COLLATE DATABASE_DEFAULT "
    "NOT NULL)\r"
    "BEGIN TRY\r  BEGIN TRAN\r  SAVE TRAN Bod\r"
    "  INSERT INTO @Radky (ID) SELECT s.ID FROM TabStrom s INNER JOIN TabUmisteni u ON u.Kod = s.Cislo\r"
    "    LEFT OUTER JOIN (SELECT x.ID, SUM(x.ID) AS S FROM TabStrom x GROUP BY x.ID) g ON g.ID = s.ID\r"
    "    CROSS APPLY (SELECT TOP 1 y.ID FROM TabStrom y ORDER BY y.ID DESC) t\r"
    "  WHERE s.ID NOT IN (SELECT r.ID FROM @Radky r)\r"
    "  UPDATE s SET Nazev = u.Kod FROM TabStrom s WITH (UPDLOCK, HOLDLOCK) INNER JOIN TabUmisteni u ON u.ID "
    "= s.ID\r"
    "  DELETE r FROM @Radky r WHERE r.ID = @ID\r"
    "  OPEN c\r  FETCH NEXT FROM c INTO @Pocet\r  WHILE @@FETCH_STATUS = 0\r  BEGIN\r"
    "    IF @Pocet > 10 BREAK\r    FETCH NEXT FROM c INTO @Pocet\r  END\r  CLOSE c\r  DEALLOCATE c\r"
    "  EXEC @Vysledek = dbo.GProcJina @ID = @ID, @Vystup = @Pocet OUTPUT\r"
    "  SET @Pocet = DATEDIFF(second, GETDATE(), DATEADD(day, -CONVERT(int, ROUND(1.5, 0)), GETDATE()))\r"
    "  ROLLBACK TRAN Bod\r  COMMIT TRAN\rEND TRY\rBEGIN CATCH\r  SET @Zprava = ERROR_MESSAGE()\r"
    "  IF XACT_STATE() <> 0 ROLLBACK TRAN\r  RAISERROR(N'%s', 16, 1, @Zprava)\r  RETURN 1\rEND CATCH\rRETURN "
    "0";

struct BodyCase {
  const char* name;
  const char* text;
  // The name under which the module is looked up afterwards, without the schema.
  const char* object;
  //! The error in strict mode (0: created), and whether lenient mode creates the object.
  int strictError;
  bool lenientCreates;
};

// The rows have three outcomes: accepted in both modes (0, true), kept out in both by a server
// error (195, false), and refused by strict mode but created by lenient mode
// (kSimNotUnderstoodError, true).
const BodyCase kBodies[] = {
    {"procedure_with_the_plug_ins_constructs", kRichProcedure, "GProcBohata", 0, true},
    {"trigger_for_insert_and_update",
     "CREATE TRIGGER et_TabUmisteni_Kod ON TabUmisteni FOR insert, update \rAS \rif exists(select * from "
     "TabUmisteni "
     "where Kod in (select Kod from inserted) and ID not in (select ID from inserted)) \rbegin "
     "\r\traiserror(N'Kod', "
     "16, 1) \r\trollback transaction \rend ",
     "et_TabUmisteni_Kod", 0, true},
    {"scalar_function", "CREATE FUNCTION dbo.GFnDvakrat(@x int) RETURNS int AS BEGIN RETURN @x * 2 END",
     "GFnDvakrat", 0, true},
    {"inline_table_function",
     "CREATE FUNCTION dbo.GFnSklady(@k nvarchar(30)) RETURNS TABLE AS RETURN (SELECT ID FROM TabStrom WHERE "
     "Cislo = @k)",
     "GFnSklady", 0, true},
    {"view", "CREATE VIEW dbo.hvw_GSklady AS SELECT s.ID, s.Cislo FROM TabStrom s", "hvw_GSklady", 0, true},
    {"body_with_an_unknown_function", "CREATE PROCEDURE dbo.GProcChyba AS SELECT nesmysl(1)", "GProcChyba",
     195, false},
    {"procedure_with_merge",
     "CREATE PROCEDURE dbo.GProcMerge AS MERGE TabStrom AS t USING TabUmisteni AS u ON t.ID = u.ID WHEN "
     "MATCHED THEN "
     "DELETE;",
     "GProcMerge", 0, true},
    {"body_with_a_statement_the_simulation_cannot_parse",
     "CREATE PROCEDURE dbo.GProcCekani AS WAITFOR DELAY '00:00:01'", "GProcCekani",
     host::kSimNotUnderstoodError, true},
    {"body_cut_short", "CREATE PROCEDURE dbo.GProcKratka AS BEGIN SELECT 1", "GProcKratka",
     host::kSimNotUnderstoodError, true},
    {"trigger_without_an_action", "CREATE TRIGGER GTrig ON TabUmisteni FOR AS RETURN", "GTrig",
     host::kSimNotUnderstoodError, true},
};

// Has to stay in the namespace of BodyCase, where GoogleTest looks for it when it prints a failing
// case.
void PrintTo(const BodyCase& c, std::ostream* os) {
  *os << c.name;
}

class SimModuleBody : public ::testing::TestWithParam<BodyCase> {};

// Runs the same text on two separate databases, one per mode, so an object created by the first
// run cannot change the result of the second.
TEST_P(SimModuleBody, IsCheckedWhenTheModuleIsCreated) {
  const BodyCase& c = GetParam();
  SimDatabase strict;
  // Stays 0 when nothing is thrown, which is how the table marks an accepted body.
  int number = 0;
  std::string message;
  try {
    strict.execute(c.text);
  } catch (const SqlError& e) {
    number = e.number();
    message = e.what();
  }
  EXPECT_EQ(number, c.strictError) << message;
  // The error and the absence of the object go together: a module refused in strict mode must not
  // be left behind.
  EXPECT_EQ(strict.state().currentDatabase().module(c.object) != nullptr, c.strictError == 0);

  SimDatabase lenient;
  lenient.setStrict(false);
  // Stays false when execute throws, so a thrown error and a returned refusal both count as not
  // understood; the test leaves open which of the two happens.
  bool understood = false;
  try {
    understood = lenient.execute(c.text).understood;
  } catch (const SqlError&) {
  }
  EXPECT_EQ(understood, c.strictError == 0);
  // Being created and being understood are separate here: for GProcCekani the batch is reported as
  // not understood, yet the module must exist.
  EXPECT_EQ(lenient.state().currentDatabase().module(c.object) != nullptr, c.lenientCreates);
}

INSTANTIATE_TEST_SUITE_P(Modules, SimModuleBody, ::testing::ValuesIn(kBodies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimStrictMode, ABatchItDoesNotUnderstandIsAnErrorAndRunsNothing) {
  SimDatabase db;
  try {
    db.execute(
        "CREATE TABLE dbo.GTabA(ID INT NOT NULL)\rSELECT a.ID, COUNT(*) FROM GTabA a GROUP BY a.ID WITH "
        "ROLLUP");
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), host::kSimNotUnderstoodError);
    EXPECT_EQ(e.severity(), 16);
    EXPECT_STREQ(e.what(),
                 "The simulated database does not understand the batch: a query with derived column lists, "
                 "GROUP BY ALL, ROLLUP or CUBE.");
  }
  EXPECT_EQ(db.state().currentDatabase().table("GTabA"), nullptr);
  EXPECT_THROW(db.execute("EXEC dbo.GProcNeznama"), SqlError);
}

TEST(SimStrictMode, AcceptsTableHintsOfReadsAndChanges) {
  SimDatabase db;
  db.execute("INSERT TabStrom(Cislo, Nazev) VALUES(N'001', N'Hlavni')");
  // Of the four statements only the SELECT yields a result set, hence exactly one below. It runs
  // before the UPDATE and matches by Cislo, which the UPDATE leaves alone.
  host::BatchResult r = db.execute(
      "BEGIN TRAN\rSELECT COUNT(*) FROM TabStrom WITH (UPDLOCK, HOLDLOCK) WHERE Cislo = N'001'\r"
      "UPDATE TabStrom WITH (ROWLOCK) SET Nazev = N'Jiny' WHERE Cislo = N'001'\rCOMMIT");
  ASSERT_EQ(r.resultSets.size(), 1u);
  EXPECT_EQ(r.resultSets[0].rows.at(0).at(0).toInt64(), 1);
  // The hint stands without WITH here, the older T-SQL form. The value read is the one the
  // committed UPDATE left.
  r = db.execute("SELECT Nazev FROM TabStrom (NOLOCK)");
  EXPECT_EQ(r.resultSets.at(0).rows.at(0).at(0).toUtf8(), "Jiny");
}

struct BetweenCase {
  const char* name;
  const char* condition;
  // The expected IDs in ascending order, joined with commas.
  const char* ids;
};

// X equals ID in rows 1 to 5 and is NULL in row 6. NOT BETWEEN 4 AND 2 means X < 4 OR X > 2, true
// for any number but unknown for NULL, so row 6 is left out. In the third case NOT of unknown is
// still unknown, and row 6 comes in through X IS NULL alone.
const BetweenCase kBetween[] = {
    {"between_includes_both_ends", "X BETWEEN 2 AND 4", "2,3,4"},
    {"not_between_excludes_both_ends", "X NOT BETWEEN 2 AND 4", "1,5"},
    {"not_between_of_null_is_unknown", "NOT (X BETWEEN 2 AND 4) OR X IS NULL", "1,5,6"},
    {"not_between_with_reversed_bounds_holds_everywhere", "X NOT BETWEEN 4 AND 2", "1,2,3,4,5"},
};

void PrintTo(const BetweenCase& c, std::ostream* os) {
  *os << c.name;
}

class SimBetween : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(SimBetween, SelectsTheRowsTheServerSelects) {
  SimDatabase db;
  db.execute("CREATE TABLE dbo.GTabB(ID INT NOT NULL, X INT NULL)");
  db.execute(
      "INSERT GTabB(ID, X) VALUES(1, 1)\rINSERT GTabB(ID, X) VALUES(2, 2)\rINSERT GTabB(ID, X) VALUES(3, 3)\r"
      "INSERT GTabB(ID, X) VALUES(4, 4)\rINSERT GTabB(ID, X) VALUES(5, 5)\rINSERT GTabB(ID, X) VALUES(6, "
      "NULL)");
  host::BatchResult r =
      db.execute(std::string("SELECT ID FROM GTabB WHERE ") + GetParam().condition + " ORDER BY ID");
  std::string ids;
  // The comma goes before a value unless the string is still empty, which gives 2,3,4 with none at
  // either end.
  for (const auto& row : r.resultSets.at(0).rows) ids += (ids.empty() ? "" : ",") + row.at(0).toUtf8();
  EXPECT_EQ(ids, GetParam().ids);
}

INSTANTIATE_TEST_SUITE_P(Conditions, SimBetween, ::testing::ValuesIn(kBetween),
                         [](const auto& info) { return std::string(info.param.name); });

// 5 lies outside 2 to 4 and goes in, which shows that the check does not refuse everything; 3
// makes NOT BETWEEN false and raises 547, the constraint conflict.
TEST(SimBetween, ANotBetweenCheckRefusesAValueInTheRange) {
  SimDatabase db;
  db.execute("CREATE TABLE dbo.GTabB(X INT NULL CONSTRAINT CK__GTabB__X CHECK (X NOT BETWEEN 2 AND 4))");
  db.execute("INSERT GTabB(X) VALUES(5)");
  try {
    db.execute("INSERT GTabB(X) VALUES(3)");
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 547);
  }
}

}  // namespace
