// Rows of the simulated database's tables: column values (computed ones evaluated), defaults, and the checks
// the server makes after a change (nullability, CHECK constraints, keys).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "SimEval.h"
#include "SimModel.h"

namespace host {

//! A parsed stored expression (a default, a check, a computed column), parsed once per text.
const SimExpr& simStoredExpression(const std::string& stored);

//! Evaluation over one row of a table; everything else goes to the enclosing scope.
class SimRowScope : public SimEvalScope {
 public:
  SimRowScope(const SimTable& table, const std::vector<com::Variant>& row, SimEvalScope& outer,
              std::string alias = {});
  SimValue column(const SimExpr& ref) override;
  SimValue variable(const std::string& name) override { return outer_.variable(name); }
  std::vector<std::vector<SimValue>> subquery(const SimQuery& q, SimEvalScope& outer) override {
    return outer_.subquery(q, outer);
  }
  std::optional<SimValue> function(const std::string& name, const std::vector<SimValue>& args) override {
    return outer_.function(name, args);
  }
  std::optional<SimValue> userFunction(const SimExpr& call, const std::vector<SimValue>& args) override {
    return outer_.userFunction(call, args);
  }
  //! True when the reference names a column of this row's table.
  bool owns(const SimExpr& ref) const;
  //! True when `qualifier` names this row's table: its alias, or without one its name.
  bool exposes(const std::string& qualifier) const;

 private:
  const SimTable& table_;
  const std::vector<com::Variant>& row_;
  SimEvalScope& outer_;
  std::string alias_;
};

//! The value of column `index` of a row; a computed column is evaluated.
SimValue simColumnValue(const SimTable& table, const std::vector<com::Variant>& row, std::size_t index,
                        SimEvalScope& outer);
//! The value a DEFAULT constraint gives the column, or NULL without one.
SimValue simDefaultValue(const SimTable& table, const std::string& column, SimEvalScope& outer);
//! The server's checks after `verb` ("INSERT", "UPDATE", "ALTER TABLE") changed the rows: nullability,
//! enabled CHECK constraints of `changed` rows, primary and unique keys of the whole table; throws SqlError.
void simValidateRows(const std::string& database, const SimTable& table,
                     const std::vector<std::size_t>& changed, SimEvalScope& outer, const std::string& verb);
//! Checks one CHECK constraint against the rows (for ALTER TABLE ... CHECK CONSTRAINT and ADD CONSTRAINT).
void simValidateCheck(const std::string& database, const SimTable& table, const SimConstraint& check,
                      SimEvalScope& outer, const std::string& verb);
//! The first value of the key columns that a row holds again (shown as the server's key messages show it).
std::optional<std::string> simDuplicateKey(const SimTable& table, const std::vector<std::string>& columns,
                                           SimEvalScope& outer);
//! Checks that a key (PRIMARY KEY, UNIQUE, unique index) has no duplicate values; `constraintVerb` false
//! words the error as the CREATE UNIQUE INDEX statement does.
void simValidateKey(const SimTable& table, const std::vector<std::string>& columns, const std::string& name,
                    SimEvalScope& outer, const char* kind, bool creating);

}  // namespace host
