// Runs batches of T-SQL against the simulated database's state: control flow, variables, transactions,
// dynamic SQL, DML on the row store, single-table SELECT, and the schema statements of SimDdl.
#pragma once
#include <optional>
#include <string>

#include "Database.h"
#include "SimModel.h"

namespace host {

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

class SimEngine {
 public:
  SimEngine(SimState& state, SimEngineHooks& hooks) : state_(state), hooks_(hooks) {}
  //! Runs a batch. A batch with a statement the engine does not understand runs nothing and comes back
  //! with `understood` false; an SqlError ends the batch (and rolls back an open transaction).
  BatchResult execute(const std::string& sql);
  int transactionCount() const { return trancount_; }

 private:
  friend class SimRunner;
  SimState& state_;
  SimEngineHooks& hooks_;
  int trancount_ = 0;
  std::optional<SimState> transactionStart_;
  std::int64_t lastIdentity_ = 0;
  bool hasIdentity_ = false;
};

}  // namespace host
