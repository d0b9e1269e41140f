// The session of the simulated server: a batch run to its end, kept or undone, and the open transaction.
#include "SimEngine.h"

#include "SimRunner.h"

namespace host {

void SimEngine::rollbackOpenTransaction() {
  if (trancount_ == 0) return;
  std::string current = state_.current;
  if (transactionStart_) {
    simKeepIdentityCounters(*transactionStart_, state_);
    state_ = std::move(*transactionStart_);
  }
  state_.current = current;
  transactionStart_.reset();
  trancount_ = 0;
  doomed_ = false;
  savePoints_.clear();
  transactionName_.clear();
}

void SimEngine::endSession() {
  rollbackOpenTransaction();
  xactAbort_ = false;
  doomed_ = false;
  error_ = 0;
  lastIdentity_ = 0;
  hasIdentity_ = false;
  globalCursors_.clear();
  fetchStatus_ = -9;
  identityInsertDatabase_.clear();
  identityInsertTable_ = 0;
}

BatchResult SimEngine::execute(const std::string& sql) {
  // What a batch the engine does not understand must leave as it was.
  SimState batchStart = state_;
  int trancount = trancount_;
  std::optional<SimState> transactionStart = transactionStart_;
  std::vector<SavePoint> savePoints = savePoints_;
  std::string transactionName = transactionName_;
  bool xactAbort = xactAbort_, doomed = doomed_;
  int error = error_;
  firstError_.reset();
  tries_.clear();
  caught_.clear();
  std::vector<ResultSet> results;
  std::vector<DatabaseMessage> messages;
  bool understood = true;
  try {
    // A batch that does not compile runs nothing.
    SimRunner check(*this, sql, 0);
    check.run(false);
    SimRunner runner(*this, sql, check.parse(), 0);
    try {
      runner.run(true);
    } catch (const SimRaised&) {
      // The error ended the batch; raise() recorded it and rolled back what it rolls back.
    } catch (const SqlError& e) {
      if (!firstError_) firstError_ = e;
    }
    results = std::move(runner.results);
    messages = std::move(runner.messages);
    understood = !runner.bodyNotUnderstood;
  } catch (const SimNotUnderstood& e) {
    state_ = std::move(batchStart);
    trancount_ = trancount;
    transactionStart_ = std::move(transactionStart);
    savePoints_ = std::move(savePoints);
    transactionName_ = transactionName;
    xactAbort_ = xactAbort;
    doomed_ = doomed;
    error_ = error;
    firstError_.reset();
    if (strict_)
      throw SqlError(kSimNotUnderstoodError, 16,
                     std::string("The simulated database does not understand the batch: ") + e.what() + ".");
    return BatchResult{{}, false};
  }
  tries_.clear();
  caught_.clear();
  if (doomed_ && trancount_ > 0) {
    rollbackOpenTransaction();
    if (!firstError_)
      firstError_ = SqlError(
          3998, 16,
          "Uncommittable transaction is detected at the end of the batch. The transaction is rolled back.");
  }
  if (firstError_) {
    SqlError e = *firstError_;
    firstError_.reset();
    throw e;
  }
  BatchResult out{std::move(results), understood};
  out.messages = std::move(messages);
  return out;
}

}  // namespace host
