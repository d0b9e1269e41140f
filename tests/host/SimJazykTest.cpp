// The language the simulated server runs, case by case as SQL Server documents it: stored procedures and
// their parameters, nesting and status, table variables and temporary tables by scope, triggers with inserted
// and deleted, cursors, and the query forms the plug-in's procedures use. Each case is a fresh database, the
// batches that prepare it (separated by lines "GO") and one batch whose last result set or error is compared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimDatabase.h"
#include "SimPrikazy.h"
#include "TsqlGrammar.h"

namespace {

struct LanguageCase {
  const char* name;
  const char* setup;
  const char* batch;
  //! The rows of the batch's last result set, "a|b" joined by ";"; ignored when `error` is given.
  const char* rows;
  //! The error number the batch ends with, 0 for none.
  int error = 0;
  //! A query run after the batch whose rows are compared instead (also after an error).
  const char* after = "";
};

// A table of plain rows for the cases; CREATE PROCEDURE and CREATE TRIGGER each need a batch of their own.
constexpr const char* kTab =
    "CREATE TABLE dbo.GTabJ(ID INT IDENTITY NOT NULL PRIMARY KEY, Kod NVARCHAR(10) NULL, Mnozstvi INT NULL)\n"
    "INSERT GTabJ(Kod, Mnozstvi) VALUES(N'a', 1), (N'b', 2), (N'b', NULL), (N'c', 4)\n"
    "CREATE TABLE dbo.GTabLog(ID INT IDENTITY NOT NULL PRIMARY KEY, Text NVARCHAR(100) NULL)";

const LanguageCase kProcedures[] = {
    {"positional_argument_and_default", "CREATE PROCEDURE dbo.p @a INT, @b INT = 5 AS SELECT @a + @b",
     "EXEC dbo.p 1", "6"},
    {"named_arguments_in_any_order", "CREATE PROCEDURE dbo.p @a INT, @b INT = 5 AS SELECT @a * 10 + @b",
     "EXEC dbo.p @b = 2, @a = 1", "12"},
    {"default_keyword_takes_the_default", "CREATE PROCEDURE dbo.p @a INT, @b INT = 5 AS SELECT @a + @b",
     "EXEC dbo.p 1, DEFAULT", "6"},
    {"null_default", "CREATE PROCEDURE dbo.p @a INT = NULL AS SELECT ISNULL(@a, -1)", "EXEC p", "-1"},
    {"argument_converted_to_the_parameter_type", "CREATE PROCEDURE dbo.p @a TINYINT AS SELECT @a",
     "EXEC p 300", "", 220},
    {"missing_parameter_is_201", "CREATE PROCEDURE dbo.p @a INT, @b INT AS SELECT 1", "EXEC dbo.p 1", "",
     201},
    {"default_keyword_for_a_parameter_without_default_is_201", "CREATE PROCEDURE dbo.p @a INT AS SELECT 1",
     "EXEC dbo.p DEFAULT", "", 201},
    {"too_many_arguments_is_8144", "CREATE PROCEDURE dbo.p @a INT AS SELECT 1", "EXEC dbo.p 1, 2", "", 8144},
    {"unknown_parameter_is_8145", "CREATE PROCEDURE dbo.p @a INT AS SELECT 1", "EXEC dbo.p @x = 1", "", 8145},
    {"parameter_twice_is_8143", "CREATE PROCEDURE dbo.p @a INT, @b INT = 0 AS SELECT 1",
     "EXEC dbo.p 1, @a = 2", "", 8143},
    {"output_parameter_comes_back", "CREATE PROCEDURE dbo.p @x INT OUTPUT AS SET @x = @x * 2",
     "DECLARE @v INT = 4\nEXEC dbo.p @v OUTPUT\nSELECT @v", "8"},
    {"output_left_off_at_the_call_leaves_the_variable",
     "CREATE PROCEDURE dbo.p @x INT OUTPUT AS SET @x = @x * 2",
     "DECLARE @v INT = 4\nEXEC dbo.p @v\nSELECT @v", "4"},
    {"output_by_name", "CREATE PROCEDURE dbo.p @a INT, @x INT OUTPUT AS SET @x = @a + 1",
     "DECLARE @v INT\nEXEC dbo.p @x = @v OUTPUT, @a = 6\nSELECT @v", "7"},
    {"output_on_a_parameter_not_declared_output_is_8162", "CREATE PROCEDURE dbo.p @x INT AS SET @x = 1",
     "DECLARE @v INT\nEXEC dbo.p @v OUTPUT", "", 8162},
    {"return_value_reaches_exec", "CREATE PROCEDURE dbo.p AS RETURN 7",
     "DECLARE @r INT\nEXEC @r = dbo.p\nSELECT @r", "7"},
    {"return_ends_the_procedure_at_once_with_status_0",
     "CREATE PROCEDURE dbo.p AS\nBEGIN\nRETURN\nSELECT 1\nEND",
     "DECLARE @r INT = 9\nEXEC @r = dbo.p\nSELECT @r", "0"},
    {"return_null_gives_0", "CREATE PROCEDURE dbo.p AS RETURN NULL",
     "DECLARE @r INT = 9\nEXEC @r = dbo.p\nSELECT @r", "0"},
    {"no_return_gives_0", "CREATE PROCEDURE dbo.p AS SELECT 1",
     "DECLARE @r INT = 9\nEXEC @r = dbo.p\nSELECT @r", "0"},
    {"the_callers_status_is_not_the_callees",
     "CREATE PROCEDURE dbo.q AS RETURN 5\nGO\nCREATE PROCEDURE dbo.p AS EXEC dbo.q",
     "DECLARE @r INT = 9\nEXEC @r = dbo.p\nSELECT @r", "0"},
    {"nestlevel_counts_the_calls",
     "CREATE PROCEDURE dbo.q @n INT OUTPUT AS SET @n = @@NESTLEVEL\nGO\n"
     "CREATE PROCEDURE dbo.p @a INT OUTPUT, @b INT OUTPUT AS\nSET @a = @@NESTLEVEL\nEXEC dbo.q @b OUTPUT",
     "DECLARE @a INT, @b INT\nEXEC dbo.p @a OUTPUT, @b OUTPUT\nSELECT @@NESTLEVEL, @a, @b", "0|1|2"},
    {"nesting_beyond_32_levels_is_217",
     "CREATE PROCEDURE dbo.r @n INT AS\nDECLARE @m INT = @n + 1\nINSERT GTabLog(Text) VALUES(N'x')\n"
     "EXEC dbo.r @m\nGO\n"
     "CREATE TABLE dbo.GTabLog(ID INT IDENTITY NOT NULL PRIMARY KEY, Text NVARCHAR(100) NULL)",
     "EXEC dbo.r 1", "", 217},
    {"thirty_two_levels_are_allowed",
     "CREATE PROCEDURE dbo.r @n INT, @h INT OUTPUT AS\nDECLARE @m INT = @n + 1\n"
     "IF @n < 32 EXEC dbo.r @m, @h OUTPUT ELSE SET @h = @@NESTLEVEL",
     "DECLARE @h INT\nEXEC dbo.r 1, @h OUTPUT\nSELECT @h", "32"},
    {"result_sets_of_the_procedure_reach_the_client",
     "CREATE PROCEDURE dbo.p AS SELECT 1 AS A UNION ALL SELECT 2", "EXEC dbo.p", "1;2"},
    {"a_missing_table_is_208_when_reached_and_ends_only_the_procedure",
     "CREATE PROCEDURE dbo.p AS\nSELECT 1\nSELECT * FROM dbo.GTabNeni\nSELECT 2", "EXEC dbo.p\nSELECT 3", "",
     208},
    {"the_caller_goes_on_after_a_procedure_ended_by_208",
     "CREATE PROCEDURE dbo.p AS\nSELECT * FROM dbo.GTabNeni\nGO\n"
     "CREATE TABLE dbo.GTabLog(ID INT IDENTITY NOT NULL PRIMARY KEY, Text NVARCHAR(100) NULL)",
     "BEGIN TRY\nEXEC dbo.p\nEND TRY\nBEGIN CATCH\nINSERT GTabLog(Text) VALUES(ERROR_NUMBER())\nEND CATCH\n"
     "SELECT Text FROM GTabLog",
     "208"},
    {"transaction_count_changed_by_the_procedure_is_266", "CREATE PROCEDURE dbo.p AS BEGIN TRAN",
     "EXEC dbo.p", "", 266},
    {"after_266_the_batch_goes_on_with_the_transaction_open", "CREATE PROCEDURE dbo.p AS BEGIN TRAN",
     "BEGIN TRY\nEXEC dbo.p\nEND TRY\nBEGIN CATCH\nSELECT ERROR_NUMBER(), @@TRANCOUNT\nEND CATCH", "266|1"},
    {"set_options_of_the_procedure_end_with_it",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\nINSERT GTabJ(ID) VALUES(1)\nGO\n"
     "CREATE PROCEDURE dbo.p AS SET XACT_ABORT ON",
     "EXEC dbo.p\nBEGIN TRAN\nBEGIN TRY\nINSERT GTabJ(ID) VALUES(1)\nEND TRY\nBEGIN CATCH\nSELECT "
     "XACT_STATE()\n"
     "END CATCH\nROLLBACK",
     "1"},
    {"xact_abort_set_in_the_batch_holds_in_the_procedure",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\nINSERT GTabJ(ID) VALUES(1)\nGO\n"
     "CREATE PROCEDURE dbo.p AS INSERT GTabJ(ID) VALUES(1)",
     "SET XACT_ABORT ON\nBEGIN TRAN\nBEGIN TRY\nEXEC dbo.p\nEND TRY\nBEGIN CATCH\nSELECT XACT_STATE()\n"
     "END CATCH\nROLLBACK",
     "-1"},
    {"error_in_a_procedure_goes_to_the_callers_catch",
     "CREATE PROCEDURE dbo.p AS\nRAISERROR(N'chyba %d', 16, 1, 42)\nSELECT 5",
     "BEGIN TRY\nEXEC dbo.p\nEND TRY\nBEGIN CATCH\nSELECT ERROR_MESSAGE()\nEND CATCH", "chyba 42"},
    {"error_of_a_statement_in_a_procedure_ends_only_the_statement",
     "CREATE TABLE dbo.GTabJ(ID INT IDENTITY NOT NULL PRIMARY KEY)\n"
     "CREATE TABLE dbo.GTabLog(ID INT IDENTITY NOT NULL PRIMARY KEY, Text NVARCHAR(100) NULL)\nGO\n"
     "CREATE PROCEDURE dbo.p AS\nINSERT GTabJ(ID) VALUES(1)\nINSERT GTabLog(Text) VALUES(N'dal')",
     "EXEC dbo.p\nINSERT GTabLog(Text) VALUES(N'batch')", "dal;batch", 544,
     "SELECT Text FROM GTabLog ORDER BY ID"},
    {"procedure_runs_in_its_database", "CREATE PROCEDURE dbo.p AS SELECT DB_NAME()", "EXEC dbo.p", "Orbeno"},
    {"an_unknown_procedure_is_2812", "", "EXEC dbo.nic", "", 2812},
    {"alter_procedure_changes_what_runs",
     "CREATE PROCEDURE dbo.p AS SELECT 1\nGO\nALTER PROCEDURE dbo.p AS SELECT 2", "EXEC dbo.p", "2"},
};

const LanguageCase kTemporary[] = {
    {"table_variable_with_identity_and_key", "",
     "DECLARE @t TABLE(Poradi INT IDENTITY(1,1) PRIMARY KEY, Kod NVARCHAR(10) NULL)\n"
     "INSERT INTO @t(Kod) VALUES(N'x'), (N'y')\nINSERT @t(Kod) SELECT N'z'\nSELECT Poradi, Kod FROM @t ORDER "
     "BY Poradi",
     "1|x;2|y;3|z"},
    {"table_variable_updated_and_deleted_with_alias", "",
     "DECLARE @t TABLE(ID INT NOT NULL PRIMARY KEY, M INT NULL)\nINSERT @t(ID, M) VALUES(1, 1), (2, 2)\n"
     "UPDATE @t SET M = M + 10 WHERE ID = 1\nDELETE FROM @t WHERE ID = 2\nSELECT t.ID, t.M FROM @t t",
     "1|11"},
    {"table_variable_joined_to_a_table", kTab,
     "DECLARE @k TABLE(Kod NVARCHAR(10) NOT NULL)\nINSERT @k(Kod) VALUES(N'b')\n"
     "SELECT COUNT(*) FROM GTabJ j INNER JOIN @k k ON k.Kod = j.Kod",
     "2"},
    {"table_variable_key_violation_is_2627", "",
     "DECLARE @t TABLE(ID INT NOT NULL PRIMARY KEY)\nINSERT @t(ID) VALUES(1)\nINSERT @t(ID) VALUES(1)", "",
     2627},
    {"rollback_leaves_the_table_variable", "",
     "DECLARE @t TABLE(ID INT NOT NULL)\nBEGIN TRAN\nINSERT @t(ID) VALUES(1)\nROLLBACK\nSELECT COUNT(*) FROM "
     "@t",
     "1"},
    {"rollback_undoes_a_temporary_table", "",
     "CREATE TABLE #t(ID INT NOT NULL)\nBEGIN TRAN\nINSERT #t(ID) VALUES(1)\nROLLBACK\nSELECT COUNT(*) FROM "
     "#t",
     "0"},
    {"a_table_variable_ends_with_its_batch", "DECLARE @t TABLE(ID INT NOT NULL)", "SELECT * FROM @t", "",
     1087},
    {"a_table_variable_declared_in_a_loop_keeps_its_rows", "",
     "DECLARE @i INT = 0\nWHILE @i < 3\nBEGIN\nDECLARE @t TABLE(ID INT NOT NULL)\nINSERT @t(ID) VALUES(@i)\n"
     "SET @i = @i + 1\nEND\nSELECT COUNT(*) FROM @t",
     "3"},
    {"the_table_variable_of_a_procedure_is_its_own",
     "CREATE PROCEDURE dbo.p AS\nDECLARE @t TABLE(ID INT NOT NULL)\nINSERT @t(ID) VALUES(7)\nSELECT ID FROM "
     "@t",
     "DECLARE @t TABLE(ID INT NOT NULL)\nINSERT @t(ID) VALUES(1)\nEXEC dbo.p\nSELECT COUNT(*) FROM @t", "1"},
    {"a_temporary_table_of_a_procedure_is_dropped_when_it_ends",
     "CREATE PROCEDURE dbo.p AS\nCREATE TABLE #t(ID INT NOT NULL)\nINSERT #t(ID) VALUES(1)",
     "EXEC dbo.p\nSELECT CASE WHEN OBJECT_ID(N'tempdb..#t') IS NULL THEN 0 ELSE 1 END", "0"},
    {"a_procedure_sees_the_callers_temporary_table",
     "CREATE PROCEDURE dbo.p AS INSERT #c(ID) SELECT COUNT(*) + 40 FROM #c",
     "CREATE TABLE #c(ID INT NOT NULL)\nINSERT #c(ID) VALUES(1)\nEXEC dbo.p\nSELECT MAX(ID) FROM #c", "41"},
    {"a_temporary_table_of_the_batch_lasts_for_the_session", "CREATE TABLE #t(ID INT NOT NULL)",
     "SELECT COUNT(*) FROM #t", "0"},
};

// A log of what a trigger saw, and the trigger that writes it.
constexpr const char* kLogTrigger =
    "\nGO\nCREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ AFTER INSERT, UPDATE, DELETE AS\n"
    "INSERT GTabLog(Text) SELECT CONVERT(NVARCHAR(10), @@ROWCOUNT) + N':' + CONVERT(NVARCHAR(10), "
    "(SELECT COUNT(*) FROM inserted)) + N':' + CONVERT(NVARCHAR(10), (SELECT COUNT(*) FROM deleted)) + N':' "
    "+ "
    "CONVERT(NVARCHAR(10), @@TRANCOUNT)";

std::string withLog() {
  return std::string(kTab) + kLogTrigger;
}
const std::string kTabLog = withLog();

const LanguageCase kTriggers[] = {
    {"insert_select_fires_once_with_all_rows", kTabLog.c_str(),
     "INSERT GTabJ(Kod) SELECT Kod FROM GTabJ\nSELECT Text FROM GTabLog", "4:4:0:1"},
    {"a_statement_of_no_rows_fires_too", kTabLog.c_str(),
     "UPDATE GTabJ SET Kod = N'z' WHERE ID < 0\nSELECT Text FROM GTabLog", "0:0:0:1"},
    {"update_sees_old_and_new_rows", kTabLog.c_str(),
     "UPDATE GTabJ SET Mnozstvi = 9 WHERE Kod = N'b'\nSELECT Text FROM GTabLog", "2:2:2:1"},
    {"delete_sees_the_old_rows", kTabLog.c_str(), "DELETE GTabJ WHERE Kod <> N'a'\nSELECT Text FROM GTabLog",
     "3:0:3:1"},
    {"inside_a_transaction_the_count_stays", kTabLog.c_str(),
     "BEGIN TRAN\nDELETE GTabJ WHERE ID = 1\nCOMMIT\nSELECT Text FROM GTabLog", "1:0:1:1"},
    {"inserted_holds_the_new_values",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY, M INT NULL)\n"
     "CREATE TABLE dbo.GTabLog(ID INT IDENTITY NOT NULL PRIMARY KEY, Text NVARCHAR(100) NULL)\n"
     "INSERT GTabJ(ID, M) VALUES(1, 1), (2, 2)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR UPDATE AS\n"
     "INSERT GTabLog(Text) SELECT CONVERT(NVARCHAR(10), d.M) + N'>' + CONVERT(NVARCHAR(10), i.M)\n"
     "FROM inserted i JOIN deleted d ON d.ID = i.ID",
     "UPDATE GTabJ SET M = M * 10\nSELECT Text FROM GTabLog ORDER BY Text", "1>10;2>20"},
    {"rollback_in_the_trigger_undoes_the_statement_and_ends_the_batch",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\n"
     "CREATE TABLE dbo.GTabLog(ID INT IDENTITY NOT NULL PRIMARY KEY, Text NVARCHAR(100) NULL)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR INSERT AS\nIF EXISTS(SELECT * FROM inserted WHERE ID > "
     "5)\n"
     "ROLLBACK TRANSACTION",
     "INSERT GTabJ(ID) VALUES(1)\nINSERT GTabJ(ID) VALUES(6)\nINSERT GTabLog(Text) VALUES(N'dal')", "1|0",
     3609, "SELECT (SELECT COUNT(*) FROM GTabJ), (SELECT COUNT(*) FROM GTabLog)"},
    {"rollback_in_the_trigger_undoes_the_open_transaction",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR INSERT AS\nIF EXISTS(SELECT * FROM inserted WHERE ID > "
     "5)\n"
     "ROLLBACK TRANSACTION",
     "BEGIN TRAN\nINSERT GTabJ(ID) VALUES(1)\nINSERT GTabJ(ID) VALUES(6)", "0|0", 3609,
     "SELECT COUNT(*), @@TRANCOUNT FROM GTabJ"},
    {"the_trigger_finishes_after_its_rollback",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\n"
     "CREATE TABLE dbo.GTabLog(ID INT IDENTITY NOT NULL PRIMARY KEY, Text NVARCHAR(100) NULL)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR INSERT AS\nROLLBACK TRANSACTION\n"
     "INSERT GTabLog(Text) VALUES(N'po')",
     "INSERT GTabJ(ID) VALUES(1)", "0|po", 3609,
     "SELECT (SELECT COUNT(*) FROM GTabJ), (SELECT Text FROM GTabLog)"},
    {"raiserror_without_rollback_keeps_the_row",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR INSERT AS RAISERROR(N'pozor', 16, 1)",
     "INSERT GTabJ(ID) VALUES(1)", "1", 50000, "SELECT COUNT(*) FROM GTabJ"},
    // Whether the statement stays is not documented; its autocommitted transaction must not outlive it.
    {"an_error_of_the_trigger_caught_around_an_autocommitted_statement_leaves_no_transaction",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR INSERT AS RAISERROR(N'pozor', 16, 1)",
     "BEGIN TRY\nINSERT GTabJ(ID) VALUES(1)\nEND TRY\nBEGIN CATCH\nSELECT ERROR_MESSAGE()\nEND CATCH", "0", 0,
     "SELECT @@TRANCOUNT"},
    {"a_disabled_trigger_does_not_fire", kTabLog.c_str(),
     "DISABLE TRIGGER tr_GTabJ ON dbo.GTabJ\nDELETE GTabJ\nSELECT COUNT(*) FROM GTabLog", "0"},
    {"the_pseudo_tables_are_read_only",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR INSERT AS DELETE FROM inserted",
     "INSERT GTabJ(ID) VALUES(1)", "", 286},
    {"a_trigger_does_not_fire_itself",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR INSERT AS\n"
     "INSERT GTabJ(ID) SELECT ID + 100 FROM inserted WHERE ID < 100",
     "INSERT GTabJ(ID) VALUES(1)\nSELECT ID FROM GTabJ ORDER BY ID", "1;101"},
    {"scope_identity_is_the_statements_the_identity_is_the_triggers",
     "CREATE TABLE dbo.GTabJ(ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, A INT NULL)\n"
     "CREATE TABLE dbo.GTabLog(ID INT IDENTITY(100,1) NOT NULL PRIMARY KEY, Text NVARCHAR(100) NULL)\nGO\n"
     "CREATE TRIGGER dbo.tr_GTabJ ON dbo.GTabJ FOR INSERT AS INSERT GTabLog(Text) VALUES(N'x')",
     "INSERT GTabJ(A) VALUES(1)\nSELECT SCOPE_IDENTITY(), @@IDENTITY", "1|100"},
};

const LanguageCase kCursors[] = {
    {"local_fast_forward_loop", kTab,
     "DECLARE @id INT, @m INT, @s INT = 0\n"
     "DECLARE c CURSOR LOCAL FAST_FORWARD FOR SELECT ID, Mnozstvi FROM GTabJ WHERE Mnozstvi IS NOT NULL "
     "ORDER BY ID\n"
     "OPEN c\nFETCH NEXT FROM c INTO @id, @m\nWHILE @@FETCH_STATUS = 0\nBEGIN\nSET @s = @s * 10 + @m\n"
     "FETCH NEXT FROM c INTO @id, @m\nEND\nCLOSE c\nDEALLOCATE c\nSELECT @s, @@FETCH_STATUS",
     "124|-1"},
    {"the_rows_are_read_when_the_cursor_opens", kTab,
     "DECLARE @k NVARCHAR(10) = N'c', @n INT = 0, @id INT\n"
     "DECLARE c CURSOR LOCAL STATIC FOR SELECT ID FROM GTabJ WHERE Kod = @k\nSET @k = N'b'\nOPEN c\n"
     "DELETE GTabJ\nFETCH c INTO @id\nWHILE @@FETCH_STATUS = 0\nBEGIN\nSET @n = @n + 1\nFETCH c INTO "
     "@id\nEND\n"
     "SELECT @n",
     "2"},
    {"scroll_cursor_fetches_last_prior_and_absolute", kTab,
     "DECLARE @id INT, @a INT, @b INT, @c INT\nDECLARE c SCROLL CURSOR FOR SELECT ID FROM GTabJ ORDER BY ID\n"
     "OPEN c\nFETCH LAST FROM c INTO @a\nFETCH PRIOR FROM c INTO @b\nFETCH ABSOLUTE 1 FROM c INTO @c\n"
     "CLOSE c\nDEALLOCATE c\nSELECT @a, @b, @c",
     "4|3|1"},
    {"forward_only_cursor_refuses_prior", kTab,
     "DECLARE @id INT\nDECLARE c CURSOR LOCAL FORWARD_ONLY FOR SELECT ID FROM GTabJ\nOPEN c\n"
     "FETCH PRIOR FROM c INTO @id",
     "", 16911},
    {"open_twice_is_16905", kTab, "DECLARE c CURSOR LOCAL FOR SELECT ID FROM GTabJ\nOPEN c\nOPEN c", "",
     16905},
    {"fetch_from_a_closed_cursor_is_16917", kTab,
     "DECLARE @id INT\nDECLARE c CURSOR LOCAL FOR SELECT ID FROM GTabJ\nFETCH NEXT FROM c INTO @id", "",
     16917},
    {"close_of_a_closed_cursor_is_16917", kTab, "DECLARE c CURSOR LOCAL FOR SELECT ID FROM GTabJ\nCLOSE c",
     "", 16917},
    {"declared_twice_is_16915", kTab,
     "DECLARE c CURSOR LOCAL FOR SELECT ID FROM GTabJ\nDECLARE c CURSOR LOCAL FOR SELECT ID FROM GTabJ", "",
     16915},
    {"a_local_cursor_ends_with_its_batch",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL)\nDECLARE c CURSOR LOCAL FOR SELECT ID FROM GTabJ", "OPEN c", "",
     16916},
    {"a_global_cursor_lasts_for_the_connection",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL)\nINSERT GTabJ(ID) VALUES(5)\n"
     "DECLARE c CURSOR GLOBAL FOR SELECT ID FROM GTabJ",
     "DECLARE @id INT\nOPEN c\nFETCH NEXT FROM c INTO @id\nCLOSE c\nDEALLOCATE c\nSELECT @id", "5"},
    {"fetch_status_is_one_per_connection",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL)\nGO\n"
     "CREATE PROCEDURE dbo.p AS\nDECLARE @id INT\nDECLARE d CURSOR LOCAL FOR SELECT ID FROM GTabJ\nOPEN d\n"
     "FETCH NEXT FROM d INTO @id",
     "CREATE TABLE #x(ID INT NOT NULL)\nINSERT #x(ID) VALUES(1)\nDECLARE @id INT\n"
     "DECLARE c CURSOR LOCAL FOR SELECT ID FROM #x\nOPEN c\nFETCH NEXT FROM c INTO @id\nEXEC dbo.p\n"
     "SELECT @@FETCH_STATUS",
     "-1"},
    {"the_cursor_of_a_procedure_ends_with_it",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL)\nGO\n"
     "CREATE PROCEDURE dbo.p AS\nDECLARE d CURSOR LOCAL FOR SELECT ID FROM GTabJ\nOPEN d",
     "EXEC dbo.p\nEXEC dbo.p\nSELECT 1", "1"},
};

// Goods 1, 2, NULL, 4 and 2 under codes a, b, b, c and d; GTabK holds the codes b and x.
constexpr const char* kDotazy =
    "CREATE TABLE dbo.GTabJ(ID INT IDENTITY NOT NULL PRIMARY KEY, Kod NVARCHAR(10) NULL, Mnozstvi INT NULL)\n"
    "INSERT GTabJ(Kod, Mnozstvi) VALUES(N'a', 1), (N'b', 2), (N'b', NULL), (N'c', 4), (N'd', 2)\n"
    "CREATE TABLE dbo.GTabK(Kod NVARCHAR(10) NOT NULL)\nINSERT GTabK(Kod) VALUES(N'b'), (N'x')\n"
    "CREATE TABLE dbo.GTabBez(A INT NULL)";

const LanguageCase kQueries[] = {
    {"count_distinct_counts_distinct_values_without_null", kDotazy,
     "SELECT COUNT(DISTINCT Mnozstvi), COUNT(Mnozstvi), COUNT(*), COUNT(DISTINCT Kod) FROM GTabJ", "3|4|5|4"},
    {"sum_and_avg_distinct", kDotazy,
     "SELECT SUM(DISTINCT Mnozstvi), SUM(Mnozstvi), AVG(DISTINCT Mnozstvi) FROM GTabJ", "7|9|2"},
    {"count_distinct_per_group", kDotazy,
     "SELECT Kod, COUNT(DISTINCT Mnozstvi) FROM GTabJ GROUP BY Kod ORDER BY Kod", "a|1;b|1;c|1;d|1"},
    {"count_distinct_over_a_join", kDotazy,
     "SELECT COUNT(DISTINCT j.Kod) FROM GTabJ j INNER JOIN GTabK k ON k.Kod = j.Kod OR k.Kod = N'x'", "4"},
    {"aggregates_over_no_rows", kDotazy,
     "SELECT COUNT(DISTINCT Mnozstvi), SUM(DISTINCT Mnozstvi), MAX(Mnozstvi) FROM GTabJ WHERE ID < 0",
     "0|NULL|NULL"},
    {"right_join_adds_the_unmatched_right_rows", kDotazy,
     "SELECT j.ID, k.Kod FROM GTabJ j RIGHT OUTER JOIN GTabK k ON k.Kod = j.Kod ORDER BY k.Kod, j.ID",
     "2|b;3|b;NULL|x"},
    {"full_join_adds_both_sides", kDotazy,
     "SELECT j.Kod, k.Kod FROM GTabJ j FULL OUTER JOIN GTabK k ON k.Kod = j.Kod ORDER BY j.ID",
     "NULL|x;a|NULL;b|b;b|b;c|NULL;d|NULL"},
    {"cross_apply_drops_left_rows_without_result", kDotazy,
     "SELECT k.Kod, x.ID FROM GTabK k CROSS APPLY (SELECT TOP 1 j.ID FROM GTabJ j WHERE j.Kod = k.Kod "
     "ORDER BY j.ID DESC) x",
     "b|3"},
    {"outer_apply_keeps_them_with_nulls", kDotazy,
     "SELECT k.Kod, x.ID, x.Pocet FROM GTabK k OUTER APPLY (SELECT j.ID, (SELECT COUNT(*) FROM GTabJ i "
     "WHERE i.Kod = k.Kod) AS Pocet FROM GTabJ j WHERE j.Kod = k.Kod) x ORDER BY k.Kod, x.ID",
     "b|2|2;b|3|2;x|NULL|NULL"},
    {"top_with_an_expression", kDotazy, "DECLARE @n INT = 2\nSELECT TOP (@n) ID FROM GTabJ ORDER BY ID DESC",
     "5;4"},
    {"top_zero_gives_no_rows", kDotazy,
     "SELECT TOP 0 ID FROM GTabJ\nSELECT TOP (0) ID FROM GTabJ ORDER BY ID", ""},
    {"top_negative_is_1014", kDotazy, "DECLARE @n INT = -1\nSELECT TOP (@n) ID FROM GTabJ", "", 1014},
    {"update_top_changes_that_many_rows", kDotazy,
     "UPDATE TOP (2) GTabJ SET Kod = N'z' WHERE Mnozstvi IS NOT NULL\nSELECT @@ROWCOUNT, COUNT(*) FROM GTabJ "
     "WHERE Kod = N'z'",
     "2|2"},
    {"delete_top_removes_that_many_rows", kDotazy,
     "DELETE TOP (1) FROM GTabJ WHERE Kod = N'b'\nSELECT COUNT(*) FROM GTabJ WHERE Kod = N'b'", "1"},
    {"identity_insert_takes_explicit_values_and_moves_the_identity_on", kDotazy,
     "SET IDENTITY_INSERT GTabJ ON\nINSERT GTabJ(ID, Kod) VALUES(10, N'x')\nSET IDENTITY_INSERT GTabJ OFF\n"
     "INSERT GTabJ(Kod) VALUES(N'y')\nSELECT ID FROM GTabJ WHERE Kod IN (N'x', N'y') ORDER BY ID",
     "10;11"},
    {"identity_insert_needs_a_column_list", kDotazy,
     "SET IDENTITY_INSERT GTabJ ON\nINSERT GTabJ VALUES(10, N'x', 1)", "", 8101},
    {"an_explicit_identity_while_off_is_544", kDotazy, "INSERT GTabJ(ID, Kod) VALUES(10, N'x')", "", 544},
    {"identity_insert_on_a_table_without_identity_is_8106", kDotazy, "SET IDENTITY_INSERT GTabBez ON", "",
     8106},
    {"identity_insert_on_a_second_table_is_8107",
     "CREATE TABLE dbo.GTabJ(ID INT IDENTITY NOT NULL PRIMARY KEY)\n"
     "CREATE TABLE dbo.GTabL(ID INT IDENTITY NOT NULL PRIMARY KEY)",
     "SET IDENTITY_INSERT GTabJ ON\nSET IDENTITY_INSERT GTabL ON", "", 8107},
    {"table_hints_are_accepted", kDotazy,
     "BEGIN TRAN\nUPDATE GTabJ WITH (UPDLOCK) SET Mnozstvi = 0 WHERE ID = 1\n"
     "SELECT COUNT(*) FROM GTabJ WITH (TABLOCKX, HOLDLOCK) WHERE Mnozstvi = 0\nCOMMIT",
     "1"},
    {"rowcount_after_set_is_1",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL)\nINSERT GTabJ(ID) VALUES(1), (2), (3)\nGO\n"
     "CREATE PROCEDURE dbo.p @n INT OUTPUT AS\nSELECT @n = ID FROM GTabJ WHERE ID > 1\nSET @n = 0\n"
     "SET @n = @@ROWCOUNT",
     "DECLARE @n INT\nEXEC dbo.p @n OUTPUT\nSELECT @n", "1"},
    {"rowcount_read_right_after_a_select_into_variables",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL)\nINSERT GTabJ(ID) VALUES(1), (2), (3)\nGO\n"
     "CREATE PROCEDURE dbo.p @n INT OUTPUT AS\nDECLARE @x INT\nSELECT @x = ID FROM GTabJ WHERE ID > 1\n"
     "SELECT @n = @@ROWCOUNT",
     "DECLARE @n INT\nEXEC dbo.p @n OUTPUT\nSELECT @n", "2"},
    {"error_in_a_module_is_at_error_of_the_caller",
     "CREATE TABLE dbo.GTabJ(ID INT NOT NULL PRIMARY KEY)\nINSERT GTabJ(ID) VALUES(1)\nGO\n"
     "CREATE PROCEDURE dbo.p AS INSERT GTabJ(ID) VALUES(1)",
     "DECLARE @e INT\nEXEC dbo.p\nSET @e = @@ERROR\nSELECT @e", "", 2627, ""},
};

const std::string kDvakrat = std::string(kDotazy) +
                             "\nGO\nCREATE FUNCTION dbo.dvakrat(@m INT) RETURNS INT AS\nBEGIN\n"
                             "RETURN ISNULL(@m, 0) * 2\nEND";
const std::string kFunkceT =
    std::string(kDotazy) +
    "\nGO\nCREATE FUNCTION dbo.t(@k NVARCHAR(10)) RETURNS TABLE AS RETURN (SELECT ID, "
    "Mnozstvi FROM GTabJ WHERE Kod = @k)";
const std::string kFunkceTBezZavorek = std::string(kDotazy) +
                                       "\nGO\nCREATE FUNCTION dbo.t(@k NVARCHAR(10)) RETURNS TABLE AS RETURN "
                                       "SELECT ID, Kod FROM GTabJ WHERE Kod = @k";

const LanguageCase kFunctions[] = {
    {"scalar_function_in_an_expression",
     "CREATE FUNCTION dbo.f(@a INT, @b INT) RETURNS INT AS\nBEGIN\nRETURN @a * 10 + @b\nEND",
     "SELECT dbo.f(1, 2) + 1", "13"},
    {"scalar_function_per_row", kDvakrat.c_str(),
     "SELECT Kod, dbo.dvakrat(Mnozstvi) FROM GTabJ WHERE dbo.dvakrat(Mnozstvi) > 2 ORDER BY ID",
     "b|4;c|8;d|4"},
    {"the_value_takes_the_returned_type",
     "CREATE FUNCTION dbo.f() RETURNS NVARCHAR(3) AS\nBEGIN\nDECLARE @t NVARCHAR(10) = N'abcdef'\n"
     "RETURN @t\nEND",
     "SELECT dbo.f()", "abc"},
    {"a_function_is_one_nesting_level_down",
     "CREATE FUNCTION dbo.n() RETURNS INT AS\nBEGIN\nRETURN @@NESTLEVEL\nEND", "SELECT dbo.n()", "1"},
    {"too_few_arguments_is_313", "CREATE FUNCTION dbo.f(@a INT) RETURNS INT AS\nBEGIN\nRETURN @a\nEND",
     "SELECT dbo.f()", "", 313},
    {"too_many_arguments_is_8144", "CREATE FUNCTION dbo.f(@a INT) RETURNS INT AS\nBEGIN\nRETURN @a\nEND",
     "SELECT dbo.f(1, 2)", "", 8144},
    {"an_unknown_function_is_4121", "", "SELECT dbo.nic(1)", "", 4121},
    {"inline_table_function_in_from", kFunkceT.c_str(),
     "SELECT x.ID, ISNULL(x.Mnozstvi, -1) FROM dbo.t(N'b') x ORDER BY x.ID", "2|2;3|-1"},
    {"inline_table_function_joined", kFunkceTBezZavorek.c_str(),
     "SELECT COUNT(*) FROM GTabK k INNER JOIN dbo.t(N'b') t ON t.Kod = k.Kod", "2"},
};

struct SimJazyk : ::testing::Test {
  std::vector<std::string> sent;

  static std::vector<std::string> batches(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
      std::size_t at = text.find("\nGO\n", from);
      out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
      if (at == std::string::npos) return out;
      from = at + 4;
    }
  }

  void runCases(const LanguageCase* begin, const LanguageCase* end) {
    for (const LanguageCase* c = begin; c != end; ++c) {
      SCOPED_TRACE(c->name);
      host::SimDatabase db;
      if (*c->setup)
        for (const auto& b : batches(c->setup)) {
          sent.push_back(b);
          try {
            db.execute(b);
          } catch (const host::SqlError& e) {
            ADD_FAILURE() << "setup: " << e.number() << " " << e.what();
          }
        }
      sent.push_back(c->batch);
      int error = 0;
      std::string message;
      std::vector<std::string> got;
      try {
        host::BatchResult r = db.execute(c->batch);
        if (!r.resultSets.empty()) got = sim_test::SimPrikazy::lines(r.resultSets.back());
      } catch (const host::SqlError& e) {
        error = e.number();
        message = e.what();
      }
      EXPECT_EQ(error, c->error) << message;
      if (*c->after) {
        sent.push_back(c->after);
        host::BatchResult r = db.execute(c->after);
        got = r.resultSets.empty() ? std::vector<std::string>{}
                                   : sim_test::SimPrikazy::lines(r.resultSets.back());
      } else if (c->error) {
        continue;
      }
      std::string rows;
      for (const auto& line : got) rows += (rows.empty() ? "" : ";") + line;
      EXPECT_EQ(rows, c->rows);
    }
  }
  void TearDown() override { EXPECT_EQ(tsql::GrammarFailures(sent), std::vector<std::string>{}); }
};

TEST_F(SimJazyk, ProceduresBindTheirParametersNestAndReturnAsTheServerDoes) {
  runCases(std::begin(kProcedures), std::end(kProcedures));
}

TEST_F(SimJazyk, TableVariablesAndTemporaryTablesLiveInTheirScopes) {
  runCases(std::begin(kTemporary), std::end(kTemporary));
}

TEST_F(SimJazyk, TriggersFireOncePerStatementWithInsertedAndDeleted) {
  runCases(std::begin(kTriggers), std::end(kTriggers));
}

TEST_F(SimJazyk, CursorsReadTheirRowsAndKeepTheirScope) {
  runCases(std::begin(kCursors), std::end(kCursors));
}

}  // namespace

namespace {

TEST_F(SimJazyk, QueriesWithDistinctAggregatesOuterJoinsApplyAndTop) {
  runCases(std::begin(kQueries), std::end(kQueries));
}

}  // namespace

namespace {

TEST_F(SimJazyk, UserFunctionsRunInExpressionsAndInFrom) {
  runCases(std::begin(kFunctions), std::end(kFunctions));
}

}  // namespace
