// Values and the evaluation of expressions in the simulated database: conversions, comparisons, functions.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "SimExpression.h"
#include "SimType.h"
#include "com/Variant.h"

namespace host {

//! A value while a statement runs; a uniqueidentifier is kept as its 16 bytes with the flag set.
struct SimValue {
  com::Variant v = com::Variant::null();
  bool guid = false;
  //! The scale of a numeric (decimal) value, which its text keeps ("2.500000" for numeric(19,6)); -1 for any
  //! other value and where the simulation does not follow it.
  int scale = -1;
  //! Its precision, where the simulation knows it (-1: a decimal of unknown precision counts as 38).
  int precision = -1;
  bool isNull() const { return v.isNullOrEmpty(); }
};

//! What an expression can reach besides constants: columns of the current row, variables, the database.
class SimEvalScope {
 public:
  virtual ~SimEvalScope() = default;
  //! The value of a column; throws SqlError 207 for an unknown column.
  virtual SimValue column(const SimExpr& ref) = 0;
  //! The value of a variable; throws SqlError 137 for an undeclared one.
  virtual SimValue variable(const std::string& name) = 0;
  //! Runs a subquery written in this scope; its rows. `outer` is where the subquery's outer references
  //! resolve: the scope that evaluates the expression (this one, or a scope inside it that passes it on).
  virtual std::vector<std::vector<SimValue>> subquery(const SimQuery& query, SimEvalScope& outer) = 0;
  //! Functions that need the database or the session (DB_NAME, OBJECT_ID, SUSER_SNAME...); none for others.
  virtual std::optional<SimValue> function(const std::string& lowerName,
                                           const std::vector<SimValue>& args) = 0;
  //! The value of an aggregate (COUNT, MAX...) of the current group; throws when there is none.
  virtual SimValue aggregate(const SimExpr& call);
  //! A scalar user function (a call with its schema, dbo.f(...)); none where no database is reachable.
  virtual std::optional<SimValue> userFunction(const SimExpr& call, const std::vector<SimValue>& args) {
    (void)call;
    (void)args;
    return std::nullopt;
  }
};

SimValue evaluateSim(const SimExpr& expr, SimEvalScope& scope);
//! True only when the condition is true (false and unknown both give false).
bool conditionHolds(const SimExpr& expr, SimEvalScope& scope);
//! Converts to a type; `strict` (an assignment to a column) fails on truncation with SqlError 8152. `style`
//! is CONVERT's third argument for a date and time turned into text (none: style 0).
SimValue convertSim(const SimValue& value, const SimType& type, bool strict = false,
                    std::optional<int> style = std::nullopt);
//! Compares two values as the server would (texts without regard to case and trailing blanks); none when one
//! is NULL.
std::optional<int> compareSim(const SimValue& a, const SimValue& b);
//! LIKE with %, _ and [ ] without regard to case.
bool likeSim(const std::string& text, const std::string& pattern);
//! The value as the client receives it (a uniqueidentifier as its text).
com::Variant clientValue(const SimValue& value);
//! A value read from a column of the given type.
SimValue storedValue(const com::Variant& v, const SimType& type);
//! The text of a value (for messages, concatenation and dynamic SQL).
std::string simText(const SimValue& value);
//! True for COUNT, SUM, MIN, MAX and AVG.
bool isAggregateName(const std::string& name);
//! The current time as the platform counts it.
com::DateTime simNow();

}  // namespace host
