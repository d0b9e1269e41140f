// The state of the simulated database: databases, tables with columns, constraints, indexes and rows,
// programmable objects, the host's journal; and its JSON form.
#pragma once
#include <cstdint>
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

struct SimSchema {
  explicit SimSchema(std::string databaseName = {}) : name(std::move(databaseName)) {}
  std::string name;
  std::vector<SimTable> tables;
  std::vector<SimModule> modules;
  int nextId = 1001;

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

nlohmann::json simStateToJson(const SimState& state);
//! Throws std::runtime_error naming what is malformed.
SimState simStateFromJson(const nlohmann::json& json);

}  // namespace host
