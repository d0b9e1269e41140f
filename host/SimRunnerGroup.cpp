// GROUP BY, HAVING and the aggregates of a query over its joined rows: the groups, what a group may show
// (the columns it is grouped by, aggregates, outer references), its order, DISTINCT and TOP.
#include <algorithm>
#include <map>
#include <set>

#include "SimJoinScope.h"
#include "SimRunner.h"

namespace host {

namespace {

// The key a value groups by: NULLs form one group, texts compare without regard to case and trailing blanks.
std::string groupKey(const SimValue& v) {
  if (v.isNull()) return "\x01";
  std::string t = foldCase(simText(v));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t + "\x02";
}

// The stored text of an expression, to find a select item that is a whole GROUP BY expression; empty for one
// that has no stored form.
std::string shapeOf(const SimExpr& e) {
  try {
    return storedSimExpression(e);
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::vector<std::vector<SimValue>> SimRunner::runGrouped(const SimQuery& q,
                                                         const std::vector<SimRelation>& rels,
                                                         const std::vector<SimCombo>& combos) {
  SimJoinScope none(rels, q.sources, SimCombo(q.sources.size(), -1), *enclosing_);
  auto evalIn = [&](const SimExpr& e, const SimCombo& combo) {
    SimJoinScope scope(rels, q.sources, combo, *enclosing_);
    return evaluateSim(e, scope);
  };
  // The source and column a reference names in this query; none for a name of a query around it.
  auto locate = [&](const SimExpr& ref) -> std::optional<std::pair<std::size_t, int>> {
    for (std::size_t i = 0; i < rels.size(); ++i) {
      if (!ref.qualifiers.empty() && !none.names(i, ref.qualifiers.back())) continue;
      int j = rels[i].columnIndex(ref.text);
      if (j >= 0) return std::make_pair(i, j);
    }
    return std::nullopt;
  };
  // The name the server gives a column in 8120: its source's alias, or the source's name as written.
  auto owner = [&](const SimExpr& ref) -> std::string {
    auto at = locate(ref);
    if (!at) return {};
    return simExposedName(q.sources[at->first], rels[at->first].name);
  };

  std::set<std::pair<std::size_t, int>> groupedColumns;
  std::set<std::string> groupedShapes;
  for (const auto& g : q.groupBy) {
    if (simHasAggregate(*g))
      throw SqlError(144, 15,
                     "Cannot use an aggregate or a subquery in an expression used for the group by list of a "
                     "GROUP BY clause.");
    if (g->kind == SimExpr::Kind::Column) {
      if (auto at = locate(*g)) groupedColumns.insert(*at);
    } else if (std::string shape = shapeOf(*g); !shape.empty()) {
      groupedShapes.insert(foldCase(shape));
    }
  }

  // Without GROUP BY all rows form one group, also when there are none.
  std::vector<std::vector<std::size_t>> groups;
  if (q.groupBy.empty()) {
    groups.emplace_back();
    for (std::size_t k = 0; k < combos.size(); ++k) groups[0].push_back(k);
  } else {
    std::map<std::string, std::size_t> index;
    for (std::size_t k = 0; k < combos.size(); ++k) {
      std::string key;
      for (const auto& g : q.groupBy) key += groupKey(evalIn(*g, combos[k]));
      auto [it, added] = index.emplace(key, groups.size());
      if (added) groups.emplace_back();
      groups[it->second].push_back(k);
    }
  }

  struct Shown {
    std::vector<SimValue> row;
    std::vector<SimValue> key;
  };
  std::vector<Shown> shown;
  for (const auto& group : groups) {
    auto grouped = [&](const SimExpr& ref) -> std::optional<SimValue> {
      auto at = locate(ref);
      if (!at || !groupedColumns.count(*at) || group.empty()) return std::nullopt;
      return evalIn(ref, combos[group[0]]);
    };
    SimAggregateScope scope(
        group.size(), [&](std::size_t i, const SimExpr& e) { return evalIn(e, combos[group[i]]); }, owner,
        *enclosing_, grouped);
    // A whole GROUP BY expression is the group's value; anything else is evaluated over the group.
    auto eval = [&](const SimExpr& e) {
      if (!group.empty() && e.kind != SimExpr::Kind::Column && !groupedShapes.empty() &&
          groupedShapes.count(foldCase(shapeOf(e))))
        return evalIn(e, combos[group[0]]);
      return evaluateSim(e, scope);
    };
    if (q.having) {
      scope.setClause(SimAggregateScope::Clause::Having);
      SimValue v = eval(*q.having);
      if (v.isNull() || !v.v.toBool()) continue;
    }
    scope.setClause(SimAggregateScope::Clause::SelectList);
    Shown s;
    for (const auto& item : q.items) {
      if (item.expr->kind != SimExpr::Kind::Star) {
        s.row.push_back(eval(*item.expr));
        continue;
      }
      // A * stands for every column of its sources, each of which must be grouped.
      for (std::size_t i = 0; i < rels.size(); ++i) {
        if (!item.expr->qualifiers.empty() && !none.names(i, item.expr->qualifiers.back())) continue;
        for (const auto& c : rels[i].columns) {
          SimExpr ref;
          ref.kind = SimExpr::Kind::Column;
          ref.text = c;
          ref.qualifiers = {q.sources[i].alias.empty() ? rels[i].name : q.sources[i].alias};
          s.row.push_back(evaluateSim(ref, scope));
        }
      }
    }
    scope.setClause(SimAggregateScope::Clause::OrderBy);
    for (const auto& entry : q.orderBy) s.key.push_back(eval(orderKeyExpr(q, *entry.first)));
    shown.push_back(std::move(s));
  }

  if (!q.orderBy.empty())
    std::stable_sort(shown.begin(), shown.end(),
                     [&](const Shown& a, const Shown& b) { return orderKeyBefore(q, a.key, b.key); });
  std::vector<std::vector<SimValue>> result;
  std::set<std::string> seen;
  for (auto& s : shown) {
    if (q.distinct) {
      std::string key;
      for (const auto& v : s.row) key += groupKey(v);
      if (!seen.insert(key).second) continue;
    }
    result.push_back(std::move(s.row));
    if (q.top && static_cast<long>(result.size()) >= *q.top) break;
  }
  return result;
}

}  // namespace host
