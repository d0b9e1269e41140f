#include "SimDdl.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "Database.h"
#include "SimRows.h"

namespace host {

namespace {

using CK = SimConstraint::Kind;

// Linear search that ignores case, so a column list matches whatever spelling a statement used.
bool contains(const std::vector<std::string>& list, const std::string& name) {
  for (const auto& n : list)
    if (equalsNoCase(n, name)) return true;
  return false;
}

// Compares two column lists regardless of order and case by folding and sorting its own copies:
// (A, b) matches (B, a). Duplicates count, so (a, a) does not match (a, b), and lists of different
// lengths fail at once.
bool sameSet(std::vector<std::string> a, std::vector<std::string> b) {
  if (a.size() != b.size()) return false;
  for (auto& s : a) s = foldCase(s);
  for (auto& s : b) s = foldCase(s);
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// Raises the error for a column that something else still needs. Being noreturn, it lets
// alterColumn and dropColumn call it as the last word on a failed check; `index` only changes the
// wording.
[[noreturn]] void dependent(const std::string& object, const std::string& column, bool index = false) {
  throw SqlError(5074, 16,
                 std::string(index ? "The index '" : "The object '") + object + "' is dependent on column '" +
                     column + "'.");
}

// Tells which types may change length in place. alterColumn uses it to decide whether a column
// under a check, a unique constraint or an index can be altered.
bool variableLength(const SimType& t) {
  return t.name == "varchar" || t.name == "nvarchar" || t.name == "varbinary";
}

SimType literalType(const SimExpr& e) {
  if (e.kind == SimExpr::Kind::String) {
    SimType t =
        SimType::make(e.national ? "nvarchar" : "varchar", std::max<int>(1, static_cast<int>(e.text.size())));
    return t;
  }
  if (e.text.find_first_of(".eE") == std::string::npos)
    return SimType::make(e.text.size() > 9 ? "bigint" : "int");
  // 2.50 is numeric(3,2), 0.5 numeric(1,1): the digits without leading zeros, at least the places.
  std::size_t dot = e.text.find('.');
  int scale = dot == std::string::npos ? 0 : static_cast<int>(e.text.size() - dot - 1);
  const std::size_t point = dot == std::string::npos ? e.text.size() : dot;
  const std::size_t first = e.text.find_first_not_of('0');
  const int whole = first == std::string::npos || first >= point ? 0 : static_cast<int>(point - first);
  return SimType::make("numeric", std::max(1, whole + scale), scale);
}

// Position in the list is the precedence used when two operands have different types; later
// entries win. A type outside the list gets -1 and so loses to any listed one.
int rank(const SimType& t) {
  static const char* const order[] = {"bit",     "tinyint", "smallint", "int",   "bigint",  "money",
                                      "numeric", "decimal", "real",     "float", "datetime"};
  for (int i = 0; i < 11; ++i)
    if (t.name == order[i]) return i;
  return -1;
}

SimType inferType(const SimTable& table, const SimExpr& e) {
  using K = SimExpr::Kind;
  switch (e.kind) {
    case K::Convert:
    case K::Cast:
      return e.type;
    case K::Column: {
      const SimColumn* c = table.column(e.text);
      return c ? c->type : SimType::make("int");
    }
    case K::Number:
    case K::String:
      return literalType(e);
    case K::Negate:
      return inferType(table, *e.args[0]);
    case K::Case:
      for (std::size_t i = 2; i < e.args.size(); i += 2)
        if (e.args[i] && e.args[i]->kind != K::Null) return inferType(table, *e.args[i]);
      return SimType::make("int");
    case K::Function: {
      std::string n = foldCase(e.text);
      if (n == "getdate") return SimType::make("datetime");
      if (n == "len" || n == "charindex") return SimType::make("int");
      if (n == "suser_sname") return SimType::make("nvarchar", 128);
      if (!e.args.empty()) return inferType(table, *e.args[0]);
      return SimType::make("int");
    }
    case K::Arith: {
      SimType a = inferType(table, *e.args[0]), b = inferType(table, *e.args[1]);
      if (e.text == "+" && (a.isText() || b.isText())) {
        SimType t = SimType::make(a.name == "nvarchar" || b.name == "nvarchar" || a.name == "nchar" ||
                                          b.name == "nchar"
                                      ? "nvarchar"
                                      : "varchar");
        t.length = std::min(a.length + b.length, t.name == "nvarchar" ? 4000 : 8000);
        return t;
      }
      if ((a.isNumeric() || a.isInteger()) && (b.isNumeric() || b.isInteger()) &&
          (a.isNumeric() || b.isNumeric()))
        return SimType::decimalResult(e.text, a.isNumeric() ? a.precision : a.prec(),
                                      a.isNumeric() ? a.scale : 0, b.isNumeric() ? b.precision : b.prec(),
                                      b.isNumeric() ? b.scale : 0);
      return rank(a) >= rank(b) ? a : b;
    }
    default:
      return SimType::make("int");
  }
}

}  // namespace

// Sets type, identity and nullability on `column` and leaves its name and stored expression alone.
// The expression's columns must have been checked beforehand.
void SimDdl::inferComputed(const SimTable& table, const SimExpr& expr, SimColumn& column) {
  column.type = inferType(table, expr);
  column.identity = false;
  // The server considers nearly every expression nullable; ISNULL with a constant replacement is not.
  column.nullable =
      !(expr.kind == SimExpr::Kind::Function && foldCase(expr.text) == "isnull" && expr.args.size() == 2 &&
        (expr.args[1]->kind == SimExpr::Kind::Number || expr.args[1]->kind == SimExpr::Kind::String));
}

// Joins the prefix, up to eight characters of the table name, up to five of the column name, and a
// hex number made from the id. The multiplier is odd, so different ids give different 32-bit
// products. Id 1 gives 9E3779B1: a default on Customers.Status becomes
// DF__Customer__Statu__9E3779B1, and its primary key, with no column part, would end in
// 000000009E3779B1.
std::string SimDdl::generatedName(const char* prefix, const std::string& table, const std::string& column,
                                  int id) const {
  // Sixteen digits and the terminator.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016X", static_cast<unsigned>(id) * 2654435761u);
  std::string name = std::string(prefix) + "__" + table.substr(0, 8) + "__";
  // The product has 32 bits, so the first eight of the sixteen digits are zeros; the form with a
  // column name skips them.
  if (!column.empty()) return name + column.substr(0, 5) + "__" + std::string(hex + 8);
  return name + hex;
}

// Tables, constraints and modules share one set of names, so this check guards all three. Index
// names are unique per table only and are checked against that table instead.
void SimDdl::requireNewObject(const std::string& name) const {
  if (db_.hasObject(name))
    throw SqlError(2714, 16, "There is already an object named '" + name + "' in the database.");
}

// Each column the expression mentions must exist in `table`. With `computed` set, another computed
// column is refused as well, so computed columns never build on each other and their types can be
// inferred in any order.
void SimDdl::checkExpressionColumns(const SimTable& table, const SimExpr& expr, bool computed) const {
  for (const auto& c : simExpressionColumns(expr)) {
    const SimColumn* col = table.column(c);
    if (!col) throw SqlError(207, 16, "Invalid column name '" + c + "'.");
    if (computed && col->isComputed())
      throw SqlError(1759, 16,
                     "Computed column '" + col->name + "' in table '" + table.name +
                         "' is not allowed to be used in another computed-column definition.");
  }
}

// Looks through both constraints and indexes, because a clustered primary key takes the table's
// one clustered slot just as an index does. `which` receives the holder's name and is written only
// when the result is true.
bool SimDdl::hasClustered(const SimTable& table, std::string* which) const {
  for (const auto& k : table.constraints)
    if (k.clustered) {
      *which = k.name;
      return true;
    }
  for (const auto& i : table.indexes)
    if (i.clustered) {
      *which = i.name;
      return true;
    }
  return false;
}

void SimDdl::createTable(const std::string& name, std::vector<SimColumnDef> columns,
                         std::vector<SimConstraintDef> constraints) {
  requireNewObject(name);
  SimTable t;
  t.id = newId();
  t.name = name;
  std::vector<std::string> pkColumns;
  for (const auto& k : constraints)
    if (k.kind == CK::PrimaryKey) pkColumns.insert(pkColumns.end(), k.columns.begin(), k.columns.end());
  for (const auto& d : columns)
    for (const auto& k : d.constraints)
      if (k.kind == CK::PrimaryKey) pkColumns.push_back(d.column.name);
  bool identitySeen = false;
  for (auto& d : columns) {
    if (t.column(d.column.name))
      throw SqlError(2705, 16,
                     "Column names in each table must be unique. Column name '" + d.column.name +
                         "' in table '" + name + "' is specified more than once.");
    if (d.column.identity) {
      if (identitySeen)
        throw SqlError(2744, 16,
                       "Multiple identity columns specified for table '" + name +
                           "'. Only one identity column per table is allowed.");
      if (d.nullSpecified && d.column.nullable)
        throw SqlError(8147, 16,
                       "Could not create IDENTITY attribute on nullable column '" + d.column.name +
                           "', table '" + name + "'.");
      identitySeen = true;
      d.column.nullable = false;
    } else if (!d.nullSpecified && contains(pkColumns, d.column.name)) {
      d.column.nullable = false;
    }
    t.columns.push_back(d.column);
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!columns[i].computed) continue;
    checkExpressionColumns(t, *columns[i].computed, true);
    inferComputed(t, *columns[i].computed, t.columns[i]);
  }
  SimSchema backup = db_;
  db_.tables.push_back(t);
  try {
    SimTable& added = db_.tables.edit(db_.tables.size() - 1);
    for (auto& d : columns)
      for (auto k : d.constraints) {
        if (k.kind == CK::Check) {
          for (const auto& c : simExpressionColumns(*k.expr))
            if (!equalsNoCase(c, d.column.name))
              throw SqlError(8141, 16,
                             "Column CHECK constraint for column '" + d.column.name +
                                 "' references another column, table '" + name + "'.");
        } else {
          k.columns = {d.column.name};
        }
        addConstraint(added, k, false);
      }
    for (auto& k : constraints) addConstraint(added, k, false);
    (void)added;
  } catch (...) {
    db_ = std::move(backup);
    throw;
  }
}

void SimDdl::dropTable(const std::string& name) {
  SimTable* t = db_.table(name);
  if (!t)
    throw SqlError(
        3701, 11,
        "Cannot drop the table '" + name + "', because it does not exist or you do not have permission.");
  for (const auto& other : std::as_const(db_.tables)) {
    if (&other == t) continue;
    for (const auto& k : other.constraints)
      if (k.kind == CK::ForeignKey && equalsNoCase(k.refTable, t->name))
        throw SqlError(
            3726, 16,
            "Could not drop object '" + t->name + "' because it is referenced by a FOREIGN KEY constraint.");
  }
  std::string tableName = t->name;
  db_.modules.eraseIf(
      [&](const SimModule& m) { return m.xtype == "TR" && equalsNoCase(m.parentTable, tableName); });
  db_.tables.eraseIf([&](const SimTable& x) { return equalsNoCase(x.name, tableName); });
}

// Appends one column to an existing table, together with its inline constraints and a value in
// each existing row. The new column is not yet in the table when its expression is checked, so an
// expression that names the column itself fails with 207.
void SimDdl::addColumn(SimTable& table, SimColumnDef d) {
  if (table.column(d.column.name))
    throw SqlError(2705, 16,
                   "Column names in each table must be unique. Column name '" + d.column.name +
                       "' in table '" + table.name + "' is specified more than once.");
  if (d.computed) {
    checkExpressionColumns(table, *d.computed, true);
    inferComputed(table, *d.computed, d.column);
  }
  if (d.column.identity) {
    for (const auto& c : table.columns)
      if (c.identity)
        throw SqlError(2744, 16,
                       "Multiple identity columns specified for table '" + table.name +
                           "'. Only one identity column per table is allowed.");
    d.column.nullable = false;
  }
  // Remembers the default, since it decides both whether a NOT NULL column may be added to a table
  // with rows and what those rows receive.
  const SimConstraintDef* deflt = nullptr;
  for (const auto& k : d.constraints)
    if (k.kind == CK::Default) deflt = &k;
  // Existing rows need a value for a NOT NULL column. Identity numbers, a default or a computed
  // expression can supply one; without any of these the table must be empty.
  if (!d.computed && !d.column.identity && !d.column.nullable && !deflt && !table.rows.empty())
    throw SqlError(
        4901, 16,
        "ALTER TABLE only allows columns to be added that can contain nulls, or have a DEFAULT definition "
        "specified, or the column being added is an identity or timestamp column, or alternatively if none "
        "of the previous conditions are satisfied the table must be empty to allow addition of this column. "
        "Column '" +
            d.column.name + "' cannot be added to non-empty table '" + table.name +
            "' because it does not satisfy these conditions.");
  // Columns, rows, constraints and identity state all change below, so the whole table is copied
  // to undo a failure at any point.
  SimTable before = table;
  try {
    table.columns.push_back(d.column);
    // Row values are matched to columns by position, so each row must grow along with the column
    // list.
    for (auto& row : table.rows) row.push_back(com::Variant::null());
    std::size_t index = table.columns.size() - 1;
    // Each definition is copied so that its column can be filled in, while `deflt` keeps pointing
    // at the original. A default does not restrict existing rows, so it is added without
    // validation.
    for (auto k : d.constraints) {
      if (k.kind != CK::Check) k.columns = {d.column.name};
      addConstraint(table, k, k.kind != CK::Default);
    }
    // Numbers existing rows in storage order. The first value is the seed unless the table has
    // already used an identity: seed 10 and increment 5 give 10, 15, 20. lastIdentity then holds
    // the last number given out, so later ones continue from it.
    if (d.column.identity) {
      for (auto& row : table.rows) {
        table.lastIdentity =
            table.identityUsed ? table.lastIdentity + d.column.identityIncrement : d.column.identitySeed;
        table.identityUsed = true;
        row[index] = com::Variant(d.column.type.name == "bigint"
                                      ? com::Variant(table.lastIdentity)
                                      : com::Variant(static_cast<std::int32_t>(table.lastIdentity)));
      }
    } else if (deflt && (!d.column.nullable || d.withValues)) {
      // A NOT NULL column always gets its default in existing rows; a nullable one stays NULL
      // unless WITH VALUES was given. The constraint must already be stored, because the default
      // is looked up through the table and column name.
      for (auto& row : table.rows) row[index] = simDefaultValue(table, d.column.name, env_).v;
    }
  } catch (...) {
    table = std::move(before);
    throw;
  }
}

// Runs the dependency checks, converts the rows' values aside, and changes the column only once
// all of that has succeeded.
void SimDdl::alterColumn(SimTable& table, const std::string& name, const SimType& type, bool nullable) {
  SimColumn* c = table.column(name);
  if (!c)
    throw SqlError(4924, 16,
                   "ALTER TABLE ALTER COLUMN failed because column '" + name + "' does not exist in table '" +
                       table.name + "'.");
  if (c->isComputed())
    throw SqlError(4928, 16, "Cannot alter column '" + c->name + "' because it is 'COMPUTED'.");
  // A computed column keeps its expression as text, so it is parsed again to see which columns it
  // uses.
  for (const auto& other : table.columns)
    if (other.isComputed() && contains(simExpressionColumns(simStoredExpression(other.computed)), name))
      dependent(other.name, c->name);
  bool sameType = type.name == c->type.name;
  // A default survives any change that keeps the type name. A check or unique constraint also
  // needs a variable-length type. Primary and foreign keys block the change altogether.
  for (const auto& k : table.constraints) {
    if (!contains(k.columns, name)) continue;
    bool allowed = false;
    if (k.kind == CK::Check || k.kind == CK::Unique) allowed = sameType && variableLength(type);
    if (k.kind == CK::Default) allowed = sameType;
    if (!allowed) dependent(k.name, c->name);
  }
  // An index is stricter than a unique constraint, as the column may not shrink: varchar(20) to
  // varchar(50) passes, varchar(20) to varchar(10) is refused.
  for (const auto& i : table.indexes)
    if (contains(i.columns, name) && !(sameType && variableLength(type) && type.length >= c->type.length))
      dependent(i.name, c->name, true);
  std::size_t index = static_cast<std::size_t>(table.columnIndex(name));
  // New values are collected separately, so a failed conversion, or a NULL in a column that
  // becomes NOT NULL, leaves the rows and the column as they were.
  std::vector<com::Variant> converted;
  for (const auto& row : table.rows) {
    SimValue v = convertSim(storedValue(row[index], c->type), type, true);
    if (v.isNull() && !nullable)
      throw SqlError(515, 16,
                     "Cannot insert the value NULL into column '" + c->name + "', table '" + db_.name +
                         ".dbo." + table.name + "'; column does not allow nulls. UPDATE fails.");
    converted.push_back(v.v);
  }
  c->type = type;
  c->nullable = nullable;
  for (std::size_t r = 0; r < table.rows.size(); ++r) table.rows[r][index] = converted[r];
}

// Nothing is dropped along with the column: a constraint, index or computed column that uses it
// has to be removed first. Checks are found too, because addConstraint records the columns of
// their expressions.
void SimDdl::dropColumn(SimTable& table, const std::string& name) {
  const SimColumn* c = table.column(name);
  if (!c)
    throw SqlError(4924, 16,
                   "ALTER TABLE DROP COLUMN failed because column '" + name + "' does not exist in table '" +
                       table.name + "'.");
  for (const auto& k : table.constraints)
    if (contains(k.columns, name)) dependent(k.name, c->name);
  for (const auto& i : table.indexes)
    if (contains(i.columns, name)) dependent(i.name, c->name, true);
  for (const auto& other : table.columns)
    if (other.isComputed() && contains(simExpressionColumns(simStoredExpression(other.computed)), name))
      dependent(other.name, c->name);
  if (table.columns.size() == 1)
    throw SqlError(4923, 16,
                   "ALTER TABLE DROP COLUMN failed because '" + c->name +
                       "' is the only data column in table '" + table.name +
                       "'. A table must have at least one data column.");
  // The position is taken before the erase, then the same position is removed from each row to
  // keep values and columns aligned.
  std::size_t index = static_cast<std::size_t>(table.columnIndex(name));
  table.columns.erase(table.columns.begin() + static_cast<long>(index));
  for (auto& row : table.rows) row.erase(row.begin() + static_cast<long>(index));
}

void SimDdl::addConstraint(SimTable& table, SimConstraintDef d, bool validate) {
  SimConstraint k;
  k.id = newId();
  k.kind = d.kind;
  k.columns = d.columns;
  static const char* const prefixes[] = {"PK", "UQ", "DF", "CK", "FK"};
  std::string firstColumn = d.columns.empty() ? "" : d.columns[0];
  k.name = d.name.empty()
               ? generatedName(prefixes[static_cast<int>(d.kind)], table.name,
                               d.kind == CK::PrimaryKey || d.kind == CK::Unique ? "" : firstColumn, k.id)
               : d.name;
  requireNewObject(k.name);
  if (table.index(k.name))
    throw SqlError(1913, 16,
                   "The operation failed because an index or statistics with name '" + k.name +
                       "' already exists on table 'dbo." + table.name + "'.");
  auto requireColumns = [&](const std::vector<std::string>& cols) {
    for (const auto& c : cols)
      if (!table.column(c))
        throw SqlError(1911, 16, "Column name '" + c + "' does not exist in the target table or view.");
  };
  switch (d.kind) {
    case CK::PrimaryKey:
    case CK::Unique: {
      requireColumns(k.columns);
      for (auto& c : k.columns) c = table.column(c)->name;
      if (d.kind == CK::PrimaryKey) {
        for (const auto& other : table.constraints)
          if (other.kind == CK::PrimaryKey)
            throw SqlError(1779, 16, "Table '" + table.name + "' already has a primary key defined on it.");
        for (const auto& c : k.columns)
          if (table.column(c)->nullable)
            throw SqlError(
                8111, 16,
                "Cannot define PRIMARY KEY constraint on nullable column in table '" + table.name + "'.");
      }
      std::string existing;
      bool clusteredTaken = hasClustered(table, &existing);
      k.clustered = d.clustered.value_or(d.kind == CK::PrimaryKey && !clusteredTaken);
      if (k.clustered && clusteredTaken)
        throw SqlError(1902, 16,
                       "Cannot create more than one clustered index on table 'dbo." + table.name +
                           "'. Drop the existing clustered index '" + existing +
                           "' before creating another.");
      simValidateKey(table, k.columns, k.name, env_, "", true);
      break;
    }
    case CK::Check:
      checkExpressionColumns(table, *d.expr, false);
      k.text = storedSimExpression(*d.expr);
      k.columns = simExpressionColumns(*d.expr);
      for (auto& c : k.columns) c = table.column(c)->name;
      if (validate) simValidateCheck(db_.name, table, k, env_, "ALTER TABLE");
      break;
    case CK::Default: {
      const SimColumn* c = k.columns.empty() ? nullptr : table.column(k.columns[0]);
      if (!c) throw SqlError(207, 16, "Invalid column name '" + firstColumn + "'.");
      if (c->identity || c->isComputed())
        throw SqlError(1752, 16,
                       "Column '" + c->name + "' in table '" + table.name +
                           "' is invalid for creating a default constraint.");
      for (const auto& other : table.constraints)
        if (other.kind == CK::Default && equalsNoCase(other.columns[0], c->name))
          throw SqlError(1781, 16, "Column already has a DEFAULT bound to it.");
      k.columns = {c->name};
      k.text = storedSimExpression(*d.expr);
      break;
    }
    case CK::ForeignKey: {
      const SimTable* ref = db_.table(d.refTable);
      if (!ref)
        throw SqlError(1767, 16,
                       "Foreign key '" + k.name + "' references invalid table '" + d.refTable + "'.");
      for (const auto& c : k.columns)
        if (!table.column(c))
          throw SqlError(1769, 16,
                         "Foreign key '" + k.name + "' references invalid column '" + c +
                             "' in referencing table '" + table.name + "'.");
      std::vector<std::string> refColumns = d.refColumns;
      if (refColumns.empty())
        for (const auto& rk : ref->constraints)
          if (rk.kind == CK::PrimaryKey) refColumns = rk.columns;
      if (refColumns.size() != k.columns.size())
        throw SqlError(8139, 16,
                       "Number of referencing columns in foreign key differs from number of referenced "
                       "columns, table '" +
                           table.name + "'.");
      for (auto& c : refColumns) {
        const SimColumn* rc = ref->column(c);
        if (!rc)
          throw SqlError(1770, 16,
                         "Foreign key '" + k.name + "' references invalid column '" + c +
                             "' in referenced table '" + ref->name + "'.");
        c = rc->name;
      }
      bool keyed = false;
      for (const auto& rk : ref->constraints)
        keyed = keyed ||
                ((rk.kind == CK::PrimaryKey || rk.kind == CK::Unique) && sameSet(rk.columns, refColumns));
      for (const auto& ri : ref->indexes) keyed = keyed || (ri.unique && sameSet(ri.columns, refColumns));
      if (!keyed)
        throw SqlError(1776, 16,
                       "There are no primary or candidate keys in the referenced table '" + ref->name +
                           "' that match the referencing column list in the foreign key '" + k.name + "'.");
      for (auto& c : k.columns) c = table.column(c)->name;
      k.refTable = ref->name;
      k.refColumns = refColumns;
      break;
    }
  }
  table.constraints.push_back(k);
  db_.constraintAdded(table);
}

void SimDdl::dropConstraint(SimTable& table, const std::string& name) {
  auto it = std::find_if(table.constraints.begin(), table.constraints.end(),
                         [&](const SimConstraint& k) { return equalsNoCase(k.name, name); });
  if (it == table.constraints.end()) throw SqlError(3728, 16, "'" + name + "' is not a constraint.");
  if (it->kind == CK::PrimaryKey || it->kind == CK::Unique)
    for (const auto& other : std::as_const(db_.tables))
      for (const auto& fk : other.constraints)
        if (fk.kind == CK::ForeignKey && equalsNoCase(fk.refTable, table.name) &&
            sameSet(fk.refColumns, it->columns))
          throw SqlError(3725, 16,
                         "The constraint '" + it->name + "' is being referenced by table '" + other.name +
                             "', foreign key constraint '" + fk.name + "'.");
  table.constraints.erase(it);
  db_.namesChanged();
}

// With ALL, constraints that cannot be switched are passed over and finding none is no error;
// naming such a constraint, or one that does not exist, fails.
void SimDdl::setConstraintEnabled(SimTable& table, const std::string& name, bool enabled, bool validate) {
  bool all = equalsNoCase(name, "ALL");
  bool found = false;
  for (auto& k : table.constraints) {
    if (!all && !equalsNoCase(k.name, name)) continue;
    if (k.kind != CK::Check && k.kind != CK::ForeignKey) {
      if (all) continue;
      throw SqlError(11415, 16,
                     "Object '" + k.name +
                         "' cannot be disabled or enabled. This action applies only to foreign key and check "
                         "constraints.");
    }
    found = true;
    // Existing rows are tested before the flag changes, so a check that fails stays in its
    // previous state.
    if (enabled && validate && k.kind == CK::Check) simValidateCheck(db_.name, table, k, env_, "ALTER TABLE");
    k.disabled = !enabled;
  }
  if (!found && !all) throw SqlError(4917, 16, "Constraint '" + name + "' does not exist.");
}

void SimDdl::setTriggerEnabled(SimTable& table, const std::string& name, bool enabled) {
  bool all = equalsNoCase(name, "ALL");
  bool found = false;
  for (std::size_t i = 0; i < db_.modules.size(); ++i) {
    const SimModule& m = std::as_const(db_.modules)[i];
    if (m.xtype == "TR" && equalsNoCase(m.parentTable, table.name) && (all || equalsNoCase(m.name, name))) {
      db_.modules.edit(i).disabled = !enabled;
      found = true;
    }
  }
  if (!found && !all)
    throw SqlError(
        4920, 16,
        "ALTER TABLE failed because trigger '" + name + "' on table '" + table.name + "' does not exist.");
}

// Checks everything against the table before appending, so a refused index leaves no trace.
void SimDdl::createIndex(const std::string& tableName, SimIndex index) {
  SimTable* t = db_.table(tableName);
  if (!t)
    throw SqlError(1088, 16,
                   "Cannot find the object \"" + tableName +
                       "\" because it does not exist or you do not have permissions.");
  // Primary key and unique constraints occupy index names too, although they are stored as
  // constraints.
  bool taken = t->index(index.name) != nullptr;
  for (const auto& k : t->constraints)
    taken = taken || ((k.kind == CK::PrimaryKey || k.kind == CK::Unique) && equalsNoCase(k.name, index.name));
  if (taken)
    throw SqlError(1913, 16,
                   "The operation failed because an index or statistics with name '" + index.name +
                       "' already exists on table 'dbo." + t->name + "'.");
  for (auto& c : index.columns) {
    const SimColumn* col = t->column(c);
    if (!col) throw SqlError(1911, 16, "Column name '" + c + "' does not exist in the target table or view.");
    c = col->name;
  }
  std::string existing;
  if (index.clustered && hasClustered(*t, &existing))
    throw SqlError(1902, 16,
                   "Cannot create more than one clustered index on table 'dbo." + t->name +
                       "'. Drop the existing clustered index '" + existing + "' before creating another.");
  // Existing rows must already satisfy a unique index before it is stored.
  if (index.unique) simValidateKey(*t, index.columns, index.name, env_, "INDEX", true);
  t->indexes.push_back(index);
}

// An index that backs a primary key or unique constraint gets its own error, because it can be
// removed only by dropping the constraint. That test comes first, as such a name is not in the
// index list and would otherwise be reported as missing.
void SimDdl::dropIndex(const std::string& tableName, const std::string& name) {
  SimTable* t = db_.table(tableName);
  std::string shown = tableName + "." + name;
  if (t)
    for (const auto& k : t->constraints)
      if ((k.kind == CK::PrimaryKey || k.kind == CK::Unique) && equalsNoCase(k.name, name))
        throw SqlError(
            3723, 16,
            "An explicit DROP INDEX is not allowed on index '" + shown + "'. It is being used for " +
                (k.kind == CK::PrimaryKey ? "PRIMARY KEY" : "UNIQUE KEY") + " constraint enforcement.");
  if (!t || !t->index(name))
    throw SqlError(
        3701, 11,
        "Cannot drop the index '" + shown + "', because it does not exist or you do not have permission.");
  std::erase_if(t->indexes, [&](const SimIndex& i) { return equalsNoCase(i.name, name); });
}

void SimDdl::rename(const std::string& objectName, const std::string& newName, const std::string& kindWord) {
  std::string kind = foldCase(kindWord);
  std::vector<SimToken> tokens = tokenizeSql(objectName);
  SimCursor c(tokens);
  std::vector<std::string> parts;
  try {
    parts = c.multipartName();
  } catch (const SimNotUnderstood&) {
    parts.clear();
  }
  auto ambiguous = [&]() -> SqlError {
    std::string shown = kindWord.empty() ? "(null)" : kindWord;
    for (char& ch : shown) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return SqlError(
        15248, 11,
        "Either the parameter @objname is ambiguous or the claimed @objtype (" + shown + ") is wrong.");
  };
  auto inUse = [&](const char* what) {
    return SqlError(15335, 11,
                    "Error: The new name '" + newName + "' is already in use as a " + what +
                        " name and would cause a duplicate that is not permitted.");
  };
  if (kind == "index" || kind == "column") {
    if (parts.size() < 2) throw ambiguous();
    SimTable* t = db_.table(parts[parts.size() - 2]);
    const std::string& item = parts.back();
    if (!t) throw ambiguous();
    if (kind == "index") {
      if (SimIndex* i = t->index(item)) {
        if (t->index(newName) && !equalsNoCase(i->name, newName)) throw inUse("INDEX");
        i->name = newName;
        return;
      }
      for (auto& k : t->constraints)
        if ((k.kind == CK::PrimaryKey || k.kind == CK::Unique) && equalsNoCase(k.name, item)) {
          if (db_.hasObject(newName)) throw inUse("OBJECT");
          k.name = newName;
          db_.namesChanged();
          return;
        }
      throw ambiguous();
    }
    SimColumn* col = t->column(item);
    if (!col) throw ambiguous();
    if (t->column(newName)) throw inUse("COLUMN");
    std::string old = col->name;
    col->name = newName;
    auto renameIn = [&](std::vector<std::string>& list) {
      for (auto& n : list)
        if (equalsNoCase(n, old)) n = newName;
    };
    auto renameText = [&](std::string& text) {
      std::string from = foldCase("[" + old + "]");
      std::string folded = foldCase(text);
      for (std::size_t p = folded.find(from); p != std::string::npos; p = folded.find(from, p + 1)) {
        text.replace(p, from.size(), "[" + newName + "]");
        folded = foldCase(text);
      }
    };
    for (auto& k : t->constraints) {
      renameIn(k.columns);
      renameText(k.text);
    }
    for (auto& i : t->indexes) renameIn(i.columns);
    for (auto& other : t->columns)
      if (other.isComputed()) renameText(other.computed);
    for (std::size_t o = 0; o < db_.tables.size(); ++o)
      for (std::size_t j = 0; j < std::as_const(db_.tables)[o].constraints.size(); ++j) {
        const SimConstraint& k = std::as_const(db_.tables)[o].constraints[j];
        if (k.kind == CK::ForeignKey && equalsNoCase(k.refTable, t->name))
          renameIn(db_.tables.edit(o).constraints[j].refColumns);
      }
    return;
  }
  if (!kind.empty() && kind != "object") throw ambiguous();
  if (parts.empty() || !db_.hasObject(parts.back()))
    throw SqlError(15225, 11,
                   "No item by the name of '" + objectName + "' could be found in the current database '" +
                       db_.name + "', given that @itemtype was input as '(null)'.");
  if (db_.hasObject(newName)) throw inUse("object");
  const std::string& old = parts.back();
  if (SimTable* t = db_.table(old)) {
    const std::string tableName = t->name;
    for (std::size_t o = 0; o < db_.tables.size(); ++o)
      for (std::size_t j = 0; j < std::as_const(db_.tables)[o].constraints.size(); ++j)
        if (equalsNoCase(std::as_const(db_.tables)[o].constraints[j].refTable, tableName))
          db_.tables.edit(o).constraints[j].refTable = newName;
    for (std::size_t i = 0; i < db_.modules.size(); ++i)
      if (equalsNoCase(std::as_const(db_.modules)[i].parentTable, tableName))
        db_.modules.edit(i).parentTable = newName;
    db_.table(old)->name = newName;
  } else if (SimConstraint* k = db_.constraint(old)) {
    k->name = newName;
  } else if (SimModule* m = db_.module(old)) {
    m->name = newName;
  }
  db_.namesChanged();
}

// Stores the text as given, without parsing it here. A trigger must name an existing table and
// records that table's own spelling.
void SimDdl::createModule(const std::string& xtype, const std::string& name, const std::string& text,
                          const std::string& parentTable) {
  requireNewObject(name);
  SimModule m;
  m.id = newId();
  m.name = name;
  m.xtype = xtype;
  m.text = text;
  if (xtype == "TR") {
    const SimTable* t = db_.table(parentTable);
    if (!t)
      throw SqlError(8197, 16,
                     "The object '" + parentTable + "' does not exist or is invalid for this operation.");
    m.parentTable = t->name;
  }
  db_.modules.push_back(m);
}

// Replaces text and type in place, so the id, grants, disabled flag and parent table survive. An
// existing object that is not a module gives 2010, a name that is not found at all 208.
void SimDdl::alterModule(const std::string& xtype, const std::string& name, const std::string& text) {
  SimModule* m = db_.module(name);
  if (!m) {
    if (db_.hasObject(name))
      throw SqlError(2010, 16,
                     "Cannot perform alter on '" + name + "' because it is an incompatible object type.");
    throw SqlError(208, 16, "Invalid object name '" + name + "'.");
  }
  // The three function types can replace one another, so a scalar function may become a
  // table-valued one; other modules must keep their type.
  bool function = xtype == "FN" || xtype == "IF" || xtype == "TF";
  bool wasFunction = m->xtype == "FN" || m->xtype == "IF" || m->xtype == "TF";
  if (function ? !wasFunction : m->xtype != xtype)
    throw SqlError(2010, 16,
                   "Cannot perform alter on '" + m->name + "' because it is an incompatible object type.");
  m->text = text;
  m->xtype = xtype;
}

void SimDdl::dropModule(const std::string& word, const std::string& name) {
  SimModule* m = db_.module(name);
  bool fits = false;
  if (m) {
    if (word == "procedure")
      fits = m->xtype == "P";
    else if (word == "function")
      fits = m->xtype == "FN" || m->xtype == "IF" || m->xtype == "TF";
    else if (word == "trigger")
      fits = m->xtype == "TR";
    else if (word == "view")
      fits = m->xtype == "V";
  }
  if (!fits)
    throw SqlError(3701, 11,
                   "Cannot drop the " + word + " '" + name +
                       "', because it does not exist or you do not have permission.");
  std::string stored = m->name;
  db_.modules.eraseIf([&](const SimModule& x) { return x.name == stored; });
}

// A principal is recorded once per module, ignoring case, so repeating a grant changes nothing.
// For a table only its existence is checked and nothing is stored.
void SimDdl::grant(const std::string& object, const std::string& principal) {
  SimModule* m = db_.module(object);
  SimTable* t = m ? nullptr : db_.table(object);
  if (!m && !t)
    throw SqlError(
        15151, 16,
        "Cannot find the object '" + object + "', because it does not exist or you do not have permission.");
  if (m && !contains(m->grants, principal)) m->grants.push_back(principal);
}

}  // namespace host
