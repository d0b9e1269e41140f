// One batch, or the text of an EXEC, running on a SimEngine: it parses the statements, runs them and ends
// what an error ends. The members are defined by statement family: SimRunner.cpp (statements, errors,
// names), SimRunnerControl.cpp, SimRunnerSchema.cpp, SimRunnerQuery.cpp and SimRunnerData.cpp.
#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"
#include "SimDdl.h"
#include "SimEngine.h"
#include "SimEval.h"
#include "SimExpression.h"
#include "SimModel.h"
#include "SimTokenizer.h"
#include "SimType.h"

namespace host {

//! A single-table SELECT.
struct SimQuery {
  struct Item {
    SimExprPtr expr;
    std::string alias;
    std::string assign;  // @variable = expression
  };
  std::vector<Item> items;
  bool distinct = false;
  std::optional<long> top;
  std::vector<std::string> from;
  std::string alias;
  SimExprPtr where;
  std::vector<std::pair<SimExprPtr, bool>> orderBy;
  //! Joins, APPLY, derived tables, table variables, GROUP BY, HAVING or UNION: parsed, but not run.
  bool complex = false;
};

//! A declared variable of a batch.
struct SimVariable {
  SimType type;
  SimValue value;
};

//! How far an error reaches: its statement, its scope (a compile error ends the batch or the EXEC it is
//! raised in), or the whole batch.
enum class SimReach { Statement, Scope, Batch };

//! An error on its way out of the statements it ends.
struct SimRaised {
  SqlError error;
  SimReach reach;
  bool rollback;
  int depth;
};

//! An error that a CATCH block takes; it unwinds to the TRY block `target`.
struct SimCaught {
  SqlError error;
  int target;
};

//! Where an error comes from: a failing statement, RAISERROR or THROW.
enum class SimOrigin { Statement, Raiserror, Throw };

//! The server's error text for a write in a transaction that can only be rolled back.
inline constexpr const char* kDoomed =
    "The current transaction cannot be committed and cannot support operations that write to the log file. "
    "Roll back the transaction.";

class SimRunner : public SimEvalScope {
 public:
  SimRunner(SimEngine& engine, const std::string& sql, int depth)
      : e_(engine), sql_(sql), tokens_(tokenizeSql(sql)), c_(tokens_), depth_(depth) {}

  //! Parses the whole text; with `execute` also runs it.
  void run(bool execute);

  std::vector<ResultSet> results;
  //! A module body the simulated database could not parse was stored all the same (lenient mode only).
  bool bodyNotUnderstood = false;

  // --- SimEvalScope: what the batch itself offers to expressions ---
  SimValue column(const SimExpr& ref) override {
    throw SqlError(207, 16, "Invalid column name '" + ref.text + "'.");
  }
  SimValue variable(const std::string& name) override;
  std::vector<std::vector<SimValue>> subquery(const SimQuery& q) override;
  std::optional<SimValue> function(const std::string& name, const std::vector<SimValue>& args) override;

 private:
  // --- statements and errors (SimRunner.cpp) ---
  bool live() const { return !returned_ && goto_.empty() && !break_ && !continue_; }
  SimSubqueryParser subParser();
  SimExprPtr expr() { return parseSimExpression(c_, subParser()); }
  std::string textOf(std::size_t from, std::size_t to) const;
  void statementList(bool run, bool untilEnd);
  void statement(bool run);
  void fail(const SqlError& err, SimOrigin origin);
  void raise(const SimRaised& r);
  void perform(bool run);

  // --- names (SimRunner.cpp) ---
  SimSchema& schemaFor(const std::vector<std::string>& parts);
  SimDdl ddl(const std::vector<std::string>& parts) { return SimDdl(schemaFor(parts), *this); }
  SimTable& tableFor(const std::vector<std::string>& parts);
  SimTable& alterTarget(const std::vector<std::string>& parts);
  SimValue objectId(const std::vector<SimValue>& args);

  // --- control, variables and EXEC (SimRunnerControl.cpp) ---
  std::string transactionName(bool run);
  static SimExprPtr node(const std::string& variable);
  void beginTransaction(const std::string& name = {});
  void commitTransaction();
  void rollbackTransaction(const std::string& name = {});
  void savePoint(const std::string& name);
  void tryBlock(bool run);
  void whileLoop(bool run);
  void throwStatement(bool run);
  void raiserror(bool run);
  void declare(bool run);
  void declareCursor(bool run);
  void assign(const std::string& name, const SimValue& value);
  void set(bool run);
  void runNested(const std::string& text, bool run);
  void exec(bool run);
  void callProcedure(const std::vector<std::string>& parts, const std::vector<SimExprPtr>& argExprs);

  // --- schema statements (SimRunnerSchema.cpp) ---
  void tableDefinition(std::vector<SimColumnDef>* columns = nullptr,
                       std::vector<SimConstraintDef>* constraints = nullptr);
  std::vector<std::string> columnList();
  std::optional<bool> clusteredOption();
  void referentialActions();
  bool startsTableConstraint() const;
  SimConstraintDef tableConstraint(bool allowDefaultFor);
  SimColumnDef columnDef();
  void createTable(bool run);
  void createIndex(bool run);
  void module(bool run, bool alter, std::size_t startToken);
  void parameter();
  void moduleOptions();
  void moduleBody(const std::string& word);
  void createOrAlter(bool run);
  void alterTable(bool run);
  void drop(bool run);
  void grant(bool run);

  // --- queries (SimRunnerQuery.cpp) ---
  void tableHints(bool bare = false);
  std::string sourceAlias(SimCursor& c);
  void hintsAt(SimCursor& c, bool bare);
  void tableSource(SimCursor& c, SimQuery& q, bool first);
  void fromClause(SimCursor& c, SimQuery& q);
  std::shared_ptr<SimQuery> parseQuery(SimCursor& c);
  std::vector<std::vector<SimValue>> runQuery(const SimQuery& q, std::vector<std::string>& names);
  void select(bool run);

  // --- data changes (SimRunnerData.cpp) ---
  std::string databaseOf(const std::vector<std::string>& parts) { return schemaFor(parts).name; }
  std::vector<std::string> dmlTarget(bool& complex);
  void insert(bool run);
  void update(bool run);
  void remove(bool run);

  SimEngine& e_;
  std::string sql_;
  std::vector<SimToken> tokens_;
  SimCursor c_;
  int depth_;
  int nesting_ = 0;
  bool returned_ = false;
  bool break_ = false, continue_ = false;
  //! The running statement raised an error that did not end it abnormally (RAISERROR, a statement error).
  bool raised_ = false;
  bool lenientBodies_ = false;
  std::string goto_;
  long rowcount_ = 0;
  std::map<std::string, SimVariable> vars_;
};

}  // namespace host
