#include "SimEngine.h"

#include <algorithm>
#include <map>
#include <set>

#include "SimDdl.h"
#include "SimEval.h"
#include "SimExpression.h"
#include "SimRows.h"
#include "com/WideString.h"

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

namespace {

using CK = SimConstraint::Kind;

struct Variable {
  SimType type;
  SimValue value;
};

bool hasAggregate(const SimExpr& e) {
  if (e.kind == SimExpr::Kind::Function && e.qualifiers.empty() && isAggregateName(e.text)) return true;
  for (const auto& a : e.args)
    if (a && hasAggregate(*a)) return true;
  return false;
}

// How far an error reaches: its statement, its scope (a compile error ends the batch or the EXEC it is
// raised in), or the whole batch.
enum class Reach { Statement, Scope, Batch };

// An error on its way out of the statements it ends.
struct SimRaised {
  SqlError error;
  Reach reach;
  bool rollback;
  int depth;
};

// An error that a CATCH block takes; it unwinds to the TRY block `target`.
struct SimCaught {
  SqlError error;
  int target;
};

enum class Origin { Statement, Raiserror, Throw };

// Errors the server raises when it compiles a statement (deferred name resolution included).
bool isCompileError(int number) {
  static const std::set<int> k = {102, 109, 110, 111, 120, 133, 137, 141, 156, 174, 195, 207, 208, 263, 8120};
  return k.count(number) > 0;
}

// Errors that end the batch and roll back its transaction even without XACT_ABORT: the deadlock victim and
// conversion failures.
bool isBatchAbortingError(int number) {
  static const std::set<int> k = {241, 245, 529, 1205, 8114, 8169};
  return k.count(number) > 0;
}

const char* const kDoomed =
    "The current transaction cannot be committed and cannot support operations that write to the log file. "
    "Roll back the transaction.";

const char* const kSetOptions[] = {"NOCOUNT", "XACT_ABORT", "ANSI_NULLS", "QUOTED_IDENTIFIER", "ANSI_WARNINGS",
                                   "ANSI_PADDING", "ARITHABORT", "CONCAT_NULL_YIELDS_NULL", "ANSI_NULL_DFLT_ON",
                                   "NUMERIC_ROUNDABORT", "IMPLICIT_TRANSACTIONS"};

// The aggregate functions of a SELECT without GROUP BY, over the filtered rows.
class AggregateScope : public SimEvalScope {
 public:
  AggregateScope(const SimTable* table, std::vector<const std::vector<com::Variant>*> rows, SimEvalScope& outer)
      : table_(table), rows_(std::move(rows)), outer_(outer) {}
  SimValue column(const SimExpr& ref) override {
    if (table_ && table_->columnIndex(ref.text) >= 0)
      throw SqlError(8120, 16, "Column '" + table_->name + "." + ref.text +
                                   "' is invalid in the select list because it is not contained in either an aggregate "
                                   "function or the GROUP BY clause.");
    return outer_.column(ref);
  }
  SimValue variable(const std::string& n) override { return outer_.variable(n); }
  std::vector<std::vector<SimValue>> subquery(const SimQuery& q) override { return outer_.subquery(q); }
  std::optional<SimValue> function(const std::string& n, const std::vector<SimValue>& a) override {
    return outer_.function(n, a);
  }
  SimValue aggregate(const SimExpr& call) override {
    std::string name = foldCase(call.text);
    bool star = call.args.size() == 1 && call.args[0]->kind == SimExpr::Kind::Star;
    std::vector<SimValue> values;
    for (const auto* row : rows_) {
      if (star) {
        values.push_back(SimValue{com::Variant(std::int32_t(1))});
        continue;
      }
      if (call.args.size() != 1) throw SqlError(174, 16, "The " + name + " function requires 1 argument(s).");
      SimValue v;
      if (table_) {
        SimRowScope rs(*table_, *row, outer_);
        v = evaluateSim(*call.args[0], rs);
      } else {
        v = evaluateSim(*call.args[0], outer_);
      }
      if (!v.isNull()) values.push_back(v);
    }
    if (name == "count") return SimValue{com::Variant(static_cast<std::int32_t>(values.size()))};
    if (values.empty()) return SimValue{};
    if (name == "min" || name == "max") {
      SimValue best = values[0];
      for (const auto& v : values) {
        auto c = compareSim(v, best);
        if (c && ((name == "min" && *c < 0) || (name == "max" && *c > 0))) best = v;
      }
      return best;
    }
    bool integral = true;
    double sum = 0;
    for (const auto& v : values) {
      integral = integral && (v.v.kind() == com::Variant::Kind::Int32 || v.v.kind() == com::Variant::Kind::Int64);
      sum += v.v.toDouble();
    }
    if (name == "avg") {
      if (integral) return SimValue{com::Variant(static_cast<std::int64_t>(sum / static_cast<double>(values.size())))};
      return SimValue{com::Variant(sum / static_cast<double>(values.size()))};
    }
    if (integral) return SimValue{com::Variant(static_cast<std::int64_t>(sum))};
    return SimValue{com::Variant(sum)};
  }

 private:
  const SimTable* table_;
  std::vector<const std::vector<com::Variant>*> rows_;
  SimEvalScope& outer_;
};

}  // namespace

class SimRunner : public SimEvalScope {
 public:
  SimRunner(SimEngine& engine, const std::string& sql, int depth)
      : e_(engine), sql_(sql), tokens_(tokenizeSql(sql)), c_(tokens_), depth_(depth) {}

  void run(bool execute) {
    lenientBodies_ = !e_.strict_;
    statementList(execute, false);
    if (execute && !goto_.empty())
      throw SqlError(133, 15, "A GOTO statement references the label '" + goto_ + "' but the label has not been declared.");
  }

  std::vector<ResultSet> results;
  //! A module body the simulated database could not parse was stored all the same (lenient mode only).
  bool bodyNotUnderstood = false;

  // --- SimEvalScope: what the batch itself offers to expressions ---
  SimValue column(const SimExpr& ref) override { throw SqlError(207, 16, "Invalid column name '" + ref.text + "'."); }

  SimValue variable(const std::string& name) override {
    std::string n = foldCase(name);
    if (n == "@@rowcount") return SimValue{com::Variant(static_cast<std::int32_t>(rowcount_))};
    if (n == "@@error") return SimValue{com::Variant(static_cast<std::int32_t>(e_.error_))};
    if (n == "@@trancount") return SimValue{com::Variant(static_cast<std::int32_t>(e_.trancount_))};
    if (n == "@@identity") return e_.hasIdentity_ ? SimValue{com::Variant(e_.lastIdentity_)} : SimValue{};
    if (n == "@@spid") return SimValue{com::Variant(std::int32_t(51))};
    if (n == "@@servername") return SimValue{com::Variant::fromUtf8("ORBENO-SIM")};
    auto it = vars_.find(n);
    if (it == vars_.end()) throw SqlError(137, 15, "Must declare the scalar variable \"" + name + "\".");
    return it->second.value;
  }

  std::vector<std::vector<SimValue>> subquery(const SimQuery& q) override {
    std::vector<std::string> names;
    return runQuery(q, names);
  }

  std::optional<SimValue> function(const std::string& name, const std::vector<SimValue>& args) override {
    if (name == "suser_sname" || name == "suser_name" || name == "system_user")
      return SimValue{com::Variant::fromUtf8(e_.hooks_.login())};
    if (name == "user_name") return SimValue{com::Variant::fromUtf8("dbo")};
    if (name == "host_name" || name == "app_name") return SimValue{com::Variant::fromUtf8("orbeno-host")};
    if (name == "db_name") {
      if (args.empty()) return SimValue{com::Variant::fromUtf8(e_.state_.currentDatabase().name)};
      std::int64_t i = args[0].v.toInt64();
      if (i >= 1 && i <= static_cast<std::int64_t>(e_.state_.databases.size()))
        return SimValue{com::Variant::fromUtf8(e_.state_.databases[static_cast<std::size_t>(i - 1)].name)};
      return SimValue{};
    }
    if (name == "scope_identity") return e_.hasIdentity_ ? SimValue{com::Variant(e_.lastIdentity_)} : SimValue{};
    if (name == "object_id") return objectId(args);
    if (name == "object_name") {
      if (args.empty() || args[0].isNull()) return SimValue{};
      std::string n = e_.state_.currentDatabase().objectName(static_cast<int>(args[0].v.toInt64()));
      return n.empty() ? SimValue{} : SimValue{com::Variant::fromUtf8(n)};
    }
    if (name == "xact_state")
      return SimValue{com::Variant(std::int32_t(e_.trancount_ == 0 ? 0 : e_.doomed_ ? -1 : 1))};
    if (name.rfind("error_", 0) == 0) {
      if (e_.caught_.empty()) return SimValue{};
      const SqlError& x = e_.caught_.back();
      if (name == "error_number") return SimValue{com::Variant(static_cast<std::int32_t>(x.number()))};
      if (name == "error_message") return SimValue{com::Variant::fromUtf8(x.what())};
      if (name == "error_severity") return SimValue{com::Variant(static_cast<std::int32_t>(x.severity()))};
      if (name == "error_state") return SimValue{com::Variant(std::int32_t(1))};
      return SimValue{};  // error_line, error_procedure
    }
    static const char* const kCatalog[] = {"objectproperty", "columnproperty", "indexproperty", "index_col",
                                           "col_name", "objectpropertyex", "type_name"};
    for (const char* c : kCatalog)
      if (name == c) throw SimNotUnderstood("the catalog function " + name + " outside the schema queries");
    return std::nullopt;
  }

 private:
  bool live() const { return !returned_ && goto_.empty() && !break_ && !continue_; }

  SimSubqueryParser subParser() {
    return [this](SimCursor& c) { return std::shared_ptr<const SimQuery>(parseQuery(c)); };
  }

  SimExprPtr expr() { return parseSimExpression(c_, subParser()); }

  std::string textOf(std::size_t from, std::size_t to) const {
    if (to <= from) return {};
    return sql_.substr(tokens_[from].begin, tokens_[to - 1].end - tokens_[from].begin);
  }

  void statementList(bool run, bool untilEnd) {
    for (;;) {
      while (c_.acceptSym(";")) {
      }
      if (c_.atEnd()) {
        if (untilEnd) c_.fail("END");
        return;
      }
      if (untilEnd && c_.peek().is("END")) return;
      statement(run);
    }
  }

  void statement(bool run) {
    const SimToken& t = c_.peek();
    if (t.kind == SimToken::Kind::Word && !isReservedWord(t.text) && c_.peek(1).sym(":")) {
      std::string label = c_.next().text;
      c_.next();
      if (run && !returned_ && equalsNoCase(goto_, label)) goto_.clear();
      return;
    }
    if (!(run && live())) {
      perform(false);
      return;
    }
    std::size_t start = c_.pos();
    perform(false);
    std::size_t end = c_.pos();
    c_.setPos(start);
    const SimToken& first = c_.peek();
    bool compound = (first.is("BEGIN") && !c_.peek(1).is("TRAN") && !c_.peek(1).is("TRANSACTION")) ||
                    first.is("IF") || first.is("WHILE");
    // @@ERROR keeps the number of the last statement that ran; these leave it alone.
    bool keepsError = compound || first.is("DECLARE") || first.is("GOTO") || first.is("RETURN") ||
                      first.is("EXEC") || first.is("EXECUTE");
    bool writes = first.is("INSERT") || first.is("UPDATE") || first.is("DELETE") || first.is("TRUNCATE") ||
                  first.is("CREATE") || first.is("ALTER") || first.is("DROP") || first.is("GRANT") ||
                  first.is("SAVE");
    int nesting = nesting_;
    raised_ = false;
    try {
      e_.hooks_.beforeStatement(textOf(start, end), depth_ == 0 && nesting_ == 0);
      if (writes && e_.doomed_) throw SqlError(3930, 16, kDoomed);
      perform(true);
    } catch (const SqlError& err) {
      c_.setPos(end);
      nesting_ = nesting;
      fail(err, Origin::Statement);
      return;
    }
    if (!keepsError && !raised_) e_.error_ = 0;
  }

  // --- errors ---

  // What an error ends, as the server decides it (SimDatabase.h).
  void fail(const SqlError& err, Origin origin) {
    Reach reach = Reach::Statement;
    bool rollback = false;
    if (origin == Origin::Throw) {
      reach = Reach::Batch;
      rollback = e_.xactAbort_;
    } else if (origin == Origin::Raiserror) {
    } else if (e_.xactAbort_ || isBatchAbortingError(err.number())) {
      reach = Reach::Batch;
      rollback = true;
    } else if (isCompileError(err.number())) {
      reach = Reach::Scope;
    }
    raise(SimRaised{err, reach, rollback, depth_});
  }

  // Hands the error to the innermost TRY that takes it, or records it for the client and ends what it ends.
  void raise(const SimRaised& r) {
    if (r.error.severity() > 10 && r.error.severity() < 20)
      for (auto it = e_.tries_.rbegin(); it != e_.tries_.rend(); ++it) {
        // A compile error is caught only by a TRY of a calling scope, never by one of its own.
        if (r.reach == Reach::Scope && it->depth >= r.depth) continue;
        if (r.rollback && e_.trancount_ > 0) e_.doomed_ = true;
        e_.error_ = r.error.number();
        throw SimCaught{r.error, it->id};
      }
    raised_ = true;
    e_.error_ = r.error.number();
    if (!e_.firstError_) e_.firstError_ = r.error;
    if (r.rollback) e_.rollbackOpenTransaction();
    if (r.reach != Reach::Statement) throw r;
  }

  void perform(bool run) {
    const SimToken& t = c_.peek();
    if (t.is("BEGIN")) {
      if (c_.peek(1).is("TRAN") || c_.peek(1).is("TRANSACTION")) {
        c_.next();
        c_.next();
        std::string name = transactionName(run);
        if (run) beginTransaction(name);
        return;
      }
      if (c_.peek(1).is("TRY")) return tryBlock(run);
      if (c_.peek(1).is("CATCH") || c_.peek(1).is("DISTRIBUTED")) c_.fail("a block");
      c_.next();
      ++nesting_;
      statementList(run, true);
      c_.expect("END");
      --nesting_;
      return;
    }
    if (t.is("COMMIT") || t.is("ROLLBACK")) {
      bool commit = t.is("COMMIT");
      c_.next();
      std::string name;
      if (c_.accept("TRAN") || c_.accept("TRANSACTION"))
        name = transactionName(run);
      else
        c_.accept("WORK");
      if (run) commit ? commitTransaction() : rollbackTransaction(name);
      return;
    }
    if (t.is("SAVE")) {
      c_.next();
      if (!c_.accept("TRAN")) c_.expect("TRANSACTION");
      std::string name = transactionName(run);
      if (name.empty()) c_.fail("a save point name");
      if (run) savePoint(name);
      return;
    }
    if (t.is("WHILE")) return whileLoop(run);
    if (t.is("BREAK") || t.is("CONTINUE")) {
      bool brk = c_.next().is("BREAK");
      if (run) (brk ? break_ : continue_) = true;
      return;
    }
    if (t.is("THROW")) return throwStatement(run);
    if (t.is("OPEN") || t.is("CLOSE") || t.is("DEALLOCATE")) {
      c_.next();
      c_.accept("GLOBAL");
      c_.name();
      if (run) throw SimNotUnderstood("cursors");
      return;
    }
    if (t.is("FETCH")) {
      c_.next();
      if (c_.accept("ABSOLUTE") || c_.accept("RELATIVE"))
        expr();
      else if (!c_.accept("NEXT") && !c_.accept("PRIOR") && !c_.accept("FIRST"))
        c_.accept("LAST");
      c_.accept("FROM");
      c_.accept("GLOBAL");
      c_.name();
      if (c_.accept("INTO")) {
        do
          if (c_.next().kind != SimToken::Kind::Variable) c_.fail("a variable");
        while (c_.acceptSym(","));
      }
      if (run) throw SimNotUnderstood("cursors");
      return;
    }
    if (t.is("IF")) {
      c_.next();
      SimExprPtr cond = expr();
      bool holds = run && conditionHolds(*cond, *this);
      if (run) e_.error_ = 0;
      ++nesting_;
      statement(run && holds);
      while (c_.acceptSym(";")) {
      }
      if (c_.accept("ELSE")) statement(run && !holds);
      --nesting_;
      return;
    }
    if (t.is("RETURN")) {
      c_.next();
      const SimToken& v = c_.peek();
      bool word = v.kind == SimToken::Kind::Word;
      bool value = v.kind != SimToken::Kind::End && !v.sym(";") && !(word && c_.peek(1).sym(":")) &&
                   !(word && isReservedWord(v.text) && !v.is("CASE") && !v.is("NULL")) && !v.is("THROW");
      if (value) expr();
      if (run) returned_ = true;
      return;
    }
    if (t.is("GOTO")) {
      c_.next();
      std::string label = c_.name();
      if (run) goto_ = label;
      return;
    }
    if (t.is("RAISERROR")) return raiserror(run);
    if (t.is("PRINT")) {
      c_.next();
      expr();
      return;
    }
    if (t.is("DECLARE")) return declare(run);
    if (t.is("SET")) return set(run);
    if (t.is("USE")) {
      c_.next();
      std::string name = c_.name();
      if (run) {
        SimSchema* db = e_.state_.database(name);
        if (!db) throw SqlError(911, 16, "Database '" + name + "' does not exist. Make sure that the name is entered correctly.");
        e_.state_.current = db->name;
      }
      return;
    }
    if (t.is("EXEC") || t.is("EXECUTE")) return exec(run);
    if (t.is("CREATE") || t.is("ALTER")) return createOrAlter(run);
    if (t.is("DROP")) return drop(run);
    if (t.is("GRANT")) return grant(run);
    if (t.is("ENABLE") || t.is("DISABLE")) {
      bool enable = t.is("ENABLE");
      c_.next();
      c_.expect("TRIGGER");
      std::string name = c_.peek().is("ALL") ? c_.next().text : c_.multipartName().back();
      c_.expect("ON");
      auto parts = c_.multipartName();
      if (run) {
        SimTable& table = alterTarget(parts);
        ddl(parts).setTriggerEnabled(table, name, enable);
      }
      return;
    }
    if (t.is("TRUNCATE")) {
      c_.next();
      c_.expect("TABLE");
      auto parts = c_.multipartName();
      if (run) tableFor(parts).rows.clear();
      return;
    }
    if (t.is("INSERT")) return insert(run);
    if (t.is("UPDATE")) return update(run);
    if (t.is("DELETE")) return remove(run);
    if (t.is("SELECT")) return select(run);
    c_.fail("a statement");
  }

  // --- names ---

  SimSchema& schemaFor(const std::vector<std::string>& parts) {
    if (!parts.empty() && !parts.back().empty() && parts.back()[0] == '#') return e_.state_.temp;
    if (parts.size() >= 3 && !parts[parts.size() - 3].empty()) {
      const std::string& name = parts[parts.size() - 3];
      SimSchema* db = e_.state_.database(name);
      if (!db) throw SqlError(911, 16, "Database '" + name + "' does not exist. Make sure that the name is entered correctly.");
      return *db;
    }
    return e_.state_.currentDatabase();
  }

  SimDdl ddl(const std::vector<std::string>& parts) { return SimDdl(schemaFor(parts), *this); }

  SimTable& tableFor(const std::vector<std::string>& parts) {
    SimSchema& db = schemaFor(parts);
    if (SimTable* t = db.table(parts.back())) return *t;
    static const char* const kSystem[] = {"sysobjects", "syscolumns", "systypes", "syscomments", "sysindexes",
                                          "sysreferences", "sysusers", "sysdatabases"};
    for (const char* s : kSystem)
      if (equalsNoCase(parts.back(), s)) throw SimNotUnderstood("a query of " + parts.back() + " outside the schema queries");
    if (SimModule* m = db.module(parts.back()); m && m->xtype == "V") throw SimNotUnderstood("reading the view " + m->name);
    throw SqlError(208, 16, "Invalid object name '" + parts.back() + "'.");
  }

  SimTable& alterTarget(const std::vector<std::string>& parts) {
    SimSchema& db = schemaFor(parts);
    if (SimTable* t = db.table(parts.back())) return *t;
    throw SqlError(4902, 16, "Cannot find the object \"" + parts.back() +
                                 "\" because it does not exist or you do not have permissions.");
  }

  SimValue objectId(const std::vector<SimValue>& args) {
    if (args.empty() || args[0].isNull()) return SimValue{};
    std::string text = simText(args[0]);
    std::vector<std::string> parts;
    try {
      std::vector<SimToken> tokens = tokenizeSql(text);
      SimCursor c(tokens);
      parts = c.multipartName();
      if (!c.atEnd()) return SimValue{};
    } catch (const std::exception&) {
      return SimValue{};
    }
    const SimSchema* db = nullptr;
    if (!parts.back().empty() && parts.back()[0] == '#') db = &e_.state_.temp;
    else if (parts.size() >= 3 && !parts[parts.size() - 3].empty()) db = e_.state_.database(parts[parts.size() - 3]);
    else db = &e_.state_.currentDatabase();
    if (!db) return SimValue{};
    std::string type = args.size() > 1 && !args[1].isNull() ? simText(args[1]) : "";
    while (!type.empty() && type.back() == ' ') type.pop_back();
    int id = db->objectId(parts.back(), type);
    return id ? SimValue{com::Variant(static_cast<std::int32_t>(id))} : SimValue{};
  }

  // --- control and variables ---

  // The name after TRAN: a variable (its value once the statement runs) or a word that does not start the
  // next statement.
  std::string transactionName(bool run) {
    const SimToken& t = c_.peek();
    if (t.kind == SimToken::Kind::Variable) {
      std::string name = c_.next().text;
      return run ? simText(evaluateSim(*node(name), *this)) : name;
    }
    if (t.isName() && !(t.kind == SimToken::Kind::Word && isReservedWord(t.text)) && !t.is("THROW") &&
        !c_.peek(1).sym(":") && !c_.peek(1).sym("="))
      return c_.next().text;
    return {};
  }

  static SimExprPtr node(const std::string& variable) {
    auto e = std::make_shared<SimExpr>();
    e->kind = SimExpr::Kind::Variable;
    e->text = variable;
    return e;
  }

  void beginTransaction(const std::string& name = {}) {
    if (e_.trancount_ == 0) {
      e_.transactionStart_ = e_.state_;
      e_.transactionName_ = name;
    }
    ++e_.trancount_;
  }

  void commitTransaction() {
    if (e_.trancount_ == 0)
      throw SqlError(3902, 16, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    if (e_.doomed_) throw SqlError(3930, 16, kDoomed);
    if (--e_.trancount_ == 0) {
      e_.transactionStart_.reset();
      e_.savePoints_.clear();
    }
  }

  // ROLLBACK without a name, or with the outermost transaction's, undoes the whole transaction; with a save
  // point's name it undoes what followed SAVE TRANSACTION and leaves the transaction open.
  void rollbackTransaction(const std::string& name = {}) {
    if (e_.trancount_ == 0)
      throw SqlError(3903, 16, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
    if (name.empty() || equalsNoCase(name, e_.transactionName_)) {
      bool found = false;
      for (const auto& sp : e_.savePoints_) found = found || equalsNoCase(sp.name, name);
      if (name.empty() || !found) return e_.rollbackOpenTransaction();
    }
    for (std::size_t i = e_.savePoints_.size(); i-- > 0;) {
      if (!equalsNoCase(e_.savePoints_[i].name, name)) continue;
      if (e_.doomed_)
        throw SqlError(3931, 16,
                       "The current transaction cannot be committed and cannot be rolled back to a "
                       "savepoint. Roll back the entire transaction.");
      std::string current = e_.state_.current;
      e_.state_ = e_.savePoints_[i].state;
      e_.state_.current = current;
      e_.savePoints_.resize(i + 1);
      return;
    }
    throw SqlError(6401, 16,
                   "Cannot roll back " + name + ". No transaction or savepoint of that name was found.");
  }

  void savePoint(const std::string& name) {
    if (e_.trancount_ == 0)
      throw SqlError(628, 16, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
    e_.savePoints_.push_back({name, e_.state_});
  }

  // BEGIN TRY ... END TRY BEGIN CATCH ... END CATCH: an error of the TRY block that the block takes (see
  // raise) continues in the CATCH block, where ERROR_NUMBER() and the like describe it.
  void tryBlock(bool run) {
    c_.next();
    c_.next();
    int nesting = nesting_;
    std::size_t body = c_.pos();
    ++nesting_;
    statementList(false, true);
    c_.expect("END");
    c_.expect("TRY");
    c_.expect("BEGIN");
    c_.expect("CATCH");
    std::size_t handler = c_.pos();
    statementList(false, true);
    c_.expect("END");
    c_.expect("CATCH");
    std::size_t after = c_.pos();
    nesting_ = nesting;
    if (!run) return;
    int id = ++e_.nextTry_;
    e_.tries_.push_back({id, depth_});
    std::optional<SqlError> caught;
    c_.setPos(body);
    try {
      ++nesting_;
      statementList(true, true);
    } catch (const SimCaught& x) {
      if (x.target != id) {
        e_.tries_.pop_back();
        nesting_ = nesting;
        throw;
      }
      caught = x.error;
    } catch (...) {
      e_.tries_.pop_back();
      nesting_ = nesting;
      throw;
    }
    e_.tries_.pop_back();
    nesting_ = nesting;
    if (caught && live()) {
      c_.setPos(handler);
      e_.caught_.push_back(*caught);
      try {
        ++nesting_;
        statementList(true, true);
      } catch (...) {
        e_.caught_.pop_back();
        nesting_ = nesting;
        throw;
      }
      e_.caught_.pop_back();
      nesting_ = nesting;
    }
    c_.setPos(after);
  }

  void whileLoop(bool run) {
    c_.next();
    SimExprPtr cond = expr();
    std::size_t body = c_.pos();
    ++nesting_;
    if (!run) {
      statement(false);
      --nesting_;
      return;
    }
    for (;;) {
      c_.setPos(body);
      bool holds = conditionHolds(*cond, *this);
      e_.error_ = 0;
      if (!holds) {
        statement(false);
        break;
      }
      statement(true);
      continue_ = false;
      if (break_) {
        break_ = false;
        break;
      }
      if (!live()) break;
    }
    --nesting_;
  }

  // THROW re-raises the error a CATCH block handles; THROW number, message, state raises a new one. Either
  // ends the batch (and, under XACT_ABORT, rolls back).
  void throwStatement(bool run) {
    c_.next();
    SimExprPtr number, message, state;
    const SimToken& t = c_.peek();
    if (t.kind == SimToken::Kind::Number || t.kind == SimToken::Kind::Variable ||
        t.kind == SimToken::Kind::String) {
      number = expr();
      c_.expectSym(",");
      message = expr();
      c_.expectSym(",");
      state = expr();
    }
    if (!run) return;
    if (!number) {
      if (e_.caught_.empty())
        throw SqlError(
            10704, 15,
            "To rethrow an error, a THROW statement must be used inside a CATCH block. Insert the "
            "THROW statement inside a CATCH block, or add error parameters to the THROW statement.");
      SqlError again = e_.caught_.back();
      fail(again, Origin::Throw);
      return;
    }
    std::int64_t n = evaluateSim(*number, *this).v.toInt64();
    std::string text = simText(evaluateSim(*message, *this));
    evaluateSim(*state, *this);
    if (n < 50000)
      throw SqlError(35100, 16,
                     "Error number " + std::to_string(n) +
                         " in the THROW statement is outside the valid range. Specify an error number in the "
                         "valid range of 50000 to 2147483647.");
    fail(SqlError(static_cast<int>(n), 16, text), Origin::Throw);
  }

  void raiserror(bool run) {
    c_.next();
    c_.expectSym("(");
    SimExprPtr message = expr();
    c_.expectSym(",");
    SimExprPtr severity = expr();
    c_.expectSym(",");
    SimExprPtr state = expr();
    std::vector<SimExprPtr> args;
    while (c_.acceptSym(",")) args.push_back(expr());
    c_.expectSym(")");
    if (c_.accept("WITH")) {
      do c_.next();
      while (c_.acceptSym(","));
    }
    if (!run) return;
    SimValue m = evaluateSim(*message, *this);
    int sev = static_cast<int>(evaluateSim(*severity, *this).v.toInt64());
    evaluateSim(*state, *this);
    int number = 50000;
    std::string text;
    if (m.v.kind() == com::Variant::Kind::Text) {
      std::string f = simText(m);
      std::size_t next = 0;
      for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '%' && i + 1 < f.size()) {
          std::size_t j = i + 1;
          if (f[j] == '%') {
            text += '%';
            i = j;
            continue;
          }
          while (j < f.size() && std::string("-+ #0123456789.lhI64").find(f[j]) != std::string::npos) ++j;
          if (j < f.size() && std::string("dDiIsuxXo").find(f[j]) != std::string::npos) {
            text += next < args.size() ? simText(evaluateSim(*args[next++], *this)) : "(null)";
            i = j;
            continue;
          }
        }
        text += f[i];
      }
    } else {
      number = static_cast<int>(m.v.toInt64());
      text = "Error " + std::to_string(number) + " was raised.";
    }
    // RAISERROR ends nothing, not even under XACT_ABORT; a TRY block takes it all the same.
    if (sev > 10) raise(SimRaised{SqlError(number, sev, text), Reach::Statement, false, depth_});
  }

  void declare(bool run) {
    c_.next();
    if (c_.peek().isName() &&
        (c_.peek(1).is("CURSOR") || c_.peek(1).is("INSENSITIVE") || c_.peek(1).is("SCROLL")))
      return declareCursor(run);
    do {
      if (c_.peek().kind != SimToken::Kind::Variable) c_.fail("a variable");
      std::string name = c_.next().text;
      c_.accept("AS");
      if (c_.peek().is("TABLE")) {
        c_.next();
        tableDefinition();
        if (run) throw SimNotUnderstood("table variables");
        continue;
      }
      if (c_.peek().is("CURSOR")) c_.fail("a scalar type");
      SimType type = parseSimType(c_);
      SimExprPtr init;
      if (c_.acceptSym("=")) init = expr();
      if (run) {
        Variable v{type, SimValue{}};
        if (init) v.value = convertSim(evaluateSim(*init, *this), type);
        vars_[foldCase(name)] = v;
      }
    } while (c_.acceptSym(","));
  }

  void declareCursor(bool run) {
    c_.name();
    while (!c_.accept("FOR")) {
      if (c_.atEnd() || c_.peek().kind != SimToken::Kind::Word) c_.fail("FOR");
      c_.next();
    }
    parseQuery(c_);
    if (c_.peek().is("FOR") && (c_.peek(1).is("READ") || c_.peek(1).is("UPDATE"))) {
      c_.next();
      if (c_.accept("READ")) {
        c_.expect("ONLY");
      } else {
        c_.expect("UPDATE");
        if (c_.accept("OF")) do
            c_.name();
          while (c_.acceptSym(","));
      }
    }
    if (run) throw SimNotUnderstood("cursors");
  }

  // The column list of CREATE TABLE and DECLARE @t TABLE.
  void tableDefinition(std::vector<SimColumnDef>* columns = nullptr,
                       std::vector<SimConstraintDef>* constraints = nullptr) {
    c_.expectSym("(");
    do {
      if (startsTableConstraint() && !c_.peek().is("DEFAULT")) {
        SimConstraintDef d = tableConstraint(false);
        if (constraints) constraints->push_back(std::move(d));
      } else {
        SimColumnDef d = columnDef();
        if (columns) columns->push_back(std::move(d));
      }
    } while (c_.acceptSym(","));
    c_.expectSym(")");
  }

  void assign(const std::string& name, const SimValue& value) {
    auto it = vars_.find(foldCase(name));
    if (it == vars_.end()) throw SqlError(137, 15, "Must declare the scalar variable \"" + name + "\".");
    it->second.value = convertSim(value, it->second.type);
  }

  void set(bool run) {
    c_.next();
    if (c_.peek().kind == SimToken::Kind::Variable) {
      std::string name = c_.next().text;
      c_.expectSym("=");
      SimExprPtr value = expr();
      if (run) {
        assign(name, evaluateSim(*value, *this));
        rowcount_ = 1;
      }
      return;
    }
    for (const char* option : kSetOptions)
      if (c_.accept(option)) {
        bool on = c_.accept("ON");
        if (!on) c_.expect("OFF");
        if (run && std::string(option) == "XACT_ABORT") e_.xactAbort_ = on;
        return;
      }
    c_.fail("a SET option the simulated database knows");
  }

  // --- EXEC ---

  void runNested(const std::string& text, bool run) {
    if (!run) {
      SimRunner dry(e_, text, depth_ + 1);
      dry.run(false);
      return;
    }
    std::string current = e_.state_.current;
    SimRunner inner(e_, text, depth_ + 1);
    try {
      try {
        SimRunner(e_, text, depth_ + 1).run(false);
      } catch (const SqlError& err) {
        // The text does not compile: its scope ends before anything of it runs.
        raise(SimRaised{err, e_.xactAbort_ ? Reach::Batch : Reach::Scope, e_.xactAbort_, depth_ + 1});
      }
      inner.run(true);
    } catch (const SimRaised& r) {
      e_.state_.current = current;
      // An error that ended the inner scope ends only the EXEC here; the batch goes on.
      if (r.reach == Reach::Scope && r.depth == depth_ + 1) {
        raised_ = true;
        return;
      }
      throw;
    } catch (...) {
      e_.state_.current = current;
      throw;
    }
    // A database switched inside EXEC() lasts only until the EXEC ends.
    e_.state_.current = current;
    for (auto& r : inner.results) results.push_back(std::move(r));
    rowcount_ = inner.rowcount_;
  }

  void exec(bool run) {
    c_.next();
    if (c_.acceptSym("(")) {
      SimExprPtr text = expr();
      c_.expectSym(")");
      if (run) {
        runNested(simText(evaluateSim(*text, *this)), true);
      } else if (text->kind == SimExpr::Kind::String) {
        SimRunner dry(e_, text->text, depth_ + 1);
        dry.run(false);
      }
      return;
    }
    std::string resultVar;
    if (c_.peek().kind == SimToken::Kind::Variable && c_.peek(1).sym("=")) {
      resultVar = c_.next().text;
      c_.next();
    }
    std::vector<std::string> parts = c_.multipartName();
    std::vector<SimExprPtr> args;
    auto startsArgument = [&]() {
      const SimToken& t = c_.peek();
      if (t.kind == SimToken::Kind::End || t.sym(";")) return false;
      if (t.kind == SimToken::Kind::Word && (isReservedWord(t.text) || c_.peek(1).sym(":"))) return false;
      return true;
    };
    if (startsArgument()) {
      do {
        if (c_.peek().kind == SimToken::Kind::Variable && c_.peek(1).sym("=")) {
          c_.next();
          c_.next();
        }
        args.push_back(expr());
        if (!c_.accept("OUTPUT")) c_.accept("OUT");
      } while (c_.acceptSym(","));
    }
    if (run) callProcedure(parts, args);
  }

  void callProcedure(const std::vector<std::string>& parts, const std::vector<SimExprPtr>& argExprs) {
    std::string name = foldCase(parts.back());
    std::vector<SimValue> args;
    for (const auto& a : argExprs) args.push_back(evaluateSim(*a, *this));
    auto text = [&](std::size_t i) { return i < args.size() ? simText(args[i]) : std::string(); };
    if (name == "sp_rename") {
      if (args.size() < 2) throw SqlError(201, 16, "Procedure or function 'sp_rename' expects parameter '@newname', which was not supplied.");
      SimDdl(e_.state_.currentDatabase(), *this).rename(text(0), text(1), args.size() > 2 && !args[2].isNull() ? text(2) : "");
      e_.error_ = 0;
      return;
    }
    if (name == "hp_zapisdozurnalu") {
      if (args.size() != 3) throw SqlError(8144, 16, "Procedure or function hp_ZapisDoZurnalu has too many arguments specified.");
      e_.state_.journal.push_back({static_cast<int>(args[0].v.toInt64()), static_cast<int>(args[1].v.toInt64()), text(2)});
      e_.error_ = 0;
      return;
    }
    if (name == "sp_executesql") {
      runNested(text(0), true);
      return;
    }
    if (SimModule* m = e_.state_.currentDatabase().module(parts.back()); m && m->xtype == "P")
      throw SimNotUnderstood("running the procedure " + m->name);
    throw SqlError(2812, 16, "Could not find stored procedure '" + parts.back() + "'.");
  }

  // --- schema statements ---

  std::vector<std::string> columnList() {
    std::vector<std::string> cols;
    c_.expectSym("(");
    do {
      cols.push_back(c_.name());
      if (!c_.accept("ASC")) c_.accept("DESC");
    } while (c_.acceptSym(","));
    c_.expectSym(")");
    return cols;
  }

  std::optional<bool> clusteredOption() {
    if (c_.accept("CLUSTERED")) return true;
    if (c_.accept("NONCLUSTERED")) return false;
    return std::nullopt;
  }

  void referentialActions() {
    while (c_.peek().is("ON") && (c_.peek(1).is("DELETE") || c_.peek(1).is("UPDATE"))) {
      c_.next();
      c_.next();
      if (c_.accept("NO")) c_.expect("ACTION");
      else if (c_.accept("SET")) {
        if (!c_.accept("NULL")) c_.expect("DEFAULT");
      } else if (!c_.accept("CASCADE")) c_.fail("a referential action");
    }
    if (c_.accept("NOT")) {
      c_.expect("FOR");
      c_.expect("REPLICATION");
    }
  }

  bool startsTableConstraint() const {
    const SimToken& t = c_.peek();
    return t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("UNIQUE") || t.is("CHECK") || t.is("FOREIGN") ||
           t.is("DEFAULT");
  }

  SimConstraintDef tableConstraint(bool allowDefaultFor) {
    SimConstraintDef d;
    if (c_.accept("CONSTRAINT")) d.name = c_.name();
    if (c_.accept("PRIMARY")) {
      c_.expect("KEY");
      d.kind = CK::PrimaryKey;
      d.clustered = clusteredOption();
      d.columns = columnList();
    } else if (c_.accept("UNIQUE")) {
      d.kind = CK::Unique;
      d.clustered = clusteredOption();
      d.columns = columnList();
    } else if (c_.accept("CHECK")) {
      d.kind = CK::Check;
      referentialActions();
      c_.expectSym("(");
      d.expr = expr();
      c_.expectSym(")");
    } else if (c_.accept("FOREIGN")) {
      c_.expect("KEY");
      d.kind = CK::ForeignKey;
      d.columns = columnList();
      c_.expect("REFERENCES");
      d.refTable = c_.multipartName().back();
      if (c_.peek().sym("(")) d.refColumns = columnList();
      referentialActions();
    } else if (allowDefaultFor && c_.accept("DEFAULT")) {
      d.kind = CK::Default;
      d.expr = expr();
      c_.expect("FOR");
      d.columns = {c_.name()};
    } else {
      c_.fail("a constraint");
    }
    return d;
  }

  SimColumnDef columnDef() {
    SimColumnDef d;
    d.column.name = c_.name();
    if (c_.accept("AS")) {
      d.computed = expr();
      d.column.computed = storedSimExpression(*d.computed);
      c_.accept("PERSISTED");
      return d;
    }
    d.column.type = parseSimType(c_);
    std::string pendingName;
    for (;;) {
      if (c_.accept("IDENTITY")) {
        d.column.identity = true;
        if (c_.acceptSym("(")) {
          d.column.identitySeed = c_.integer();
          c_.expectSym(",");
          d.column.identityIncrement = c_.integer();
          c_.expectSym(")");
        }
      } else if (c_.accept("NULL")) {
        d.column.nullable = true;
        d.nullSpecified = true;
      } else if (c_.peek().is("NOT") && c_.peek(1).is("NULL")) {
        c_.next();
        c_.next();
        d.column.nullable = false;
        d.nullSpecified = true;
      } else if (c_.accept("COLLATE")) {
        c_.name();
      } else if (c_.accept("CONSTRAINT")) {
        pendingName = c_.name();
      } else if (c_.accept("DEFAULT")) {
        SimConstraintDef k;
        k.kind = CK::Default;
        k.name = std::exchange(pendingName, {});
        k.expr = expr();
        d.constraints.push_back(k);
        if (c_.peek().is("WITH") && c_.peek(1).is("VALUES")) {
          c_.next();
          c_.next();
          d.withValues = true;
        }
      } else if (c_.peek().is("PRIMARY") || c_.peek().is("UNIQUE")) {
        SimConstraintDef k;
        k.kind = c_.next().is("PRIMARY") ? CK::PrimaryKey : CK::Unique;
        if (k.kind == CK::PrimaryKey) c_.expect("KEY");
        k.name = std::exchange(pendingName, {});
        k.clustered = clusteredOption();
        d.constraints.push_back(k);
      } else if (c_.accept("CHECK")) {
        SimConstraintDef k;
        k.kind = CK::Check;
        k.name = std::exchange(pendingName, {});
        c_.expectSym("(");
        k.expr = expr();
        c_.expectSym(")");
        d.constraints.push_back(k);
      } else if (c_.peek().is("REFERENCES") || c_.peek().is("FOREIGN")) {
        if (c_.accept("FOREIGN")) c_.expect("KEY");
        c_.expect("REFERENCES");
        SimConstraintDef k;
        k.kind = CK::ForeignKey;
        k.name = std::exchange(pendingName, {});
        k.refTable = c_.multipartName().back();
        if (c_.peek().sym("(")) k.refColumns = columnList();
        referentialActions();
        d.constraints.push_back(k);
      } else {
        break;
      }
    }
    if (!pendingName.empty()) c_.fail("a constraint after CONSTRAINT " + pendingName);
    return d;
  }

  void createTable(bool run) {
    auto parts = c_.multipartName();
    c_.expectSym("(");
    std::vector<SimColumnDef> columns;
    std::vector<SimConstraintDef> constraints;
    do {
      if (startsTableConstraint() && !c_.peek().is("DEFAULT")) constraints.push_back(tableConstraint(false));
      else columns.push_back(columnDef());
    } while (c_.acceptSym(","));
    c_.expectSym(")");
    if (c_.accept("ON")) c_.name();
    if (c_.accept("TEXTIMAGE_ON")) c_.name();
    if (run) ddl(parts).createTable(parts.back(), std::move(columns), std::move(constraints));
  }

  void createIndex(bool run) {
    SimIndex index;
    index.unique = c_.accept("UNIQUE");
    index.clustered = clusteredOption().value_or(false);
    c_.expect("INDEX");
    index.name = c_.name();
    c_.expect("ON");
    auto parts = c_.multipartName();
    index.columns = columnList();
    if (c_.peek().is("WITH") && c_.peek(1).sym("(")) {
      c_.next();
      c_.next();
      while (!c_.acceptSym(")")) {
        if (c_.atEnd()) c_.fail(")");
        c_.next();
      }
    }
    if (c_.accept("ON")) c_.name();
    if (run) ddl(parts).createIndex(parts.back(), index);
  }

  // The server keeps a module's text as sent; an ALTER is stored with CREATE in place of its first word.
  void module(bool run, bool alter, std::size_t startToken) {
    const SimToken& kind = c_.next();
    std::string word = kind.is("PROC") || kind.is("PROCEDURE") ? "PROCEDURE" : foldCase(kind.text) == "function" ? "FUNCTION"
                       : kind.is("TRIGGER") ? "TRIGGER" : "VIEW";
    if (startToken != 0)
      throw SqlError(111, 15, "'" + std::string(alter ? "ALTER " : "CREATE ") + word +
                                  "' must be the first statement in a query batch.");
    std::vector<std::string> parts = c_.multipartName();
    std::string xtype = word == "PROCEDURE" ? "P" : word == "TRIGGER" ? "TR" : word == "VIEW" ? "V" : "FN";
    std::string table;
    if (word == "TRIGGER") {
      c_.expect("ON");
      table = c_.multipartName().back();
    }
    if (word == "FUNCTION") {
      for (std::size_t i = c_.pos(); i + 1 < tokens_.size(); ++i)
        if (tokens_[i].is("RETURNS")) {
          if (tokens_[i + 1].is("TABLE")) xtype = "IF";
          else if (tokens_[i + 1].kind == SimToken::Kind::Variable) xtype = "TF";
          break;
        }
    }
    // The body is checked as far as the simulated database knows T-SQL, without running any of it.
    try {
      moduleBody(word);
      if (!c_.atEnd()) c_.fail("the end of the " + foldCase(word));
    } catch (const SimNotUnderstood&) {
      if (!lenientBodies_) throw;
      bodyNotUnderstood = true;
    }
    c_.setPos(tokens_.size() - 1);
    if (!run) return;
    std::string text = sql_;
    if (alter) text.replace(tokens_[startToken].begin, tokens_[startToken].end - tokens_[startToken].begin, "CREATE");
    SimDdl d = ddl(parts);
    if (alter) d.alterModule(xtype, parts.back(), text);
    else d.createModule(xtype, parts.back(), text, table);
  }

  void parameter() {
    c_.next();  // @name
    c_.accept("AS");
    parseSimType(c_);
    c_.accept("VARYING");
    if (c_.accept("NULL")) {
    } else if (c_.peek().is("NOT") && c_.peek(1).is("NULL")) {
      c_.next();
      c_.next();
    }
    if (c_.acceptSym("=")) expr();
    if (!c_.accept("OUTPUT") && !c_.accept("OUT")) c_.accept("READONLY");
  }

  void moduleOptions() {
    if (!c_.accept("WITH")) return;
    do {
      if (c_.accept("EXECUTE") || c_.accept("EXEC")) {
        c_.expect("AS");
        c_.next();
      } else if (c_.peek().kind == SimToken::Kind::Word) {
        c_.next();
      } else {
        c_.fail("a module option");
      }
    } while (c_.acceptSym(","));
  }

  // Parses a module after its name (a trigger after its table), body included; nothing runs.
  void moduleBody(const std::string& word) {
    if (word == "PROCEDURE") {
      if (c_.acceptSym(";")) c_.integer();
      bool paren = c_.acceptSym("(");
      if (c_.peek().kind == SimToken::Kind::Variable) do
          parameter();
        while (c_.acceptSym(","));
      if (paren) c_.expectSym(")");
      moduleOptions();
      if (c_.accept("FOR")) c_.expect("REPLICATION");
      c_.expect("AS");
      statementList(false, false);
      return;
    }
    if (word == "TRIGGER") {
      moduleOptions();
      if (c_.accept("INSTEAD"))
        c_.expect("OF");
      else if (!c_.accept("AFTER"))
        c_.expect("FOR");
      do {
        if (!c_.peek().is("INSERT") && !c_.peek().is("UPDATE") && !c_.peek().is("DELETE"))
          c_.fail("INSERT, UPDATE or DELETE");
        c_.next();
      } while (c_.acceptSym(","));
      if (c_.peek().is("WITH") && c_.peek(1).is("APPEND")) {
        c_.next();
        c_.next();
      }
      if (c_.accept("NOT")) {
        c_.expect("FOR");
        c_.expect("REPLICATION");
      }
      c_.expect("AS");
      statementList(false, false);
      return;
    }
    if (word == "VIEW") {
      if (c_.peek().sym("(")) columnList();
      moduleOptions();
      c_.expect("AS");
      parseQuery(c_);
      if (c_.peek().is("WITH") && c_.peek(1).is("CHECK")) {
        c_.next();
        c_.next();
        c_.expect("OPTION");
      }
      c_.acceptSym(";");
      return;
    }
    c_.expectSym("(");
    if (c_.peek().kind == SimToken::Kind::Variable) do
        parameter();
      while (c_.acceptSym(","));
    c_.expectSym(")");
    c_.expect("RETURNS");
    bool inlineTable = false;
    if (c_.peek().kind == SimToken::Kind::Variable) {
      c_.next();
      c_.expect("TABLE");
      tableDefinition();
    } else if (c_.accept("TABLE")) {
      inlineTable = true;
    } else {
      parseSimType(c_);
    }
    moduleOptions();
    c_.accept("AS");
    if (inlineTable) {
      c_.expect("RETURN");
      bool paren = c_.acceptSym("(");
      parseQuery(c_);
      if (paren) c_.expectSym(")");
      c_.acceptSym(";");
      return;
    }
    c_.expect("BEGIN");
    statementList(false, true);
    c_.expect("END");
    c_.acceptSym(";");
  }

  void createOrAlter(bool run) {
    std::size_t startToken = c_.pos();
    bool alter = c_.next().is("ALTER");
    const SimToken& t = c_.peek();
    if (t.is("PROC") || t.is("PROCEDURE") || t.is("FUNCTION") || t.is("TRIGGER") || t.is("VIEW"))
      return module(run, alter, startToken);
    if (alter) {
      c_.expect("TABLE");
      return alterTable(run);
    }
    if (c_.accept("TABLE")) return createTable(run);
    if (t.is("UNIQUE") || t.is("CLUSTERED") || t.is("NONCLUSTERED") || t.is("INDEX")) return createIndex(run);
    c_.fail("TABLE, INDEX, PROCEDURE, FUNCTION, TRIGGER or VIEW");
  }

  void alterTable(bool run) {
    auto parts = c_.multipartName();
    bool validate = true;
    bool withGiven = false;
    if (c_.accept("WITH")) {
      withGiven = true;
      if (c_.accept("NOCHECK")) validate = false;
      else c_.expect("CHECK");
    }
    auto target = [&]() -> SimTable& { return alterTarget(parts); };
    if (c_.accept("ADD")) {
      do {
        if (startsTableConstraint()) {
          SimConstraintDef d = tableConstraint(true);
          if (run) ddl(parts).addConstraint(target(), d, validate);
        } else {
          SimColumnDef d = columnDef();
          if (run) ddl(parts).addColumn(target(), d);
        }
      } while (c_.acceptSym(","));
      return;
    }
    if (withGiven && !c_.peek().is("CHECK")) c_.fail("ADD or CHECK CONSTRAINT");
    if (c_.accept("ALTER")) {
      c_.expect("COLUMN");
      std::string column = c_.name();
      SimType type = parseSimType(c_);
      if (c_.peek().is("IDENTITY")) throw SqlError(156, 15, "Incorrect syntax near the keyword 'IDENTITY'.");
      if (c_.accept("COLLATE")) c_.name();
      bool nullable = true;
      if (c_.accept("NULL")) {
        nullable = true;
      } else if (c_.peek().is("NOT") && c_.peek(1).is("NULL")) {
        c_.next();
        c_.next();
        nullable = false;
      }
      if (run) ddl(parts).alterColumn(target(), column, type, nullable);
      return;
    }
    if (c_.accept("DROP")) {
      bool columns = c_.accept("COLUMN");
      if (!columns) c_.accept("CONSTRAINT");
      do {
        std::string name = c_.name();
        if (run) {
          if (columns) ddl(parts).dropColumn(target(), name);
          else ddl(parts).dropConstraint(target(), name);
        }
      } while (c_.acceptSym(","));
      return;
    }
    if (c_.peek().is("CHECK") || c_.peek().is("NOCHECK")) {
      bool enable = c_.next().is("CHECK");
      c_.expect("CONSTRAINT");
      do {
        std::string name = c_.peek().is("ALL") ? c_.next().text : c_.name();
        if (run) ddl(parts).setConstraintEnabled(target(), name, enable, enable && withGiven && validate);
      } while (c_.acceptSym(","));
      return;
    }
    if (c_.peek().is("ENABLE") || c_.peek().is("DISABLE")) {
      bool enable = c_.next().is("ENABLE");
      c_.expect("TRIGGER");
      do {
        std::string name = c_.peek().is("ALL") ? c_.next().text : c_.name();
        if (run) ddl(parts).setTriggerEnabled(target(), name, enable);
      } while (c_.acceptSym(","));
      return;
    }
    c_.fail("an ALTER TABLE action");
  }

  void drop(bool run) {
    c_.next();
    if (c_.accept("INDEX")) {
      do {
        auto parts = c_.multipartName();
        std::string table, index;
        if (c_.accept("ON")) {
          index = parts.back();
          parts = c_.multipartName();
          table = parts.back();
        } else {
          if (parts.size() < 2) c_.fail("table.index");
          index = parts.back();
          table = parts[parts.size() - 2];
          parts.pop_back();
        }
        if (run) ddl(parts).dropIndex(table, index);
      } while (c_.acceptSym(","));
      return;
    }
    const SimToken& kind = c_.next();
    std::string word = kind.is("TABLE") ? "table" : kind.is("PROC") || kind.is("PROCEDURE") ? "procedure"
                     : kind.is("FUNCTION") ? "function" : kind.is("TRIGGER") ? "trigger" : kind.is("VIEW") ? "view" : "";
    if (word.empty()) c_.fail("TABLE, INDEX, PROCEDURE, FUNCTION, TRIGGER or VIEW after DROP");
    do {
      auto parts = c_.multipartName();
      if (!run) continue;
      if (word == "table") ddl(parts).dropTable(parts.back());
      else ddl(parts).dropModule(word, parts.back());
    } while (c_.acceptSym(","));
  }

  void grant(bool run) {
    c_.next();
    if (c_.accept("ALL")) {
      c_.accept("PRIVILEGES");
    } else {
      do c_.name();
      while (c_.acceptSym(","));
    }
    c_.expect("ON");
    if (c_.peek().is("OBJECT") && c_.peek(1).sym(":")) {
      c_.next();
      c_.next();
      c_.expectSym(":");
    }
    auto parts = c_.multipartName();
    c_.expect("TO");
    std::vector<std::string> principals;
    do principals.push_back(c_.peek().is("PUBLIC") ? c_.next().text : c_.name());
    while (c_.acceptSym(","));
    if (c_.peek().is("WITH") && c_.peek(1).is("GRANT")) {
      c_.next();
      c_.next();
      c_.expect("OPTION");
    }
    if (run)
      for (const auto& p : principals) ddl(parts).grant(parts.back(), p);
  }

  // --- data ---

  // WITH(hint, ...); `bare` also takes the old form without WITH, which only a FROM clause may use.
  void tableHints(bool bare = false) {
    bool with = c_.peek().is("WITH") && c_.peek(1).sym("(");
    if (with) c_.next();
    if ((with || bare) && c_.peek().sym("(")) {
      c_.next();
      while (!c_.acceptSym(")")) {
        if (c_.atEnd()) c_.fail(")");
        c_.next();
      }
    }
  }

  // An alias after a table source: AS name, or a plain word that does not start the next clause.
  std::string sourceAlias(SimCursor& c) {
    if (c.accept("AS")) return c.name();
    const SimToken& t = c.peek();
    if ((t.kind == SimToken::Kind::Word && !isReservedWord(t.text) && !t.is("APPLY") && !c.peek(1).sym(":") &&
         !c.peek(1).sym(".")) ||
        t.kind == SimToken::Kind::Quoted)
      return c.next().text;
    return {};
  }

  void hintsAt(SimCursor& c, bool bare) {
    bool with = c.peek().is("WITH") && c.peek(1).sym("(");
    if (with) c.next();
    if ((with || bare) && c.peek().sym("(")) {
      c.next();
      while (!c.acceptSym(")")) {
        if (c.atEnd()) c.fail(")");
        c.next();
      }
    }
  }

  // One source of a FROM clause; only a plain table of the first source is something the engine runs.
  void tableSource(SimCursor& c, SimQuery& q, bool first) {
    if (c.acceptSym("(")) {
      if (!c.peek().is("SELECT")) c.fail("a derived table");
      parseQuery(c);
      c.expectSym(")");
      sourceAlias(c);
      if (c.peek().sym("(")) {
        c.next();
        do c.name();
        while (c.acceptSym(","));
        c.expectSym(")");
      }
      q.complex = true;
      return;
    }
    if (c.peek().kind == SimToken::Kind::Variable) {
      c.next();
      sourceAlias(c);
      q.complex = true;
      return;
    }
    std::vector<std::string> parts = c.multipartName();
    hintsAt(c, true);
    std::string alias = sourceAlias(c);
    hintsAt(c, false);
    if (first) {
      q.from = parts;
      q.alias = alias;
    } else {
      q.complex = true;
    }
  }

  // FROM with joins, APPLY and comma-separated sources.
  void fromClause(SimCursor& c, SimQuery& q) {
    tableSource(c, q, true);
    for (;;) {
      if (c.acceptSym(",")) {
        tableSource(c, q, false);
        continue;
      }
      if ((c.peek().is("CROSS") || c.peek().is("OUTER")) && c.peek(1).is("APPLY")) {
        c.next();
        c.next();
        tableSource(c, q, false);
        continue;
      }
      bool on = true;
      if (c.peek().is("CROSS") && c.peek(1).is("JOIN")) {
        c.next();
        on = false;
      } else if (c.peek().is("LEFT") || c.peek().is("RIGHT") || c.peek().is("FULL")) {
        c.next();
        c.accept("OUTER");
      } else {
        c.accept("INNER");
      }
      if (!c.accept("JOIN")) return;
      tableSource(c, q, false);
      if (on) {
        c.expect("ON");
        parseSimExpression(c, subParser());
      }
    }
  }

  std::shared_ptr<SimQuery> parseQuery(SimCursor& c) {
    auto q = std::make_shared<SimQuery>();
    c.expect("SELECT");
    if (c.accept("DISTINCT")) q->distinct = true;
    else c.accept("ALL");
    if (c.accept("TOP")) {
      bool paren = c.acceptSym("(");
      q->top = c.integer();
      if (paren) c.expectSym(")");
    }
    do {
      SimQuery::Item item;
      if (c.peek().sym("*")) {
        c.next();
        item.expr = std::make_shared<SimExpr>();
        item.expr->kind = SimExpr::Kind::Star;
      } else if (c.peek().kind == SimToken::Kind::Variable && c.peek(1).sym("=")) {
        item.assign = c.next().text;
        c.next();
        item.expr = parseSimExpression(c, subParser());
      } else if (c.peek().isName() && !isReservedWord(c.peek().text) && c.peek(1).sym("=")) {
        item.alias = c.next().text;
        c.next();
        item.expr = parseSimExpression(c, subParser());
      } else {
        item.expr = parseSimExpression(c, subParser());
        if (c.accept("AS")) {
          item.alias = c.peek().kind == SimToken::Kind::String ? c.next().text : c.name();
        } else if (c.peek().kind == SimToken::Kind::Quoted || c.peek().kind == SimToken::Kind::String ||
                   (c.peek().kind == SimToken::Kind::Word && !isReservedWord(c.peek().text) && !c.peek(1).sym(":"))) {
          item.alias = c.next().text;
        }
      }
      q->items.push_back(item);
    } while (c.acceptSym(","));
    if (c.accept("FROM")) fromClause(c, *q);
    if (c.accept("WHERE")) q->where = parseSimExpression(c, subParser());
    if (c.accept("GROUP")) {
      c.expect("BY");
      do parseSimExpression(c, subParser());
      while (c.acceptSym(","));
      q->complex = true;
    }
    if (c.accept("HAVING")) {
      parseSimExpression(c, subParser());
      q->complex = true;
    }
    if (c.accept("UNION")) {
      c.accept("ALL");
      parseQuery(c);
      q->complex = true;
    }
    if (c.accept("ORDER")) {
      c.expect("BY");
      do {
        SimExprPtr e = parseSimExpression(c, subParser());
        bool desc = c.accept("DESC");
        if (!desc) c.accept("ASC");
        q->orderBy.emplace_back(e, desc);
      } while (c.acceptSym(","));
    }
    return q;
  }

  std::vector<std::vector<SimValue>> runQuery(const SimQuery& q, std::vector<std::string>& names) {
    if (q.complex)
      throw SimNotUnderstood("a query with joins, APPLY, derived tables, table variables, GROUP BY or UNION");
    const SimTable* table = q.from.empty() ? nullptr : &tableFor(q.from);
    static const std::vector<com::Variant> kNoRow;
    std::vector<const std::vector<com::Variant>*> rows;
    if (table) {
      for (const auto& r : table->rows) {
        SimRowScope scope(*table, r, *this, q.alias);
        if (!q.where || conditionHolds(*q.where, scope)) rows.push_back(&r);
      }
    } else if (!q.where || conditionHolds(*q.where, *this)) {
      rows.push_back(&kNoRow);
    }
    names.clear();
    bool aggregate = false;
    for (const auto& item : q.items) {
      if (item.expr->kind == SimExpr::Kind::Star) {
        if (!table) throw SqlError(263, 16, "Must specify table to select from.");
        for (const auto& c : table->columns) names.push_back(c.name);
        continue;
      }
      aggregate = aggregate || hasAggregate(*item.expr);
      names.push_back(!item.alias.empty() ? item.alias : item.expr->kind == SimExpr::Kind::Column ? item.expr->text : "");
    }
    auto evalIn = [&](const SimExpr& e, const std::vector<com::Variant>* row) {
      if (!table) return evaluateSim(e, *this);
      SimRowScope scope(*table, *row, *this, q.alias);
      return evaluateSim(e, scope);
    };
    auto project = [&](const std::vector<com::Variant>* row, SimEvalScope* agg) {
      std::vector<SimValue> out;
      for (const auto& item : q.items) {
        if (item.expr->kind == SimExpr::Kind::Star) {
          for (std::size_t i = 0; i < table->columns.size(); ++i) out.push_back(simColumnValue(*table, *row, i, *this));
        } else {
          out.push_back(agg ? evaluateSim(*item.expr, *agg) : evalIn(*item.expr, row));
        }
      }
      return out;
    };
    std::vector<std::vector<SimValue>> result;
    if (aggregate) {
      AggregateScope agg(table, rows, *this);
      result.push_back(project(nullptr, &agg));
    } else {
      if (!q.orderBy.empty()) {
        std::vector<std::pair<std::vector<SimValue>, const std::vector<com::Variant>*>> keyed;
        for (const auto* r : rows) {
          std::vector<SimValue> key;
          for (const auto& [e, desc] : q.orderBy) {
            const SimExpr* use = e.get();
            if (e->kind == SimExpr::Kind::Number) {
              std::size_t i = static_cast<std::size_t>(std::stoi(e->text));
              if (i >= 1 && i <= q.items.size()) use = q.items[i - 1].expr.get();
            } else if (e->kind == SimExpr::Kind::Column && e->qualifiers.empty()) {
              for (const auto& item : q.items)
                if (!item.alias.empty() && equalsNoCase(item.alias, e->text)) use = item.expr.get();
            }
            key.push_back(evalIn(*use, r));
          }
          keyed.emplace_back(std::move(key), r);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
          for (std::size_t k = 0; k < q.orderBy.size(); ++k) {
            bool an = a.first[k].isNull(), bn = b.first[k].isNull();
            int c = an && bn ? 0 : an ? -1 : bn ? 1 : *compareSim(a.first[k], b.first[k]);
            if (q.orderBy[k].second) c = -c;
            if (c != 0) return c < 0;
          }
          return false;
        });
        rows.clear();
        for (auto& k : keyed) rows.push_back(k.second);
      }
      std::set<std::string> seen;
      for (const auto* r : rows) {
        std::vector<SimValue> out = project(r, nullptr);
        if (q.distinct) {
          std::string key;
          for (const auto& v : out) key += (v.isNull() ? "\x01" : foldCase(simText(v))) + "\x02";
          if (!seen.insert(key).second) continue;
        }
        result.push_back(std::move(out));
        if (q.top && static_cast<long>(result.size()) >= *q.top) break;
      }
    }
    return result;
  }

  void select(bool run) {
    std::shared_ptr<SimQuery> q = parseQuery(c_);
    bool assigns = false, plain = false;
    for (const auto& item : q->items) (item.assign.empty() ? plain : assigns) = true;
    if (assigns && plain)
      throw SqlError(141, 15, "A SELECT statement that assigns a value to a variable must not be combined with "
                              "data-retrieval operations.");
    if (!run) return;
    std::vector<std::string> names;
    auto rows = runQuery(*q, names);
    rowcount_ = static_cast<long>(rows.size());
    if (assigns) {
      for (const auto& row : rows)
        for (std::size_t i = 0; i < q->items.size(); ++i) assign(q->items[i].assign, row[i]);
      return;
    }
    ResultSet set;
    set.columns = names;
    for (const auto& row : rows) {
      std::vector<com::Variant> out;
      for (const auto& v : row) out.push_back(clientValue(v));
      set.rows.push_back(std::move(out));
    }
    results.push_back(std::move(set));
  }

  std::string databaseOf(const std::vector<std::string>& parts) { return schemaFor(parts).name; }

  // The table a data change names; a table variable is parsed but not run.
  std::vector<std::string> dmlTarget(bool& complex) {
    if (c_.peek().kind == SimToken::Kind::Variable) {
      complex = true;
      return {c_.next().text};
    }
    return c_.multipartName();
  }

  void insert(bool run) {
    c_.next();
    c_.accept("INTO");
    bool complex = false;
    auto parts = dmlTarget(complex);
    tableHints();
    std::vector<std::string> cols;
    if (c_.peek().sym("(") ) cols = columnList();
    std::vector<std::vector<SimExprPtr>> valueRows;
    std::shared_ptr<SimQuery> source;
    bool defaults = false;
    if (c_.accept("VALUES")) {
      do {
        c_.expectSym("(");
        std::vector<SimExprPtr> row;
        do {
          if (c_.accept("DEFAULT")) row.push_back(nullptr);
          else row.push_back(expr());
        } while (c_.acceptSym(","));
        c_.expectSym(")");
        valueRows.push_back(std::move(row));
      } while (c_.acceptSym(","));
    } else if (c_.peek().is("SELECT")) {
      source = parseQuery(c_);
    } else if (c_.accept("DEFAULT")) {
      c_.expect("VALUES");
      defaults = true;
    } else {
      c_.fail("VALUES or SELECT");
    }
    if (!run) return;
    if (complex) throw SimNotUnderstood("INSERT into a table variable");
    SimTable& table = tableFor(parts);
    std::vector<int> targets;
    if (cols.empty() && !defaults) {
      for (std::size_t i = 0; i < table.columns.size(); ++i)
        if (!table.columns[i].identity && !table.columns[i].isComputed()) targets.push_back(static_cast<int>(i));
    }
    for (const auto& name : cols) {
      int i = table.columnIndex(name);
      if (i < 0) throw SqlError(207, 16, "Invalid column name '" + name + "'.");
      const SimColumn& c = table.columns[static_cast<std::size_t>(i)];
      if (c.isComputed())
        throw SqlError(271, 16, "The column \"" + c.name + "\" cannot be modified because it is either a computed "
                                "column or is the result of a UNION operator.");
      if (c.identity)
        throw SqlError(544, 16, "Cannot insert explicit value for identity column in table '" + table.name +
                                    "' when IDENTITY_INSERT is set to OFF.");
      targets.push_back(i);
    }
    std::vector<std::vector<SimValue>> values;
    if (source) {
      std::vector<std::string> names;
      values = runQuery(*source, names);
      if (!values.empty() && values[0].size() != targets.size())
        throw SqlError(120, 15, "The select list for the INSERT statement contains " +
                                    std::string(values[0].size() < targets.size() ? "fewer" : "more") +
                                    " items than the insert list. The number of SELECT values must match the number of INSERT columns.");
    } else if (defaults) {
      values.emplace_back();
    } else {
      for (const auto& row : valueRows) {
        if (row.size() != targets.size())
          throw SqlError(row.size() > targets.size() ? 110 : 109, 15,
                         row.size() > targets.size()
                             ? "There are fewer columns in the INSERT statement than values specified in the VALUES "
                               "clause. The number of values in the VALUES clause must match the number of columns "
                               "specified in the INSERT statement."
                             : "There are more columns in the INSERT statement than values specified in the VALUES "
                               "clause. The number of values in the VALUES clause must match the number of columns "
                               "specified in the INSERT statement.");
        std::vector<SimValue> out;
        for (const auto& e : row) out.push_back(e ? evaluateSim(*e, *this) : SimValue{com::Variant()});
        values.push_back(std::move(out));
      }
    }
    SimTable before = table;
    try {
      std::vector<std::size_t> changed;
      for (const auto& row : values) {
        std::vector<com::Variant> stored(table.columns.size(), com::Variant::null());
        std::vector<bool> given(table.columns.size(), false);
        for (std::size_t k = 0; k < targets.size(); ++k) {
          std::size_t i = static_cast<std::size_t>(targets[k]);
          if (row[k].v.isEmpty()) continue;  // DEFAULT in VALUES
          stored[i] = convertSim(row[k], table.columns[i].type, true).v;
          given[i] = true;
        }
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
          const SimColumn& c = table.columns[i];
          if (given[i] || c.isComputed()) continue;
          if (c.identity) {
            table.lastIdentity = table.identityUsed ? table.lastIdentity + c.identityIncrement : c.identitySeed;
            table.identityUsed = true;
            stored[i] = c.type.name == "bigint" ? com::Variant(table.lastIdentity)
                                                : com::Variant(static_cast<std::int32_t>(table.lastIdentity));
            e_.lastIdentity_ = table.lastIdentity;
            e_.hasIdentity_ = true;
          } else {
            stored[i] = simDefaultValue(table, c.name, *this).v;
          }
        }
        table.rows.push_back(std::move(stored));
        changed.push_back(table.rows.size() - 1);
      }
      simValidateRows(databaseOf(parts), table, changed, *this, "INSERT");
      rowcount_ = static_cast<long>(changed.size());
    } catch (...) {
      table = std::move(before);
      throw;
    }
  }

  void update(bool run) {
    c_.next();
    bool complex = false;
    auto parts = dmlTarget(complex);
    tableHints();
    c_.expect("SET");
    std::vector<std::pair<std::string, SimExprPtr>> sets;
    do {
      if (c_.peek().kind == SimToken::Kind::Variable) {
        c_.next();
        complex = true;  // SET @v = column
        c_.expectSym("=");
        if (c_.peek().isName() && !isReservedWord(c_.peek().text) && c_.peek(1).sym("=")) {
          c_.next();
          c_.next();
        }
        expr();
        continue;
      }
      std::string name = c_.multipartName().back();
      c_.expectSym("=");
      sets.emplace_back(name, expr());
    } while (c_.acceptSym(","));
    if (c_.accept("FROM")) {
      SimQuery sources;
      fromClause(c_, sources);
      complex = true;
    }
    SimExprPtr where;
    if (c_.accept("WHERE")) where = expr();
    if (!run) return;
    if (complex) throw SimNotUnderstood("UPDATE with FROM or of a table variable");
    SimTable& table = tableFor(parts);
    std::vector<std::size_t> targets;
    for (const auto& [name, e] : sets) {
      int i = table.columnIndex(name);
      if (i < 0) throw SqlError(207, 16, "Invalid column name '" + name + "'.");
      const SimColumn& c = table.columns[static_cast<std::size_t>(i)];
      if (c.identity) throw SqlError(8102, 16, "Cannot update identity column '" + c.name + "'.");
      if (c.isComputed())
        throw SqlError(271, 16, "The column \"" + c.name + "\" cannot be modified because it is either a computed "
                                "column or is the result of a UNION operator.");
      targets.push_back(static_cast<std::size_t>(i));
    }
    SimTable before = table;
    try {
      std::vector<std::size_t> changed;
      for (std::size_t r = 0; r < table.rows.size(); ++r) {
        std::vector<com::Variant> old = table.rows[r];
        SimRowScope scope(table, old, *this);
        if (where && !conditionHolds(*where, scope)) continue;
        for (std::size_t k = 0; k < sets.size(); ++k)
          table.rows[r][targets[k]] = convertSim(evaluateSim(*sets[k].second, scope), table.columns[targets[k]].type, true).v;
        changed.push_back(r);
      }
      simValidateRows(databaseOf(parts), table, changed, *this, "UPDATE");
      rowcount_ = static_cast<long>(changed.size());
    } catch (...) {
      table = std::move(before);
      throw;
    }
  }

  void remove(bool run) {
    c_.next();
    c_.accept("FROM");
    bool complex = false;
    auto parts = dmlTarget(complex);
    tableHints();
    if (c_.accept("FROM")) {
      SimQuery sources;
      fromClause(c_, sources);
      complex = true;
    }
    SimExprPtr where;
    if (c_.accept("WHERE")) where = expr();
    if (!run) return;
    if (complex) throw SimNotUnderstood("DELETE with FROM or of a table variable");
    SimTable& table = tableFor(parts);
    std::vector<std::vector<com::Variant>> kept;
    long removed = 0;
    for (const auto& row : table.rows) {
      SimRowScope scope(table, row, *this);
      if (!where || conditionHolds(*where, scope)) ++removed;
      else kept.push_back(row);
    }
    table.rows = std::move(kept);
    rowcount_ = removed;
  }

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
  std::map<std::string, Variable> vars_;
};

void SimEngine::rollbackOpenTransaction() {
  if (trancount_ == 0) return;
  std::string current = state_.current;
  if (transactionStart_) state_ = std::move(*transactionStart_);
  state_.current = current;
  transactionStart_.reset();
  trancount_ = 0;
  doomed_ = false;
  savePoints_.clear();
  transactionName_.clear();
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
  bool understood = true;
  try {
    // A batch that does not compile runs nothing.
    SimRunner(*this, sql, 0).run(false);
    SimRunner runner(*this, sql, 0);
    try {
      runner.run(true);
    } catch (const SimRaised&) {
      // The error ended the batch; raise() recorded it and rolled back what it rolls back.
    } catch (const SqlError& e) {
      if (!firstError_) firstError_ = e;
    }
    results = std::move(runner.results);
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
  return BatchResult{std::move(results), understood};
}

}  // namespace host
