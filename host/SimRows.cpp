#include "SimRows.h"

#include <map>
#include <memory>
#include <set>

#include "Database.h"

namespace host {

namespace {

// Builds one string per row so that a set can find equal keys. Case and trailing spaces are
// removed first, so 'Ab ' and 'ab' collide; `shown` receives the values unchanged for the error
// text.
std::string keyText(const SimTable& table, const std::vector<com::Variant>& row, const std::vector<int>& cols,
                    SimEvalScope& outer, std::string* shown) {
  std::string key;
  for (std::size_t k = 0; k < cols.size(); ++k) {
    SimValue v = simColumnValue(table, row, static_cast<std::size_t>(cols[k]), outer);
    // The leading control character keeps NULL apart from the text 'NULL'. Two NULLs give the same
    // key and thus count as duplicates.
    std::string t = v.isNull() ? "\x01NULL" : foldCase(simText(v));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    // The closing mark keeps column borders visible: without it ('a','bc') and ('ab','c') would
    // both read "abc".
    key += t + '\x02';
    if (shown) *shown += (k ? ", " : "") + (v.isNull() ? std::string("<NULL>") : simText(v));
  }
  return key;
}

}  // namespace

// The returned reference stays valid while the cache grows, because a std::map does not move its
// entries. A text that fails to parse throws before emplace, so nothing is cached for it.
const SimExpr& simStoredExpression(const std::string& stored) {
  static std::map<std::string, SimExprPtr> cache;
  auto it = cache.find(stored);
  if (it != cache.end()) return *it->second;
  std::vector<SimToken> tokens = tokenizeSql(stored);
  SimCursor c(tokens);
  SimExprPtr e = parseSimExpression(c);
  if (!c.atEnd()) c.fail("the end of a stored expression");
  return *cache.emplace(stored, e).first->second;
}

// Table, row and outer scope are held by reference, so they must outlive this object.
SimRowScope::SimRowScope(const SimTable& table, const std::vector<com::Variant>& row, SimEvalScope& outer,
                         std::string alias)
    : table_(table), row_(row), outer_(outer), alias_(std::move(alias)) {}

bool SimRowScope::exposes(const std::string& qualifier) const {
  // An alias hides the table name: for Orders with the alias o, `o` matches and `Orders` does not.
  return equalsNoCase(qualifier, alias_.empty() ? table_.name : alias_);
}

bool SimRowScope::owns(const SimExpr& ref) const {
  // Only the last qualifier counts, so dbo.Orders.Id is judged by `Orders`.
  return table_.columnIndex(ref.text) >= 0 && (ref.qualifiers.empty() || exposes(ref.qualifiers.back()));
}

// A name the table lacks goes to the enclosing scope, unless its qualifier names this table.
SimValue SimRowScope::column(const SimExpr& ref) {
  if (!owns(ref)) {
    if (!ref.qualifiers.empty() && exposes(ref.qualifiers.back()))
      throw SqlError(207, 16, "Invalid column name '" + ref.text + "'.");
    return outer_.column(ref);
  }
  return simColumnValue(table_, row_, static_cast<std::size_t>(table_.columnIndex(ref.text)), outer_);
}

SimValue simColumnValue(const SimTable& table, const std::vector<com::Variant>& row, std::size_t index,
                        SimEvalScope& outer) {
  const SimColumn& c = table.columns[index];
  // For a computed column the entry in the row is not read; its value comes from the expression,
  // which may in turn use other columns of the same row.
  if (!c.isComputed()) return storedValue(row[index], c.type);
  SimRowScope scope(table, row, outer);
  return evaluateSim(simStoredExpression(c.computed), scope);
}

SimValue simDefaultValue(const SimTable& table, const std::string& column, SimEvalScope& outer) {
  for (const auto& k : table.constraints)
    if (k.kind == SimConstraint::Kind::Default && equalsNoCase(k.columns.at(0), column)) {
      // The result is converted to the column's type, so the column must exist;
      // checkColumnReferences makes sure of that for a loaded state.
      const SimColumn* c = table.column(column);
      return convertSim(evaluateSim(simStoredExpression(k.text), outer), c->type, true);
    }
  return SimValue{};
}

void simValidateCheck(const std::string& database, const SimTable& table, const SimConstraint& check,
                      SimEvalScope& outer, const std::string& verb) {
  // Goes through the whole table and does not look at check.disabled; that choice is the caller's.
  for (const auto& row : table.rows) {
    SimRowScope scope(table, row, outer);
    SimValue v = evaluateSim(simStoredExpression(check.text), scope);
    // Only a false result is a conflict. With Qty NULL, the check Qty > 0 gives NULL and the row
    // passes.
    if (!v.isNull() && !v.v.toBool()) {
      std::string column = check.columns.size() == 1 ? ", column '" + check.columns[0] + "'" : "";
      throw SqlError(547, 16,
                     "The " + verb + " statement conflicted with the CHECK constraint \"" + check.name +
                         "\". The conflict occurred in database \"" + database + "\", table \"dbo." +
                         table.name + "\"" + column + ".");
    }
  }
}

std::optional<std::string> simDuplicateKey(const SimTable& table, const std::vector<std::string>& columns,
                                           SimEvalScope& outer) {
  std::vector<int> cols;
  for (const auto& c : columns) cols.push_back(table.columnIndex(c));
  std::set<std::string> seen;
  for (const auto& row : table.rows) {
    std::string shown;
    if (!seen.insert(keyText(table, row, cols, outer, &shown)).second) return shown;
  }
  return std::nullopt;
}

void simValidateKey(const SimTable& table, const std::vector<std::string>& columns, const std::string& name,
                    SimEvalScope& outer, const char* kind, bool creating) {
  if (std::optional<std::string> twice = simDuplicateKey(table, columns, outer)) {
    const std::string& shown = *twice;
    if (creating)
      throw SqlError(1505, 16,
                     "The CREATE UNIQUE INDEX statement terminated because a duplicate key was found for "
                     "the object name 'dbo." +
                         table.name + "' and the index name '" + name + "'. The duplicate key value is (" +
                         shown + ").");
    if (std::string(kind) == "INDEX")
      throw SqlError(2601, 14,
                     "Cannot insert duplicate key row in object 'dbo." + table.name +
                         "' with unique index '" + name + "'. The duplicate key value is (" + shown + ").");
    throw SqlError(2627, 14,
                   std::string("Violation of ") + kind + " constraint '" + name +
                       "'. Cannot insert duplicate key in object 'dbo." + table.name +
                       "'. The duplicate key value is (" + shown + ").");
  }
}

void simValidateRows(const std::string& database, const SimTable& table,
                     const std::vector<std::size_t>& changed, SimEvalScope& outer, const std::string& verb) {
  // `changed` holds positions in table.rows, so the new values must be in the table before this is
  // called. A null is reported ahead of a failed check, and a failed check ahead of a duplicate
  // key.
  for (std::size_t r : changed)
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      const SimColumn& c = table.columns[i];
      if (!c.nullable && !c.isComputed() && table.rows[r][i].isNullOrEmpty())
        throw SqlError(515, 16,
                       "Cannot insert the value NULL into column '" + c.name + "', table '" + database +
                           ".dbo." + table.name + "'; column does not allow nulls. " + verb + " fails.");
    }
  for (const auto& k : table.constraints) {
    if (k.kind != SimConstraint::Kind::Check || k.disabled) continue;
    for (std::size_t r : changed) {
      SimRowScope scope(table, table.rows[r], outer);
      SimValue v = evaluateSim(simStoredExpression(k.text), scope);
      if (!v.isNull() && !v.v.toBool()) {
        std::string column = k.columns.size() == 1 ? ", column '" + k.columns[0] + "'" : "";
        throw SqlError(547, 16,
                       "The " + verb + " statement conflicted with the CHECK constraint \"" + k.name +
                           "\". The conflict occurred in database \"" + database + "\", table \"dbo." +
                           table.name + "\"" + column + ".");
      }
    }
  }
  // With no changed row there can be no new duplicate, so the pass over the table is saved.
  if (changed.empty()) return;
  // Each key is compared over all rows, because a changed row may collide with one that was left
  // alone.
  for (const auto& k : table.constraints) {
    if (k.kind == SimConstraint::Kind::PrimaryKey)
      simValidateKey(table, k.columns, k.name, outer, "PRIMARY KEY", false);
    if (k.kind == SimConstraint::Kind::Unique)
      simValidateKey(table, k.columns, k.name, outer, "UNIQUE KEY", false);
  }
  for (const auto& i : table.indexes)
    if (i.unique) simValidateKey(table, i.columns, i.name, outer, "INDEX", false);
}

}  // namespace host
