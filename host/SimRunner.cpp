// The runner's statement loop and dispatch, its error handling and the names statements resolve.
#include "SimRunner.h"

#include <set>

namespace host {

namespace {

// Errors the server raises when it compiles a statement (deferred name resolution included).
bool isCompileError(int number) {
  static const std::set<int> k = {102, 109, 110, 111, 120, 133,  137,  141,  144,  156,
                                  174, 195, 207, 208, 263, 1087, 4104, 8120, 8121, 8127};
  return k.count(number) > 0;
}

// Errors that end the batch and roll back its transaction even without XACT_ABORT: the deadlock victim and
// conversion failures.
bool isBatchAbortingError(int number) {
  static const std::set<int> k = {241, 245, 529, 1205, 8114, 8169};
  return k.count(number) > 0;
}

}  // namespace

void SimRunner::run(bool execute) {
  // Set before the first statement is read, so it holds for the whole run.
  lenientBodies_ = !e_.strict_;
  statementList(execute, false);
  // A label clears goto_ when it is reached. If the name is still set at the end of the text, no
  // matching label followed the GOTO.
  if (execute && !goto_.empty())
    throw SqlError(
        133, 15,
        "A GOTO statement references the label '" + goto_ + "' but the label has not been declared.");
}

SimValue SimRunner::column(const SimExpr& ref) {
  // The runner is the outermost scope and has no row, so a column name that gets this far is an
  // error. A qualified name is reported whole: qualifier o and name Id give "o.Id".
  if (ref.qualifiers.empty()) throw SqlError(207, 16, "Invalid column name '" + ref.text + "'.");
  std::string name;
  for (const auto& q : ref.qualifiers) name += q + ".";
  throw SqlError(4104, 16, "The multi-part identifier \"" + name + ref.text + "\" could not be bound.");
}

SimValue SimRunner::variable(const std::string& name) {
  std::string n = foldCase(name);
  if (n == "@@rowcount") return SimValue{com::Variant(static_cast<std::int32_t>(rowcount_))};
  if (n == "@@error") return SimValue{com::Variant(static_cast<std::int32_t>(e_.error_))};
  if (n == "@@trancount") return SimValue{com::Variant(static_cast<std::int32_t>(e_.trancount_))};
  if (n == "@@identity") return e_.hasIdentity_ ? SimValue{com::Variant(e_.lastIdentity_)} : SimValue{};
  if (n == "@@nestlevel") return SimValue{com::Variant(static_cast<std::int32_t>(depth_))};
  if (n == "@@fetch_status") return SimValue{com::Variant(static_cast<std::int32_t>(e_.fetchStatus_))};
  if (n == "@@spid") return SimValue{com::Variant(std::int32_t(51))};
  if (n == "@@servername") return SimValue{com::Variant::fromUtf8("ORBENO-SIM")};
  auto it = vars_.find(n);
  if (it == vars_.end()) throw SqlError(137, 15, "Must declare the scalar variable \"" + name + "\".");
  return it->second.value;
}

std::vector<std::vector<SimValue>> SimRunner::subquery(const SimQuery& q, SimEvalScope& outer) {
  std::vector<std::string> names;
  SimEvalScope* saved = enclosing_;
  // While the query runs, enclosing_ points to the scope of the row around it, which lets a
  // correlated subquery see the outer columns. The old value is put back on both ways out, because
  // the run can go on after an error, and because subqueries nest.
  enclosing_ = &outer;
  try {
    auto rows = runQuery(q, names);
    enclosing_ = saved;
    return rows;
  } catch (...) {
    enclosing_ = saved;
    throw;
  }
}

std::optional<SimValue> SimRunner::function(const std::string& name, const std::vector<SimValue>& args) {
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
  if (name == "scope_identity") return scopeIdentity_ ? SimValue{com::Variant(*scopeIdentity_)} : SimValue{};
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
  static const char* const kCatalog[] = {"objectproperty", "columnproperty",   "indexproperty", "index_col",
                                         "col_name",       "objectpropertyex", "type_name"};
  for (const char* c : kCatalog)
    if (name == c) throw SimNotUnderstood("the catalog function " + name + " outside the schema queries");
  return std::nullopt;
}

namespace {

// Counts a read inside another one for as long as it lasts.
struct Nested {
  explicit Nested(int& depth) : depth_(depth) { ++depth_; }
  ~Nested() { --depth_; }
  Nested(const Nested&) = delete;
  Nested& operator=(const Nested&) = delete;
  int& depth_;
};

}  // namespace

SimExprPtr SimRunner::expr() {
  if (parsing_ > 0) return parseSimExpression(c_, subParser());
  const std::size_t at = c_.pos();
  if (auto it = parse_->expressions.find(at); it != parse_->expressions.end()) {
    c_.setPos(it->second.end);
    return it->second.tree;
  }
  Nested nested(parsing_);
  SimExprPtr e = parseSimExpression(c_, subParser());
  parse_->expressions.emplace(at, SimParse::Parsed<SimExprPtr>{e, c_.pos()});
  return e;
}

std::shared_ptr<SimQuery> SimRunner::parseQuery(SimCursor& c) {
  if (parsing_ > 0 || &c != &c_) {
    Nested nested(parsing_);
    return readQuery(c);
  }
  const std::size_t at = c_.pos();
  if (auto it = parse_->queries.find(at); it != parse_->queries.end()) {
    c_.setPos(it->second.end);
    return it->second.tree;
  }
  Nested nested(parsing_);
  std::shared_ptr<SimQuery> q = readQuery(c_);
  parse_->queries.emplace(at, SimParse::Parsed<std::shared_ptr<SimQuery>>{q, c_.pos()});
  return q;
}

SimSubqueryParser SimRunner::subParser() {
  // The parser keeps a pointer to this runner, so it must not be used after the runner is gone.
  return [this](SimCursor& c) { return std::shared_ptr<const SimQuery>(parseQuery(c)); };
}

int SimRunner::lineAt(std::size_t offset) const {
  int line = 1;
  for (std::size_t i = 0; i < offset && i < sql_.size(); ++i)
    if (sql_[i] == '\n' || (sql_[i] == '\r' && (i + 1 >= sql_.size() || sql_[i + 1] != '\n'))) ++line;
  return line;
}

// `to` is exclusive: from 3 to 6 gives the text from the start of token 3 to the end of token 5.
// It is cut from the source, so spaces and comments in between are kept.
std::string SimRunner::textOf(std::size_t from, std::size_t to) const {
  if (to <= from) return {};
  return sql_.substr(tokens_[from].begin, tokens_[to - 1].end - tokens_[from].begin);
}

void SimRunner::statementList(bool run, bool untilEnd) {
  for (;;) {
    while (c_.acceptSym(";")) {
    }
    if (c_.atEnd()) {
      if (untilEnd) c_.fail("END");
      return;
    }
    // END is left for the caller, which opened the block and expects the END itself.
    if (untilEnd && c_.peek().is("END")) return;
    statement(run);
  }
}

void SimRunner::statement(bool run) {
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
                first.is("SAVE") || first.is("MERGE");
  int nesting = nesting_;
  raised_ = false;
  try {
    e_.hooks_.beforeStatement(textOf(start, end), depth_ == 0 && nesting_ == 0);
    if (writes && e_.doomed_) throw SqlError(3930, 16, kDoomed);
    perform(true);
  } catch (const SqlError& err) {
    c_.setPos(end);
    nesting_ = nesting;
    rowcount_ = 0;
    // The server names the line of the batch (or of the EXEC text) the failing statement begins on.
    SqlError located = err;
    if (!located.line()) located.setLine(lineAt(c_.tokens()[start].begin));
    fail(located, SimOrigin::Statement);
    return;
  }
  if (!keepsError && !raised_) e_.error_ = 0;
  // @@ROWCOUNT: these statements set it to 0; data statements and variable assignments set their own.
  bool resetsRowcount = first.is("USE") || first.is("PRINT") || first.is("RAISERROR") || first.is("SAVE") ||
                        first.is("CLOSE") || first.is("DEALLOCATE") || (first.is("BEGIN") && !compound) ||
                        first.is("COMMIT") ||
                        (first.is("SET") && c_.tokens()[start + 1].kind != SimToken::Kind::Variable);
  if (resetsRowcount) rowcount_ = 0;
}

// What an error ends, as the server decides it (SimDatabase.h).
void SimRunner::fail(const SqlError& err, SimOrigin origin) {
  SimReach reach = SimReach::Statement;
  bool rollback = false;
  if (err.severity() >= 20) {
    // A fatal error ends the connection, and its batch and transaction with it (SimDatabase ends the
    // session).
    reach = SimReach::Batch;
    rollback = true;
  } else if (origin == SimOrigin::Throw) {
    reach = SimReach::Batch;
    rollback = e_.xactAbort_;
  } else if (origin == SimOrigin::Raiserror) {
  } else if (e_.xactAbort_ || isBatchAbortingError(err.number())) {
    reach = SimReach::Batch;
    rollback = true;
  } else if (isCompileError(err.number())) {
    reach = SimReach::Scope;
  }
  raise(SimRaised{err, reach, rollback, depth_});
}

// Hands the error to the innermost TRY that takes it, or records it for the client and ends what it ends.
void SimRunner::raise(const SimRaised& r) {
  // Severities 11 to 19 can be caught; anything else goes past each TRY. The search runs from the
  // innermost TRY outwards.
  if (r.error.severity() > 10 && r.error.severity() < 20)
    for (auto it = e_.tries_.rbegin(); it != e_.tries_.rend(); ++it) {
      // A compile error is caught only by a TRY of a calling scope, never by one of its own.
      if (r.reach == SimReach::Scope && it->depth >= r.depth) continue;
      // A caught error does not roll back on the spot. It dooms the transaction, which then stays
      // open for the CATCH block but takes no more writes.
      if (r.rollback && e_.trancount_ > 0) e_.doomed_ = true;
      e_.error_ = r.error.number();
      // Carries the id of the chosen TRY, which need not be the innermost one.
      throw SimCaught{r.error, it->id};
    }
  raised_ = true;
  e_.error_ = r.error.number();
  // Only the first uncaught error is kept; later ones still change @@ERROR.
  if (!e_.firstError_) e_.firstError_ = r.error;
  if (r.rollback) e_.rollbackOpenTransaction();
  // With statement reach the call returns normally and the next statement runs; the wider reaches
  // unwind by exception.
  if (r.reach != SimReach::Statement) throw r;
}

void SimRunner::perform(bool run) {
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
    std::string verb = foldCase(c_.next().text);
    bool global = c_.accept("GLOBAL");
    if (c_.peek().kind == SimToken::Kind::Variable) {
      c_.next();
      if (run) throw SimNotUnderstood("cursor variables");
      return;
    }
    std::string name = c_.name();
    if (!run) return;
    if (verb == "open")
      openCursor(name, global);
    else
      closeCursor(name, global, verb == "deallocate");
    return;
  }
  if (t.is("FETCH")) {
    c_.next();
    std::string direction = "next";
    SimExprPtr offset;
    if (c_.peek().is("ABSOLUTE") || c_.peek().is("RELATIVE")) {
      direction = foldCase(c_.next().text);
      offset = expr();
    } else if (c_.peek().is("NEXT") || c_.peek().is("PRIOR") || c_.peek().is("FIRST") ||
               c_.peek().is("LAST")) {
      direction = foldCase(c_.next().text);
    }
    c_.accept("FROM");
    bool global = c_.accept("GLOBAL");
    if (c_.peek().kind == SimToken::Kind::Variable) {
      c_.next();
      if (run) throw SimNotUnderstood("cursor variables");
      return;
    }
    std::string name = c_.name();
    std::vector<std::string> into;
    if (c_.accept("INTO")) {
      do {
        if (c_.peek().kind != SimToken::Kind::Variable) c_.fail("a variable");
        into.push_back(c_.next().text);
      } while (c_.acceptSym(","));
    }
    if (run) fetchCursor(name, global, direction, offset, into);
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
    SimExprPtr status = value ? expr() : nullptr;
    if (run) {
      // RETURN NULL gives the status 0 (with a warning the client is not told here).
      if (status && scalarFunction_) {
        functionResult_ = evaluateSim(*status, *this);
      } else if (status) {
        SimValue v = evaluateSim(*status, *this);
        returnValue_ = v.isNull() ? 0 : static_cast<std::int32_t>(convertSim(v, SimType{"int"}).v.toInt64());
      }
      returned_ = true;
    }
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
    const std::size_t at = c_.next().begin;
    SimExprPtr text = expr();
    if (run)
      messages.push_back(
          DatabaseMessage{0, 0, simText(evaluateSim(*text, *this)), lineAt(at), results.size()});
    return;
  }
  if (t.is("DECLARE")) return declare(run);
  if (t.is("SET")) return set(run);
  if (t.is("USE")) {
    c_.next();
    std::string name = c_.name();
    if (run) {
      SimSchema* db = e_.state_.database(name);
      if (!db)
        throw SqlError(
            911, 16, "Database '" + name + "' does not exist. Make sure that the name is entered correctly.");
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
  if (t.is("WITH")) return withClause(run);
  if (t.is("MERGE")) return merge(run);
  if (t.is("INSERT")) return insert(run);
  if (t.is("UPDATE")) return update(run);
  if (t.is("DELETE")) return remove(run);
  if (t.is("SELECT")) return select(run);
  c_.fail("a statement");
}

SimSchema& SimRunner::schemaFor(const std::vector<std::string>& parts) {
  if (!parts.empty() && !parts.back().empty() && parts.back()[0] == '@') return locals_;
  if (trigger_ && parts.size() == 1 &&
      (equalsNoCase(parts[0], "inserted") || equalsNoCase(parts[0], "deleted")))
    return locals_;
  if (!parts.empty() && !parts.back().empty() && parts.back()[0] == '#') return e_.state_.temp;
  if (parts.size() >= 3 && !parts[parts.size() - 3].empty()) {
    const std::string& name = parts[parts.size() - 3];
    SimSchema* db = e_.state_.database(name);
    if (!db)
      throw SqlError(911, 16,
                     "Database '" + name + "' does not exist. Make sure that the name is entered correctly.");
    return *db;
  }
  return e_.state_.currentDatabase();
}

SimTable& SimRunner::tableFor(const std::vector<std::string>& parts) {
  SimSchema& db = schemaFor(parts);
  if (SimTable* t = db.table(parts.back())) return *t;
  if (!parts.back().empty() && parts.back()[0] == '@')
    throw SqlError(1087, 15, "Must declare the table variable \"" + parts.back() + "\".");
  static const char* const kSystem[] = {"sysobjects", "syscolumns",    "systypes", "syscomments",
                                        "sysindexes", "sysreferences", "sysusers", "sysdatabases"};
  for (const char* s : kSystem)
    if (equalsNoCase(parts.back(), s))
      throw SimNotUnderstood("a query of " + parts.back() + " outside the schema queries");
  if (SimModule* m = db.module(parts.back()); m && m->xtype == "V")
    throw SimNotUnderstood("reading the view " + m->name);
  throw SqlError(208, 16, "Invalid object name '" + parts.back() + "'.");
}

SimTable& SimRunner::writeTarget(const std::vector<std::string>& parts) {
  if (trigger_ && parts.size() == 1 &&
      (equalsNoCase(parts[0], "inserted") || equalsNoCase(parts[0], "deleted")))
    throw SqlError(286, 16, "The logical tables INSERTED and DELETED cannot be updated.");
  return tableFor(parts);
}

// Same lookup as tableFor, but a missing table gives 4902, and system tables and views get no
// message of their own.
SimTable& SimRunner::alterTarget(const std::vector<std::string>& parts) {
  SimSchema& db = schemaFor(parts);
  if (SimTable* t = db.table(parts.back())) return *t;
  throw SqlError(4902, 16,
                 "Cannot find the object \"" + parts.back() +
                     "\" because it does not exist or you do not have permissions.");
}

SimValue SimRunner::objectId(const std::vector<SimValue>& args) {
  if (args.empty() || args[0].isNull()) return SimValue{};
  std::string text = simText(args[0]);
  std::vector<std::string> parts;
  // The tokenizer splits the name as it does in a statement. A text that is not a name, or has
  // something after it, gives NULL and no error.
  try {
    std::vector<SimToken> tokens = tokenizeSql(text);
    SimCursor c(tokens);
    parts = c.multipartName();
    if (!c.atEnd()) return SimValue{};
  } catch (const std::exception&) {
    return SimValue{};
  }
  const SimSchema* db = nullptr;
  // Chooses the database as schemaFor does, except that an unknown one gives NULL here and not
  // error 911.
  if (!parts.back().empty() && parts.back()[0] == '#')
    db = &e_.state_.temp;
  else if (parts.size() >= 3 && !parts[parts.size() - 3].empty())
    db = e_.state_.database(parts[parts.size() - 3]);
  else
    db = &e_.state_.currentDatabase();
  if (!db) return SimValue{};
  // Trailing spaces go first, as a type from a fixed-width column comes padded: 'U ' has to match
  // "U".
  std::string type = args.size() > 1 && !args[1].isNull() ? simText(args[1]) : "";
  while (!type.empty() && type.back() == ' ') type.pop_back();
  int id = db->objectId(parts.back(), type);
  // The lookup's 0 for "not found" becomes NULL, so that IS NULL tests on OBJECT_ID work.
  return id ? SimValue{com::Variant(static_cast<std::int32_t>(id))} : SimValue{};
}

}  // namespace host
