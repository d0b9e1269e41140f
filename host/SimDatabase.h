// The simulated database backend of the host substitute: an in-memory stand-in for one or more SQL Server
// databases that understands the statements the plug-in sends and refuses what SQL Server refuses.
//
// Run (parsed and executed):
//  - the schema reader's catalog queries (tables, regular and computed columns, key constraints, defaults and
//    checks, foreign keys, procedures, functions and the rights of PUBLIC on them, triggers with NOT LIKE /
//    LIKE, indexes), answered in the server's forms (SimCatalog.h); stored expressions in the server's
//    normalised text (SimExpression.h);
//  - CREATE TABLE with columns (types, IDENTITY, NULL / NOT NULL, COLLATE, computed AS) and inline or table
//    constraints (PRIMARY KEY, UNIQUE, CHECK, DEFAULT, FOREIGN KEY / REFERENCES); DROP TABLE; TRUNCATE TABLE;
//  - ALTER TABLE ADD column / computed column / constraint (DEFAULT ... FOR included), ALTER COLUMN, DROP
//    COLUMN, DROP CONSTRAINT, [WITH CHECK | WITH NOCHECK] CHECK / NOCHECK CONSTRAINT, ENABLE / DISABLE
//    TRIGGER; ENABLE / DISABLE TRIGGER ... ON;
//  - CREATE [UNIQUE] [CLUSTERED | NONCLUSTERED] INDEX, DROP INDEX t.i and DROP INDEX i ON t; EXEC sp_rename
//    for indexes, columns and objects;
//  - CREATE / ALTER / DROP of PROCEDURE, FUNCTION, TRIGGER and VIEW (texts kept as sent), GRANT;
//  - USE, EXEC(text) and sp_executesql (the database switched inside lasts until it ends), EXEC
//    dbo.hp_ZapisDoZurnalu (the host's journal);
//  - DECLARE, SET @v, SET options (XACT_ABORT takes effect), IF / ELSE, WHILE with BREAK / CONTINUE, BEGIN
//    ... END, GOTO and labels, RETURN, RAISERROR, THROW, PRINT, BEGIN TRY / CATCH, BEGIN / COMMIT / ROLLBACK
//    TRANSACTION with names, SAVE TRANSACTION; @@ERROR, @@TRANCOUNT, XACT_STATE() and ERROR_NUMBER(),
//    ERROR_MESSAGE(), ERROR_SEVERITY(), ERROR_STATE();
//  - SELECT over tables, views, common table expressions, derived tables, table variables and inline table
//    functions with inner, left, right, full and cross joins and CROSS / OUTER APPLY of a derived table
//    (WHERE, GROUP BY, HAVING, ORDER BY, TOP n and TOP (expression), DISTINCT, UNION [ALL], COUNT / MIN /
//    MAX / SUM / AVG with DISTINCT, assignment to variables, EXISTS, IN and scalar subqueries that may refer
//    to the query around them, [NOT] BETWEEN, table hints; 209 for a name two sources have, 4104 for a
//    qualifier no source has, 8120, 8121 and 8127 for a column neither grouped nor aggregated), INSERT VALUES
//    / SELECT / DEFAULT VALUES, UPDATE and DELETE with TOP (n), WHERE, table hints and FROM with joins,
//    WITH ... MERGE (WHEN [NOT] MATCHED [BY SOURCE]; 8672 for a target row two source rows match, 10713
//    without its semicolon), on the row store; #tables; SET IDENTITY_INSERT (8101, 8106, 8107, 544);
//    DATEADD and ROUND among the built-in functions;
//  - stored procedures created in the database, run on EXEC from their text one nesting level down:
//    parameters with defaults, positional and named arguments, DEFAULT, OUTPUT (179, 8162), RETURN n and
//    EXEC @r, 201, 119, 8143, 8144, 8145, @@NESTLEVEL and 217 beyond 32 levels, 266 for a transaction count
//    the procedure changed, SET options that revert when it ends, its #tables dropped when it ends (those of
//    its callers visible), errors reaching the caller's TRY; scalar functions (dbo.f(...)) in expressions
//    and inline table functions in FROM, likewise;
//  - AFTER triggers (FOR / AFTER INSERT, UPDATE, DELETE), fired once per statement, also for no rows, with
//    `inserted` and `deleted` (286 when written), @@ROWCOUNT of the statement and XACT_ABORT ON inside, an
//    autocommitted statement being the transaction they run in; a trigger does not fire itself; a ROLLBACK
//    in one undoes the statement and the transaction, lets the trigger finish and ends the batch (3609);
//  - table variables (DECLARE @t TABLE with IDENTITY, keys, checks and defaults) of their batch or module,
//    left alone by ROLLBACK (1087 outside their scope);
//  - cursors: DECLARE ... CURSOR [LOCAL | GLOBAL] [FORWARD_ONLY | SCROLL] [STATIC | FAST_FORWARD]
//    [READ_ONLY ...] FOR query, ISO INSENSITIVE / SCROLL, OPEN (the rows as they are then), FETCH NEXT /
//    PRIOR / FIRST / LAST / ABSOLUTE / RELATIVE [INTO], @@FETCH_STATUS per connection, CLOSE, DEALLOCATE,
//    LOCAL ones ending with their scope; 16905, 16911, 16915, 16916, 16917;
//  - CREATE VIEW binds its objects as the server does (208 for a missing table or view, 4506 and 4511 for
//    its column names); a view is read by running its SELECT;
//  - the host's procedures hp_NajdiPrvniVolny (the first free number; the return value or a result set),
//    hp_ExterniTabulka (the _EXT table and its "_" column) and hp_ZapisDoZurnalu, and those of the
//    handling-unit module that every fresh database holds (SimRunnerHost.cpp); the host's data model of the
//    warehouse features with its realization procedures, added by addHostModel (SimHostModel.cpp).
// Parsed only (a module body may use them; a batch that runs one is not understood): GROUP BY ALL / ROLLUP /
// CUBE, derived column lists, TOP PERCENT and WITH TIES, UPDATE / DELETE TOP with FROM, APPLY of a table
// function, cursor variables, KEYSET and DYNAMIC cursors, INSTEAD OF triggers, multi-statement table
// functions, built-in functions the simulation does not evaluate, other system tables and catalog
// functions. Foreign keys are checked when created but not enforced on data.
//
// Checked as SQL Server checks them: the bodies of CREATE / ALTER PROCEDURE, FUNCTION, TRIGGER and VIEW are
// parsed (nothing of them runs) when the module is created; a call of a function that is not a built-in is
// 195 when the batch is compiled; integer conversions and int arithmetic that do not fit are 8115 (220 with
// the value for smallint and tinyint), never wrapped; an identity value once handed out is never handed out
// again, also when its insert fails or its transaction rolls back.
//
// Strict mode (the default): a batch with a statement the simulation does not understand, or a module body it
// cannot parse, fails with error kSimNotUnderstoodError (59999, severity 16, "The simulated database does not
// understand the batch: <what>.") and runs nothing. Lenient mode (setStrict(false)): such a batch runs
// nothing and comes back with `understood` false, except that a module whose body it cannot parse is stored
// as sent.
//
// Errors, as SQL Server without and with SET XACT_ABORT ON:
//  - most errors end only their statement (2627, 2601, 547, 515, 8152, 8115, 220, 3902, DDL errors such as
//    2714, 3701, 4922, 4928, 5074): the batch goes on, @@ERROR holds the number until the next statement, an
//    open transaction stays open;
//  - compile errors (208 and 207 of deferred name resolution, 137, 195, 156, ...) end their scope: the batch,
//    or only the EXEC(text) they are raised in (the batch around it goes on); a TRY block of the same scope
//    does not take them, one of a calling scope does; an open transaction stays open;
//  - conversion failures (245, 241, 8114, 8169, 529) and the deadlock victim (1205) end the batch and roll
//    back the transaction;
//  - RAISERROR of severity 11 to 18 ends nothing, also under XACT_ABORT (@@ERROR 50000 or the number given);
//    THROW ends the batch (rolling back under XACT_ABORT);
//  - with XACT_ABORT ON every other error ends the batch and rolls back the transaction;
//  - TRY / CATCH takes errors of severity 11 to 19; an error that would have rolled back leaves the
//    transaction doomed (XACT_STATE() -1): writes and COMMIT fail with 3930, and a doomed transaction left at
//    the end of the batch is rolled back with 3998;
//  - an error of severity 20 to 25 (only an injected one: see failAt) ends the connection as on the server:
//  no
//    CATCH block takes it, its batch ends and its transaction is rolled back, its #tables and SET options go;
//    a connection from connect() then fails every further batch, this object's own connection starts anew
//    (as a client that connects again);
//  - the batch then throws the first error no CATCH block took (what the client sees); the statements that
//    ran after it keep their effects, and the result sets are lost.
//
// Sessions: execute() runs on this object's own connection; connect() opens further ones. Each connection is
// a session of its own: the database USE chose, #tables, the open transaction and its save points,
// XACT_ABORT, @@ERROR and @@IDENTITY; a transaction left open at the end of a batch stays open in its
// session. Connections may run on different threads: one batch runs at a time, and a session whose
// transaction is open keeps the database until it commits or rolls back, so no other session sees its changes
// half done (the others wait; a wait of 30 seconds fails with 1222 instead of hanging). Closing a connection
// rolls its transaction back.
#pragma once
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Database.h"
#include "FileLock.h"
#include "SimEngine.h"
#include "SimModel.h"

namespace re2 {
class RE2;
}

namespace host {

class SimDatabase : public Database, private SimEngineHooks {
 public:
  //! An empty host database named `name` with the host tables the plug-in reads and writes (TabHGlob holds
  //! its one row) and the handling-unit module installed (its tables, views and the rows of its three
  //! browses).
  explicit SimDatabase(const std::string& name = "Orbeno");
  //! How long load() waits for another run on the same file by default.
  static constexpr std::chrono::milliseconds kLockWait{std::chrono::seconds(120)};

  //! "sim" gives an empty database in memory; "sim:FILE" the state of FILE (created on flush when missing).
  static std::unique_ptr<SimDatabase> open(const std::string& option,
                                           std::chrono::milliseconds lockWait = kLockWait);
  //! The state saved in `path`, which flush() then writes back; a missing file gives the empty database.
  //! One database at a time holds a file, from load to its end: the lock file `path`.lock beside it says
  //! so; another load waits for it at most `lockWait`, then throws LockTimeout. A `path` through symbolic
  //! links means the file they lead to: it is locked by its real path and replaced where it lives. Holding
  //! the lock, the load removes temporary files a save of this state file left when it was killed.
  static std::unique_ptr<SimDatabase> load(const std::string& path,
                                           std::chrono::milliseconds lockWait = kLockWait);
  //! The lock file of the state file `path`: beside the file its links lead to.
  static std::string lockPath(const std::string& path);

  //! Runs a batch on this object's own connection (the one setup() and the tests use).
  BatchResult execute(const std::string& sql) override;
  //! Another connection to the same server: its own session (USE, #tables, transaction, XACT_ABORT, @@ERROR),
  //! the same databases. It starts in the database this object's connection is in; it must not outlive it.
  std::unique_ptr<Database> connect();
  //! Writes the state to the file it was loaded from, if any.
  void flush() override;
  //! What the databases hold, as one text: their objects and the rows of their tables, without what runs
  //! move on by themselves (the journal, object IDs and the counters of IDs and identity values) and without
  //! the values of the columns named in `leftOut` (in any table). Two states with equal contents hold the
  //! same objects and data.
  std::string contents(const std::set<std::string>& leftOut = {}) const;
  //! The databases as they are now, for sameContents(): a copy that costs a pointer per table and module
  //! (they are shared until written).
  SimState snapshot() const;
  //! Whether the databases hold what they held when `before` was taken, as contents(leftOut) compares
  //! them; only what was written since is read.
  bool sameContents(const SimState& before, const std::set<std::string>& leftOut = {}) const;
  //! Lets go of the file the state was loaded from: the state stays in memory as a copy that flush() no
  //! longer writes, and the file's lock is released for other runs.
  void detach();
  //! Writes the whole state (without temporary tables) as JSON, replacing the file as a whole.
  void save(const std::string& path) const;

  //! The login, the user's languages and the legislation given on the command line.
  void setEnvironment(const DatabaseEnvironment& env) override;
  //! Strict (the default): a statement the simulated database does not understand, or a module body it cannot
  //! parse, fails with kSimNotUnderstoodError. Lenient: the batch runs nothing and comes back with
  //! `understood` false (a module is stored as sent all the same).
  void setStrict(bool strict);
  bool strict() const { return engine_.strict(); }
  //! The login SUSER_SNAME() gives (default "sa").
  void setLogin(const std::string& login) { login_ = login; }
  std::string login() const override { return login_; }
  //! Adds the host's data model of the warehouse features to the current database: the document, stock,
  //! batch, inventory, production, location and print-form tables and the host procedures the plug-in
  //! calls (SimHostModel.cpp). Tests that seed those tables themselves leave it out.
  void addHostModel();
  //! Adds an empty database (for catalogs that place objects in another database).
  void addDatabase(const std::string& name);
  //! Runs set-up SQL: not counted, never failed by injection; throws std::logic_error when not understood.
  void setup(const std::string& sql);
  //! Writes the plug-in information row of `systemName`.
  void setPluginInfo(const std::string& systemName, const std::string& version, bool changesOk);
  //! Writes the TabUziv row of a login with its two languages.
  void setUserLanguages(const std::string& login, int language, int secondLanguage);
  //! Sets TabHGlob.Legislativa.
  void setLegislation(int code);

  //! The databases, and the current database and #tables of this object's own connection.
  SimState& state();
  const SimState& state() const { return const_cast<SimDatabase*>(this)->state(); }
  const std::vector<SimJournalEntry>& journal() const { return state_.journal; }

  //! Fails the `ordinal`-th statement (counting from 1 the statements of all batches run from now on).
  void failAt(int ordinal, const SqlError& error);
  //! Fails the next `times` statements in whose text `pattern` (RE2 syntax, "." matching line breaks too)
  //! is found (0: every one). Throws std::invalid_argument for a pattern RE2 cannot run.
  void failMatching(const std::string& pattern, const SqlError& error, int times = 1);
  //! Statements of batches run so far (the count failAt uses).
  int statementCount() const { return count_; }

 private:
  friend class SimConnection;
  //! What a connection keeps of its own; its current database and #tables sit in `state_` while it runs.
  struct Session {
    SimEngine& engine;
    std::string current;
    SimSchema temp{"tempdb"};
    //! A fatal error (severity 20 to 25) ended the connection: it runs no further batch.
    bool closed = false;
  };
  //! A fatal error ended `session`'s connection (the caller holds the mutex and the session is installed).
  void endConnection(Session& session);
  //! Runs a batch of `session` once the database is free for it (see the header comment).
  BatchResult run(Session& session, const std::string& sql, bool setup);
  //! The connection closes: its open transaction is rolled back and the database freed.
  void close(Session& session);
  //! Puts the session's current database and #tables into `state_` (the caller holds the mutex).
  void install(Session& session);

  void beforeStatement(const std::string& text, bool topLevel) override;

  struct Failure {
    int ordinal = 0;
    std::shared_ptr<const re2::RE2> pattern;  //!< none: by ordinal
    int times = 1;
    SqlError error;
  };

  SimState state_;
  SimEngine engine_{state_, *this};
  Session main_{engine_, {}, SimSchema{"tempdb"}};
  Session* installed_ = &main_;
  std::mutex mutex_;
  std::condition_variable freed_;
  //! The session that holds the database: the one running a batch, or one whose transaction is open.
  Session* owner_ = nullptr;
  std::string login_ = "sa";
  std::string path_;
  FileLock lock_;
  int count_ = 0;
  bool inSetup_ = false;
  std::vector<Failure> failures_;
};

}  // namespace host
