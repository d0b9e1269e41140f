// The evaluation scope over one joined row of a query's sources (SimRunnerJoin.cpp, SimRunnerGroup.cpp).
#pragma once
#include <string>
#include <vector>

#include "SimRunner.h"

namespace host {

//! The columns of the joined rows; a name without its source's name must be unique among the sources.
class SimJoinScope : public SimEvalScope {
 public:
  SimJoinScope(const std::vector<SimRelation>& rels, const std::vector<SimSource>& sources,
               const SimCombo& combo, SimEvalScope& outer)
      : rels_(rels), sources_(sources), combo_(combo), outer_(outer) {}

  SimValue column(const SimExpr& ref) override {
    if (!ref.qualifiers.empty()) {
      for (std::size_t i = 0; i < combo_.size(); ++i) {
        if (!names(i, ref.qualifiers.back())) continue;
        int j = rels_[i].columnIndex(ref.text);
        if (j < 0) throw SqlError(207, 16, "Invalid column name '" + ref.text + "'.");
        return value(i, j);
      }
      return outer_.column(ref);
    }
    int found = -1, foundColumn = -1;
    for (std::size_t i = 0; i < combo_.size(); ++i) {
      int j = rels_[i].columnIndex(ref.text);
      if (j < 0) continue;
      if (found >= 0) throw SqlError(209, 16, "Ambiguous column name '" + ref.text + "'.");
      found = static_cast<int>(i);
      foundColumn = j;
    }
    if (found < 0) return outer_.column(ref);
    return value(static_cast<std::size_t>(found), foundColumn);
  }
  SimValue variable(const std::string& n) override { return outer_.variable(n); }
  std::vector<std::vector<SimValue>> subquery(const SimQuery& q, SimEvalScope& outer) override {
    return outer_.subquery(q, outer);
  }
  std::optional<SimValue> function(const std::string& n, const std::vector<SimValue>& a) override {
    return outer_.function(n, a);
  }

  std::optional<SimValue> userFunction(const SimExpr& call, const std::vector<SimValue>& args) override {
    return outer_.userFunction(call, args);
  }

  //! True when `qualifier` names source `i`: its alias, or without an alias its name.
  bool names(std::size_t i, const std::string& qualifier) const {
    if (!sources_[i].alias.empty()) return equalsNoCase(sources_[i].alias, qualifier);
    return equalsNoCase(rels_[i].name, qualifier) ||
           (!sources_[i].parts.empty() && equalsNoCase(sources_[i].parts.back(), qualifier));
  }
  SimValue value(std::size_t i, int column) const {
    if (combo_[i] < 0) return SimValue{};
    return rels_[i].rows[static_cast<std::size_t>(combo_[i])][static_cast<std::size_t>(column)];
  }

 private:
  const std::vector<SimRelation>& rels_;
  const std::vector<SimSource>& sources_;
  const SimCombo& combo_;
  SimEvalScope& outer_;
};

}  // namespace host
