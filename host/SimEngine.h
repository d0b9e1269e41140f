// Runs batches of T-SQL against the simulated database's state: control flow, variables, transactions,
// dynamic SQL, DML on the row store, single-table SELECT, and the schema statements of SimDdl. The engine
// keeps the session; SimRunner (SimRunner.h) parses and runs the statements of one batch.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Database.h"
#include "SimModel.h"

namespace host {

struct SimCursorState;

//! The error a strict simulated database raises for a batch it does not understand (a number no SQL Server
//! message uses and RAISERROR with a text never gives).
constexpr int kSimNotUnderstoodError = 59999;

//! What the engine asks of its owner.
class SimEngineHooks {
 public:
  virtual ~SimEngineHooks() = default;
  //! Called before a statement runs with its text; `topLevel` for a statement of the batch itself
  //! (not one inside IF, BEGIN...END or EXEC). Throws SqlError to fail the statement.
  virtual void beforeStatement(const std::string& text, bool topLevel) = 0;
  //! The login SUSER_SNAME() gives.
  virtual std::string login() const = 0;
};

//! One connection's view of the simulated server: it runs batches against the shared state and keeps what
//! SQL Server keeps per session (open transaction and its save points, XACT_ABORT, @@ERROR, @@IDENTITY).
class SimEngine {
 public:
  SimEngine(SimState& state, SimEngineHooks& hooks) : state_(state), hooks_(hooks) {}
  //! Runs a batch. A batch with a statement the engine does not understand runs nothing and comes back
  //! with `understood` false. An error ends the statement, the scope or the batch as on SQL Server (see
  //! SimDatabase.h); the batch then throws the first error it raised that no CATCH block took, after the
  //! statements that still ran have kept their effects.
  BatchResult execute(const std::string& sql);
  int transactionCount() const { return trancount_; }
  //! Strict (the default): a batch the engine does not understand, or a module body it cannot parse, is the
  //! error kSimNotUnderstoodError. Lenient: it comes back with `understood` false (a module is stored).
  void setStrict(bool strict) { strict_ = strict; }
  bool strict() const { return strict_; }
  //! Rolls back an open transaction (the connection closes).
  void rollbackOpenTransaction();
  //! The connection ends (an error of severity 20 to 25): its transaction is rolled back, and its SET
  //! options, @@ERROR, @@IDENTITY, cursors and IDENTITY_INSERT table go with it.
  void endSession();

 private:
  friend class SimRunner;
  SimState& state_;
  SimEngineHooks& hooks_;
  int trancount_ = 0;
  std::optional<SimState> transactionStart_;
  std::int64_t lastIdentity_ = 0;
  bool hasIdentity_ = false;

  struct SavePoint {
    std::string name;
    SimState state;
  };
  struct ActiveTry {
    int id;
    int depth;
  };
  bool strict_ = true;
  //! SET XACT_ABORT: lasts across batches, like every SET option.
  bool xactAbort_ = false;
  //! The transaction can only be rolled back (XACT_STATE() = -1).
  bool doomed_ = false;
  //! @@ERROR: the number of the last statement's error, 0 after a statement that succeeded.
  int error_ = 0;
  std::string transactionName_;
  std::vector<SavePoint> savePoints_;
  //! TRY blocks running now, innermost last, and the errors the CATCH blocks running now handle.
  std::vector<ActiveTry> tries_;
  std::vector<SqlError> caught_;
  int nextTry_ = 0;
  //! The first error of the running batch that no CATCH block handled: what the client is told.
  std::optional<SqlError> firstError_;
  //! GLOBAL cursors of the connection, by folded name, and @@FETCH_STATUS (one value per connection).
  std::map<std::string, std::shared_ptr<SimCursorState>> globalCursors_;
  int fetchStatus_ = -9;
  //! SET IDENTITY_INSERT ... ON: the one table of the session (its database and object ID) that takes
  //! explicit identity values.
  std::string identityInsertDatabase_;
  int identityInsertTable_ = 0;
  //! The triggers running now (a trigger does not fire itself again: RECURSIVE_TRIGGERS is OFF).
  std::set<int> runningTriggers_;
};

}  // namespace host
