// The state of the simulated database: databases, tables with columns, constraints, indexes and rows,
// programmable objects, the host's journal; and its JSON form.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "SimType.h"
#include "com/Variant.h"

namespace host {

struct SimColumn {
  std::string name;
  SimType type;
  bool nullable = true;
  bool identity = false;
  std::int64_t identitySeed = 1, identityIncrement = 1;
  //! The server's stored form of a computed column's expression; empty for a stored column.
  std::string computed;
  bool isComputed() const { return !computed.empty(); }
};

struct SimConstraint {
  enum class Kind { PrimaryKey, Unique, Default, Check, ForeignKey };
  int id = 0;
  std::string name;
  Kind kind = Kind::Check;
  //! Key columns; the column of a default; the own columns of a foreign key; the columns a check uses.
  std::vector<std::string> columns;
  //! The stored (normalised) text of a default or check.
  std::string text;
  std::string refTable;
  std::vector<std::string> refColumns;
  bool disabled = false;
  bool clustered = false;
  //! "PK", "UQ", "D", "C" or "F", as `sysobjects.xtype` gives it.
  const char* xtype() const;
};

struct SimIndex {
  std::string name;
  std::vector<std::string> columns;
  bool unique = false;
  bool clustered = false;
};

struct SimTable {
  int id = 0;
  std::string name;
  std::vector<SimColumn> columns;
  std::vector<SimConstraint> constraints;
  std::vector<SimIndex> indexes;
  std::vector<std::vector<com::Variant>> rows;
  //! The last identity value handed out (none yet: seed - increment).
  std::int64_t lastIdentity = 0;
  bool identityUsed = false;

  SimColumn* column(const std::string& name);
  const SimColumn* column(const std::string& name) const;
  int columnIndex(const std::string& name) const;
  SimIndex* index(const std::string& name);
};

//! A procedure, function, trigger or view: its text exactly as sent.
struct SimModule {
  int id = 0;
  std::string name;
  //! "P", "FN", "IF", "TF", "TR" or "V".
  std::string xtype;
  std::string text;
  bool disabled = false;
  //! The table of a trigger.
  std::string parentTable;
  //! Principals granted rights ("PUBLIC").
  std::vector<std::string> grants;
};

//! The tables or the modules of a database. A copy of the list shares each object with the list it was
//! copied from until one of them writes it: copying the state (for a rollback to return to) costs a pointer
//! per object, and writing an object copies that object alone. Reading through a const list never copies;
//! writing access (edit(), a non-const element or iteration) first gives the list an object of its own.
template <class T>
class SimObjectList {
  using Items = std::vector<std::shared_ptr<T>>;

 public:
  using value_type = T;

  template <class Base, class Ref>
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::remove_reference_t<Ref>*;
    using reference = Ref;
    Iterator() = default;
    explicit Iterator(Base it) : it_(it) {}
    Ref operator*() const {
      if constexpr (std::is_const_v<std::remove_reference_t<Ref>>)
        return **it_;
      else
        return own(*it_);
    }
    pointer operator->() const { return &**this; }
    Iterator& operator++() {
      ++it_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++it_;
      return old;
    }
    bool operator==(const Iterator& o) const { return it_ == o.it_; }
    bool operator!=(const Iterator& o) const { return it_ != o.it_; }

   private:
    Base it_{};
  };
  using iterator = Iterator<typename Items::iterator, T&>;
  using const_iterator = Iterator<typename Items::const_iterator, const T&>;

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const_iterator begin() const { return const_iterator(items_.begin()); }
  const_iterator end() const { return const_iterator(items_.end()); }
  iterator begin() { return iterator(items_.begin()); }
  iterator end() { return iterator(items_.end()); }
  const T& operator[](std::size_t i) const { return *items_[i]; }
  T& operator[](std::size_t i) { return edit(i); }
  const T& front() const { return *items_.front(); }
  const T& back() const { return *items_.back(); }
  T& front() { return edit(0); }
  T& back() { return edit(items_.size() - 1); }
  //! The object at `i` for writing: copied first when another copy of the list shares it.
  T& edit(std::size_t i) { return own(items_[i]); }
  //! Whether the object at `i` is the very object `other` holds at `j` (then both are equal).
  bool shares(std::size_t i, const SimObjectList& other, std::size_t j) const {
    return items_[i] == other.items_[j];
  }
  void push_back(T value) { items_.push_back(std::make_shared<T>(std::move(value))); }
  //! Removes the objects `pred` holds for; the number removed.
  template <class Pred>
  std::size_t eraseIf(Pred pred) {
    std::size_t before = items_.size();
    std::erase_if(items_, [&](const std::shared_ptr<T>& p) { return pred(static_cast<const T&>(*p)); });
    if (items_.size() != before) ++removals_;
    return before - items_.size();
  }
  void erase(std::size_t i) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
    ++removals_;
  }
  void clear() {
    items_.clear();
    ++removals_;
  }
  //! Counts the removals, so that an index of positions knows when they moved.
  std::uint64_t removals() const { return removals_; }
  //! Gives the list objects of its own (no other copy shares any of them afterwards).
  void ownAll() {
    for (auto& p : items_) own(p);
  }

 private:
  static T& own(std::shared_ptr<T>& p) {
    if (p.use_count() > 1) p = std::make_shared<T>(*p);
    return *p;
  }
  Items items_;
  std::uint64_t removals_ = 0;
};

class SimNameIndex;

//! The name index of a database: not copied with it (a copy builds its own when it is first asked).
class SimNameIndexHolder {
 public:
  SimNameIndexHolder();
  ~SimNameIndexHolder();
  SimNameIndexHolder(const SimNameIndexHolder&);
  SimNameIndexHolder& operator=(const SimNameIndexHolder&);
  SimNameIndexHolder(SimNameIndexHolder&&) noexcept;
  SimNameIndexHolder& operator=(SimNameIndexHolder&&) noexcept;
  SimNameIndex& get() const { return *index_; }

 private:
  std::unique_ptr<SimNameIndex> index_;
};

struct SimSchema {
  explicit SimSchema(std::string databaseName = {}) : name(std::move(databaseName)) {}
  std::string name;
  SimObjectList<SimTable> tables;
  SimObjectList<SimModule> modules;
  int nextId = 1001;

  // The look-ups by name below go through a hashed index of the folded names, which follows tables and
  // modules appended or removed by itself; a constraint added to a table, a constraint removed and a
  // renamed object must be told with constraintAdded() or namesChanged().

  SimTable* table(const std::string& name);
  const SimTable* table(const std::string& name) const;
  SimModule* module(const std::string& name);
  //! The constraint of that name on any table of the database, and its table.
  SimConstraint* constraint(const std::string& name, SimTable** owner = nullptr);
  //! Whether any object (table, constraint, module) carries the name.
  bool hasObject(const std::string& name) const;
  //! The `sysobjects.id` of the object, 0 when there is none (a type "U", "P", "TR"... narrows the search).
  int objectId(const std::string& name, const std::string& xtype = {}) const;
  //! The name of the object with that id, empty when there is none.
  std::string objectName(int id) const;
  //! The table at `table` got the constraint at `constraint` of its list.
  void constraintAdded(std::size_t table, std::size_t constraint);
  void constraintAdded(const SimTable& table);
  //! Names of objects were changed in place, or constraints removed.
  void namesChanged();
  //! The position of the table in `tables`; none: -1.
  std::ptrdiff_t tablePosition(const std::string& name) const;

 private:
  SimNameIndexHolder index_;
};

struct SimJournalEntry {
  int kind = 0;
  int code = 0;
  std::string text;
};

struct SimState {
  std::vector<SimSchema> databases;
  //! The database the connection uses (the default database at the start of a run).
  std::string current;
  std::vector<SimJournalEntry> journal;
  //! The connection's temporary tables (#name); never written to the state file.
  SimSchema temp{"tempdb"};

  SimSchema* database(const std::string& name);
  SimSchema& currentDatabase();
};

//! Identity counters stay outside every transaction and statement: gives each table of `restored` (a state a
//! rollback returns to) the counter the same table has in `now` (same database, same object).
void simKeepIdentityCounters(SimState& restored, const SimState& now);

//! Gives `copy` objects of its own, shared with no other state: a copy taken while a running statement holds
//! objects of the state (the statement that fired a trigger) must not see that statement's later writes.
void simOwnAll(SimState& copy);

nlohmann::json simStateToJson(const SimState& state);
//! One table and one module as the state file holds them.
nlohmann::json simTableToJson(const SimTable& table);
nlohmann::json simModuleToJson(const SimModule& module);
//! Throws std::runtime_error naming what is malformed.
SimState simStateFromJson(const nlohmann::json& json);

}  // namespace host
