// Control flow, variables, transactions, TRY...CATCH, RAISERROR/THROW and EXEC of the batch runner.
#include "SimRunner.h"

namespace host {

namespace {

// set() accepts exactly these names and reads ON or OFF after them. Only XACT_ABORT changes
// anything; the others are parsed and have no effect, and a name outside the list is a parse
// failure.
const char* const kSetOptions[] = {
    "NOCOUNT",           "XACT_ABORT",         "ANSI_NULLS",           "QUOTED_IDENTIFIER",
    "ANSI_WARNINGS",     "ANSI_PADDING",       "ARITHABORT",           "CONCAT_NULL_YIELDS_NULL",
    "ANSI_NULL_DFLT_ON", "NUMERIC_ROUNDABORT", "IMPLICIT_TRANSACTIONS"};

}  // namespace

// The name after TRAN: a variable (its value once the statement runs) or a word that does not start the
// next statement.
std::string SimRunner::transactionName(bool run) {
  const SimToken& t = c_.peek();
  if (t.kind == SimToken::Kind::Variable) {
    std::string name = c_.next().text;
    // In a parse-only pass the variable need not have a value yet, so its own name is returned
    // instead of evaluating it.
    return run ? simText(evaluateSim(*node(name), *this)) : name;
  }
  // A delimited name counts even when it spells a reserved word. A word followed by a colon is a
  // label, so it is left for the next statement.
  if (t.isName() && !(t.kind == SimToken::Kind::Word && isReservedWord(t.text)) && !t.is("THROW") &&
      !c_.peek(1).sym(":") && !c_.peek(1).sym("="))
    return c_.next().text;
  return {};
}

SimExprPtr SimRunner::node(const std::string& variable) {
  auto e = std::make_shared<SimExpr>();
  e->kind = SimExpr::Kind::Variable;
  e->text = variable;
  return e;
}

void SimRunner::beginTransaction(const std::string& name) {
  // Only the outermost BEGIN copies the state and records the name. Inner ones just raise the
  // count, so an inner name cannot be rolled back to.
  if (e_.trancount_ == 0) {
    e_.transactionStart_ = e_.state_;
    e_.transactionName_ = name;
  }
  ++e_.trancount_;
}

void SimRunner::commitTransaction() {
  if (e_.trancount_ == 0)
    throw SqlError(3902, 16, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  // Checked before the count is lowered, so a refused COMMIT leaves the transaction open for the
  // ROLLBACK it needs.
  if (e_.doomed_) throw SqlError(3930, 16, kDoomed);
  // With a count of 2 the first COMMIT only lowers it to 1 and keeps the starting copy, so a later
  // ROLLBACK still undoes the inner work as well. The copy and the save points go when the count
  // reaches 0.
  if (--e_.trancount_ == 0) {
    e_.transactionStart_.reset();
    e_.savePoints_.clear();
  }
}

// ROLLBACK without a name, or with the outermost transaction's, undoes the whole transaction; with a save
// point's name it undoes what followed SAVE TRANSACTION and leaves the transaction open.
void SimRunner::rollbackTransaction(const std::string& name) {
  if (e_.trancount_ == 0)
    throw SqlError(3903, 16, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.");
  // When a save point bears the same name as the transaction, the save point wins and the search
  // below handles it.
  if (name.empty() || equalsNoCase(name, e_.transactionName_)) {
    bool found = false;
    for (const auto& sp : e_.savePoints_) found = found || equalsNoCase(sp.name, name);
    if (name.empty() || !found) return e_.rollbackOpenTransaction();
  }
  // Searched from the newest back, so of several save points with one name the latest is used.
  for (std::size_t i = e_.savePoints_.size(); i-- > 0;) {
    if (!equalsNoCase(e_.savePoints_[i].name, name)) continue;
    if (e_.doomed_)
      throw SqlError(3931, 16,
                     "The current transaction cannot be committed and cannot be rolled back to a "
                     "savepoint. Roll back the entire transaction.");
    // The saved state carries the database that was current back then. Rolling back must not
    // switch databases, so the present one is put back after the restore.
    std::string current = e_.state_.current;
    SimState back = e_.savePoints_[i].state;
    // Must run while e_.state_ is still the live state, because the move below replaces it. The
    // save point itself is copied, not moved, so it can be rolled back to again.
    simKeepIdentityCounters(back, e_.state_);
    e_.state_ = std::move(back);
    e_.state_.current = current;
    // Keeps this save point and drops the later ones: with A, B and C, rolling back to B (i = 1)
    // leaves A and B.
    e_.savePoints_.resize(i + 1);
    return;
  }
  throw SqlError(6401, 16,
                 "Cannot roll back " + name + ". No transaction or savepoint of that name was found.");
}

void SimRunner::savePoint(const std::string& name) {
  if (e_.trancount_ == 0)
    throw SqlError(628, 16, "Cannot issue SAVE TRANSACTION when there is no active transaction.");
  e_.savePoints_.push_back({name, e_.state_});
  // In a trigger the statement that fired it goes on writing the table it holds once the trigger ends.
  if (!e_.runningTriggers_.empty()) simOwnAll(e_.savePoints_.back().state);
}

// BEGIN TRY ... END TRY BEGIN CATCH ... END CATCH: an error of the TRY block that the block takes (see
// raise) continues in the CATCH block, where ERROR_NUMBER() and the like describe it.
void SimRunner::tryBlock(bool run) {
  c_.next();
  c_.next();
  // An exception can leave nested blocks before they lower nesting_ again, so the value is saved
  // here and restored on every way out.
  int nesting = nesting_;
  std::size_t body = c_.pos();
  ++nesting_;
  // Both blocks are first parsed without running, which checks their syntax and finds where the
  // handler and the code after END CATCH start. Running then jumps between these positions.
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
  // The id is unique in the engine, so a SimCaught unwinding through several TRY blocks, even
  // across nested EXECs, can tell which one it is meant for.
  int id = ++e_.nextTry_;
  e_.tries_.push_back({id, depth_});
  std::optional<SqlError> caught;
  c_.setPos(body);
  try {
    ++nesting_;
    statementList(true, true);
  } catch (const SimCaught& x) {
    // Meant for an outer TRY block: this one removes its own entry and passes the error on.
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
  // Removed before the CATCH block runs, so that an error raised in the handler goes to an outer
  // TRY block and not back to this one.
  e_.tries_.pop_back();
  nesting_ = nesting;
  if (caught && live()) {
    c_.setPos(handler);
    // A stack, because a handler can contain another TRY...CATCH. THROW without arguments
    // re-raises the top entry, and the inner handler's entry is gone once it ends.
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

void SimRunner::whileLoop(bool run) {
  c_.next();
  SimExprPtr cond = expr();
  std::size_t body = c_.pos();
  ++nesting_;
  // The body is parsed once, whatever the condition would give.
  if (!run) {
    statement(false);
    --nesting_;
    return;
  }
  for (;;) {
    // The condition was parsed once and is evaluated anew in each round, while the body is parsed
    // again from its start every time it runs.
    c_.setPos(body);
    bool holds = conditionHolds(*cond, *this);
    // Cleared only after the condition is evaluated, so the condition can still see the error
    // number of the statement before it.
    e_.error_ = 0;
    if (!holds) {
      // Parses the body without running it, to move the cursor past it. This matters most when the
      // condition is false from the start.
      statement(false);
      break;
    }
    statement(true);
    // CONTINUE and BREAK end at the innermost loop, so their flags are cleared here. A pending
    // RETURN or GOTO stays set, and live() then ends this loop and any around it.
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
void SimRunner::throwStatement(bool run) {
  c_.next();
  SimExprPtr number, message, state;
  const SimToken& t = c_.peek();
  // Only a number, a variable or a string can start the arguments; anything else after THROW
  // belongs to the next statement and makes this the re-raising form.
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
      throw SqlError(10704, 15,
                     "To rethrow an error, a THROW statement must be used inside a CATCH block. Insert the "
                     "THROW statement inside a CATCH block, or add error parameters to the THROW statement.");
    SqlError again = e_.caught_.back();
    fail(again, SimOrigin::Throw);
    return;
  }
  std::int64_t n = evaluateSim(*number, *this).v.toInt64();
  std::string text = simText(evaluateSim(*message, *this));
  // The value is not used, but evaluating it lets an error in the expression surface.
  evaluateSim(*state, *this);
  if (n < 50000)
    throw SqlError(35100, 16,
                   "Error number " + std::to_string(n) +
                       " in the THROW statement is outside the valid range. Specify an error number in the "
                       "valid range of 50000 to 2147483647.");
  fail(SqlError(static_cast<int>(n), 16, text), SimOrigin::Throw);
}

void SimRunner::raiserror(bool run) {
  const std::size_t at = c_.next().begin;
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
  if (sev > 10)
    raise(SimRaised{SqlError(number, sev, text), SimReach::Statement, false, depth_});
  else
    messages.push_back(DatabaseMessage{number, sev, text, lineAt(at), results.size()});
}

void SimRunner::declare(bool run) {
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
      std::vector<SimColumnDef> columns;
      std::vector<SimConstraintDef> constraints;
      tableDefinition(&columns, &constraints);
      // A declaration is no statement that runs again: a loop around it keeps the rows.
      if (run && !locals_.table(name)) SimDdl(locals_, *this).createTable(name, columns, constraints);
      continue;
    }
    if (c_.peek().is("CURSOR")) c_.fail("a scalar type");
    SimType type = parseSimType(c_);
    SimExprPtr init;
    if (c_.acceptSym("=")) init = expr();
    if (run) {
      SimVariable v{type, SimValue{}};
      if (init) v.value = convertSim(evaluateSim(*init, *this), type);
      vars_[foldCase(name)] = v;
    }
  } while (c_.acceptSym(","));
}

// DECLARE name [INSENSITIVE] [SCROLL] CURSOR [LOCAL | GLOBAL] [options] FOR query [FOR READ ONLY | UPDATE]:
// the query runs when the cursor opens; every cursor reads the rows as they were then (STATIC), which is
// what the forward-only, read-only cursors of the plug-in see of rows nothing else changes meanwhile.
void SimRunner::declareCursor(bool run) {
  auto cursor = std::make_shared<SimCursorState>();
  cursor->name = c_.name();
  bool local = false, dynamic = false;
  while (!c_.accept("FOR")) {
    if (c_.atEnd() || c_.peek().kind != SimToken::Kind::Word) c_.fail("FOR");
    const SimToken& w = c_.next();
    if (w.is("SCROLL")) cursor->scroll = true;
    if (w.is("LOCAL")) local = true;
    if (w.is("KEYSET") || w.is("DYNAMIC")) dynamic = true;
  }
  cursor->query = parseQuery(c_);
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
  if (!run) return;
  // KEYSET and DYNAMIC cursors see later changes of the rows; the simulation reads a snapshot only.
  if (dynamic) throw SimNotUnderstood("KEYSET and DYNAMIC cursors");
  const std::string key = foldCase(cursor->name);
  auto& scope = local ? cursors_ : e_.globalCursors_;
  if (scope.count(key))
    throw SqlError(16915, 16, "A cursor with the name '" + cursor->name + "' already exists.");
  scope[key] = cursor;
  rowcount_ = 1;
}

void SimRunner::assign(const std::string& name, const SimValue& value) {
  auto it = vars_.find(foldCase(name));
  if (it == vars_.end()) throw SqlError(137, 15, "Must declare the scalar variable \"" + name + "\".");
  // The value takes the declared type of the variable, not that of the expression.
  it->second.value = convertSim(value, it->second.type);
}

void SimRunner::set(bool run) {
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
  if (c_.accept("IDENTITY_INSERT")) {
    auto parts = c_.multipartName();
    bool on = c_.accept("ON");
    if (!on) c_.expect("OFF");
    if (!run) return;
    SimTable& table = tableFor(parts);
    const std::string database = schemaFor(parts).name;
    bool identity = false;
    for (const auto& c : table.columns) identity = identity || c.identity;
    if (!identity)
      throw SqlError(
          8106, 16,
          "Table '" + table.name + "' does not have the identity property. Cannot perform SET operation.");
    const bool same =
        e_.identityInsertTable_ == table.id && equalsNoCase(e_.identityInsertDatabase_, database);
    if (on && e_.identityInsertTable_ != 0 && !same) {
      std::string other = e_.identityInsertDatabase_ + ".dbo.";
      if (SimSchema* db = e_.state_.database(e_.identityInsertDatabase_))
        other += db->objectName(e_.identityInsertTable_);
      throw SqlError(8107, 16,
                     "IDENTITY_INSERT is already ON for table '" + other +
                         "'. Cannot perform SET operation for table '" + table.name + "'.");
    }
    if (on) {
      e_.identityInsertDatabase_ = database;
      e_.identityInsertTable_ = table.id;
    } else if (same) {
      e_.identityInsertDatabase_.clear();
      e_.identityInsertTable_ = 0;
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

void SimRunner::runNested(const std::string& text, bool run) {
  if (!run) {
    SimRunner dry(e_, text, depth_ + 1);
    dry.run(false);
    return;
  }
  std::string current = e_.state_.current;
  SimRunner check(e_, text, depth_ + 1);
  SimRunner inner(e_, text, check.parse(), depth_ + 1);
  try {
    try {
      check.run(false);
    } catch (const SqlError& err) {
      // The text does not compile: its scope ends before anything of it runs.
      raise(SimRaised{err, e_.xactAbort_ ? SimReach::Batch : SimReach::Scope, e_.xactAbort_, depth_ + 1});
    }
    inner.run(true);
  } catch (const SimRaised& r) {
    e_.state_.current = current;
    // An error that ended the inner scope ends only the EXEC here; the batch goes on.
    if (r.reach == SimReach::Scope && r.depth == depth_ + 1) {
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
  for (auto& m : inner.messages) {
    m.afterResultSets += results.size();
    messages.push_back(std::move(m));
  }
  for (auto& r : inner.results) results.push_back(std::move(r));
  rowcount_ = inner.rowcount_;
}

void SimRunner::exec(bool run) {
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
  std::vector<std::string> argNames;
  std::vector<bool> outputs;
  auto startsArgument = [&]() {
    const SimToken& t = c_.peek();
    if (t.kind == SimToken::Kind::End || t.sym(";")) return false;
    if (t.is("DEFAULT")) return true;
    if (t.kind == SimToken::Kind::Word && (isReservedWord(t.text) || c_.peek(1).sym(":"))) return false;
    return true;
  };
  if (startsArgument()) {
    do {
      std::string argName;
      if (c_.peek().kind == SimToken::Kind::Variable && c_.peek(1).sym("=")) {
        argName = c_.next().text;
        c_.next();
      }
      argNames.push_back(argName);
      // DEFAULT: the parameter's default, as if it were left out.
      args.push_back(c_.accept("DEFAULT") ? nullptr : expr());
      outputs.push_back(c_.accept("OUTPUT") || c_.accept("OUT"));
    } while (c_.acceptSym(","));
  }
  if (!run) return;
  if (!resultVar.empty()) variable(resultVar);  // an undeclared variable is 137 before anything runs
  // The callee's status is its own; what this runner's RETURN gives stays apart from it.
  std::optional<std::int32_t> own = returnValue_;
  returnValue_.reset();
  try {
    callProcedure(parts, args, argNames, outputs);
  } catch (...) {
    returnValue_ = own;
    throw;
  }
  std::optional<std::int32_t> status = returnValue_;
  returnValue_ = own;
  // A procedure that ends without RETURN value gives 0.
  if (!resultVar.empty()) assign(resultVar, SimValue{com::Variant(status.value_or(0))});
}

void SimRunner::callProcedure(const std::vector<std::string>& parts, const std::vector<SimExprPtr>& argExprs,
                              const std::vector<std::string>& argNames, const std::vector<bool>& outputs) {
  std::string name = foldCase(parts.back());
  // A procedure created in the database runs its own text (the host's, modelled as T-SQL, among them).
  if (SimModule* m = schemaFor(parts).module(parts.back()); m && m->xtype == "P") {
    SimModule module = *m;
    return runProcedure(module, schemaFor(parts).name, argExprs, argNames, outputs);
  }
  std::vector<SimValue> args;
  for (const auto& a : argExprs) args.push_back(a ? evaluateSim(*a, *this) : SimValue{});
  // The host's procedures are modules of their own: their inserts leave SCOPE_IDENTITY() here alone.
  const std::optional<std::int64_t> scopeIdentity = scopeIdentity_;
  const bool host = hostProcedure(parts.back(), args, argNames);
  scopeIdentity_ = scopeIdentity;
  if (host) {
    if (!raised_) e_.error_ = 0;
    return;
  }
  auto text = [&](std::size_t i) { return i < args.size() ? simText(args[i]) : std::string(); };
  if (name == "sp_rename") {
    if (args.size() < 2)
      throw SqlError(
          201, 16, "Procedure or function 'sp_rename' expects parameter '@newname', which was not supplied.");
    SimDdl(e_.state_.currentDatabase(), *this)
        .rename(text(0), text(1), args.size() > 2 && !args[2].isNull() ? text(2) : "");
    e_.error_ = 0;
    return;
  }
  if (name == "hp_zapisdozurnalu") {
    if (args.size() != 3)
      throw SqlError(8144, 16, "Procedure or function hp_ZapisDoZurnalu has too many arguments specified.");
    e_.state_.journal.push_back(
        {static_cast<int>(args[0].v.toInt64()), static_cast<int>(args[1].v.toInt64()), text(2)});
    e_.error_ = 0;
    return;
  }
  if (name == "sp_executesql") {
    runNested(text(0), true);
    return;
  }
  throw SqlError(2812, 16, "Could not find stored procedure '" + parts.back() + "'.");
}

}  // namespace host
