// Schema changes of the simulated database: tables, columns, constraints, indexes, renames and programmable
// objects, each failing with the server's error where the server refuses it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "SimEval.h"
#include "SimModel.h"

namespace host {

//! A constraint as a statement declares it; an empty name is generated.
struct SimConstraintDef {
  SimConstraint::Kind kind = SimConstraint::Kind::Check;
  std::string name;
  std::vector<std::string> columns;
  SimExprPtr expr;
  std::string refTable;
  std::vector<std::string> refColumns;
  std::optional<bool> clustered;
};

//! A column as a statement declares it, with its inline constraints.
struct SimColumnDef {
  SimColumn column;
  bool nullSpecified = false;
  SimExprPtr computed;
  std::vector<SimConstraintDef> constraints;
  //! WITH VALUES after an added column's default: existing rows get the default even when nullable.
  bool withValues = false;
};

class SimDdl {
 public:
  //! Changes `db`; `env` evaluates defaults and checks (functions such as GETDATE and SUSER_SNAME).
  SimDdl(SimSchema& db, SimEvalScope& env) : db_(db), env_(env) {}

  void createTable(const std::string& name, std::vector<SimColumnDef> columns,
                   std::vector<SimConstraintDef> constraints);
  void dropTable(const std::string& name);
  void addColumn(SimTable& table, SimColumnDef column);
  //! ALTER COLUMN: without NULL or NOT NULL the column becomes nullable, as on the server.
  void alterColumn(SimTable& table, const std::string& column, const SimType& type, bool nullable);
  void dropColumn(SimTable& table, const std::string& column);
  //! `validate`: existing rows are checked (the default WITH CHECK of a new constraint).
  void addConstraint(SimTable& table, SimConstraintDef def, bool validate);
  void dropConstraint(SimTable& table, const std::string& name);
  //! CHECK / NOCHECK CONSTRAINT name or ALL; `validate` is WITH CHECK.
  void setConstraintEnabled(SimTable& table, const std::string& name, bool enabled, bool validate);
  //! ENABLE / DISABLE TRIGGER name or ALL.
  void setTriggerEnabled(SimTable& table, const std::string& name, bool enabled);
  void createIndex(const std::string& table, SimIndex index);
  void dropIndex(const std::string& table, const std::string& name);
  //! sp_rename: `kind` is "INDEX", "COLUMN", "OBJECT" or empty.
  void rename(const std::string& objectName, const std::string& newName, const std::string& kind);

  //! CREATE PROCEDURE / FUNCTION / TRIGGER / VIEW with the text as sent.
  void createModule(const std::string& xtype, const std::string& name, const std::string& text,
                    const std::string& parentTable);
  //! ALTER of an existing module of the same kind ("P", a function, "TR", "V").
  void alterModule(const std::string& xtype, const std::string& name, const std::string& text);
  //! DROP PROCEDURE / FUNCTION / TRIGGER / VIEW; `word` names the kind in the error ("procedure").
  void dropModule(const std::string& word, const std::string& name);
  void grant(const std::string& object, const std::string& principal);

  //! The type and nullability the server derives for a computed column.
  static void inferComputed(const SimTable& table, const SimExpr& expr, SimColumn& column);

 private:
  int newId() { return db_.nextId++; }
  std::string generatedName(const char* prefix, const std::string& table, const std::string& column,
                            int id) const;
  void requireNewObject(const std::string& name) const;
  void checkExpressionColumns(const SimTable& table, const SimExpr& expr, bool computed) const;
  bool hasClustered(const SimTable& table, std::string* which) const;

  SimSchema& db_;
  SimEvalScope& env_;
};

}  // namespace host
