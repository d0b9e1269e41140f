// Data changes of the batch runner: INSERT, UPDATE and DELETE on the row store.
#include "SimRows.h"
#include "SimRunner.h"

namespace host {

// The table a data change names: a table, a #table or a table variable.
std::vector<std::string> SimRunner::dmlTarget(bool& complex) {
  (void)complex;
  if (c_.peek().kind == SimToken::Kind::Variable) return {c_.next().text};
  return c_.multipartName();
}

void SimRunner::insert(bool run) {
  c_.next();
  c_.accept("INTO");
  bool complex = false;
  auto parts = dmlTarget(complex);
  tableHints();
  std::vector<std::string> cols;
  if (c_.peek().sym("(")) cols = columnList();
  std::vector<std::vector<SimExprPtr>> valueRows;
  std::shared_ptr<SimQuery> source;
  bool defaults = false;
  if (c_.accept("VALUES")) {
    do {
      c_.expectSym("(");
      std::vector<SimExprPtr> row;
      do {
        if (c_.accept("DEFAULT"))
          row.push_back(nullptr);
        else
          row.push_back(expr());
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
  SimTable& table = writeTarget(parts);
  std::vector<int> targets = insertTargets(table, cols, defaults);
  std::vector<std::vector<SimValue>> values;
  if (source) {
    std::vector<std::string> names;
    values = runQuery(*source, names);
    if (!values.empty() && values[0].size() != targets.size())
      throw SqlError(120, 15,
                     "The select list for the INSERT statement contains " +
                         std::string(values[0].size() < targets.size() ? "fewer" : "more") +
                         " items than the insert list. The number of SELECT values must match the number of "
                         "INSERT columns.");
  } else if (defaults) {
    values.emplace_back();
  } else {
    for (const auto& row : valueRows) {
      if (row.size() != targets.size())
        throw SqlError(
            row.size() > targets.size() ? 110 : 109, 15,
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
  storeRows(table, databaseOf(parts), targets, values);
}

bool SimRunner::identityInsertOn(const SimTable& table) {
  if (e_.identityInsertTable_ != table.id) return false;
  const SimSchema* db = equalsNoCase(e_.identityInsertDatabase_, e_.state_.temp.name)
                            ? &e_.state_.temp
                            : e_.state_.database(e_.identityInsertDatabase_);
  if (!db) return false;
  // The table is one of that database's own.
  if (db->table(table.name) == &table) return true;
  for (const SimTable& t : db->tables)
    if (&t == &table) return true;
  return false;
}

std::vector<int> SimRunner::insertTargets(const SimTable& table, const std::vector<std::string>& cols,
                                          bool defaults) {
  std::vector<int> targets;
  const bool explicitIdentity = identityInsertOn(table);
  if (cols.empty() && !defaults) {
    for (std::size_t i = 0; i < table.columns.size(); ++i)
      if (!table.columns[i].identity && !table.columns[i].isComputed())
        targets.push_back(static_cast<int>(i));
    if (explicitIdentity)
      throw SqlError(8101, 16,
                     "An explicit value for the identity column in table '" + table.name +
                         "' can only be specified when a column list is used and IDENTITY_INSERT is ON.");
  }
  for (const auto& name : cols) {
    int i = table.columnIndex(name);
    if (i < 0) throw SqlError(207, 16, "Invalid column name '" + name + "'.");
    const SimColumn& c = table.columns[static_cast<std::size_t>(i)];
    if (c.isComputed())
      throw SqlError(271, 16,
                     "The column \"" + c.name +
                         "\" cannot be modified because it is either a computed "
                         "column or is the result of a UNION operator.");
    if (c.identity && !explicitIdentity)
      throw SqlError(544, 16,
                     "Cannot insert explicit value for identity column in table '" + table.name +
                         "' when IDENTITY_INSERT is set to OFF.");
    targets.push_back(i);
  }
  return targets;
}

void SimRunner::storeRows(SimTable& table, const std::string& database, const std::vector<int>& targets,
                          const std::vector<std::vector<SimValue>>& values) {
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
        // An explicit identity value beyond the current one becomes the current one.
        const SimColumn& c = table.columns[i];
        if (c.identity && !stored[i].isNullOrEmpty()) {
          const std::int64_t v = stored[i].toInt64();
          if (!table.identityUsed ||
              (c.identityIncrement > 0 ? v > table.lastIdentity : v < table.lastIdentity)) {
            table.lastIdentity = v;
            table.identityUsed = true;
          }
        }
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
          scopeIdentity_ = table.lastIdentity;
        } else {
          stored[i] = simDefaultValue(table, c.name, *this).v;
        }
      }
      table.rows.push_back(std::move(stored));
      changed.push_back(table.rows.size() - 1);
    }
    simValidateRows(database, table, changed, *this, "INSERT");
    rowcount_ = static_cast<long>(changed.size());
  } catch (...) {
    // The rows go, the identity values they took stay taken.
    before.lastIdentity = table.lastIdentity;
    before.identityUsed = table.identityUsed;
    table = std::move(before);
    throw;
  }
  afterInsert(table, values.size());
  if (hasTrigger(database, table.name, "INSERT")) {
    std::vector<std::vector<com::Variant>> added(
        table.rows.begin() + static_cast<std::ptrdiff_t>(before.rows.size()), table.rows.end());
    const long count = rowcount_;
    fireTriggers(database, table.name, "INSERT", std::move(added), {}, {}, &before);
    rowcount_ = count;
  }
}

// TOP (n) of UPDATE and DELETE: how many of the rows the statement finds it changes (which ones the server
// leaves undefined; here the first ones in the table).
std::optional<std::size_t> SimRunner::dmlTop(bool run, const SimExprPtr& top) {
  if (!run || !top) return std::nullopt;
  SimValue n = evaluateSim(*top, *this);
  std::int64_t v = n.isNull() ? -1 : convertSim(n, SimType{"bigint"}).v.toInt64();
  if (v < 0) throw SqlError(1014, 15, "A TOP or FETCH clause contains an invalid value.");
  return static_cast<std::size_t>(v);
}

SimExprPtr SimRunner::dmlTopClause() {
  if (!c_.accept("TOP")) return nullptr;
  c_.expectSym("(");
  SimExprPtr top = expr();
  c_.expectSym(")");
  if (c_.peek().is("PERCENT")) c_.fail("TOP without PERCENT");
  return top;
}

void SimRunner::update(bool run) {
  c_.next();
  SimExprPtr topClause = dmlTopClause();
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
  SimQuery from;
  bool hasFrom = c_.accept("FROM");
  if (hasFrom) fromClause(c_, from);
  SimExprPtr where;
  if (c_.accept("WHERE")) where = expr();
  if (!run) return;
  if (complex) throw SimNotUnderstood("UPDATE assigning variables");
  if (hasFrom && topClause) throw SimNotUnderstood("UPDATE TOP with FROM");
  if (hasFrom) return updateFrom(run, parts, sets, from, where);
  std::optional<std::size_t> top = dmlTop(run, topClause);
  SimTable& table = writeTarget(parts);
  std::vector<std::size_t> targets = setTargets(table, sets);
  SimTable before = table;
  std::vector<std::size_t> changed;
  try {
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      if (top && changed.size() >= *top) break;
      std::vector<com::Variant> old = table.rows[r];
      SimRowScope scope(table, old, *this);
      if (where && !conditionHolds(*where, scope)) continue;
      for (std::size_t k = 0; k < sets.size(); ++k)
        table.rows[r][targets[k]] =
            convertSim(evaluateSim(*sets[k].second, scope), table.columns[targets[k]].type, true).v;
      changed.push_back(r);
    }
    simValidateRows(databaseOf(parts), table, changed, *this, "UPDATE");
    rowcount_ = static_cast<long>(changed.size());
  } catch (...) {
    table = std::move(before);
    throw;
  }
  afterUpdate(databaseOf(parts), table, before, changed, sets);
}

// The counterpart of insertTargets for SET: positions parallel to the assignments, with identity
// and computed columns refused.
std::vector<std::size_t> SimRunner::setTargets(const SimTable& table,
                                               const std::vector<std::pair<std::string, SimExprPtr>>& sets) {
  std::vector<std::size_t> targets;
  for (const auto& [name, e] : sets) {
    int i = table.columnIndex(name);
    if (i < 0) throw SqlError(207, 16, "Invalid column name '" + name + "'.");
    const SimColumn& c = table.columns[static_cast<std::size_t>(i)];
    if (c.identity) throw SqlError(8102, 16, "Cannot update identity column '" + c.name + "'.");
    if (c.isComputed())
      throw SqlError(271, 16,
                     "The column \"" + c.name +
                         "\" cannot be modified because it is either a computed "
                         "column or is the result of a UNION operator.");
    targets.push_back(static_cast<std::size_t>(i));
  }
  return targets;
}

void SimRunner::remove(bool run) {
  c_.next();
  SimExprPtr topClause = dmlTopClause();
  c_.accept("FROM");
  bool complex = false;
  auto parts = dmlTarget(complex);
  tableHints();
  SimQuery from;
  bool hasFrom = c_.accept("FROM");
  if (hasFrom) fromClause(c_, from);
  SimExprPtr where;
  if (c_.accept("WHERE")) where = expr();
  if (!run) return;
  if (hasFrom && topClause) throw SimNotUnderstood("DELETE TOP with FROM");
  if (hasFrom) return deleteFrom(parts, from, where);
  std::optional<std::size_t> top = dmlTop(run, topClause);
  SimTable& table = writeTarget(parts);
  std::vector<std::vector<com::Variant>> kept, gone;
  for (const auto& row : table.rows) {
    SimRowScope scope(table, row, *this);
    if ((!top || gone.size() < *top) && (!where || conditionHolds(*where, scope)))
      gone.push_back(row);
    else
      kept.push_back(row);
  }
  afterDelete(databaseOf(parts), table, std::move(kept), std::move(gone));
}

void SimRunner::afterUpdate(const std::string& database, SimTable& table, const SimTable& before,
                            const std::vector<std::size_t>& changed,
                            const std::vector<std::pair<std::string, SimExprPtr>>& sets) {
  if (!hasTrigger(database, table.name, "UPDATE")) return;
  std::vector<std::vector<com::Variant>> inserted, deleted;
  for (std::size_t r : changed) {
    inserted.push_back(table.rows[r]);
    deleted.push_back(before.rows[r]);
  }
  std::vector<std::string> columns;
  for (const auto& s : sets) columns.push_back(s.first);
  const long count = rowcount_;
  fireTriggers(database, table.name, "UPDATE", std::move(inserted), std::move(deleted), columns, &before);
  rowcount_ = count;
}

void SimRunner::afterDelete(const std::string& database, SimTable& table,
                            std::vector<std::vector<com::Variant>> kept,
                            std::vector<std::vector<com::Variant>> gone) {
  const long count = static_cast<long>(gone.size());
  if (!hasTrigger(database, table.name, "DELETE")) {
    table.rows = std::move(kept);
    rowcount_ = count;
    return;
  }
  SimTable before = table;
  table.rows = std::move(kept);
  rowcount_ = count;
  fireTriggers(database, table.name, "DELETE", {}, std::move(gone), {}, &before);
  rowcount_ = count;
}

}  // namespace host
