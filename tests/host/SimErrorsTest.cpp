// What an error ends in the simulated database, as on SQL Server: the statement, the scope or the batch, with
// or without the transaction; XACT_ABORT, TRY/CATCH, THROW and RAISERROR; and what the client is told.
#include <gtest/gtest.h>

#include <string>

#include "SimDatabase.h"

namespace {

using host::SimDatabase;
using host::SqlError;

// Runs T-SQL batches against a simulated database and compares what the client is told with what
// the database keeps. A row of the table below goes through the parameterised test: create GTabE,
// run the optional first batch, arm the optional forced failure, execute the batch, then read back
// the IDs and the transaction count on the same session. The IDs are the evidence, since a number
// that is present or missing shows which statements ran and which were undone. Two separate tests
// follow a session over several batches, where an open transaction or finished work must outlive
// the batch that made it.
struct ErrorCase {
  // Becomes the last part of the gtest name, so it must be unique in the table and hold just
  // letters, digits and underscores; gtest refuses other names.
  const char* name;
  //! A batch run first (its own error, if any, is ignored), e.g. a SET option that lasts.
  const char* before;
  // Goes to the server in one execute call, its statements parted by newlines. Many batches insert
  // @@ERROR, XACT_STATE() or @@TRANCOUNT as an ID, so that what the batch saw midway can still be
  // read afterwards: a failed NULL insert followed by VALUES(@@ERROR) leaves 515 in the table.
  const char* batch;
  //! The error the batch reports (0: none) and, where given, its text.
  int error;
  // Compared whole when not empty. It must not be null, because the test dereferences it to see
  // whether there is a text; the same holds for before and deadlockAt.
  const char* text;
  //! The IDs left in GTabE after the batch, ascending, and the transaction count of the session.
  const char* ids;
  // Tells a batch that merely stopped from one that was also rolled back. The missing table (208)
  // ends its batch but leaves 1 here, while the failed conversion (245) inside BEGIN TRAN leaves 0
  // and no rows.
  int trancount;
  //! A statement that fails with 1205 (a pattern), as the deadlock victim would.
  const char* deadlockAt = "";
};

// To read a case, follow the IDs. In the first, 1 goes in, the second 1 fails with 2627 and 2
// still goes in, so "1,2" proves that the batch went on although the client gets the error. In the
// CATCH case the first insert stores 10000 + 2627 = 12627 from @@ERROR; that insert succeeds and
// resets @@ERROR, yet ERROR_NUMBER() still gives 2627 for the next one. The deadlock pattern
// escapes its parentheses as a regular expression needs, and hits the insert of 2; 5 stays because
// it went in before BEGIN TRAN.
const ErrorCase kCases[] = {
    {"duplicate_key_ends_only_its_statement", "",
     "INSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(2)", 2627,
     "Violation of PRIMARY KEY constraint 'PK__GTabE__ID'. Cannot insert duplicate key in object "
     "'dbo.GTabE'. The "
     "duplicate key value is (1).",
     "1,2", 0},
    {"statement_error_keeps_the_transaction_open", "",
     "BEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(3)", 2627,
     "", "1,3", 1},
    {"at_error_holds_the_number_until_the_next_statement", "",
     "INSERT GTabE(ID) VALUES(NULL)\nINSERT GTabE(ID) VALUES(@@ERROR)\nINSERT GTabE(ID) VALUES(@@ERROR)", 515,
     "", "0,515", 0},
    {"a_procedure_that_succeeds_clears_at_error", "",
     "INSERT GTabE(ID) VALUES(NULL)\nEXEC dbo.hp_ZapisDoZurnalu 0, 1, N'x'\nINSERT GTabE(ID) VALUES(@@ERROR)",
     515, "", "0", 0},
    {"goto_rollback_after_at_error", "",
     "BEGIN TRANSACTION\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nIF @@ERROR <> 0 GOTO "
     "CHYBAROLLBACK\n"
     "COMMIT\nRETURN\nCHYBAROLLBACK:\nIF @@TRANCOUNT <> 0 ROLLBACK",
     2627, "", "", 0},
    {"truncation_ends_only_its_statement", "",
     "INSERT GTabE(ID, T) VALUES(1, N'abcdefgh')\nINSERT GTabE(ID) VALUES(2)", 8152,
     "String or binary data would be truncated.", "2", 0},
    {"ddl_error_ends_only_its_statement", "", "CREATE TABLE GTabE(ID INT NULL)\nINSERT GTabE(ID) VALUES(1)",
     2714, "There is already an object named 'GTabE' in the database.", "1", 0},
    {"commit_without_begin_ends_only_itself", "", "COMMIT\nINSERT GTabE(ID) VALUES(1)", 3902, "", "1", 0},
    {"overflow_into_smallint_ends_only_its_statement", "",
     "INSERT GTabE(ID, A) VALUES(1, 70000)\nINSERT GTabE(ID) VALUES(2)", 220,
     "Arithmetic overflow error for data type smallint, value = 70000.", "2", 0},
    {"convert_overflow_into_int_ends_only_its_statement", "",
     "INSERT GTabE(ID) VALUES(CONVERT(INT, CONVERT(BIGINT, 5000000000)))\nINSERT GTabE(ID) VALUES(2)", 8115,
     "Arithmetic overflow error converting expression to data type int.", "2", 0},
    {"bigint_value_into_an_int_column_overflows", "",
     "INSERT GTabE(ID) VALUES(5000000000)\nINSERT GTabE(ID) VALUES(2)", 8115,
     "Arithmetic overflow error converting expression to data type int.", "2", 0},
    {"int_arithmetic_overflows", "", "INSERT GTabE(ID) VALUES(2147483647 + 1)\nINSERT GTabE(ID) VALUES(2)",
     8115, "Arithmetic overflow error converting expression to data type int.", "2", 0},
    {"overflow_into_a_tinyint_variable", "",
     "DECLARE @t TINYINT\nSET @t = 256\nINSERT GTabE(ID) VALUES(@@ERROR)", 220,
     "Arithmetic overflow error for data type tinyint, value = 256.", "220", 0},
    {"conversion_failure_ends_the_batch", "",
     "INSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(CONVERT(INT, N'x'))\nINSERT GTabE(ID) VALUES(2)",
     245, "Conversion failed when converting the nvarchar value 'x' to data type int.", "1", 0},
    {"conversion_failure_rolls_back", "",
     "BEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(CONVERT(INT, N'x'))\nINSERT GTabE(ID) "
     "VALUES(2)",
     245, "", "", 0},
    {"deadlock_victim_ends_the_batch_and_rolls_back", "",
     "INSERT GTabE(ID) VALUES(5)\nBEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(2)\n"
     "INSERT GTabE(ID) VALUES(3)\nCOMMIT",
     1205, "Transaction was deadlocked.", "5", 0, "VALUES\\(2\\)"},
    {"missing_table_ends_the_batch_but_not_the_transaction", "",
     "BEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nSELECT * FROM GTabNic\nINSERT GTabE(ID) VALUES(2)", 208,
     "Invalid object name 'GTabNic'.", "1", 1},
    {"missing_table_in_exec_ends_only_the_exec", "",
     "INSERT GTabE(ID) VALUES(1)\nEXEC(N'SELECT * FROM GTabNic')\nINSERT GTabE(ID) VALUES(@@ERROR)", 208, "",
     "1,208", 0},
    {"unknown_function_fails_before_anything_runs", "",
     "INSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(xyz(1))", 195,
     "'xyz' is not a recognized built-in function name.", "", 0},
    {"raiserror_ends_nothing", "",
     "BEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nRAISERROR(N'Pozor %d', 16, 1, 7)\nINSERT GTabE(ID) "
     "VALUES(@@ERROR)\nCOMMIT",
     50000, "Pozor 7", "1,50000", 0},
    {"raiserror_ends_nothing_under_xact_abort", "",
     "SET XACT_ABORT ON\nBEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nRAISERROR(N'Pozor', 16, 1)\n"
     "INSERT GTabE(ID) VALUES(2)\nCOMMIT",
     50000, "Pozor", "1,2", 0},
    {"raiserror_of_severity_10_is_no_error", "",
     "RAISERROR(N'Info', 10, 1)\nINSERT GTabE(ID) VALUES(@@ERROR)", 0, "", "0", 0},
    {"xact_abort_ends_the_batch_and_rolls_back", "",
     "SET XACT_ABORT ON\nBEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\n"
     "INSERT GTabE(ID) VALUES(2)\nCOMMIT",
     2627, "", "", 0},
    {"xact_abort_lasts_into_the_next_batch", "SET XACT_ABORT ON",
     "BEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nCOMMIT", 2627, "", "", 0},
    {"xact_abort_off_again", "SET XACT_ABORT ON",
     "SET XACT_ABORT OFF\nBEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nCOMMIT", 2627,
     "", "1", 0},
    {"catch_takes_the_error_and_the_batch_goes_on", "",
     "BEGIN TRY\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(2)\n"
     "END TRY\nBEGIN CATCH\nINSERT GTabE(ID) VALUES(10000 + @@ERROR)\n"
     "INSERT GTabE(ID) VALUES(ERROR_NUMBER())\nEND CATCH\nINSERT GTabE(ID) VALUES(3)",
     0, "", "1,3,2627,12627", 0},
    {"catch_keeps_a_committable_transaction", "",
     "BEGIN TRAN\nBEGIN TRY\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nEND TRY\n"
     "BEGIN CATCH\nINSERT GTabE(ID) VALUES(10 + XACT_STATE())\nEND CATCH\nCOMMIT",
     0, "", "1,11", 0},
    {"catch_sees_the_transaction_doomed_under_xact_abort", "",
     "SET XACT_ABORT ON\nBEGIN TRY\nBEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) "
     "VALUES(1)\nCOMMIT\n"
     "END TRY\nBEGIN CATCH\nDECLARE @s INT = XACT_STATE(), @n INT = @@TRANCOUNT\nROLLBACK\n"
     "INSERT GTabE(ID) VALUES(@s)\nINSERT GTabE(ID) VALUES(100 + @n)\nEND CATCH",
     0, "", "-1,101", 0},
    {"a_doomed_transaction_left_open_is_rolled_back_at_the_end", "",
     "SET XACT_ABORT ON\nBEGIN TRAN\nBEGIN TRY\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nEND "
     "TRY\n"
     "BEGIN CATCH\nEND CATCH",
     3998, "Uncommittable transaction is detected at the end of the batch. The transaction is rolled back.",
     "", 0},
    {"a_doomed_transaction_refuses_writes", "",
     "SET XACT_ABORT ON\nBEGIN TRAN\nBEGIN TRY\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nEND "
     "TRY\n"
     "BEGIN CATCH\nINSERT GTabE(ID) VALUES(2)\nEND CATCH",
     3930,
     "The current transaction cannot be committed and cannot support operations that write to the log file. "
     "Roll "
     "back the transaction.",
     "", 0},
    {"throw_in_catch_rethrows_and_ends_the_batch", "",
     "BEGIN TRY\nINSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(1)\nEND TRY\nBEGIN CATCH\n"
     "INSERT GTabE(ID) VALUES(5);\nTHROW\nEND CATCH\nINSERT GTabE(ID) VALUES(6)",
     2627, "", "1,5", 0},
    {"throw_with_a_number", "", "BEGIN TRAN\nINSERT GTabE(ID) VALUES(1);\nTHROW 50001, N'Vlastni', 1\nCOMMIT",
     50001, "Vlastni", "1", 1},
    {"raiserror_in_catch_reports_the_caught_message", "",
     "BEGIN TRY\nINSERT GTabE(ID) VALUES(CONVERT(INT, N'x'))\nEND TRY\nBEGIN CATCH\n"
     "DECLARE @m NVARCHAR(2048)\nSET @m = ERROR_MESSAGE()\nRAISERROR(N'%s', 16, 1, @m)\nEND CATCH\n"
     "INSERT GTabE(ID) VALUES(7)",
     50000, "Conversion failed when converting the nvarchar value 'x' to data type int.", "7", 0},
    {"try_does_not_catch_a_missing_table_of_its_own_scope", "",
     "BEGIN TRY\nSELECT * FROM GTabNic\nEND TRY\nBEGIN CATCH\nINSERT GTabE(ID) VALUES(9)\nEND CATCH\n"
     "INSERT GTabE(ID) VALUES(2)",
     208, "", "", 0},
    {"try_catches_a_missing_table_of_an_exec", "",
     "BEGIN TRY\nEXEC(N'SELECT * FROM GTabNic')\nEND TRY\nBEGIN CATCH\nINSERT GTabE(ID) "
     "VALUES(ERROR_NUMBER())\n"
     "END CATCH",
     0, "", "208", 0},
    {"nested_try_takes_the_inner_error", "",
     "BEGIN TRY\nBEGIN TRY\nINSERT GTabE(ID) VALUES(NULL)\nEND TRY\nBEGIN CATCH\nINSERT GTabE(ID) VALUES(1)\n"
     "END CATCH\nINSERT GTabE(ID) VALUES(2)\nEND TRY\nBEGIN CATCH\nINSERT GTabE(ID) VALUES(3)\nEND CATCH",
     0, "", "1,2", 0},
    {"rollback_to_a_save_point_keeps_the_transaction", "",
     "BEGIN TRAN\nINSERT GTabE(ID) VALUES(1)\nSAVE TRAN Bod\nINSERT GTabE(ID) VALUES(2)\nROLLBACK TRAN Bod\n"
     "INSERT GTabE(ID) VALUES(100 + @@TRANCOUNT)\nCOMMIT TRAN",
     0, "", "1,101", 0},
    {"rollback_to_an_unknown_save_point", "", "BEGIN TRAN\nROLLBACK TRAN Nikde\nINSERT GTabE(ID) VALUES(1)",
     6401, "Cannot roll back Nikde. No transaction or savepoint of that name was found.", "1", 1},
    {"while_with_break_and_continue", "",
     "DECLARE @i INT\nSET @i = 0\nWHILE 1 = 1\nBEGIN\nSET @i = @i + 1\nIF @i > 3 BREAK\nIF @i = 2 CONTINUE\n"
     "INSERT GTabE(ID) VALUES(@i)\nEND",
     0, "", "1,3", 0},
    {"error_inside_while_ends_only_its_statement", "",
     "DECLARE @i INT\nSET @i = 0\nWHILE @i < 3\nBEGIN\nSET @i = @i + 1\nINSERT GTabE(ID) VALUES(CASE WHEN @i "
     "= 2 THEN 1 "
     "ELSE @i END)\nEND",
     2627, "", "1,3", 0},
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// ErrorCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no state on purpose: the test body makes its own SimDatabase, so a SET XACT_ABORT ON or a
// transaction left open in one case cannot reach the next.
class SimErrors : public ::testing::TestWithParam<ErrorCase> {};

// Gives the IDs as one string, such as "1,2", or an empty string for an empty table. ORDER BY
// makes the result independent of the order of insertion. The query runs on the session under
// test, so it also sees rows of a transaction that is still open, which the cases with a
// transaction count of 1 depend on.
std::string ids(SimDatabase& db) {
  std::string out;
  host::BatchResult r = db.execute("SELECT ID FROM GTabE ORDER BY ID");
  // The comma is put before a value once something has been written, so there is none at the start
  // or the end.
  for (const auto& row : r.resultSets.at(0).rows) out += (out.empty() ? "" : ",") + row[0].toUtf8();
  return out;
}

TEST_P(SimErrors, EndWhatTheServerEnds) {
  const ErrorCase& c = GetParam();
  SimDatabase db;
  // The columns are chosen for the errors they can raise: NOT NULL for 515, the key for 2627,
  // SMALLINT for 220 with 70000, and NVARCHAR(5) for 8152 with the eight letters of 'abcdefgh'.
  // The key is named explicitly because its name is part of the expected 2627 message.
  db.setup(
      "CREATE TABLE dbo.GTabE(ID INT NOT NULL CONSTRAINT PK__GTabE__ID PRIMARY KEY, A SMALLINT NULL, T "
      "NVARCHAR(5) NULL)");
  // A batch of its own on the same session: an option set here has to last into the next execute,
  // which is what the xact_abort_lasts_into_the_next_batch case is about.
  if (*c.before) db.execute(c.before);
  // Armed after the table exists and just before the batch, so that the forced failure meets a
  // statement of the batch under test.
  if (*c.deadlockAt) db.failMatching(c.deadlockAt, SqlError(1205, 13, "Transaction was deadlocked."));
  // Stays 0 when execute returns normally, which is how a case with error 0 passes.
  int number = 0;
  std::string text;
  // The exception does not mean that the batch stopped at the error. For an error that ends just
  // its statement, execute runs the rest and still throws, so the effects have to be read after
  // the catch and not judged from the throw. An exception of another type is not caught here and
  // fails the test.
  try {
    db.execute(c.batch);
  } catch (const SqlError& e) {
    number = e.number();
    text = e.what();
  }
  EXPECT_EQ(number, c.error);
  // Cases with an empty text check the number alone, mostly where another case already pins the
  // wording of that error.
  if (*c.text) {
    EXPECT_EQ(text, c.text);
  }
  // Both reads come after the batch and change nothing, so a transaction left open is still open
  // when the count is taken on the next line.
  EXPECT_EQ(ids(db), c.ids);
  // Needs its own batch, since an execute that threw has returned no result set to read it from.
  // For THROW outside TRY with XACT_ABORT off the answer is 1: the COMMIT after it was not reached
  // and nothing rolled back.
  EXPECT_EQ(db.execute("SELECT @@TRANCOUNT").resultSets.at(0).rows.at(0).at(0).toInt64(), c.trancount);
}

// The prefix makes this suite Batches/SimErrors, which keeps it apart from the plain SimErrors
// tests below. The lambda replaces gtest's running index with the name of the case, so a single
// case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Batches, SimErrors, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Three execute calls share one session here. If the end of a batch closed the transaction, either
// the row would be gone at the first count or the later ROLLBACK would have nothing to undo.
TEST(SimErrors, AnOpenTransactionLastsIntoTheNextBatchOfTheSession) {
  SimDatabase db;
  db.setup("CREATE TABLE dbo.GTabE(ID INT NOT NULL)");
  db.execute("BEGIN TRAN\nINSERT GTabE(ID) VALUES(1)");
  // The session sees its own uncommitted row, hence 1 before the rollback.
  EXPECT_EQ(db.execute("SELECT COUNT(*) FROM GTabE").resultSets.at(0).rows.at(0).at(0).toInt64(), 1);
  db.execute("ROLLBACK");
  // Zero proves that the insert belonged to the open transaction and had not been committed by
  // itself.
  EXPECT_EQ(db.execute("SELECT COUNT(*) FROM GTabE").resultSets.at(0).rows.at(0).at(0).toInt64(), 0);
}

// An exception leaves no return value, so the rows of the SELECT in the middle never reach the
// caller, although that statement succeeded.
TEST(SimErrors, ResultsBeforeAFailureAreLostButTheEffectsStay) {
  SimDatabase db;
  db.setup("CREATE TABLE dbo.GTabE(ID INT NOT NULL PRIMARY KEY)");
  // The repeated 1 breaks the primary key. It is the last statement, so the SELECT has already run
  // when the error arises.
  EXPECT_THROW(db.execute("INSERT GTabE(ID) VALUES(1)\nSELECT ID FROM GTabE\nINSERT GTabE(ID) VALUES(1)"),
               SqlError);
  // Without BEGIN TRAN the first insert is committed on its own, and the later error cannot take
  // it back: one row remains.
  EXPECT_EQ(db.execute("SELECT COUNT(*) FROM GTabE").resultSets.at(0).rows.at(0).at(0).toInt64(), 1);
}

// An error of severity 20 to 25 ends the connection: no CATCH takes it, the batch stops there and the open
// transaction is rolled back; what was committed before stays. The connection's #tables and SET options end
// with it: a connection of its own fails every later batch, the database's own one starts anew.
TEST(SimErrors, AFatalErrorEndsTheConnectionAndRollsItsTransactionBack) {
  SimDatabase db;
  db.setup("CREATE TABLE dbo.GTabE(ID INT NOT NULL PRIMARY KEY)");
  const SqlError fatalni(
      0, 20, "A severe error occurred on the current command.  The results, if any, should be discarded.");
  auto spojeni = db.connect();
  spojeni->execute("SET XACT_ABORT OFF\nCREATE TABLE #t(ID INT NULL)\nINSERT GTabE(ID) VALUES(1)");
  db.failMatching("VALUES\\(3\\)", fatalni);
  try {
    spojeni->execute(
        "BEGIN TRAN\nINSERT GTabE(ID) VALUES(2)\nBEGIN TRY\nINSERT GTabE(ID) VALUES(3)\nEND TRY\n"
        "BEGIN CATCH\nINSERT GTabE(ID) VALUES(4)\nCOMMIT TRAN\nEND CATCH\nINSERT GTabE(ID) VALUES(5)\n"
        "COMMIT TRAN");
    ADD_FAILURE() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.severity(), 20);
    EXPECT_STREQ(e.what(), fatalni.what());
  }
  EXPECT_EQ(ids(db), "1");
  EXPECT_THROW(spojeni->execute("SELECT 1"), SqlError);
  spojeni.reset();

  // The database's own connection: the same error, then a session without XACT_ABORT and #tables.
  db.execute("SET XACT_ABORT ON\nCREATE TABLE #t(ID INT NULL)");
  db.failMatching("VALUES\\(6\\)", fatalni);
  EXPECT_THROW(db.execute("BEGIN TRAN\nINSERT GTabE(ID) VALUES(7)\nINSERT GTabE(ID) VALUES(6)"), SqlError);
  EXPECT_EQ(db.execute("SELECT @@TRANCOUNT").resultSets.at(0).rows.at(0).at(0).toInt64(), 0);
  EXPECT_EQ(ids(db), "1");
  db.execute("CREATE TABLE #t(ID INT NULL)");
  // Without XACT_ABORT a duplicate key ends only its statement.
  EXPECT_THROW(db.execute("INSERT GTabE(ID) VALUES(1)\nINSERT GTabE(ID) VALUES(8)"), SqlError);
  EXPECT_EQ(ids(db), "1,8");
}

}  // namespace
