// Queries of the batch runner: SELECT, its FROM clause and the aggregates of a single table.
#include <algorithm>
#include <set>

#include "SimRows.h"
#include "SimRunner.h"

namespace host {

namespace {

// Parses a SELECT into a SimQuery and evaluates it to rows of values. The select method parses
// first, then runQuery runs the query and its unions through runOneQuery, which handles one plain
// table or no source itself and passes joins, derived tables and grouped tables to runJoined.
// Constructs that are parsed but cannot be evaluated set the complex flag, so they are refused
// only when the query runs. Column names are resolved through scopes, SimRowScope for one row and
// SimAggregateScope for a set of rows, with the enclosing scope behind both.
bool hasAggregate(const SimExpr& e) {
  if (e.kind == SimExpr::Kind::Function && e.qualifiers.empty() && isAggregateName(e.text)) return true;
  for (const auto& a : e.args)
    if (a && hasAggregate(*a)) return true;
  return false;
}

}  // namespace

// Lets ORDER BY refer to the select list. A number is a position counted from 1, so ORDER BY 2
// sorts by items[1], and a number outside the list is returned as the constant it is. An
// unqualified name is tried as an alias before it is left to mean a column. The result refers into
// q or e, so both must outlive it.
const SimExpr& orderKeyExpr(const SimQuery& q, const SimExpr& e) {
  if (e.kind == SimExpr::Kind::Number) {
    const std::size_t i = static_cast<std::size_t>(std::stoi(e.text));
    if (i >= 1 && i <= q.items.size()) return *q.items[i - 1].expr;
  } else if (e.kind == SimExpr::Kind::Column && e.qualifiers.empty()) {
    const SimExpr* use = &e;
    for (const auto& item : q.items)
      if (!item.alias.empty() && equalsNoCase(item.alias, e.text)) use = item.expr.get();
    return *use;
  }
  return e;
}

// Compares two rows by their precomputed keys, where a[k] and b[k] belong to q.orderBy[k]. The
// first key that differs decides.
bool orderKeyBefore(const SimQuery& q, const std::vector<SimValue>& a, const std::vector<SimValue>& b) {
  for (std::size_t k = 0; k < q.orderBy.size(); ++k) {
    const bool an = a[k].isNull(), bn = b[k].isNull();
    // Nulls are ranked before compareSim is called because its result is dereferenced, so it only
    // sees two present values. A null counts as smaller than a value, and two nulls are equal.
    int c = an && bn ? 0 : an ? -1 : bn ? 1 : *compareSim(a[k], b[k]);
    // Flipping the sign after the nulls are ranked puts them last in a descending key.
    if (q.orderBy[k].second) c = -c;
    if (c != 0) return c < 0;
  }
  // Rows equal in every key must give false both ways round, since the sort needs a strict
  // ordering.
  return false;
}

// The aggregate functions over the filtered rows or a group of them: `at` evaluates an argument in the row of
// that number, `ownsColumn` names the columns that only an aggregate or the GROUP BY may use (8120).
SimAggregateScope::SimAggregateScope(std::size_t count, At at, OwnsColumn ownsColumn, SimEvalScope& outer,
                                     Grouped grouped)
    : count_(count),
      at_(std::move(at)),
      owns_(std::move(ownsColumn)),
      outer_(outer),
      grouped_(std::move(grouped)) {}

// The order of the lookups matters: a grouped value is taken first, then a column owned by the
// aggregated rows is refused, and only then does the outer scope get the name.
SimValue SimAggregateScope::column(const SimExpr& ref) {
  if (grouped_)
    if (std::optional<SimValue> v = grouped_(ref)) return *v;
  std::string owner = owns_(ref);
  // An empty owner means that the name is no column of these rows, so it may belong to an
  // enclosing query.
  if (owner.empty()) return outer_.column(ref);
  const std::string name = owner + "." + ref.text;
  const std::string why =
      " because it is not contained in either an aggregate function or the GROUP BY clause.";
  if (clause_ == Clause::Having)
    throw SqlError(8121, 16, "Column '" + name + "' is invalid in the HAVING clause" + why);
  if (clause_ == Clause::OrderBy)
    throw SqlError(8127, 16, "Column \"" + name + "\" is invalid in the ORDER BY clause" + why);
  throw SqlError(8120, 16, "Column '" + name + "' is invalid in the select list" + why);
}

SimValue SimAggregateScope::aggregate(const SimExpr& call) {
  std::string name = foldCase(call.text);
  bool star = call.args.size() == 1 && call.args[0]->kind == SimExpr::Kind::Star;
  std::vector<SimValue> values;
  for (std::size_t i = 0; i < count_; ++i) {
    if (star) {
      values.push_back(SimValue{com::Variant(std::int32_t(1))});
      continue;
    }
    if (call.args.size() != 1) throw SqlError(174, 16, "The " + name + " function requires 1 argument(s).");
    SimValue v = at_(i, *call.args[0]);
    if (!v.isNull()) values.push_back(v);
  }
  if (call.distinct) {
    std::set<std::string> seen;
    std::vector<SimValue> unique;
    for (auto& v : values)
      if (seen.insert(foldCase(simText(v))).second) unique.push_back(std::move(v));
    values = std::move(unique);
  }
  if (name == "count") return SimValue{com::Variant(static_cast<std::int32_t>(values.size()))};
  if (values.empty()) return SimValue{};
  if (name == "min" || name == "max") {
    SimValue best = values[0];
    for (const auto& v : values) {
      auto c = compareSim(v, best);
      if (c && ((name == "min" && *c < 0) || (name == "max" && *c > 0))) best = v;
    }
    return best;
  }
  bool integral = true;
  double sum = 0;
  for (const auto& v : values) {
    integral =
        integral && (v.v.kind() == com::Variant::Kind::Int32 || v.v.kind() == com::Variant::Kind::Int64);
    sum += v.v.toDouble();
  }
  if (name == "avg") {
    if (integral)
      return SimValue{com::Variant(static_cast<std::int64_t>(sum / static_cast<double>(values.size())))};
    return SimValue{com::Variant(sum / static_cast<double>(values.size()))};
  }
  if (integral) return SimValue{com::Variant(static_cast<std::int64_t>(sum))};
  return SimValue{com::Variant(sum)};
}

// The name by which messages show a source: its alias, else its parts joined with dots, so dbo and
// Orders give dbo.Orders. The fallback serves a source that has neither.
std::string simExposedName(const SimSource& source, const std::string& fallback) {
  if (!source.alias.empty()) return source.alias;
  std::string name;
  for (const auto& p : source.parts) name += (name.empty() ? "" : ".") + p;
  return name.empty() ? fallback : name;
}

// Makes the file-local test callable from outside. The test searches nested arguments too, and a
// function with a qualifier in front is not taken for an aggregate.
bool simHasAggregate(const SimExpr& e) {
  return hasAggregate(e);
}

// WITH(hint, ...); `bare` also takes the old form without WITH, which only a FROM clause may use.
void SimRunner::tableHints(bool bare) {
  // WITH is consumed only when a parenthesis follows, so a WITH that begins something else stays
  // for the caller.
  bool with = c_.peek().is("WITH") && c_.peek(1).sym("(");
  if (with) c_.next();
  if ((with || bare) && c_.peek().sym("(")) {
    c_.next();
    while (!c_.acceptSym(")")) {
      // Hints are skipped unread, and this test ends the loop when the closing parenthesis never
      // comes.
      if (c_.atEnd()) c_.fail(")");
      c_.next();
    }
  }
}

// An alias after a table source: AS name, or a plain word that does not start the next clause.
std::string SimRunner::sourceAlias(SimCursor& c) {
  if (c.accept("AS")) return c.name();
  const SimToken& t = c.peek();
  // A word before a colon is left alone because T-SQL writes a statement label that way. Reserved
  // words are left as well, so that WHERE or JOIN after a table is not swallowed as its alias.
  if ((t.kind == SimToken::Kind::Word && !isReservedWord(t.text) && !t.is("APPLY") && !c.peek(1).sym(":") &&
       !c.peek(1).sym(".")) ||
      t.kind == SimToken::Kind::Quoted)
    return c.next().text;
  return {};
}

// Does the work of tableHints on a cursor given by the caller, which tableSource needs since it
// does not read from c_ directly.
void SimRunner::hintsAt(SimCursor& c, bool bare) {
  bool with = c.peek().is("WITH") && c.peek(1).sym("(");
  if (with) c.next();
  if ((with || bare) && c.peek().sym("(")) {
    c.next();
    while (!c.acceptSym(")")) {
      if (c.atEnd()) c.fail(")");
      c.next();
    }
  }
}

// One source of a FROM clause: a table, view or common table expression by name, or a derived table.
void SimRunner::tableSource(SimCursor& c, SimQuery& q, bool first) {
  (void)first;
  SimSource src;
  if (c.acceptSym("(")) {
    if (!c.peek().is("SELECT")) c.fail("a derived table");
    src.derived = parseQuery(c);
    c.expectSym(")");
    src.alias = sourceAlias(c);
    if (c.peek().sym("(")) {
      c.next();
      do c.name();
      while (c.acceptSym(","));
      c.expectSym(")");
      q.complex = true;  // derived column lists
    }
    if (src.alias.empty()) c.fail("an alias of the derived table");
    q.sources.push_back(std::move(src));
    return;
  }
  if (c.peek().kind == SimToken::Kind::Variable)
    src.parts = {c.next().text};
  else
    src.parts = c.multipartName();
  if (c.peek().sym("(") && src.parts.size() > 1) {
    c.next();
    src.function = true;
    if (!c.acceptSym(")")) {
      do src.functionArgs.push_back(parseSimExpression(c, subParser()));
      while (c.acceptSym(","));
      c.expectSym(")");
    }
  }
  hintsAt(c, true);
  src.alias = sourceAlias(c);
  hintsAt(c, false);
  if (q.sources.empty()) {
    q.from = src.parts;
    q.alias = src.alias;
  }
  q.sources.push_back(std::move(src));
}

// FROM with joins, APPLY and comma-separated sources.
void SimRunner::fromClause(SimCursor& c, SimQuery& q) {
  tableSource(c, q, true);
  for (;;) {
    if (c.acceptSym(",")) {
      tableSource(c, q, false);
      q.sources.back().join = SimSource::Join::Cross;
      continue;
    }
    if ((c.peek().is("CROSS") || c.peek().is("OUTER")) && c.peek(1).is("APPLY")) {
      bool outer = c.next().is("OUTER");
      c.next();
      tableSource(c, q, false);
      q.sources.back().join = outer ? SimSource::Join::OuterApply : SimSource::Join::CrossApply;
      continue;
    }
    bool on = true;
    SimSource::Join join = SimSource::Join::Inner;
    if (c.peek().is("CROSS") && c.peek(1).is("JOIN")) {
      c.next();
      on = false;
      join = SimSource::Join::Cross;
    } else if (c.peek().is("LEFT") || c.peek().is("RIGHT") || c.peek().is("FULL")) {
      join = c.peek().is("LEFT")    ? SimSource::Join::Left
             : c.peek().is("RIGHT") ? SimSource::Join::Right
                                    : SimSource::Join::Full;
      c.next();
      c.accept("OUTER");
    } else {
      c.accept("INNER");
    }
    if (!c.accept("JOIN")) return;
    tableSource(c, q, false);
    q.sources.back().join = join;
    if (on) {
      c.expect("ON");
      q.sources.back().on = parseSimExpression(c, subParser());
    }
  }
}

std::shared_ptr<SimQuery> SimRunner::readQuery(SimCursor& c) {
  auto q = std::make_shared<SimQuery>();
  c.expect("SELECT");
  if (c.accept("DISTINCT"))
    q->distinct = true;
  else
    c.accept("ALL");
  if (c.accept("TOP")) {
    if (c.acceptSym("(")) {
      q->topExpr = parseSimExpression(c, subParser());
      c.expectSym(")");
    } else {
      q->top = c.integer();
    }
    if (c.peek().is("PERCENT") || (c.peek().is("WITH") && c.peek(1).is("TIES")))
      throw SimNotUnderstood("TOP PERCENT or WITH TIES");
  }
  do {
    SimQuery::Item item;
    if (c.peek().sym("*")) {
      c.next();
      item.expr = std::make_shared<SimExpr>();
      item.expr->kind = SimExpr::Kind::Star;
    } else if (c.peek().kind == SimToken::Kind::Variable && c.peek(1).sym("=")) {
      item.assign = c.next().text;
      c.next();
      item.expr = parseSimExpression(c, subParser());
    } else if (c.peek().isName() && !isReservedWord(c.peek().text) && c.peek(1).sym("=")) {
      item.alias = c.next().text;
      c.next();
      item.expr = parseSimExpression(c, subParser());
    } else {
      item.expr = parseSimExpression(c, subParser());
      if (c.accept("AS")) {
        item.alias = c.peek().kind == SimToken::Kind::String ? c.next().text : c.name();
      } else if (c.peek().kind == SimToken::Kind::Quoted || c.peek().kind == SimToken::Kind::String ||
                 (c.peek().kind == SimToken::Kind::Word && !isReservedWord(c.peek().text) &&
                  !c.peek(1).sym(":"))) {
        item.alias = c.next().text;
      }
    }
    q->items.push_back(item);
  } while (c.acceptSym(","));
  if (c.accept("FROM")) fromClause(c, *q);
  if (c.accept("WHERE")) q->where = parseSimExpression(c, subParser());
  if (c.accept("GROUP")) {
    c.expect("BY");
    if (c.accept("ALL")) q->complex = true;
    do {
      SimExprPtr g = parseSimExpression(c, subParser());
      if (g->kind == SimExpr::Kind::Function &&
          (equalsNoCase(g->text, "rollup") || equalsNoCase(g->text, "cube")))
        q->complex = true;
      q->groupBy.push_back(std::move(g));
    } while (c.acceptSym(","));
    if (c.peek().is("WITH") && (c.peek(1).is("ROLLUP") || c.peek(1).is("CUBE"))) {
      c.next();
      c.next();
      q->complex = true;
    }
  }
  if (c.accept("HAVING")) q->having = parseSimExpression(c, subParser());
  while (c.accept("UNION")) {
    SimQuery::Union u;
    u.all = c.accept("ALL");
    u.query = parseQuery(c);
    // The ORDER BY after the last query orders the whole union.
    if (!u.query->orderBy.empty()) q->orderBy = std::move(u.query->orderBy);
    u.query->orderBy.clear();
    for (auto& more : u.query->unions) q->unions.push_back(std::move(more));
    u.query->unions.clear();
    q->unions.push_back(std::move(u));
  }
  if (c.accept("ORDER")) {
    c.expect("BY");
    do {
      SimExprPtr e = parseSimExpression(c, subParser());
      bool desc = c.accept("DESC");
      if (!desc) c.accept("ASC");
      q->orderBy.emplace_back(e, desc);
    } while (c.acceptSym(","));
  }
  return q;
}

// The column names come from the first query; those of the later ones only serve to compare the
// number of columns.
std::vector<std::vector<SimValue>> SimRunner::runQuery(const SimQuery& q, std::vector<std::string>& names) {
  std::vector<std::vector<SimValue>> rows = runOneQuery(q, names);
  if (q.unions.empty()) return rows;
  if (!q.orderBy.empty()) throw SimNotUnderstood("ORDER BY of a UNION");
  bool distinct = false;
  for (const auto& u : q.unions) {
    std::vector<std::string> more;
    auto add = runOneQuery(*u.query, more);
    if (more.size() != names.size())
      throw SqlError(
          205, 16,
          "All queries combined using a UNION, INTERSECT or EXCEPT operator must have an equal number "
          "of expressions in their target lists.");
    distinct = distinct || !u.all;
    for (auto& r : add) rows.push_back(std::move(r));
  }
  if (!distinct) return rows;
  std::vector<std::vector<SimValue>> out;
  std::set<std::string> seen;
  for (auto& r : rows) {
    std::string key;
    // Each value ends with a separator, so the rows (a, b) and (ab, empty) get different keys.
    // Null has a mark of its own, and case is folded, so Abc and abc count as duplicates. The
    // first of them is kept.
    for (const auto& v : r) key += (v.isNull() ? "\x01" : foldCase(simText(v))) + "\x02";
    if (seen.insert(key).second) out.push_back(std::move(r));
  }
  return out;
}

std::vector<std::vector<SimValue>> SimRunner::runOneQuery(const SimQuery& q,
                                                          std::vector<std::string>& names) {
  if (q.complex) throw SimNotUnderstood("a query with derived column lists, GROUP BY ALL, ROLLUP or CUBE");
  if (q.top && *q.top == 0) {
    SimQuery all = q;
    all.top.reset();
    std::vector<std::vector<SimValue>> none = runOneQuery(all, names);
    none.clear();
    return none;
  }
  if (q.topExpr) {
    // TOP (n) takes its number when the query runs; a negative one is 1014.
    SimQuery fixed = q;
    SimValue n = evaluateSim(*q.topExpr, *enclosing_);
    std::int64_t top = n.isNull() ? -1 : convertSim(n, SimType{"bigint"}).v.toInt64();
    if (top < 0) throw SqlError(1014, 15, "A TOP or FETCH clause contains an invalid value.");
    fixed.topExpr.reset();
    fixed.top = static_cast<long>(top);
    return runOneQuery(fixed, names);
  }
  if (q.sources.size() > 1 || (q.sources.size() == 1 && !isPlainTable(q.sources[0])) ||
      (q.grouped() && !q.sources.empty()))
    return runJoined(q, names);
  const SimTable* table = q.from.empty() ? nullptr : &tableFor(q.from);
  static const std::vector<com::Variant> kNoRow;
  std::vector<const std::vector<com::Variant>*> rows;
  if (table) {
    for (const auto& r : table->rows) {
      SimRowScope scope(*table, r, *enclosing_, q.alias);
      if (!q.where || conditionHolds(*q.where, scope)) rows.push_back(&r);
    }
  } else if (!q.where || conditionHolds(*q.where, *enclosing_)) {
    rows.push_back(&kNoRow);
  }
  names.clear();
  bool aggregate = false;
  for (const auto& item : q.items) {
    if (item.expr->kind == SimExpr::Kind::Star) {
      if (!table) throw SqlError(263, 16, "Must specify table to select from.");
      for (const auto& c : table->columns) names.push_back(c.name);
      continue;
    }
    aggregate = aggregate || hasAggregate(*item.expr);
    names.push_back(!item.alias.empty()                        ? item.alias
                    : item.expr->kind == SimExpr::Kind::Column ? item.expr->text
                                                               : "");
  }
  auto evalIn = [&](const SimExpr& e, const std::vector<com::Variant>* row) {
    if (!table) return evaluateSim(e, *enclosing_);
    SimRowScope scope(*table, *row, *enclosing_, q.alias);
    return evaluateSim(e, scope);
  };
  auto project = [&](const std::vector<com::Variant>* row, SimEvalScope* agg) {
    std::vector<SimValue> out;
    for (const auto& item : q.items) {
      if (item.expr->kind == SimExpr::Kind::Star) {
        for (std::size_t i = 0; i < table->columns.size(); ++i)
          out.push_back(simColumnValue(*table, *row, i, *this));
      } else {
        out.push_back(agg ? evaluateSim(*item.expr, *agg) : evalIn(*item.expr, row));
      }
    }
    return out;
  };
  std::vector<std::vector<SimValue>> result;
  if (aggregate) {
    SimAggregateScope agg(
        rows.size(),
        [&](std::size_t i, const SimExpr& e) {
          if (!table) return evaluateSim(e, *enclosing_);
          SimRowScope rs(*table, *rows[i], *enclosing_, q.alias);
          return evaluateSim(e, rs);
        },
        [&](const SimExpr& ref) {
          if (!table || table->columnIndex(ref.text) < 0) return std::string();
          if (!ref.qualifiers.empty() &&
              !equalsNoCase(ref.qualifiers.back(), q.alias.empty() ? table->name : q.alias))
            return std::string();
          return simExposedName(q.sources[0], table->name);
        },
        *enclosing_);
    result.push_back(project(nullptr, &agg));
  } else {
    if (!q.orderBy.empty()) {
      std::vector<std::pair<std::vector<SimValue>, const std::vector<com::Variant>*>> keyed;
      for (const auto* r : rows) {
        std::vector<SimValue> key;
        for (const auto& entry : q.orderBy) key.push_back(evalIn(orderKeyExpr(q, *entry.first), r));
        keyed.emplace_back(std::move(key), r);
      }
      std::stable_sort(keyed.begin(), keyed.end(),
                       [&](const auto& a, const auto& b) { return orderKeyBefore(q, a.first, b.first); });
      rows.clear();
      for (auto& k : keyed) rows.push_back(k.second);
    }
    std::set<std::string> seen;
    for (const auto* r : rows) {
      std::vector<SimValue> out = project(r, nullptr);
      if (q.distinct) {
        std::string key;
        for (const auto& v : out) key += (v.isNull() ? "\x01" : foldCase(simText(v))) + "\x02";
        if (!seen.insert(key).second) continue;
      }
      result.push_back(std::move(out));
      if (q.top && static_cast<long>(result.size()) >= *q.top) break;
    }
  }
  return result;
}

void SimRunner::select(bool run) {
  std::shared_ptr<SimQuery> q = parseQuery(c_);
  bool assigns = false, plain = false;
  for (const auto& item : q->items) (item.assign.empty() ? plain : assigns) = true;
  // This is checked before the run test, so the error also appears when the statement is only
  // parsed.
  if (assigns && plain)
    throw SqlError(141, 15,
                   "A SELECT statement that assigns a value to a variable must not be combined with "
                   "data-retrieval operations.");
  if (!run) return;
  std::vector<std::string> names;
  auto rows = runQuery(*q, names);
  rowcount_ = static_cast<long>(rows.size());
  if (assigns) {
    // Rows are assigned in order, so the variables end with the values of the last row and keep
    // their old ones when there is none. Each item has exactly one value here, because a star has
    // no variable and was refused above.
    for (const auto& row : rows)
      for (std::size_t i = 0; i < q->items.size(); ++i) assign(q->items[i].assign, row[i]);
    return;
  }
  ResultSet set;
  set.columns = names;
  for (const auto& row : rows) {
    std::vector<com::Variant> out;
    for (const auto& v : row) out.push_back(clientValue(v));
    set.rows.push_back(std::move(out));
  }
  results.push_back(std::move(set));
}

}  // namespace host
