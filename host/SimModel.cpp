#include "SimModel.h"

#include <cstdio>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "Database.h"
#include "SimExpression.h"
#include "SimRows.h"
#include "SimTokenizer.h"

namespace host {

namespace {

using nlohmann::json;

// These names are what the JSON state stores, and error texts show them too. Renaming one makes
// states written earlier unreadable, because kindFromName accepts no other spelling.
const char* kindName(SimConstraint::Kind k) {
  switch (k) {
    case SimConstraint::Kind::PrimaryKey:
      return "primaryKey";
    case SimConstraint::Kind::Unique:
      return "unique";
    case SimConstraint::Kind::Default:
      return "default";
    case SimConstraint::Kind::Check:
      return "check";
    case SimConstraint::Kind::ForeignKey:
      return "foreignKey";
  }
  return "";
}

SimConstraint::Kind kindFromName(const std::string& s) {
  // Searching through kindName keeps one set of names for both directions. A new kind has to join
  // this list as well as the switch, or a state holding it can be written but not loaded.
  for (auto k : {SimConstraint::Kind::PrimaryKey, SimConstraint::Kind::Unique, SimConstraint::Kind::Default,
                 SimConstraint::Kind::Check, SimConstraint::Kind::ForeignKey})
    if (s == kindName(k)) return k;
  throw std::runtime_error("unknown constraint kind \"" + s + "\"");
}

// A state whose parts do not fit together (a key over a column the table lacks and the like).
class SimStateInconsistent : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value of the state as a message shows it: a scalar as written, never a nested value in full.
std::string shownValue(const json& j) {
  if (j.is_array()) return "an array";
  if (j.is_object()) return "an object";
  std::string text = j.dump();
  return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

// A whole number of the state within lo..hi; one outside is refused rather than wrapped.
std::int64_t wholeNumber(const json& j, std::int64_t lo, std::int64_t hi, const std::string& what) {
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)) return j.get<std::int64_t>();
  } else if (j.is_number_integer()) {
    const std::int64_t v = j.get<std::int64_t>();
    if (v >= lo && v <= hi) return v;
  } else {
    throw SimStateInconsistent(what + " is " + shownValue(j) + ", not a whole number");
  }
  throw SimStateInconsistent(what + " is " + shownValue(j) + ", outside " + std::to_string(lo) + " to " +
                             std::to_string(hi));
}

int wholeInt(const json& j, const std::string& what) {
  return static_cast<int>(wholeNumber(j, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max(), what));
}

// An object id, as the server numbers them: a positive int.
int objectIdOf(const json& j, const std::string& what) {
  return static_cast<int>(wholeNumber(j, 1, std::numeric_limits<std::int32_t>::max(), what + "'s id"));
}

// Two upper-case digits per byte, with a leading zero where needed: the bytes 10 and 255 become
// "0AFF". The buffer holds the two digits and the terminating zero.
std::string hex(const com::Binary& b) {
  std::string s;
  char buf[3];
  for (auto byte : b) {
    std::snprintf(buf, sizeof buf, "%02X", byte);
    s += buf;
  }
  return s;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Bytes written as pairs of hexadecimal digits; anything else is refused whole.
com::Binary unhex(const std::string& s, const std::string& what) {
  if (s.size() % 2 != 0)
    throw SimStateInconsistent(what + " is \"" + s + "\", an odd number of hexadecimal digits");
  com::Binary b;
  for (std::size_t i = 0; i < s.size(); i += 2) {
    const int high = hexDigit(s[i]), low = hexDigit(s[i + 1]);
    if (high < 0 || low < 0) throw SimStateInconsistent(what + " is \"" + s + "\", not hexadecimal digits");
    b.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return b;
}

// Values are written as plain JSON and read back by the column's type.
json valueToJson(const com::Variant& v) {
  switch (v.kind()) {
    // Both are written as null, so an Empty value comes back from valueFromJson as Null.
    case com::Variant::Kind::Empty:
    case com::Variant::Kind::Null:
      return nullptr;
    // The two widths share one JSON form; the column's type restores the width on reading.
    case com::Variant::Kind::Int32:
    case com::Variant::Kind::Int64:
      return v.toInt64();
    case com::Variant::Kind::Double:
      return v.toDouble();
    case com::Variant::Kind::Bool:
      return v.toBool();
    case com::Variant::Kind::Text:
      return v.toUtf8();
    // Only the bare number is written, so nothing but the column's type tells a date from a float
    // when it is read back.
    case com::Variant::Kind::DateTime:
      return v.dateTime().value;
    case com::Variant::Kind::Binary:
      return hex(v.binary());
  }
  return nullptr;
}

// A value read by its column's type; `what` names it (table, row, column) for a value that does not fit.
com::Variant valueFromJson(const json& j, const SimType& t, const std::string& what) {
  if (j.is_null()) return com::Variant::null();
  auto need = [&](bool fits, const char* kind) {
    if (!fits) throw SimStateInconsistent(what + " is " + shownValue(j) + ", not " + kind);
  };
  if (t.isText()) {
    need(j.is_string(), "a text");
    return com::Variant::fromUtf8(j.get<std::string>());
  }
  if (t.isBinary() || t.name == "uniqueidentifier") {
    need(j.is_string(), "hexadecimal digits");
    com::Binary b = unhex(j.get<std::string>(), what);
    if (t.name == "uniqueidentifier" && b.size() != 16)
      throw SimStateInconsistent(what + " is " + shownValue(j) + ", not the 16 bytes of a uniqueidentifier");
    return com::Variant(std::move(b));
  }
  if (t.name == "bit") {
    if (j.is_boolean()) return com::Variant(j.get<bool>());
    return com::Variant(wholeNumber(j, 0, 1, what) != 0);
  }
  if (t.name == "bigint")
    return com::Variant(wholeNumber(j, std::numeric_limits<std::int64_t>::min(),
                                    std::numeric_limits<std::int64_t>::max(), what));
  if (t.name == "smallint")
    return com::Variant(static_cast<std::int32_t>(wholeNumber(j, -32768, 32767, what)));
  if (t.name == "tinyint") return com::Variant(static_cast<std::int32_t>(wholeNumber(j, 0, 255, what)));
  if (t.isInteger()) return com::Variant(wholeInt(j, what));
  need(j.is_number(), "a number");
  if (t.name == "datetime" || t.name == "smalldatetime") return com::Variant(com::DateTime{j.get<double>()});
  return com::Variant(j.get<double>());
}

json typeToJson(const SimType& t) {
  json j = {{"name", t.name}};
  if (t.hasLength()) j["length"] = t.length;
  if (t.isNumeric()) {
    j["precision"] = t.precision;
    j["scale"] = t.scale;
  }
  return j;
}

// A column's type; a length, precision or scale the server would not accept is refused.
SimType typeFromJson(const json& j, const std::string& what) {
  SimType t;
  t.name = j.at("name").get<std::string>();
  if (!t.known()) throw std::runtime_error("unknown column type \"" + t.name + "\"");
  t.length = j.contains("length") ? wholeInt(j["length"], what + "'s length") : 0;
  t.precision = j.contains("precision") ? wholeInt(j["precision"], what + "'s precision") : 0;
  t.scale = j.contains("scale") ? wholeInt(j["scale"], what + "'s scale") : 0;
  bool fits = true;
  if (t.hasLength()) {
    // (max) is kept as -1; nchar and nvarchar count characters of two bytes.
    const int most = t.name == "nchar" || t.name == "nvarchar" ? 4000 : 8000;
    const bool variable = t.name == "varchar" || t.name == "nvarchar" || t.name == "varbinary";
    fits = (t.length >= 1 && t.length <= most) || (variable && t.length == -1);
  } else if (t.isNumeric()) {
    fits = t.precision >= 1 && t.precision <= 38 && t.scale >= 0 && t.scale <= t.precision;
  }
  if (!fits) {
    const std::string written =
        t.hasLength()   ? t.name + "(" + std::to_string(t.length) + ")"
        : t.isNumeric() ? t.name + "(" + std::to_string(t.precision) + "," + std::to_string(t.scale) + ")"
                        : t.name;
    throw SimStateInconsistent(what + " has the type " + written + ", which the server does not allow");
  }
  return t;
}

// The columns an expression stored in the state names; a text the simulated server cannot parse is refused.
std::vector<std::string> storedColumns(const std::string& text, const std::string& what) {
  // The tokenizer, the parser and the check for leftover text all report by throwing. Each such
  // error is turned into SimStateInconsistent with `what` in front, so the message says which
  // object of the state holds the bad text.
  try {
    std::vector<SimToken> tokens = tokenizeSql(text);
    SimCursor c(tokens);
    SimExprPtr e = parseSimExpression(c);
    // Without this a text like "1 2" would pass on the strength of its first expression alone.
    if (!c.atEnd()) c.fail("the end of the expression");
    return simExpressionColumns(*e);
  } catch (const std::exception& e) {
    throw SimStateInconsistent(what +
                               " is not an expression the simulated database understands: " + e.what());
  }
}

// Every column a key, index, default, check or computed column names must be a column of its table;
// the engine relies on it when it evaluates and validates rows.
void checkColumnReferences(const SimTable& t) {
  // `what` is a phrase such as "the check CK_Qty", used only to word the error; the lookup itself
  // ignores case.
  auto need = [&](const std::string& column, const std::string& what) {
    if (t.columnIndex(column) < 0)
      throw SimStateInconsistent("the table " + t.name + ": " + what + " names the column \"" + column +
                                 "\", which the table does not have");
  };
  for (const auto& c : t.columns) {
    if (!c.isComputed()) continue;
    std::string what = "the computed column " + c.name;
    for (const auto& used : storedColumns(c.computed, "the table " + t.name + ": " + what)) need(used, what);
  }
  for (const auto& k : t.constraints) {
    std::string what = std::string("the ") + kindName(k.kind) + " " + k.name;
    // These kinds cannot do without columns. simValidateKey, for one, would build the same empty
    // key for each row of a primary or unique key, and the second row would already count as a
    // duplicate.
    bool keyed = k.kind == SimConstraint::Kind::PrimaryKey || k.kind == SimConstraint::Kind::Unique ||
                 k.kind == SimConstraint::Kind::ForeignKey;
    if (keyed && k.columns.empty())
      throw SimStateInconsistent("the table " + t.name + ": " + what + " has no columns");
    // simDefaultValue finds the default of a column by looking at the first name in this list
    // only.
    if (k.kind == SimConstraint::Kind::Default && k.columns.size() != 1)
      throw SimStateInconsistent("the table " + t.name + ": " + what + " must name exactly one column");
    // Own and referred columns are paired by position, so two columns against one would leave one
    // without a partner.
    if (k.kind == SimConstraint::Kind::ForeignKey && k.refColumns.size() != k.columns.size())
      throw SimStateInconsistent("the table " + t.name + ": " + what +
                                 " refers to another number of columns");
    for (const auto& column : k.columns) need(column, what);
    if (k.kind == SimConstraint::Kind::Default || k.kind == SimConstraint::Kind::Check) {
      if (k.text.empty()) throw SimStateInconsistent("the table " + t.name + ": " + what + " has no text");
      std::vector<std::string> used = storedColumns(k.text, "the table " + t.name + ": " + what);
      // A default is evaluated without a row around it, so a column name in its text would have
      // nothing to refer to.
      if (k.kind == SimConstraint::Kind::Default && !used.empty())
        throw SimStateInconsistent("the table " + t.name + ": " + what + " uses a column");
      // The column list of a check and the columns its text uses are stored separately and can
      // differ, so the text is checked on its own.
      for (const auto& column : used) need(column, what);
    }
  }
  for (const auto& i : t.indexes) {
    if (i.columns.empty())
      throw SimStateInconsistent("the table " + t.name + ": the index " + i.name + " has no columns");
    for (const auto& column : i.columns) need(column, "the index " + i.name);
  }
}

// A foreign key must refer to columns of a table of the same database.
void checkForeignKeys(const SimSchema& d) {
  // Needs the complete table list of the database: a key may refer to a table that comes later in
  // the list, or to its own table.
  for (const auto& t : d.tables)
    for (const auto& k : t.constraints) {
      if (k.kind != SimConstraint::Kind::ForeignKey) continue;
      const SimTable* r = d.table(k.refTable);
      if (!r)
        throw SimStateInconsistent("the table " + t.name + ": the foreignKey " + k.name +
                                   " refers to the table \"" + k.refTable + "\", which the database " +
                                   d.name + " does not have");
      for (const auto& column : k.refColumns)
        if (r->columnIndex(column) < 0)
          throw SimStateInconsistent("the table " + t.name + ": the foreignKey " + k.name +
                                     " names the column \"" + column + "\" of " + r->name +
                                     ", which that table does not have");
    }
}

// What the checks of loaded rows evaluate in: the row's own columns and constants; nothing else is reachable.
class LoadScope : public SimEvalScope {
 public:
  SimValue column(const SimExpr& ref) override {
    throw SqlError(207, 16, "Invalid column name '" + ref.text + "'.");
  }
  SimValue variable(const std::string& name) override {
    throw SqlError(137, 15, "Must declare the scalar variable \"" + name + "\".");
  }
  std::vector<std::vector<SimValue>> subquery(const SimQuery&, SimEvalScope&) override {
    throw SqlError(1046, 15,
                   "Subqueries are not allowed in this context. Only scalar expressions are allowed.");
  }
  std::optional<SimValue> function(const std::string&, const std::vector<SimValue>&) override {
    return std::nullopt;
  }
};

// The rows as the server would have kept them: no NULL where the column allows none, no key value twice.
void checkRows(const SimTable& t) {
  for (std::size_t r = 0; r < t.rows.size(); ++r)
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
      const SimColumn& c = t.columns[i];
      if (!c.nullable && !c.isComputed() && t.rows[r][i].isNullOrEmpty())
        throw SimStateInconsistent("the table " + t.name + ", row " + std::to_string(r + 1) +
                                   ": the column " + c.name + " is NULL, which it does not allow");
    }
  LoadScope scope;
  auto unique = [&](const std::vector<std::string>& columns, const std::string& what) {
    std::optional<std::string> twice;
    try {
      twice = simDuplicateKey(t, columns, scope);
    } catch (const SqlError& e) {
      throw SimStateInconsistent("the table " + t.name + ": " + what + " cannot be evaluated: " + e.what());
    }
    if (twice)
      throw SimStateInconsistent("the table " + t.name + ": " + what + " holds the value (" + *twice +
                                 ") more than once");
  };
  for (const auto& k : t.constraints)
    if (k.kind == SimConstraint::Kind::PrimaryKey || k.kind == SimConstraint::Kind::Unique)
      unique(k.columns, std::string("the ") + kindName(k.kind) + " " + k.name);
  for (const auto& i : t.indexes)
    if (i.unique) unique(i.columns, "the unique index " + i.name);
}

// A module's text begins as the server stored it: CREATE, the kind its type says, and its own name (a
// trigger also its table). The rest is the text as sent, kept whether or not the simulation parses it.
void checkModuleText(const SimModule& m) {
  const std::string what = "the module " + m.name;
  const char* kind = m.xtype == "P"                                          ? "PROCEDURE"
                     : m.xtype == "FN" || m.xtype == "IF" || m.xtype == "TF" ? "FUNCTION"
                     : m.xtype == "TR"                                       ? "TRIGGER"
                     : m.xtype == "V"                                        ? "VIEW"
                                                                             : nullptr;
  if (!kind)
    throw SimStateInconsistent(what + " has the type \"" + m.xtype +
                               "\", which is none of P, FN, IF, TF, TR and V");
  try {
    std::vector<SimToken> tokens = tokenizeSql(m.text);
    SimCursor c(tokens);
    c.expect("CREATE");
    if (std::string(kind) == "PROCEDURE" && c.accept("PROC")) {
    } else {
      c.expect(kind);
    }
    std::vector<std::string> name = c.multipartName();
    if (!equalsNoCase(name.back(), m.name))
      throw SimStateInconsistent(what + ": its text creates " + name.back());
    if (std::string(kind) == "TRIGGER") {
      c.expect("ON");
      std::vector<std::string> table = c.multipartName();
      if (!equalsNoCase(table.back(), m.parentTable))
        throw SimStateInconsistent(what + ": its text is a trigger on " + table.back() + ", not on " +
                                   m.parentTable);
    }
  } catch (const SimStateInconsistent&) {
    throw;
  } catch (const std::exception& e) {
    throw SimStateInconsistent(what + ": its text is not a " + foldCase(kind) +
                               " the server could have stored: " + e.what());
  }
}

}  // namespace

const char* SimConstraint::xtype() const {
  // SimSchema::objectId compares its type filter with these codes, so a change here changes what a
  // typed lookup finds.
  switch (kind) {
    case Kind::PrimaryKey:
      return "PK";
    case Kind::Unique:
      return "UQ";
    case Kind::Default:
      return "D";
    case Kind::Check:
      return "C";
    case Kind::ForeignKey:
      return "F";
  }
  return "";
}

SimColumn* SimTable::column(const std::string& n) {
  for (auto& c : columns)
    if (equalsNoCase(c.name, n)) return &c;
  return nullptr;
}

const SimColumn* SimTable::column(const std::string& n) const {
  // The other overload only searches and changes nothing, so casting const away for the call does
  // no harm; the result is const again.
  return const_cast<SimTable*>(this)->column(n);
}

int SimTable::columnIndex(const std::string& n) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (equalsNoCase(columns[i].name, n)) return static_cast<int>(i);
  // A caller that uses the result as a position must know that the column exists: cast to
  // std::size_t, -1 becomes a huge index.
  return -1;
}

SimIndex* SimTable::index(const std::string& n) {
  for (auto& i : indexes)
    if (equalsNoCase(i.name, n)) return &i;
  return nullptr;
}

// The folded names of a database's tables, constraints and modules, each with where its object stands. An
// entry whose object no longer carries its name (renamed or removed in place) makes the index rebuild itself;
// tables and modules appended since it was built are added when it is next asked.
class SimNameIndex {
 public:
  enum class Kind : std::uint8_t { Table, Constraint, Module };
  struct Entry {
    Kind kind;
    std::size_t object;      //!< the table's or the module's position
    std::size_t constraint;  //!< the constraint's position in its table
  };

  void invalidate() { built_ = false; }

  //! The entries of the folded name `n`, every one of them still valid.
  const std::vector<Entry>* find(const SimSchema& s, const std::string& n) {
    sync(s);
    for (int attempt = 0; attempt < 2; ++attempt) {
      auto it = byName_.find(foldCase(n));
      if (it == byName_.end()) return nullptr;
      bool valid = true;
      for (const Entry& e : it->second) valid = valid && holds(s, e, n);
      if (valid) return &it->second;
      rebuild(s);
    }
    return nullptr;
  }

  void addConstraint(const SimSchema& s, std::size_t table, std::size_t constraint) {
    sync(s);
    if (table >= s.tables.size() || constraint >= s.tables[table].constraints.size()) {
      built_ = false;
      return;
    }
    std::vector<Entry>& list = byName_[foldCase(s.tables[table].constraints[constraint].name)];
    for (const Entry& e : list)
      if (e.kind == Kind::Constraint && e.object == table && e.constraint == constraint) return;
    list.push_back({Kind::Constraint, table, constraint});
  }

 private:
  static bool holds(const SimSchema& s, const Entry& e, const std::string& n) {
    switch (e.kind) {
      case Kind::Table:
        return e.object < s.tables.size() && equalsNoCase(s.tables[e.object].name, n);
      case Kind::Constraint:
        return e.object < s.tables.size() && e.constraint < s.tables[e.object].constraints.size() &&
               equalsNoCase(s.tables[e.object].constraints[e.constraint].name, n);
      case Kind::Module:
        return e.object < s.modules.size() && equalsNoCase(s.modules[e.object].name, n);
    }
    return false;
  }

  void addTable(const SimSchema& s, std::size_t i) {
    const SimTable& t = s.tables[i];
    byName_[foldCase(t.name)].push_back({Kind::Table, i, 0});
    for (std::size_t k = 0; k < t.constraints.size(); ++k)
      byName_[foldCase(t.constraints[k].name)].push_back({Kind::Constraint, i, k});
  }

  void rebuild(const SimSchema& s) {
    byName_.clear();
    for (std::size_t i = 0; i < s.tables.size(); ++i) addTable(s, i);
    for (std::size_t i = 0; i < s.modules.size(); ++i)
      byName_[foldCase(s.modules[i].name)].push_back({Kind::Module, i, 0});
    tables_ = s.tables.size();
    modules_ = s.modules.size();
    tableRemovals_ = s.tables.removals();
    moduleRemovals_ = s.modules.removals();
    built_ = true;
  }

  void sync(const SimSchema& s) {
    if (!built_ || tableRemovals_ != s.tables.removals() || moduleRemovals_ != s.modules.removals() ||
        tables_ > s.tables.size() || modules_ > s.modules.size()) {
      rebuild(s);
      return;
    }
    for (; tables_ < s.tables.size(); ++tables_) addTable(s, tables_);
    for (; modules_ < s.modules.size(); ++modules_)
      byName_[foldCase(s.modules[modules_].name)].push_back({Kind::Module, modules_, 0});
  }

  std::unordered_map<std::string, std::vector<Entry>> byName_;
  std::size_t tables_ = 0, modules_ = 0;
  std::uint64_t tableRemovals_ = 0, moduleRemovals_ = 0;
  bool built_ = false;
};

SimNameIndexHolder::SimNameIndexHolder() : index_(std::make_unique<SimNameIndex>()) {}
SimNameIndexHolder::~SimNameIndexHolder() = default;
SimNameIndexHolder::SimNameIndexHolder(const SimNameIndexHolder&) : SimNameIndexHolder() {}
SimNameIndexHolder& SimNameIndexHolder::operator=(const SimNameIndexHolder&) {
  index_->invalidate();
  return *this;
}
SimNameIndexHolder::SimNameIndexHolder(SimNameIndexHolder&& o) noexcept : index_(std::move(o.index_)) {
  o.index_ = std::make_unique<SimNameIndex>();
}
SimNameIndexHolder& SimNameIndexHolder::operator=(SimNameIndexHolder&& o) noexcept {
  std::swap(index_, o.index_);
  o.index_->invalidate();
  return *this;
}

std::ptrdiff_t SimSchema::tablePosition(const std::string& n) const {
  const auto* entries = index_.get().find(*this, n);
  if (!entries) return -1;
  std::ptrdiff_t best = -1;
  for (const auto& e : *entries)
    if (e.kind == SimNameIndex::Kind::Table && (best < 0 || e.object < static_cast<std::size_t>(best)))
      best = static_cast<std::ptrdiff_t>(e.object);
  return best;
}

SimTable* SimSchema::table(const std::string& n) {
  std::ptrdiff_t i = tablePosition(n);
  return i < 0 ? nullptr : &tables.edit(static_cast<std::size_t>(i));
}

const SimTable* SimSchema::table(const std::string& n) const {
  std::ptrdiff_t i = tablePosition(n);
  return i < 0 ? nullptr : &tables[static_cast<std::size_t>(i)];
}

SimModule* SimSchema::module(const std::string& n) {
  const auto* entries = index_.get().find(*this, n);
  if (!entries) return nullptr;
  std::ptrdiff_t best = -1;
  for (const auto& e : *entries)
    if (e.kind == SimNameIndex::Kind::Module && (best < 0 || e.object < static_cast<std::size_t>(best)))
      best = static_cast<std::ptrdiff_t>(e.object);
  return best < 0 ? nullptr : &modules.edit(static_cast<std::size_t>(best));
}

SimConstraint* SimSchema::constraint(const std::string& n, SimTable** owner) {
  const auto* entries = index_.get().find(*this, n);
  if (!entries) return nullptr;
  const SimNameIndex::Entry* best = nullptr;
  for (const auto& e : *entries)
    if (e.kind == SimNameIndex::Kind::Constraint &&
        (!best || e.object < best->object || (e.object == best->object && e.constraint < best->constraint)))
      best = &e;
  if (!best) return nullptr;
  SimTable& t = tables.edit(best->object);
  if (owner) *owner = &t;
  return &t.constraints[best->constraint];
}

bool SimSchema::hasObject(const std::string& n) const {
  // Works because 0 means "no such object"; an object's id therefore must not stay at its initial
  // 0.
  return objectId(n) != 0;
}

int SimSchema::objectId(const std::string& n, const std::string& xtype) const {
  auto fits = [&](const char* x) { return xtype.empty() || equalsNoCase(xtype, x); };
  const auto* entries = index_.get().find(*this, n);
  if (!entries) return 0;
  // The first in the order of the catalog: the tables, each followed by its constraints, then the modules.
  const SimNameIndex::Entry* best = nullptr;
  auto rank = [](const SimNameIndex::Entry& e) {
    bool module = e.kind == SimNameIndex::Kind::Module;
    bool table = e.kind == SimNameIndex::Kind::Table;
    return std::tuple(module, e.object, table ? 0 : 1, e.constraint);
  };
  for (const auto& e : *entries) {
    const char* x = e.kind == SimNameIndex::Kind::Table ? "U"
                    : e.kind == SimNameIndex::Kind::Constraint
                        ? tables[e.object].constraints[e.constraint].xtype()
                        : modules[e.object].xtype.c_str();
    if (fits(x) && (!best || rank(e) < rank(*best))) best = &e;
  }
  if (!best) return 0;
  switch (best->kind) {
    case SimNameIndex::Kind::Table:
      return tables[best->object].id;
    case SimNameIndex::Kind::Constraint:
      return tables[best->object].constraints[best->constraint].id;
    case SimNameIndex::Kind::Module:
      return modules[best->object].id;
  }
  return 0;
}

void SimSchema::constraintAdded(std::size_t table, std::size_t constraint) {
  index_.get().addConstraint(*this, table, constraint);
}

void SimSchema::constraintAdded(const SimTable& table) {
  std::ptrdiff_t i = tablePosition(table.name);
  if (i >= 0 && &tables[static_cast<std::size_t>(i)] == &table && !table.constraints.empty())
    constraintAdded(static_cast<std::size_t>(i), table.constraints.size() - 1);
  else
    namesChanged();
}

void SimSchema::namesChanged() {
  index_.get().invalidate();
}

std::string SimSchema::objectName(int id) const {
  // The first match wins, in the order objectId uses: each table with its constraints, then the
  // modules. Ids are compared within this database only.
  for (const auto& t : tables) {
    if (t.id == id) return t.name;
    for (const auto& c : t.constraints)
      if (c.id == id) return c.name;
  }
  for (const auto& m : modules)
    if (m.id == id) return m.name;
  return {};
}

SimSchema* SimState::database(const std::string& n) {
  for (auto& d : databases)
    if (equalsNoCase(d.name, n)) return &d;
  return nullptr;
}

SimSchema& SimState::currentDatabase() {
  SimSchema* d = database(current);
  // simStateFromJson refuses a state whose current database is missing, so for a loaded state this
  // points to code that changed `current` or the database list afterwards.
  if (!d) throw std::logic_error("the simulated database has no current database");
  return *d;
}

namespace {

void keepIdentityCounters(SimSchema& restored, const SimSchema& now) {
  std::unordered_map<int, std::vector<std::size_t>> byId;
  for (std::size_t j = 0; j < now.tables.size(); ++j) byId[now.tables[j].id].push_back(j);
  for (std::size_t i = 0; i < restored.tables.size(); ++i) {
    auto it = byId.find(std::as_const(restored.tables)[i].id);
    if (it == byId.end()) continue;
    for (std::size_t j : it->second) {
      const SimTable& t = std::as_const(restored.tables)[i];
      const SimTable& n = now.tables[j];
      if (!equalsNoCase(n.name, t.name)) continue;
      if (t.lastIdentity == n.lastIdentity && t.identityUsed == n.identityUsed) continue;
      SimTable& w = restored.tables.edit(i);
      w.lastIdentity = n.lastIdentity;
      w.identityUsed = n.identityUsed;
    }
  }
}

}  // namespace

void simKeepIdentityCounters(SimState& restored, const SimState& now) {
  for (auto& d : restored.databases)
    for (const auto& n : now.databases)
      if (equalsNoCase(d.name, n.name)) keepIdentityCounters(d, n);
  // The temporary tables live outside `databases`, so the loop above does not reach them.
  keepIdentityCounters(restored.temp, now.temp);
}

void simOwnAll(SimState& copy) {
  for (auto& d : copy.databases) {
    d.tables.ownAll();
    d.modules.ownAll();
  }
  copy.temp.tables.ownAll();
  copy.temp.modules.ownAll();
}

json simTableToJson(const SimTable& t) {
  json cols = json::array();
  for (const auto& c : t.columns) {
    json jc = {{"name", c.name}, {"type", typeToJson(c.type)}, {"nullable", c.nullable}};
    if (c.identity) jc["identity"] = {c.identitySeed, c.identityIncrement};
    if (c.isComputed()) jc["computed"] = c.computed;
    cols.push_back(jc);
  }
  json cons = json::array();
  for (const auto& c : t.constraints) {
    json jc = {{"id", c.id}, {"name", c.name}, {"kind", kindName(c.kind)}, {"columns", c.columns}};
    if (!c.text.empty()) jc["text"] = c.text;
    if (c.kind == SimConstraint::Kind::ForeignKey) {
      jc["refTable"] = c.refTable;
      jc["refColumns"] = c.refColumns;
    }
    if (c.disabled) jc["disabled"] = true;
    if (c.clustered) jc["clustered"] = true;
    cons.push_back(jc);
  }
  json idx = json::array();
  for (const auto& i : t.indexes)
    idx.push_back(
        {{"name", i.name}, {"columns", i.columns}, {"unique", i.unique}, {"clustered", i.clustered}});
  json rows = json::array();
  for (const auto& r : t.rows) {
    json jr = json::array();
    for (const auto& v : r) jr.push_back(valueToJson(v));
    rows.push_back(jr);
  }
  json jt = {{"id", t.id},          {"name", t.name}, {"columns", cols},
             {"constraints", cons}, {"indexes", idx}, {"rows", rows}};
  if (t.identityUsed) jt["lastIdentity"] = t.lastIdentity;
  return jt;
}

json simModuleToJson(const SimModule& m) {
  json jm = {{"id", m.id}, {"name", m.name}, {"xtype", m.xtype}, {"text", m.text}, {"grants", m.grants}};
  if (m.disabled) jm["disabled"] = true;
  if (!m.parentTable.empty()) jm["table"] = m.parentTable;
  return jm;
}

json simStateToJson(const SimState& s) {
  json dbs = json::array();
  for (const auto& d : s.databases) {
    json tables = json::array();
    for (const auto& t : d.tables) tables.push_back(simTableToJson(t));
    json modules = json::array();
    for (const auto& m : d.modules) modules.push_back(simModuleToJson(m));
    dbs.push_back({{"name", d.name}, {"nextId", d.nextId}, {"tables", tables}, {"modules", modules}});
  }
  json journal = json::array();
  for (const auto& e : s.journal) journal.push_back({{"kind", e.kind}, {"code", e.code}, {"text", e.text}});
  return {{"format", "orbeno-sim-1"}, {"current", s.current}, {"databases", dbs}, {"journal", journal}};
}

SimState simStateFromJson(const json& j) {
  try {
    if (j.value("format", "") != "orbeno-sim-1") throw std::runtime_error("not a simulated database state");
    SimState s;
    s.current = j.at("current").get<std::string>();
    for (const auto& jd : j.at("databases")) {
      SimSchema d;
      d.name = jd.at("name").get<std::string>();
      d.nextId = jd.contains("nextId")
                     ? objectIdOf(jd["nextId"], "the database " + d.name + ": the next object")
                     : 1001;
      for (const auto& jt : jd.at("tables")) {
        SimTable t;
        t.name = jt.at("name").get<std::string>();
        const std::string table = "the table " + t.name;
        t.id = objectIdOf(jt.at("id"), table);
        if (d.hasObject(t.name))
          throw SimStateInconsistent("the database " + d.name + " has more than one object named " + t.name);
        for (const auto& jc : jt.at("columns")) {
          SimColumn c;
          c.name = jc.at("name").get<std::string>();
          if (t.column(c.name)) throw SimStateInconsistent(table + " has more than one column " + c.name);
          c.type = typeFromJson(jc.at("type"), table + ": the column " + c.name);
          c.nullable = jc.value("nullable", true);
          if (jc.contains("identity")) {
            c.identity = true;
            const std::int64_t lo = std::numeric_limits<std::int64_t>::min();
            const std::int64_t hi = std::numeric_limits<std::int64_t>::max();
            const std::string what = table + ": the column " + c.name + "'s identity";
            c.identitySeed = wholeNumber(jc["identity"].at(0), lo, hi, what + " seed");
            c.identityIncrement = wholeNumber(jc["identity"].at(1), lo, hi, what + " increment");
          }
          c.computed = jc.value("computed", "");
          t.columns.push_back(c);
        }
        for (const auto& jc : jt.at("constraints")) {
          SimConstraint c;
          c.name = jc.at("name").get<std::string>();
          c.id = objectIdOf(jc.at("id"), table + ": the constraint " + c.name);
          // A constraint is an object of the schema: its name is unique among the tables, the constraints
          // of every table and the modules.
          const bool twice =
              std::any_of(t.constraints.begin(), t.constraints.end(),
                          [&](const SimConstraint& k) { return equalsNoCase(k.name, c.name); });
          if (twice || equalsNoCase(c.name, t.name) || d.hasObject(c.name))
            throw SimStateInconsistent(table + ": the database " + d.name +
                                       " has more than one object named " + c.name);
          c.kind = kindFromName(jc.at("kind").get<std::string>());
          c.columns = jc.at("columns").get<std::vector<std::string>>();
          c.text = jc.value("text", "");
          c.refTable = jc.value("refTable", "");
          if (jc.contains("refColumns")) c.refColumns = jc["refColumns"].get<std::vector<std::string>>();
          c.disabled = jc.value("disabled", false);
          c.clustered = jc.value("clustered", false);
          t.constraints.push_back(c);
        }
        for (const auto& ji : jt.at("indexes")) {
          SimIndex i;
          i.name = ji.at("name").get<std::string>();
          i.columns = ji.at("columns").get<std::vector<std::string>>();
          i.unique = ji.value("unique", false);
          i.clustered = ji.value("clustered", false);
          t.indexes.push_back(i);
        }
        for (const auto& jr : jt.at("rows")) {
          const std::string row = table + ", row " + std::to_string(t.rows.size() + 1);
          if (!jr.is_array() || jr.size() != t.columns.size())
            throw std::runtime_error("a row of " + t.name + " has the wrong width");
          std::vector<com::Variant> values;
          for (std::size_t k = 0; k < jr.size(); ++k)
            values.push_back(valueFromJson(jr[k], t.columns[k].type,
                                           row + ": the value of the column " + t.columns[k].name));
          t.rows.push_back(std::move(values));
        }
        if (jt.contains("lastIdentity")) {
          t.identityUsed = true;
          t.lastIdentity =
              wholeNumber(jt["lastIdentity"], std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max(), table + ": the last identity");
        }
        checkColumnReferences(t);
        checkRows(t);
        d.tables.push_back(std::move(t));
      }
      for (const auto& jm : jd.at("modules")) {
        SimModule m;
        m.name = jm.at("name").get<std::string>();
        m.id = objectIdOf(jm.at("id"), "the module " + m.name);
        if (d.hasObject(m.name))
          throw SimStateInconsistent("the database " + d.name + " has more than one object named " + m.name);
        m.xtype = jm.at("xtype").get<std::string>();
        m.text = jm.at("text").get<std::string>();
        m.grants = jm.value("grants", std::vector<std::string>{});
        m.disabled = jm.value("disabled", false);
        m.parentTable = jm.value("table", "");
        checkModuleText(m);
        d.modules.push_back(m);
      }
      checkForeignKeys(d);
      s.databases.push_back(std::move(d));
    }
    for (const auto& je : j.value("journal", json::array()))
      s.journal.push_back({wholeInt(je.at("kind"), "a journal entry's kind"),
                           wholeInt(je.at("code"), "a journal entry's code"),
                           je.at("text").get<std::string>()});
    if (!s.database(s.current))
      throw std::runtime_error("the current database \"" + s.current + "\" is missing");
    return s;
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("malformed simulated database state: ") + e.what());
  } catch (const SimStateInconsistent& e) {
    throw std::runtime_error(std::string("inconsistent simulated database state: ") + e.what());
  }
}

}  // namespace host
