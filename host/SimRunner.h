// One batch, or the text of an EXEC, running on a SimEngine: it parses the statements, runs them and ends
// what an error ends. The members are defined by statement family: SimRunner.cpp (statements, errors,
// names), SimRunnerControl.cpp (control, variables, EXEC), SimRunnerModule.cpp (procedures, functions,
// triggers), SimRunnerCursor.cpp, SimRunnerSchema.cpp, SimRunnerQuery.cpp, SimRunnerJoin.cpp (joins, views,
// common table expressions, MERGE), SimRunnerGroup.cpp (grouping), SimRunnerHost.cpp (the procedures the
// server provides itself) and SimRunnerData.cpp (data changes).
#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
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

struct SimQuery;
struct SimMergeClause;
struct SimMergeJoin;
struct SimMergePlan;

//! One source of a FROM clause (or the USING of MERGE): a table, view or common table expression by name,
//! or a derived table, with how it joins the sources before it.
struct SimSource {
  enum class Join { Inner, Left, Cross, Right, Full, CrossApply, OuterApply };
  std::vector<std::string> parts;
  std::shared_ptr<SimQuery> derived;
  std::string alias;
  Join join = Join::Inner;
  SimExprPtr on;
  //! A table function called with these arguments: dbo.f(...).
  bool function = false;
  std::vector<SimExprPtr> functionArgs;
};

//! The name a source is known by in a query: its alias, or its name as written (`fallback` without one).
std::string simExposedName(const SimSource& source, const std::string& fallback);

//! A SELECT: its sources with their joins and APPLY, and the queries UNION adds to it.
struct SimQuery {
  struct Item {
    SimExprPtr expr;
    std::string alias;
    std::string assign;  // @variable = expression
  };
  std::vector<Item> items;
  bool distinct = false;
  std::optional<long> top;
  //! TOP (expression): evaluated when the query runs.
  SimExprPtr topExpr;
  std::vector<std::string> from;
  std::string alias;
  std::vector<SimSource> sources;
  SimExprPtr where;
  std::vector<SimExprPtr> groupBy;
  SimExprPtr having;
  std::vector<std::pair<SimExprPtr, bool>> orderBy;
  struct Union {
    std::shared_ptr<SimQuery> query;
    bool all = false;
  };
  std::vector<Union> unions;
  //! Derived column lists, GROUP BY ALL, ROLLUP or CUBE: parsed, but not run.
  bool complex = false;
  //! GROUP BY or HAVING: the rows are grouped (without GROUP BY all of them form the one group).
  bool grouped() const { return !groupBy.empty() || having; }
};

//! The expression an ORDER BY entry of `q` sorts by: a select-list position (from 1) or an alias stands for
//! its item's expression, anything else for itself.
const SimExpr& orderKeyExpr(const SimQuery& q, const SimExpr& e);
//! Whether the ORDER BY key `a` of `q` sorts before `b`: NULLs first, descending entries reversed.
bool orderKeyBefore(const SimQuery& q, const std::vector<SimValue>& a, const std::vector<SimValue>& b);

//! The rows of one source while a query runs: a table's (with the index of each row in the table), a view's,
//! a common table expression's or a derived table's.
struct SimRelation {
  std::string name;
  std::vector<std::string> columns;
  std::vector<std::vector<SimValue>> rows;
  //! The table the rows come from, and each row's index in it; none for any other source.
  SimTable* table = nullptr;
  std::vector<std::size_t> tableRows;
  int columnIndex(const std::string& column) const;
};

//! A common table expression of WITH: its column names (empty: the query's) and its query.
struct SimCte {
  std::string name;
  std::vector<std::string> columns;
  std::shared_ptr<SimQuery> query;
};

//! The joined rows of a query: per source the index of its row, -1 for the NULL row of a left join.
using SimCombo = std::vector<long>;

//! The aggregate functions (COUNT, MIN, MAX, SUM, AVG) over the rows of a query or of one group of them.
class SimAggregateScope : public SimEvalScope {
 public:
  using At = std::function<SimValue(std::size_t, const SimExpr&)>;
  //! The table name a column belongs to when it is a column of the rows (only an aggregate may use it).
  using OwnsColumn = std::function<std::string(const SimExpr&)>;
  //! The value of a column the rows are grouped by (the group's); none for any other.
  using Grouped = std::function<std::optional<SimValue>(const SimExpr&)>;
  //! Where the expressions stand, for the error a column neither grouped nor aggregated gives.
  enum class Clause { SelectList, Having, OrderBy };
  SimAggregateScope(std::size_t count, At at, OwnsColumn ownsColumn, SimEvalScope& outer,
                    Grouped grouped = {});
  void setClause(Clause clause) { clause_ = clause; }
  //! A grouped column, an outer reference, or 8120 (8121 in HAVING, 8127 in ORDER BY) for a column of the
  //! rows.
  SimValue column(const SimExpr& ref) override;
  SimValue variable(const std::string& n) override { return outer_.variable(n); }
  std::vector<std::vector<SimValue>> subquery(const SimQuery& q, SimEvalScope& outer) override {
    return outer_.subquery(q, outer);
  }
  std::optional<SimValue> function(const std::string& n, const std::vector<SimValue>& a) override {
    return outer_.function(n, a);
  }
  SimValue aggregate(const SimExpr& call) override;
  std::optional<SimValue> userFunction(const SimExpr& call, const std::vector<SimValue>& args) override {
    return outer_.userFunction(call, args);
  }

 private:
  std::size_t count_;
  At at_;
  OwnsColumn owns_;
  SimEvalScope& outer_;
  Grouped grouped_;
  Clause clause_ = Clause::SelectList;
};

//! True when the expression calls an aggregate function.
bool simHasAggregate(const SimExpr& e);

//! A cursor once declared: its query, and once open the rows it reads and where it stands.
struct SimCursorState {
  std::string name;
  std::shared_ptr<SimQuery> query;
  bool scroll = false;
  bool open = false;
  std::vector<std::vector<SimValue>> rows;
  long position = -1;  //!< -1 before the first row, rows.size() after the last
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

//! A text once parsed: its tokens, and the expressions and queries read at statement level by where they
//! start. A runner that checks a text before another runs it hands this on, so the text is parsed once.
struct SimParse {
  explicit SimParse(const std::string& sql) : tokens(tokenizeSql(sql)) {}
  std::vector<SimToken> tokens;
  template <class T>
  struct Parsed {
    T tree;
    std::size_t end;
  };
  std::unordered_map<std::size_t, Parsed<SimExprPtr>> expressions;
  std::unordered_map<std::size_t, Parsed<std::shared_ptr<SimQuery>>> queries;
};

class SimRunner : public SimEvalScope {
 public:
  SimRunner(SimEngine& engine, const std::string& sql, int depth)
      : SimRunner(engine, sql, std::make_shared<SimParse>(sql), depth) {}
  //! A runner over `sql` as `parse` (of the same text) has read it.
  SimRunner(SimEngine& engine, const std::string& sql, std::shared_ptr<SimParse> parse, int depth)
      : e_(engine),
        sql_(sql),
        parse_(std::move(parse)),
        tokens_(parse_->tokens),
        c_(tokens_),
        depth_(depth) {}

  //! Parses the whole text; with `execute` also runs it.
  void run(bool execute);
  //! What this runner has parsed of its text, for a runner that runs it next.
  const std::shared_ptr<SimParse>& parse() const { return parse_; }

  std::vector<ResultSet> results;
  //! PRINT texts and RAISERROR messages of severity 10 or less, in order (what the client is sent).
  std::vector<DatabaseMessage> messages;
  //! A module body the simulated database could not parse was stored all the same (lenient mode only).
  bool bodyNotUnderstood = false;

  // --- SimEvalScope: what the batch itself offers to expressions ---
  //! No source of any query around the reference has it: 207, or 4104 when no source has its qualifier.
  SimValue column(const SimExpr& ref) override;
  SimValue variable(const std::string& name) override;
  //! Runs the subquery with `outer` as the scope its outer references resolve in.
  std::vector<std::vector<SimValue>> subquery(const SimQuery& q, SimEvalScope& outer) override;
  std::optional<SimValue> function(const std::string& name, const std::vector<SimValue>& args) override;
  //! Runs a scalar function created in the database (SimRunnerModule.cpp).
  std::optional<SimValue> userFunction(const SimExpr& call, const std::vector<SimValue>& args) override;

 private:
  // --- statements and errors (SimRunner.cpp) ---
  bool live() const { return !returned_ && goto_.empty() && !break_ && !continue_; }
  SimSubqueryParser subParser();
  SimExprPtr expr();
  std::string textOf(std::size_t from, std::size_t to) const;
  //! The line (from 1) of the batch's text that the byte at `offset` stands on.
  int lineAt(std::size_t offset) const;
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
  //! The table a data change writes: not `inserted` or `deleted` of a trigger (286).
  SimTable& writeTarget(const std::vector<std::string>& parts);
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
  void callProcedure(const std::vector<std::string>& parts, const std::vector<SimExprPtr>& argExprs,
                     const std::vector<std::string>& argNames, const std::vector<bool>& outputs = {});

  // --- stored procedures and triggers (SimRunnerModule.cpp) ---
  //! A parameter of a procedure as its CREATE declares it.
  struct Parameter {
    std::string name;
    SimType type;
    SimExprPtr fallback;
    bool output = false;
  };
  //! Parses the head of a CREATE PROCEDURE text up to AS and leaves the cursor on the body.
  std::vector<Parameter> procedureHead();
  //! Parses the head of a CREATE FUNCTION text up to its body (BEGIN of a scalar function, RETURN of an
  //! inline table function); `returns` is the scalar type, `inlineTable` tells the kinds apart.
  std::vector<Parameter> functionHead(SimType& returns, bool& inlineTable);
  //! Binds the arguments of a function call to its parameters in `inner` (all by position; DEFAULT is
  //! an argument given as nullptr).
  void bindFunctionArguments(SimRunner& inner, const std::string& name, const std::vector<Parameter>& params,
                             const std::vector<SimValue>& args);
  //! Runs a procedure created in `database` with the arguments of an EXEC (nullptr for DEFAULT).
  void runProcedure(const SimModule& m, const std::string& database, const std::vector<SimExprPtr>& argExprs,
                    const std::vector<std::string>& argNames, const std::vector<bool>& outputs);
  //! Runs a module's body in `inner` as one more nesting level: the database, XACT_ABORT and the
  //! temporary tables the module creates end with it; an error that ends its scope ends only the module.
  //! False when such an error ended it.
  bool runModule(SimRunner& inner, const std::string& database, bool dropTemporary);
  //! The rows of an inline table function called in FROM.
  SimRelation tableFunction(const SimSource& s);
  //! Fires the AFTER triggers of `table` for `action` ("INSERT", "UPDATE", "DELETE") once for the statement
  //! that changed the rows: `inserted` and `deleted` hold the new and old rows. `before` is the table as the
  //! statement found it (what a ROLLBACK in a trigger of an autocommitted statement returns to).
  void fireTriggers(const std::string& database, const std::string& table, const std::string& action,
                    std::vector<std::vector<com::Variant>> inserted,
                    std::vector<std::vector<com::Variant>> deleted,
                    const std::vector<std::string>& updatedColumns, const SimTable* before);
  //! Whether a table has a trigger that fires for `action`; no copies are made for tables without one.
  bool hasTrigger(const std::string& database, const std::string& table, const std::string& action);

  // --- cursors (SimRunnerCursor.cpp) ---
  void openCursor(const std::string& name, bool global);
  void fetchCursor(const std::string& name, bool global, const std::string& direction, SimExprPtr offset,
                   const std::vector<std::string>& into);
  void closeCursor(const std::string& name, bool global, bool deallocate);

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
  //! A SELECT read from `c`; one read at statement level from the runner's own cursor is kept in the parse.
  std::shared_ptr<SimQuery> parseQuery(SimCursor& c);
  std::shared_ptr<SimQuery> readQuery(SimCursor& c);
  std::vector<std::vector<SimValue>> runQuery(const SimQuery& q, std::vector<std::string>& names);
  std::vector<std::vector<SimValue>> runOneQuery(const SimQuery& q, std::vector<std::string>& names);
  void select(bool run);

  // --- joins, views, common table expressions and MERGE (SimRunnerJoin.cpp) ---
  const SimCte* cteFor(const std::vector<std::string>& parts) const;
  SimModule* viewFor(const std::vector<std::string>& parts);
  bool isPlainTable(const SimSource& s);
  SimRelation relationOf(const SimSource& s);
  //! The joined rows; an APPLY source gets the rows its query gives for each row before it appended to its
  //! relation.
  std::vector<SimCombo> joinRows(const std::vector<SimSource>& sources, std::vector<SimRelation>& rels,
                                 const SimExpr* where);
  std::vector<std::vector<SimValue>> runJoined(const SimQuery& q, std::vector<std::string>& names);
  //! The rows of a query with GROUP BY, HAVING or aggregates over its joined rows (SimRunnerGroup.cpp).
  std::vector<std::vector<SimValue>> runGrouped(const SimQuery& q, const std::vector<SimRelation>& rels,
                                                const std::vector<SimCombo>& combos);
  std::vector<std::string> queryColumns(const SimQuery& q);
  std::vector<std::string> sourceColumns(const SimSource& s);
  void checkObjects(const SimQuery& q);
  void checkObjects(const SimExpr* e);
  void checkView(const std::vector<std::string>& parts, const SimQuery& q);
  //! The SELECT of a view's text, parsed by `runner` (a runner over that text).
  static std::shared_ptr<SimQuery> viewQuery(SimRunner& runner);
  void withClause(bool run);
  void merge(bool run);
  //! One WHEN clause of a MERGE, read after its WHEN.
  SimMergeClause mergeClause();
  //! Runs a parsed MERGE of `target` (named in it as `tsrc`) from `source`.
  void runMerge(const std::vector<std::string>& target, const SimSource& tsrc, const SimSource& source,
                const SimExpr* on, const std::vector<SimMergeClause>& clauses);
  //! The rows the MATCHED and NOT MATCHED BY SOURCE clauses update or delete, with their new values.
  void planMergeUpdates(const SimTable& table, SimMergeJoin& join, const std::vector<SimMergeClause>& clauses,
                        const std::vector<long>& matchOf, SimMergePlan& plan);
  //! The rows the NOT MATCHED clauses insert, with the columns they write.
  void planMergeInserts(const SimTable& table, SimMergeJoin& join,
                        const std::vector<std::pair<const SimMergeClause*, SimCombo>>& inserts,
                        SimMergePlan& plan);
  //! Changes the table as planned, all or nothing (the identity counter keeps what an insert used).
  void applyMerge(SimTable& table, const std::string& database, SimMergePlan& plan);
  std::size_t targetSource(const std::vector<std::string>& target, const std::vector<SimSource>& sources);
  void updateFrom(bool run, const std::vector<std::string>& target,
                  const std::vector<std::pair<std::string, SimExprPtr>>& sets, const SimQuery& from,
                  const SimExprPtr& where);
  void deleteFrom(const std::vector<std::string>& target, const SimQuery& from, const SimExprPtr& where);

  // --- the host's procedures and the handling-unit module (SimRunnerHost.cpp) ---
  //! Runs a procedure the simulated server provides itself (the host's and the handling-unit module's);
  //! false when it has none of that name. Arguments given by name (`argNames`) go to their parameters.
  bool hostProcedure(const std::string& name, const std::vector<SimValue>& args,
                     const std::vector<std::string>& argNames);
  //! hp_NajdiPrvniVolny: the first number of a range that a column does not hold yet.
  void firstFreeNumber(const std::string& procedure, const std::vector<SimValue>& args,
                       const std::vector<std::string>& argNames);
  //! hp_ExterniTabulka: the extension table of a host table and the column of an attribute in it.
  void extensionTable(const std::string& procedure, const std::vector<SimValue>& args,
                      const std::vector<std::string>& argNames);
  //! DUV_Vorkan_ManJed_GetNewManJed: a new handling unit of a category with its SSCC.
  void newUnit(const std::string& procedure, const std::vector<SimValue>& args,
               const std::vector<std::string>& argNames);
  //! DUV_Vorkan_ManJed_GetManJedPol: goods into a handling unit (added to a matching item, or a new item).
  void goodsIntoUnit(const std::string& procedure, const std::vector<SimValue>& args,
                     const std::vector<std::string>& argNames);
  //! DUV_Vorkan_ManJed_SmazaniManJed: a handling unit deleted with its items; the units on it lose it.
  void deleteUnit(const std::string& procedure, const std::vector<SimValue>& args,
                  const std::vector<std::string>& argNames);
  //! What the handling-unit module does when rows reach its movement table.
  void afterInsert(SimTable& table, std::size_t added);

  // --- data changes (SimRunnerData.cpp) ---
  std::string databaseOf(const std::vector<std::string>& parts) { return schemaFor(parts).name; }
  std::vector<std::string> dmlTarget(bool& complex);
  void insert(bool run);
  //! Appends rows (values for the `targets` columns) to a table with identities, defaults and the server's
  //! checks; all or nothing.
  void storeRows(SimTable& table, const std::string& database, const std::vector<int>& targets,
                 const std::vector<std::vector<SimValue>>& values);
  //! The column indexes a SET list writes, with the server's refusals (207, identity, computed).
  std::vector<std::size_t> setTargets(const SimTable& table,
                                      const std::vector<std::pair<std::string, SimExprPtr>>& sets);
  //! Whether SET IDENTITY_INSERT is ON for the table.
  bool identityInsertOn(const SimTable& table);
  //! The column indexes an INSERT column list names, with the server's refusals.
  std::vector<int> insertTargets(const SimTable& table, const std::vector<std::string>& cols, bool defaults);
  void update(bool run);
  void remove(bool run);
  //! TOP (expression) after UPDATE or DELETE, and the number it gives when the statement runs.
  SimExprPtr dmlTopClause();
  std::optional<std::size_t> dmlTop(bool run, const SimExprPtr& top);
  //! The UPDATE triggers of a table whose rows `changed` were `before`'s.
  void afterUpdate(const std::string& database, SimTable& table, const SimTable& before,
                   const std::vector<std::size_t>& changed,
                   const std::vector<std::pair<std::string, SimExprPtr>>& sets);
  //! Keeps the rows `kept` of a DELETE and fires its triggers with the rows `gone`.
  void afterDelete(const std::string& database, SimTable& table, std::vector<std::vector<com::Variant>> kept,
                   std::vector<std::vector<com::Variant>> gone);

  SimEngine& e_;
  std::string sql_;
  std::shared_ptr<SimParse> parse_;
  const std::vector<SimToken>& tokens_;
  SimCursor c_;
  int depth_;
  //! Expressions and queries being read inside one read at statement level (which alone is kept).
  int parsing_ = 0;
  int nesting_ = 0;
  bool returned_ = false;
  bool break_ = false, continue_ = false;
  //! The running statement raised an error that did not end it abnormally (RAISERROR, a statement error).
  bool raised_ = false;
  bool lenientBodies_ = false;
  std::string goto_;
  long rowcount_ = 0;
  std::map<std::string, SimVariable> vars_;
  //! Where the query that runs now resolves the names its own sources do not have: the batch itself, or
  //! the row of the query around a subquery while that subquery runs.
  SimEvalScope* enclosing_ = this;
  //! The common table expressions of the statement that runs now.
  std::vector<SimCte> ctes_;
  //! The SELECT of the view a CREATE VIEW is creating.
  std::shared_ptr<SimQuery> viewQuery_;
  //! The value RETURN gave.
  std::optional<std::int32_t> returnValue_;
  //! A scalar function's body runs: RETURN gives its value.
  bool scalarFunction_ = false;
  std::optional<SimValue> functionResult_;
  //! SCOPE_IDENTITY(): the last identity value an INSERT of this batch or module handed out.
  std::optional<std::int64_t> scopeIdentity_;
  //! Table variables of this batch or module (named with their @), and in a trigger `inserted` and
  //! `deleted`; ROLLBACK does not touch them.
  SimSchema locals_{"tempdb"};
  //! This runner runs a trigger's body: `inserted` and `deleted` name its pseudo tables, UPDATE(column)
  //! asks `updatedColumns_`.
  bool trigger_ = false;
  std::vector<std::string> updatedColumns_;
  //! LOCAL cursors of this batch or module.
  std::map<std::string, std::shared_ptr<SimCursorState>> cursors_;
};

}  // namespace host
