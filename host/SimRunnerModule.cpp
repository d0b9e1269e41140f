// Stored procedures and triggers of the batch runner: a module's text runs in a runner of its own, one
// nesting level below its caller, as the server runs it.
#include <set>
#include <utility>

#include "SimRows.h"
#include "SimRunner.h"

namespace host {

namespace {

constexpr int kMaxNesting = 32;

SqlError nestingExceeded() {
  return SqlError(217, 16,
                  "Maximum stored procedure, function, trigger, or view nesting level exceeded (limit " +
                      std::to_string(kMaxNesting) + ").");
}

// What the head of a trigger's text says: the actions it fires for, INSTEAD OF, and where its body starts.
struct TriggerHead {
  std::set<std::string> actions;
  bool insteadOf = false;
  std::size_t body = 0;
};

TriggerHead triggerHead(const std::vector<SimToken>& tokens) {
  TriggerHead h;
  SimCursor c(tokens);
  if (!c.accept("CREATE")) c.expect("ALTER");
  c.expect("TRIGGER");
  c.multipartName();
  c.expect("ON");
  c.multipartName();
  if (c.accept("WITH")) {
    do {
      if (c.accept("EXECUTE") || c.accept("EXEC")) {
        c.expect("AS");
        c.next();
      } else {
        c.next();
      }
    } while (c.acceptSym(","));
  }
  if (c.accept("INSTEAD")) {
    c.expect("OF");
    h.insteadOf = true;
  } else if (!c.accept("AFTER")) {
    c.expect("FOR");
  }
  do h.actions.insert(foldCase(c.next().text));
  while (c.acceptSym(","));
  while (!c.atEnd() && !c.peek().is("AS")) c.next();
  c.expect("AS");
  h.body = c.pos();
  return h;
}

}  // namespace

std::vector<SimRunner::Parameter> SimRunner::procedureHead() {
  c_.setPos(0);
  if (!c_.accept("CREATE")) c_.expect("ALTER");
  if (!c_.accept("PROC")) c_.expect("PROCEDURE");
  c_.multipartName();
  if (c_.acceptSym(";")) c_.integer();
  std::vector<Parameter> params;
  bool paren = c_.acceptSym("(");
  if (c_.peek().kind == SimToken::Kind::Variable) do {
      Parameter p;
      p.name = c_.next().text;
      c_.accept("AS");
      p.type = parseSimType(c_);
      c_.accept("VARYING");
      if (c_.accept("NULL")) {
      } else if (c_.peek().is("NOT") && c_.peek(1).is("NULL")) {
        c_.next();
        c_.next();
      }
      if (c_.acceptSym("=")) p.fallback = expr();
      p.output = c_.accept("OUTPUT") || c_.accept("OUT");
      c_.accept("READONLY");
      params.push_back(std::move(p));
    } while (c_.acceptSym(","));
  if (paren) c_.expectSym(")");
  moduleOptions();
  if (c_.accept("FOR")) c_.expect("REPLICATION");
  c_.expect("AS");
  return params;
}

// The arguments go to the parameters by position, then by name; an argument left out or given as DEFAULT
// takes the parameter's default. OUTPUT copies the parameter's last value back into the caller's variable.
void SimRunner::runProcedure(const SimModule& m, const std::string& database,
                             const std::vector<SimExprPtr>& argExprs,
                             const std::vector<std::string>& argNames, const std::vector<bool>& outputs) {
  SimRunner inner(e_, m.text, depth_ + 1);
  std::vector<Parameter> params = inner.procedureHead();
  const std::string& proc = m.name;
  std::vector<std::optional<SimValue>> values(params.size());
  std::vector<bool> given(params.size(), false);
  std::vector<std::pair<std::size_t, std::string>> copyBack;  // parameter, caller's variable
  bool named = false;
  for (std::size_t i = 0; i < argExprs.size(); ++i) {
    std::size_t k = i;
    if (!argNames[i].empty()) {
      named = true;
      k = params.size();
      for (std::size_t p = 0; p < params.size(); ++p)
        if (equalsNoCase(params[p].name, argNames[i])) k = p;
      if (k == params.size())
        throw SqlError(8145, 16, argNames[i] + " is not a parameter for procedure " + proc + ".");
      if (given[k])
        throw SqlError(8143, 16, "Parameter '" + params[k].name + "' was supplied multiple times.");
    } else {
      if (named)
        throw SqlError(
            119, 15,
            "Must pass parameter number " + std::to_string(i + 1) +
                " and subsequent parameters as '@name = value'. After the form '@name = value' has "
                "been used, all subsequent parameters must be passed in the form '@name = value'.");
      if (k >= params.size())
        throw SqlError(8144, 16, "Procedure or function " + proc + " has too many arguments specified.");
    }
    given[k] = true;
    const bool output = i < outputs.size() && outputs[i];
    if (output) {
      if (!argExprs[i] || argExprs[i]->kind != SimExpr::Kind::Variable)
        throw SqlError(179, 15,
                       "Cannot use the OUTPUT option when passing a constant to a stored procedure.");
      if (!params[k].output)
        throw SqlError(8162, 16,
                       "The formal parameter \"" + params[k].name +
                           "\" was not declared as an OUTPUT parameter, but the actual parameter passed in "
                           "requested output.");
      copyBack.emplace_back(k, argExprs[i]->text);
    }
    if (argExprs[i]) values[k] = evaluateSim(*argExprs[i], *this);
  }
  for (std::size_t p = 0; p < params.size(); ++p) {
    SimValue v;
    if (values[p]) {
      v = *values[p];
    } else if (params[p].fallback) {
      v = evaluateSim(*params[p].fallback, inner);
    } else {
      throw SqlError(201, 16,
                     "Procedure or function '" + proc + "' expects parameter '" + params[p].name +
                         "', which was not supplied.");
    }
    inner.vars_[foldCase(params[p].name)] = SimVariable{params[p].type, convertSim(v, params[p].type)};
  }
  const int trancount = e_.trancount_;
  if (!runModule(inner, database, true)) return;
  for (const auto& [k, variable] : copyBack) assign(variable, inner.vars_[foldCase(params[k].name)].value);
  returnValue_ = inner.returnValue_;
  if (e_.trancount_ != trancount)
    fail(SqlError(266, 16,
                  "Transaction count after EXECUTE indicates a mismatching number of BEGIN and COMMIT "
                  "statements. Previous count = " +
                      std::to_string(trancount) + ", current count = " + std::to_string(e_.trancount_) + "."),
         SimOrigin::Statement);
}

bool SimRunner::runModule(SimRunner& inner, const std::string& database, bool dropTemporary) {
  if (depth_ + 1 > kMaxNesting) raise(SimRaised{nestingExceeded(), SimReach::Batch, false, depth_});
  inner.lenientBodies_ = lenientBodies_;
  const std::string current = e_.state_.current;
  const bool xactAbort = e_.xactAbort_;
  std::set<int> temporary;
  if (dropTemporary)
    for (const auto& t : std::as_const(e_.state_.temp.tables)) temporary.insert(t.id);
  auto restore = [&] {
    e_.state_.current = current;
    e_.xactAbort_ = xactAbort;
    if (!dropTemporary) return;
    // The #tables the module created end with it; those of its callers stay.
    e_.state_.temp.tables.eraseIf([&](const SimTable& t) { return !temporary.count(t.id); });
  };
  e_.state_.current = database;
  try {
    inner.statementList(true, false);
    if (!inner.goto_.empty())
      throw SqlError(
          133, 15,
          "A GOTO statement references the label '" + inner.goto_ + "' but the label has not been declared.");
  } catch (const SimRaised& r) {
    restore();
    for (auto& set : inner.results) results.push_back(std::move(set));
    // An error that ended the module's scope ends only the module; the caller goes on.
    if (r.reach == SimReach::Scope && r.depth == depth_ + 1) {
      raised_ = true;
      return false;
    }
    throw;
  } catch (...) {
    restore();
    throw;
  }
  restore();
  for (auto& set : inner.results) results.push_back(std::move(set));
  return true;
}

bool SimRunner::hasTrigger(const std::string& database, const std::string& table, const std::string& action) {
  SimSchema* db = e_.state_.database(database);
  if (!db) return false;
  for (const auto& m : std::as_const(db->modules)) {
    if (m.xtype != "TR" || m.disabled || !equalsNoCase(m.parentTable, table)) continue;
    if (e_.runningTriggers_.count(m.id)) continue;
    std::vector<SimToken> tokens = tokenizeSql(m.text);
    TriggerHead head = triggerHead(tokens);
    if (!head.actions.count(foldCase(action))) continue;
    if (head.insteadOf) throw SimNotUnderstood("the INSTEAD OF trigger " + m.name);
    return true;
  }
  return false;
}

void SimRunner::fireTriggers(const std::string& database, const std::string& tableName,
                             const std::string& action, std::vector<std::vector<com::Variant>> inserted,
                             std::vector<std::vector<com::Variant>> deleted,
                             const std::vector<std::string>& updatedColumns, const SimTable* before) {
  SimSchema* db = e_.state_.database(database);
  if (!db) return;
  SimTable* table = db->table(tableName);
  if (!table) return;
  struct Due {
    int id;
    std::string text;
  };
  std::vector<Due> due;
  for (const auto& m : std::as_const(db->modules)) {
    if (m.xtype != "TR" || m.disabled || !equalsNoCase(m.parentTable, tableName)) continue;
    if (e_.runningTriggers_.count(m.id)) continue;
    std::vector<SimToken> tokens = tokenizeSql(m.text);
    if (triggerHead(tokens).actions.count(foldCase(action))) due.push_back({m.id, m.text});
  }
  if (due.empty()) return;
  // The pseudo tables have the table's columns, without identity, defaults or keys.
  SimTable shape;
  for (SimColumn c : table->columns) {
    c.identity = false;
    c.computed.clear();
    c.nullable = true;
    shape.columns.push_back(std::move(c));
  }
  const long count = static_cast<long>(action == "DELETE" ? deleted.size() : inserted.size());
  // An autocommitted statement is a transaction of its own while its triggers run.
  const bool implicit = e_.trancount_ == 0;
  if (implicit) {
    SimState start = e_.state_;
    if (before)
      if (SimSchema* s = start.database(database))
        if (SimTable* t = s->table(tableName)) t->rows = before->rows;
    e_.transactionStart_ = std::move(start);
    e_.transactionName_.clear();
    e_.trancount_ = 1;
  }
  for (const Due& d : due) {
    SimRunner inner(e_, d.text, depth_ + 1);
    inner.trigger_ = true;
    inner.updatedColumns_ = updatedColumns;
    SimTable ins = shape, del = shape;
    ins.name = "inserted";
    ins.rows = inserted;
    del.name = "deleted";
    del.rows = deleted;
    inner.locals_.tables.push_back(std::move(ins));
    inner.locals_.tables.push_back(std::move(del));
    inner.rowcount_ = count;
    inner.c_.setPos(triggerHead(inner.tokens_).body);
    // XACT_ABORT is ON inside a trigger.
    const bool xactAbort = e_.xactAbort_;
    e_.xactAbort_ = true;
    e_.runningTriggers_.insert(d.id);
    try {
      runModule(inner, database, true);
    } catch (const SimCaught&) {
      // A TRY around the statement takes the trigger's error: the autocommitted statement is undone.
      e_.runningTriggers_.erase(d.id);
      e_.xactAbort_ = xactAbort;
      if (implicit && e_.trancount_ > 0) e_.rollbackOpenTransaction();
      throw;
    } catch (...) {
      e_.runningTriggers_.erase(d.id);
      e_.xactAbort_ = xactAbort;
      throw;
    }
    e_.runningTriggers_.erase(d.id);
    e_.xactAbort_ = xactAbort;
    if (e_.trancount_ == 0) break;
  }
  if (e_.trancount_ == 0) {
    // A ROLLBACK in the trigger undid the statement and its transaction: the batch ends here.
    e_.globalCursors_.clear();
    raise(SimRaised{SqlError(3609, 16, "The transaction ended in the trigger. The batch has been aborted."),
                    SimReach::Batch, false, depth_});
    return;
  }
  if (implicit) {
    e_.trancount_ = 0;
    e_.transactionStart_.reset();
    e_.savePoints_.clear();
  }
}

}  // namespace host

namespace host {

std::vector<SimRunner::Parameter> SimRunner::functionHead(SimType& returns, bool& inlineTable) {
  c_.setPos(0);
  if (!c_.accept("CREATE")) c_.expect("ALTER");
  c_.expect("FUNCTION");
  c_.multipartName();
  std::vector<Parameter> params;
  c_.expectSym("(");
  if (c_.peek().kind == SimToken::Kind::Variable) do {
      Parameter p;
      p.name = c_.next().text;
      c_.accept("AS");
      p.type = parseSimType(c_);
      if (c_.acceptSym("=")) p.fallback = expr();
      c_.accept("READONLY");
      params.push_back(std::move(p));
    } while (c_.acceptSym(","));
  c_.expectSym(")");
  c_.expect("RETURNS");
  inlineTable = false;
  if (c_.peek().kind == SimToken::Kind::Variable) throw SimNotUnderstood("multi-statement table functions");
  if (c_.accept("TABLE"))
    inlineTable = true;
  else
    returns = parseSimType(c_);
  moduleOptions();
  c_.accept("AS");
  return params;
}

void SimRunner::bindFunctionArguments(SimRunner& inner, const std::string& name,
                                      const std::vector<Parameter>& params,
                                      const std::vector<SimValue>& args) {
  if (args.size() > params.size())
    throw SqlError(8144, 16, "Procedure or function " + name + " has too many arguments specified.");
  if (args.size() < params.size())
    throw SqlError(
        313, 16,
        "An insufficient number of arguments were supplied for the procedure or function " + name + ".");
  for (std::size_t p = 0; p < params.size(); ++p)
    inner.vars_[foldCase(params[p].name)] = SimVariable{params[p].type, convertSim(args[p], params[p].type)};
}

// A scalar function runs its body one nesting level down; RETURN's value, converted to the declared type, is
// the call's value.
std::optional<SimValue> SimRunner::userFunction(const SimExpr& call, const std::vector<SimValue>& args) {
  std::vector<std::string> parts = call.qualifiers;
  parts.push_back(call.text);
  SimSchema& db = schemaFor(parts);
  SimModule* m = db.module(call.text);
  if (!m || m->xtype != "FN")
    throw SqlError(4121, 16,
                   "Cannot find either column \"" + call.qualifiers.back() +
                       "\" or the user-defined function or aggregate \"" + call.qualifiers.back() + "." +
                       call.text + "\", or the name is ambiguous.");
  const SimModule module = *m;
  const std::string database = db.name;
  SimRunner inner(e_, module.text, depth_ + 1);
  SimType returns;
  bool inlineTable = false;
  std::vector<Parameter> params = inner.functionHead(returns, inlineTable);
  bindFunctionArguments(inner, module.name, params, args);
  inner.scalarFunction_ = true;
  if (!runModule(inner, database, true)) return SimValue{};
  return convertSim(inner.functionResult_.value_or(SimValue{}), returns);
}

// An inline table function is a query with parameters: its rows are those of its RETURN query.
SimRelation SimRunner::tableFunction(const SimSource& s) {
  SimSchema& db = schemaFor(s.parts);
  SimModule* m = db.module(s.parts.back());
  if (!m) throw SqlError(208, 16, "Invalid object name '" + s.parts.back() + "'.");
  if (m->xtype != "IF") throw SimNotUnderstood("the table function " + m->name + " that is not inline");
  const SimModule module = *m;
  std::vector<SimValue> args;
  for (const auto& a : s.functionArgs) args.push_back(evaluateSim(*a, *enclosing_));
  if (depth_ + 1 > kMaxNesting) raise(SimRaised{nestingExceeded(), SimReach::Batch, false, depth_});
  SimRunner inner(e_, module.text, depth_ + 1);
  SimType returns;
  bool inlineTable = false;
  std::vector<Parameter> params = inner.functionHead(returns, inlineTable);
  bindFunctionArguments(inner, module.name, params, args);
  inner.c_.expect("RETURN");
  bool paren = inner.c_.acceptSym("(");
  std::shared_ptr<SimQuery> q = inner.parseQuery(inner.c_);
  if (paren) inner.c_.expectSym(")");
  SimRelation rel;
  const std::string current = e_.state_.current;
  e_.state_.current = db.name;
  try {
    rel.rows = inner.runQuery(*q, rel.columns);
  } catch (...) {
    e_.state_.current = current;
    throw;
  }
  e_.state_.current = current;
  rel.name = s.alias.empty() ? module.name : s.alias;
  return rel;
}

}  // namespace host
