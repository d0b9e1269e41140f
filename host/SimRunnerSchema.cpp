// Schema statements of the batch runner: CREATE, ALTER, DROP and GRANT, handed to SimDdl.
#include "SimRunner.h"

namespace host {

namespace {

using CK = SimConstraint::Kind;

}  // namespace

// The column list of CREATE TABLE and DECLARE @t TABLE.
void SimRunner::tableDefinition(std::vector<SimColumnDef>* columns,
                                std::vector<SimConstraintDef>* constraints) {
  // Either list may be null, in which case its definitions are parsed and dropped, as moduleBody
  // does for the table a function returns.
  c_.expectSym("(");
  do {
    // DEFAULT is excluded because as a constraint of its own it exists only in ALTER TABLE ADD,
    // where FOR names its column.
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

// Serves keys, indexes, foreign keys and the column names of a view. A sort direction is accepted
// after each name but not kept.
std::vector<std::string> SimRunner::columnList() {
  std::vector<std::string> cols;
  c_.expectSym("(");
  do {
    cols.push_back(c_.name());
    if (!c_.accept("ASC")) c_.accept("DESC");
  } while (c_.acceptSym(","));
  c_.expectSym(")");
  return cols;
}

// Has three outcomes: true, false, or no value when neither word is written, so that the receiver
// can tell an unstated choice from NONCLUSTERED.
std::optional<bool> SimRunner::clusteredOption() {
  if (c_.accept("CLUSTERED")) return true;
  if (c_.accept("NONCLUSTERED")) return false;
  return std::nullopt;
}

// Checks the syntax of ON DELETE and ON UPDATE, in either order, and of NOT FOR REPLICATION. None
// of it is recorded in the constraint.
void SimRunner::referentialActions() {
  // The second token is tested before ON is consumed, so an ON with another meaning is left to the
  // caller.
  while (c_.peek().is("ON") && (c_.peek(1).is("DELETE") || c_.peek(1).is("UPDATE"))) {
    c_.next();
    c_.next();
    if (c_.accept("NO"))
      c_.expect("ACTION");
    else if (c_.accept("SET")) {
      if (!c_.accept("NULL")) c_.expect("DEFAULT");
    } else if (!c_.accept("CASCADE"))
      c_.fail("a referential action");
  }
  if (c_.accept("NOT")) {
    c_.expect("FOR");
    c_.expect("REPLICATION");
  }
}

// Only looks at the next token and consumes nothing. It includes DEFAULT, which callers reading a
// CREATE TABLE list filter out themselves.
bool SimRunner::startsTableConstraint() const {
  const SimToken& t = c_.peek();
  return t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("UNIQUE") || t.is("CHECK") || t.is("FOREIGN") ||
         t.is("DEFAULT");
}

// Reads a constraint that stands apart from a column. The DEFAULT ... FOR form is allowed only
// when alterTable asks for it, and the name stays empty when CONSTRAINT is not written.
SimConstraintDef SimRunner::tableConstraint(bool allowDefaultFor) {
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
    // Called here for the NOT FOR REPLICATION that may stand between CHECK and its parenthesis.
    referentialActions();
    c_.expectSym("(");
    d.expr = expr();
    c_.expectSym(")");
  } else if (c_.accept("FOREIGN")) {
    c_.expect("KEY");
    d.kind = CK::ForeignKey;
    d.columns = columnList();
    c_.expect("REFERENCES");
    // Only the last part of the name is kept, so dbo.Orders is stored as Orders.
    d.refTable = c_.multipartName().back();
    // Without a list refColumns stays empty, which leaves the choice of the referenced columns to
    // the receiver.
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

SimColumnDef SimRunner::columnDef() {
  SimColumnDef d;
  d.column.name = c_.name();
  if (c_.accept("AS")) {
    d.computed = expr();
    // A computed column has no declared type, so it returns before the type is parsed. Both the
    // parsed expression and its stored form are kept.
    d.column.computed = storedSimExpression(*d.computed);
    c_.accept("PERSISTED");
    return d;
  }
  d.column.type = parseSimType(c_);
  // Holds the name from CONSTRAINT until the constraint itself is read in a later pass of the
  // loop. The constraint takes it with std::exchange, which also empties it, so one name cannot
  // serve two constraints.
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
      // Records that NULL or NOT NULL was written, since the nullable value alone cannot tell an
      // explicit choice from the default.
      d.nullSpecified = true;
    } else if (c_.peek().is("NOT") && c_.peek(1).is("NULL")) {
      // NOT is consumed only together with NULL, after both tokens have been seen.
      c_.next();
      c_.next();
      d.column.nullable = false;
      d.nullSpecified = true;
    } else if (c_.accept("COLLATE")) {
      // The collation is read to get past it and then dropped.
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
      // FOREIGN KEY is optional in front of REFERENCES on a column, and both spellings give the
      // same constraint.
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
      // The first token that is no column option ends the definition. It is not consumed, because
      // the caller expects the comma or the closing parenthesis.
      break;
    }
  }
  // A name still held here was never followed by a DEFAULT, key, CHECK or REFERENCES that could
  // take it.
  if (!pendingName.empty()) c_.fail("a constraint after CONSTRAINT " + pendingName);
  return d;
}

// Reads the whole statement before anything is created, so a syntax error leaves no table behind.
// With run false it is a pure syntax check.
void SimRunner::createTable(bool run) {
  auto parts = c_.multipartName();
  c_.expectSym("(");
  std::vector<SimColumnDef> columns;
  std::vector<SimConstraintDef> constraints;
  do {
    if (startsTableConstraint() && !c_.peek().is("DEFAULT"))
      constraints.push_back(tableConstraint(false));
    else
      columns.push_back(columnDef());
  } while (c_.acceptSym(","));
  c_.expectSym(")");
  // The storage names after ON and TEXTIMAGE_ON are read and dropped.
  if (c_.accept("ON")) c_.name();
  if (c_.accept("TEXTIMAGE_ON")) c_.name();
  if (run) ddl(parts).createTable(parts.back(), std::move(columns), std::move(constraints));
}

void SimRunner::createIndex(bool run) {
  SimIndex index;
  index.unique = c_.accept("UNIQUE");
  // An index with neither word is nonclustered.
  index.clustered = clusteredOption().value_or(false);
  c_.expect("INDEX");
  index.name = c_.name();
  c_.expect("ON");
  auto parts = c_.multipartName();
  index.columns = columnList();
  if (c_.peek().is("WITH") && c_.peek(1).sym("(")) {
    c_.next();
    c_.next();
    // The index options are skipped up to the closing parenthesis and have no effect.
    while (!c_.acceptSym(")")) {
      if (c_.atEnd()) c_.fail(")");
      c_.next();
    }
  }
  if (c_.accept("ON")) c_.name();
  if (run) ddl(parts).createIndex(parts.back(), index);
}

// The server keeps a module's text as sent; an ALTER is stored with CREATE in place of its first word.
void SimRunner::module(bool run, bool alter, std::size_t startToken) {
  const SimToken& kind = c_.next();
  std::string word = kind.is("PROC") || kind.is("PROCEDURE") ? "PROCEDURE"
                     : foldCase(kind.text) == "function"     ? "FUNCTION"
                     : kind.is("TRIGGER")                    ? "TRIGGER"
                                                             : "VIEW";
  // startToken is the position of CREATE or ALTER in the batch, so anything but 0 means that
  // something stands before it. The error is raised even when the statement is only parsed.
  if (startToken != 0)
    throw SqlError(111, 15,
                   "'" + std::string(alter ? "ALTER " : "CREATE ") + word +
                       "' must be the first statement in a query batch.");
  std::vector<std::string> parts = c_.multipartName();
  std::string xtype = word == "PROCEDURE" ? "P" : word == "TRIGGER" ? "TR" : word == "VIEW" ? "V" : "FN";
  std::string table;
  if (word == "TRIGGER") {
    c_.expect("ON");
    table = c_.multipartName().back();
  }
  if (word == "FUNCTION") {
    // Looks ahead for the first RETURNS without moving the cursor, because the kind of function
    // depends on the token after it: RETURNS int keeps FN, RETURNS TABLE gives IF, and RETURNS @t
    // TABLE gives TF.
    for (std::size_t i = c_.pos(); i + 1 < tokens_.size(); ++i)
      if (tokens_[i].is("RETURNS")) {
        if (tokens_[i + 1].is("TABLE"))
          xtype = "IF";
        else if (tokens_[i + 1].kind == SimToken::Kind::Variable)
          xtype = "TF";
        break;
      }
  }
  // moduleBody sets this only for a view, so it is cleared first, or the check below could see the
  // query of an earlier one.
  viewQuery_.reset();
  // The body is checked as far as the simulated database knows T-SQL, without running any of it.
  try {
    moduleBody(word);
    if (!c_.atEnd()) c_.fail("the end of the " + foldCase(word));
  } catch (const SimNotUnderstood&) {
    // With lenient bodies a construct that is not understood is only noted in a flag, and the
    // module is still stored. Other exceptions are not caught here.
    if (!lenientBodies_) throw;
    bodyNotUnderstood = true;
  }
  // The module takes up the rest of the batch. Setting the position outright is needed because a
  // caught exception leaves the cursor in the middle of the body.
  c_.setPos(tokens_.size() - 1);
  if (!run) return;
  std::string text = sql_;
  if (alter)
    text.replace(tokens_[startToken].begin, tokens_[startToken].end - tokens_[startToken].begin, "CREATE");
  // The query is missing when the body was not understood, and then the view is stored without
  // this check.
  if (xtype == "V" && viewQuery_) checkView(parts, *viewQuery_);
  SimDdl d = ddl(parts);
  if (alter)
    d.alterModule(xtype, parts.back(), text);
  else
    d.createModule(xtype, parts.back(), text, table);
}

// The server binds a view's objects and names its columns when it creates it.
void SimRunner::checkView(const std::vector<std::string>& parts, const SimQuery& q) {
  std::string current = e_.state_.current;
  e_.state_.current = schemaFor(parts).name;
  try {
    if (!q.orderBy.empty() && !q.top && !q.topExpr)
      throw SqlError(
          1033, 15,
          "The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, and "
          "common table expressions, unless TOP, OFFSET or FOR XML is also specified.");
    checkObjects(q);
    std::vector<std::string> columns = queryColumns(q);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (columns[i].empty())
        throw SqlError(4511, 16,
                       "Create View or Function failed because no column name was specified for column " +
                           std::to_string(i + 1) + ".");
      for (std::size_t j = 0; j < i; ++j)
        if (equalsNoCase(columns[i], columns[j]))
          throw SqlError(4506, 16,
                         "Column names in each view or function must be unique. Column name '" + columns[i] +
                             "' in view or function '" + parts.back() + "' is specified more than once.");
    }
  } catch (...) {
    e_.state_.current = current;
    throw;
  }
  e_.state_.current = current;
}

// Checks the syntax of one parameter and keeps nothing, since the module is stored as text.
void SimRunner::parameter() {
  c_.next();  // @name
  c_.accept("AS");
  parseSimType(c_);
  c_.accept("VARYING");
  if (c_.accept("NULL")) {
  } else if (c_.peek().is("NOT") && c_.peek(1).is("NULL")) {
    c_.next();
    c_.next();
  }
  // The default value is parsed to move past it, and its result is dropped.
  if (c_.acceptSym("=")) expr();
  if (!c_.accept("OUTPUT") && !c_.accept("OUT")) c_.accept("READONLY");
}

void SimRunner::moduleOptions() {
  if (!c_.accept("WITH")) return;
  do {
    if (c_.accept("EXECUTE") || c_.accept("EXEC")) {
      c_.expect("AS");
      // Whatever follows EXECUTE AS is taken as a single token, be it a word such as CALLER or a
      // quoted user name.
      c_.next();
    } else if (c_.peek().kind == SimToken::Kind::Word) {
      c_.next();
    } else {
      c_.fail("a module option");
    }
  } while (c_.acceptSym(","));
}

// Parses a module after its name (a trigger after its table), body included; nothing runs.
void SimRunner::moduleBody(const std::string& word) {
  if (word == "PROCEDURE") {
    // T-SQL allows a number after the procedure name, as in name;1, which is read and ignored.
    if (c_.acceptSym(";")) c_.integer();
    bool paren = c_.acceptSym("(");
    // The parameters are optional, so the list is entered only when a variable comes next.
    if (c_.peek().kind == SimToken::Kind::Variable) do
        parameter();
      while (c_.acceptSym(","));
    if (paren) c_.expectSym(")");
    moduleOptions();
    if (c_.accept("FOR")) c_.expect("REPLICATION");
    c_.expect("AS");
    // The first argument is the run flag, so the statements of the body are parsed without effect.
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
      // Each event is tested before it is consumed, so a wrong word is still the current token
      // when the error is raised.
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
    // The column names given after the view's name are parsed but not kept.
    if (c_.peek().sym("(")) columnList();
    moduleOptions();
    c_.expect("AS");
    // This is the one query kept from a body, because module passes it to checkView.
    viewQuery_ = parseQuery(c_);
    if (c_.peek().is("WITH") && c_.peek(1).is("CHECK")) {
      c_.next();
      c_.next();
      c_.expect("OPTION");
    }
    c_.acceptSym(";");
    return;
  }
  // What remains is a function. Unlike those of a procedure, its parentheses are required even
  // when there are no parameters.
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
  // An inline table function consists of one RETURN with a query, with or without parentheses, and
  // has no BEGIN block.
  if (inlineTable) {
    c_.expect("RETURN");
    bool paren = c_.acceptSym("(");
    parseQuery(c_);
    if (paren) c_.expectSym(")");
    c_.acceptSym(";");
    return;
  }
  c_.expect("BEGIN");
  // The second argument differs from the calls for procedures and triggers because this list is
  // enclosed in a block, whose END must be left for the next line.
  statementList(false, true);
  c_.expect("END");
  c_.acceptSym(";");
}

void SimRunner::createOrAlter(bool run) {
  // Taken before the first word is consumed, because module needs the position of CREATE or ALTER
  // itself.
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
  // The reference t is still the current token here, since the failed accept for TABLE consumed
  // nothing.
  if (t.is("UNIQUE") || t.is("CLUSTERED") || t.is("NONCLUSTERED") || t.is("INDEX")) return createIndex(run);
  c_.fail("TABLE, INDEX, PROCEDURE, FUNCTION, TRIGGER or VIEW");
}

// Carries out one kind of action per statement. The items of a list are applied as they are read,
// so a later item works on the table as the earlier ones left it.
void SimRunner::alterTable(bool run) {
  auto parts = c_.multipartName();
  bool validate = true;
  bool withGiven = false;
  if (c_.accept("WITH")) {
    withGiven = true;
    if (c_.accept("NOCHECK"))
      validate = false;
    else
      c_.expect("CHECK");
  }
  // The table is looked up only when an action runs, so a mere syntax check does not need it to
  // exist, and it is looked up afresh for each item.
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
  // WITH CHECK or WITH NOCHECK may stand only before ADD and CHECK CONSTRAINT, and ADD has already
  // returned.
  if (withGiven && !c_.peek().is("CHECK")) c_.fail("ADD or CHECK CONSTRAINT");
  if (c_.accept("ALTER")) {
    c_.expect("COLUMN");
    std::string column = c_.name();
    SimType type = parseSimType(c_);
    if (c_.peek().is("IDENTITY")) throw SqlError(156, 15, "Incorrect syntax near the keyword 'IDENTITY'.");
    if (c_.accept("COLLATE")) c_.name();
    // A column altered without NULL or NOT NULL becomes nullable, whatever it was before.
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
    // The word CONSTRAINT is optional, so a bare DROP name is taken as a constraint.
    if (!columns) c_.accept("CONSTRAINT");
    do {
      std::string name = c_.name();
      if (run) {
        if (columns)
          ddl(parts).dropColumn(target(), name);
        else
          ddl(parts).dropConstraint(target(), name);
      }
    } while (c_.acceptSym(","));
    return;
  }
  if (c_.peek().is("CHECK") || c_.peek().is("NOCHECK")) {
    bool enable = c_.next().is("CHECK");
    c_.expect("CONSTRAINT");
    do {
      std::string name = c_.peek().is("ALL") ? c_.next().text : c_.name();
      // The last argument is true only for WITH CHECK CHECK CONSTRAINT. A plain CHECK CONSTRAINT
      // and the WITH NOCHECK form enable the constraint and pass false.
      if (run) ddl(parts).setConstraintEnabled(target(), name, enable, enable && withGiven && validate);
    } while (c_.acceptSym(","));
    return;
  }
  if (c_.peek().is("ENABLE") || c_.peek().is("DISABLE")) {
    bool enable = c_.next().is("ENABLE");
    c_.expect("TRIGGER");
    do {
      // ALL is passed on as if it were a trigger name, so setTriggerEnabled has to recognise it.
      std::string name = c_.peek().is("ALL") ? c_.next().text : c_.name();
      if (run) ddl(parts).setTriggerEnabled(target(), name, enable);
    } while (c_.acceptSym(","));
    return;
  }
  c_.fail("an ALTER TABLE action");
}

void SimRunner::drop(bool run) {
  c_.next();
  if (c_.accept("INDEX")) {
    do {
      auto parts = c_.multipartName();
      std::string table, index;
      // Two spellings exist. In DROP INDEX ix ON dbo.t the table follows and replaces parts; in
      // DROP INDEX dbo.t.ix both names come from one list.
      if (c_.accept("ON")) {
        index = parts.back();
        parts = c_.multipartName();
        table = parts.back();
      } else {
        if (parts.size() < 2) c_.fail("table.index");
        index = parts.back();
        table = parts[parts.size() - 2];
        // Removing the index name turns dbo.t.ix into dbo.t, so ddl receives the name of the table
        // in both spellings.
        parts.pop_back();
      }
      if (run) ddl(parts).dropIndex(table, index);
    } while (c_.acceptSym(","));
    return;
  }
  const SimToken& kind = c_.next();
  std::string word = kind.is("TABLE")                          ? "table"
                     : kind.is("PROC") || kind.is("PROCEDURE") ? "procedure"
                     : kind.is("FUNCTION")                     ? "function"
                     : kind.is("TRIGGER")                      ? "trigger"
                     : kind.is("VIEW")                         ? "view"
                                                               : "";
  if (word.empty()) c_.fail("TABLE, INDEX, PROCEDURE, FUNCTION, TRIGGER or VIEW after DROP");
  do {
    auto parts = c_.multipartName();
    // In a do loop continue goes to the condition, so the comma is still consumed and the
    // remaining names are parsed.
    if (!run) continue;
    if (word == "table")
      ddl(parts).dropTable(parts.back());
    else
      ddl(parts).dropModule(word, parts.back());
  } while (c_.acceptSym(","));
}

void SimRunner::grant(bool run) {
  c_.next();
  if (c_.accept("ALL")) {
    c_.accept("PRIVILEGES");
  } else {
    // The permissions are checked for syntax only; what is handed to SimDdl below is the object
    // and the principal.
    do c_.name();
    while (c_.acceptSym(","));
  }
  c_.expect("ON");
  // The prefix OBJECT:: arrives as a word and two separate colons. Two tokens are consumed here,
  // and the second colon is then required.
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
  // A list of principals becomes one grant for each, made only after the whole statement has been
  // parsed.
  if (run)
    for (const auto& p : principals) ddl(parts).grant(parts.back(), p);
}

}  // namespace host
