// Queries over several sources (inner, left and cross joins), views, common table expressions, UPDATE and
// DELETE with FROM, and MERGE.
#include <algorithm>
#include <set>

#include "SimJoinScope.h"
#include "SimRows.h"
#include "SimRunner.h"
#include "com/WideString.h"

namespace host {

namespace {

// textValue and intValue wrap plain values for the rows built in systemRelation. Strings go in as
// UTF-8.
SimValue textValue(const std::string& s) {
  return SimValue{com::Variant::fromUtf8(s)};
}
SimValue intValue(int v) {
  return SimValue{com::Variant(static_cast<std::int32_t>(v))};
}

// The compatibility views sysobjects and syscomments of a database, for queries other than the schema
// reader's (those are answered in SimCatalog): every table, constraint and module, and the texts of modules,
// defaults, checks and computed columns as sent, in rows of at most 4000 characters.
SimRelation systemRelation(const SimSchema& db, bool objects) {
  SimRelation rel;
  if (objects) {
    rel.name = "sysobjects";
    rel.columns = {"name", "id", "xtype", "uid", "parent_obj", "type"};
    // Both type codes are padded to two characters, and the two key kinds share one code in type.
    // A primary key gives xtype "PK" and type "K ", and a table gives "U " in both.
    auto add = [&](const std::string& name, int id, std::string xtype, int parent) {
      std::string type = xtype == "PK" || xtype == "UQ" ? "K" : xtype;
      while (xtype.size() < 2) xtype += ' ';
      while (type.size() < 2) type += ' ';
      rel.rows.push_back(
          {textValue(name), intValue(id), textValue(xtype), intValue(1), intValue(parent), textValue(type)});
    };
    for (const auto& t : db.tables) {
      add(t.name, t.id, "U", 0);
      for (const auto& c : t.constraints) add(c.name, c.id, c.xtype(), t.id);
    }
    // A trigger's parent_obj is the id of the table it belongs to. Other modules get 0, as tables
    // do.
    for (const auto& m : db.modules)
      add(m.name, m.id, m.xtype, m.xtype == "TR" ? db.objectId(m.parentTable, "U") : 0);
    return rel;
  }
  rel.name = "syscomments";
  rel.columns = {"id", "number", "colid", "text"};
  // Splits a text into numbered pieces of 4000 UTF-16 units, not bytes. A text of 9000 units gives
  // colid 1 and 2 with 4000 each and colid 3 with 1000. The test on colid makes an empty text
  // still give one row.
  auto add = [&](int id, int number, const std::string& text) {
    std::u16string w = com::toWide(text);
    int colid = 1;
    for (std::size_t i = 0; i < w.size() || colid == 1; i += 4000, ++colid)
      rel.rows.push_back({intValue(id), intValue(number), intValue(colid),
                          SimValue{com::Variant(w.substr(std::min(i, w.size()), 4000))}});
  };
  for (const auto& t : db.tables) {
    for (const auto& c : t.constraints)
      if (c.kind == SimConstraint::Kind::Default || c.kind == SimConstraint::Kind::Check)
        add(c.id, 0, c.text);
    // A computed column has no object id of its own here, so its text goes under the table's id
    // with the column's position, counted from 1, in number. Constraints and modules use number 0.
    for (std::size_t i = 0; i < t.columns.size(); ++i)
      if (t.columns[i].isComputed()) add(t.id, static_cast<int>(i + 1), t.columns[i].computed);
  }
  for (const auto& m : db.modules) add(m.id, 0, m.text);
  return rel;
}

bool isSystemRelation(const std::string& name) {
  return equalsNoCase(name, "sysobjects") || equalsNoCase(name, "syscomments");
}

// Builds the key by which DISTINCT compares rows. Text is case-folded, so "Abc" and "ABC" count as
// duplicates. A null gets its own mark, which keeps it apart from an empty string, and the closing
// \x02 keeps ("a", "bc") apart from ("ab", "c").
std::string rowKey(const std::vector<SimValue>& row) {
  std::string key;
  for (const auto& v : row) key += (v.isNull() ? "\x01" : foldCase(simText(v))) + "\x02";
  return key;
}

}  // namespace

// Ignores case and returns the first match, or -1 if the relation has no such column.
int SimRelation::columnIndex(const std::string& column) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (equalsNoCase(columns[i], column)) return static_cast<int>(i);
  return -1;
}

// Only a one-part name can mean a common table expression; a name with a database or owner goes
// past them. The search runs backwards, so the latest definition wins. The pointer points into
// ctes_ and is good only until that vector changes.
const SimCte* SimRunner::cteFor(const std::vector<std::string>& parts) const {
  if (parts.size() != 1) return nullptr;
  for (auto it = ctes_.rbegin(); it != ctes_.rend(); ++it)
    if (equalsNoCase(it->name, parts[0])) return &*it;
  return nullptr;
}

// Returns null for modules that are not views, such as triggers, so callers can go on to try the
// name as a table.
SimModule* SimRunner::viewFor(const std::vector<std::string>& parts) {
  if (parts.empty()) return nullptr;
  SimModule* m = schemaFor(parts).module(parts.back());
  return m && m->xtype == "V" ? m : nullptr;
}

bool SimRunner::isPlainTable(const SimSource& s) {
  if (s.derived || s.function || s.parts.empty() || cteFor(s.parts) || viewFor(s.parts)) return false;
  return !isSystemRelation(s.parts.back()) || schemaFor(s.parts).table(s.parts.back());
}

// Parses the query out of a view's stored text, which r must have been built on. The text is the
// whole statement as sent, so it may begin with CREATE or ALTER, and the header has to be read
// past before the query starts.
std::shared_ptr<SimQuery> SimRunner::viewQuery(SimRunner& r) {
  r.c_.setPos(0);
  if (!r.c_.accept("CREATE")) r.c_.expect("ALTER");
  r.c_.expect("VIEW");
  r.c_.multipartName();
  if (r.c_.peek().sym("(")) throw SimNotUnderstood("reading a view with a column list");
  r.moduleOptions();
  r.c_.expect("AS");
  return r.parseQuery(r.c_);
}

SimRelation SimRunner::relationOf(const SimSource& s) {
  SimRelation rel;
  if (s.derived && (s.join == SimSource::Join::CrossApply || s.join == SimSource::Join::OuterApply)) {
    // Its rows come per row of the sources before it (joinRows).
    rel.name = s.alias;
    rel.columns = queryColumns(*s.derived);
    return rel;
  }
  if (s.derived) {
    rel.name = s.alias;
    rel.rows = runQuery(*s.derived, rel.columns);
    return rel;
  }
  if (s.function) return tableFunction(s);
  if (const SimCte* cte = cteFor(s.parts)) {
    // A common table expression sees only those defined before it (none refers to itself here), and no
    // query it is used in: it belongs to the statement.
    std::vector<SimCte> saved = ctes_;
    SimEvalScope* enclosing = enclosing_;
    SimCte own = *cte;
    ctes_.resize(static_cast<std::size_t>(cte - ctes_.data()));
    enclosing_ = this;
    try {
      rel.rows = runQuery(*own.query, rel.columns);
    } catch (...) {
      ctes_ = std::move(saved);
      enclosing_ = enclosing;
      throw;
    }
    ctes_ = std::move(saved);
    enclosing_ = enclosing;
    rel.name = own.name;
    if (!own.columns.empty()) {
      if (own.columns.size() < rel.columns.size())
        throw SqlError(8158, 16,
                       "'" + own.name + "' has more columns than were specified in the column list.");
      if (own.columns.size() > rel.columns.size())
        throw SqlError(8159, 16,
                       "'" + own.name + "' has fewer columns than were specified in the column list.");
      rel.columns = own.columns;
    }
    return rel;
  }
  if (SimModule* view = viewFor(s.parts)) {
    // A view reads the database it belongs to.
    std::string current = e_.state_.current;
    e_.state_.current = schemaFor(s.parts).name;
    try {
      SimRunner inner(e_, view->text, depth_ + 1);
      std::shared_ptr<SimQuery> q = viewQuery(inner);
      rel.rows = inner.runQuery(*q, rel.columns);
    } catch (...) {
      e_.state_.current = current;
      throw;
    }
    e_.state_.current = current;
    rel.name = view->name;
    return rel;
  }
  if (isSystemRelation(s.parts.back()) && !schemaFor(s.parts).table(s.parts.back()))
    return systemRelation(schemaFor(s.parts), equalsNoCase(s.parts.back(), "sysobjects"));
  SimTable& table = tableFor(s.parts);
  rel.name = table.name;
  rel.table = &table;
  for (const auto& c : table.columns) rel.columns.push_back(c.name);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    std::vector<SimValue> row;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
      row.push_back(simColumnValue(table, table.rows[r], i, *this));
    rel.rows.push_back(std::move(row));
    rel.tableRows.push_back(r);
  }
  return rel;
}

std::vector<SimCombo> SimRunner::joinRows(const std::vector<SimSource>& sources,
                                          std::vector<SimRelation>& rels, const SimExpr* where) {
  std::vector<SimCombo> combos{SimCombo{}};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const SimSource& s = sources[i];
    std::vector<SimCombo> next;
    if (s.join == SimSource::Join::CrossApply || s.join == SimSource::Join::OuterApply) {
      // The query on the right runs once per row on the left, which its outer references read.
      if (!s.derived) throw SimNotUnderstood("APPLY of a table-valued function");
      for (const SimCombo& combo : combos) {
        SimJoinScope left(rels, sources, combo, *enclosing_);
        std::vector<std::string> names;
        std::vector<std::vector<SimValue>> rows;
        SimEvalScope* saved = enclosing_;
        enclosing_ = &left;
        try {
          rows = runQuery(*s.derived, names);
        } catch (...) {
          enclosing_ = saved;
          throw;
        }
        enclosing_ = saved;
        rels[i].columns = names;
        for (auto& row : rows) {
          SimCombo c = combo;
          c.push_back(static_cast<long>(rels[i].rows.size()));
          rels[i].rows.push_back(std::move(row));
          next.push_back(std::move(c));
        }
        if (rows.empty() && s.join == SimSource::Join::OuterApply) {
          SimCombo c = combo;
          c.push_back(-1);
          next.push_back(std::move(c));
        }
      }
      combos = std::move(next);
      continue;
    }
    std::vector<bool> matched(rels[i].rows.size(), false);
    for (const SimCombo& combo : combos) {
      bool any = false;
      for (std::size_t r = 0; r < rels[i].rows.size(); ++r) {
        SimCombo c = combo;
        c.push_back(static_cast<long>(r));
        if (i > 0 && s.on) {
          SimJoinScope scope(rels, sources, c, *enclosing_);
          if (!conditionHolds(*s.on, scope)) continue;
        }
        next.push_back(std::move(c));
        matched[r] = true;
        any = true;
      }
      if (!any && i > 0 && (s.join == SimSource::Join::Left || s.join == SimSource::Join::Full)) {
        SimCombo c = combo;
        c.push_back(-1);
        next.push_back(std::move(c));
      }
    }
    // RIGHT and FULL add the rows of the right side that nothing on the left matched.
    if (i > 0 && (s.join == SimSource::Join::Right || s.join == SimSource::Join::Full))
      for (std::size_t r = 0; r < rels[i].rows.size(); ++r)
        if (!matched[r]) {
          SimCombo c(i, -1);
          c.push_back(static_cast<long>(r));
          next.push_back(std::move(c));
        }
    combos = std::move(next);
  }
  if (!where) return combos;
  std::vector<SimCombo> kept;
  for (auto& c : combos) {
    SimJoinScope scope(rels, sources, c, *enclosing_);
    if (conditionHolds(*where, scope)) kept.push_back(std::move(c));
  }
  return kept;
}

// Runs a query over its sources and returns the projected rows, with the column names in names.
// The names are settled before any row is projected, so an empty result has them too.
std::vector<std::vector<SimValue>> SimRunner::runJoined(const SimQuery& q, std::vector<std::string>& names) {
  std::vector<SimRelation> rels;
  for (const auto& s : q.sources) rels.push_back(relationOf(s));
  std::vector<SimCombo> combos = joinRows(q.sources, rels, q.where.get());
  // A scope with no current row in any source, used only to ask which source a qualifier names.
  SimJoinScope none(rels, q.sources, SimCombo(q.sources.size(), -1), *enclosing_);
  // The sources a * (or x.*) of the select list stands for.
  auto starSources = [&](const SimExpr& star) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < rels.size(); ++i)
      if (star.qualifiers.empty() || none.names(i, star.qualifiers.back())) out.push_back(i);
    if (out.empty())
      throw SqlError(107, 16,
                     "The column prefix '" + star.qualifiers.back() +
                         "' does not match with a table name or alias name used in the query.");
    return out;
  };
  // A star adds one name per column of the sources it covers, in source order, and project must
  // add its values in the same order. An expression without an alias that is not a plain column
  // gets an empty name.
  names.clear();
  bool aggregate = false;
  for (const auto& item : q.items) {
    if (item.expr->kind == SimExpr::Kind::Star) {
      for (std::size_t i : starSources(*item.expr))
        for (const auto& c : rels[i].columns) names.push_back(c);
      continue;
    }
    aggregate = aggregate || simHasAggregate(*item.expr);
    names.push_back(!item.alias.empty()                        ? item.alias
                    : item.expr->kind == SimExpr::Kind::Column ? item.expr->text
                                                               : "");
  }
  auto evalIn = [&](const SimExpr& e, const SimCombo& combo) {
    SimJoinScope scope(rels, q.sources, combo, *enclosing_);
    return evaluateSim(e, scope);
  };
  auto project = [&](const SimCombo& combo) {
    std::vector<SimValue> out;
    for (const auto& item : q.items) {
      if (item.expr->kind == SimExpr::Kind::Star) {
        SimJoinScope scope(rels, q.sources, combo, *enclosing_);
        for (std::size_t i : starSources(*item.expr))
          for (std::size_t j = 0; j < rels[i].columns.size(); ++j)
            out.push_back(scope.value(i, static_cast<int>(j)));
      } else {
        out.push_back(evalIn(*item.expr, combo));
      }
    }
    return out;
  };
  std::vector<std::vector<SimValue>> result;
  // runGrouped takes over from the joined combos, so the sorting, DISTINCT and TOP steps below
  // serve only queries without grouping or aggregates.
  if (aggregate || q.grouped()) return runGrouped(q, rels, combos);
  // Keys are computed from the joined rows before projection, so a query can sort by a column it
  // does not select. Each key is evaluated once per row, and the stable sort leaves rows with
  // equal keys in join order.
  if (!q.orderBy.empty()) {
    std::vector<std::pair<std::vector<SimValue>, SimCombo>> keyed;
    for (const auto& c : combos) {
      std::vector<SimValue> key;
      for (const auto& entry : q.orderBy) key.push_back(evalIn(orderKeyExpr(q, *entry.first), c));
      keyed.emplace_back(std::move(key), c);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& a, const auto& b) { return orderKeyBefore(q, a.first, b.first); });
    combos.clear();
    for (auto& k : keyed) combos.push_back(std::move(k.second));
  }
  std::set<std::string> seen;
  for (const auto& c : combos) {
    std::vector<SimValue> out = project(c);
    // Duplicates are skipped before TOP counts, and after sorting. The sorted values 1, 1, 2 with
    // DISTINCT and TOP 2 give 1 and 2.
    if (q.distinct && !seen.insert(rowKey(out)).second) continue;
    result.push_back(std::move(out));
    if (q.top && static_cast<long>(result.size()) >= *q.top) break;
  }
  return result;
}

// Gives the column names relationOf would give, without running any query of the source. The cases
// must stay in the same order as there, or a name could resolve to one object here and another
// there.
std::vector<std::string> SimRunner::sourceColumns(const SimSource& s) {
  if (s.derived) return queryColumns(*s.derived);
  if (const SimCte* cte = cteFor(s.parts))
    return cte->columns.empty() ? queryColumns(*cte->query) : cte->columns;
  if (SimModule* view = viewFor(s.parts)) {
    SimRunner inner(e_, view->text, depth_ + 1);
    return inner.queryColumns(*viewQuery(inner));
  }
  if (isSystemRelation(s.parts.back()) && !schemaFor(s.parts).table(s.parts.back()))
    return systemRelation(schemaFor(s.parts), equalsNoCase(s.parts.back(), "sysobjects")).columns;
  std::vector<std::string> out;
  for (const auto& c : tableFor(s.parts).columns) out.push_back(c.name);
  return out;
}

// Works out a query's column names from its select list and sources alone, calling sourceColumns
// for a star, which calls back here for nested queries. The naming rules match those in runJoined.
std::vector<std::string> SimRunner::queryColumns(const SimQuery& q) {
  std::vector<std::string> out;
  for (const auto& item : q.items) {
    if (item.expr->kind != SimExpr::Kind::Star) {
      out.push_back(!item.alias.empty()                        ? item.alias
                    : item.expr->kind == SimExpr::Kind::Column ? item.expr->text
                                                               : "");
      continue;
    }
    for (const auto& s : q.sources) {
      const std::vector<std::string>& qual = item.expr->qualifiers;
      if (!qual.empty()) {
        // An alias hides the table name: for t AS a, the star a.* matches and t.* does not. A
        // derived table can be matched by its alias only.
        bool named = !s.alias.empty() ? equalsNoCase(s.alias, qual.back())
                                      : !s.parts.empty() && equalsNoCase(s.parts.back(), qual.back());
        if (!named) continue;
      }
      for (auto& c : sourceColumns(s)) out.push_back(std::move(c));
    }
  }
  return out;
}

// The server resolves the objects of a view when it creates it: a missing table or view is 208.
void SimRunner::checkObjects(const SimQuery& q) {
  for (const auto& s : q.sources) {
    if (s.derived) {
      checkObjects(*s.derived);
    } else if (!s.parts.empty() && !cteFor(s.parts)) {
      SimSchema& db = schemaFor(s.parts);
      if (!db.table(s.parts.back()) && !viewFor(s.parts) && !isSystemRelation(s.parts.back()))
        throw SqlError(208, 16, "Invalid object name '" + s.parts.back() + "'.");
    }
    checkObjects(s.on.get());
  }
  for (const auto& item : q.items) checkObjects(item.expr.get());
  checkObjects(q.where.get());
  for (const auto& g : q.groupBy) checkObjects(g.get());
  checkObjects(q.having.get());
  for (const auto& u : q.unions) checkObjects(*u.query);
}

// Accepts null, so callers can pass optional clauses straight in. It walks the arguments as well,
// which finds a subquery nested deep inside an expression.
void SimRunner::checkObjects(const SimExpr* e) {
  if (!e) return;
  if (e->query) checkObjects(*e->query);
  for (const auto& a : e->args) checkObjects(a.get());
}

// WITH name [(columns)] AS (query) [, ...] followed by the statement that uses them.
void SimRunner::withClause(bool run) {
  c_.next();
  std::vector<SimCte> saved = ctes_;
  do {
    SimCte cte;
    cte.name = c_.name();
    if (c_.peek().sym("(")) cte.columns = columnList();
    c_.expect("AS");
    c_.expectSym("(");
    cte.query = parseQuery(c_);
    c_.expectSym(")");
    ctes_.push_back(std::move(cte));
  } while (c_.acceptSym(","));
  try {
    const SimToken& t = c_.peek();
    if (t.is("MERGE"))
      merge(run);
    else if (t.is("SELECT"))
      select(run);
    else if (t.is("INSERT"))
      insert(run);
    else if (t.is("UPDATE"))
      update(run);
    else if (t.is("DELETE"))
      remove(run);
    else
      c_.fail("SELECT, INSERT, UPDATE, DELETE or MERGE after WITH");
  } catch (...) {
    ctes_ = std::move(saved);
    throw;
  }
  // The definitions last for one statement, so the earlier list comes back after success as well
  // as after an error in the statement.
  ctes_ = std::move(saved);
}

// Finds which FROM source the statement changes. A one-part target is tried as an alias first,
// then the last part of the name is compared with sources that have no alias. In UPDATE a ... FROM
// t AS a JOIN u, the target a gives index 0.
std::size_t SimRunner::targetSource(const std::vector<std::string>& target,
                                    const std::vector<SimSource>& sources) {
  if (target.size() == 1)
    for (std::size_t i = 0; i < sources.size(); ++i)
      if (equalsNoCase(sources[i].alias, target[0])) return i;
  for (std::size_t i = 0; i < sources.size(); ++i)
    if (sources[i].alias.empty() && !sources[i].parts.empty() &&
        equalsNoCase(sources[i].parts.back(), target.back()))
      return i;
  throw SimNotUnderstood("an UPDATE or DELETE whose target is not one of its FROM sources");
}

void SimRunner::updateFrom(bool run, const std::vector<std::string>& target,
                           const std::vector<std::pair<std::string, SimExprPtr>>& sets, const SimQuery& from,
                           const SimExprPtr& where) {
  if (!run) return;
  if (from.complex) throw SimNotUnderstood("an UPDATE whose FROM has derived column lists");
  std::vector<SimRelation> rels;
  for (const auto& s : from.sources) rels.push_back(relationOf(s));
  std::size_t ti = targetSource(target, from.sources);
  if (!rels[ti].table) throw SimNotUnderstood("an UPDATE of a view or derived table");
  SimTable& table = *rels[ti].table;
  std::vector<std::size_t> targets = setTargets(table, sets);
  std::vector<SimCombo> combos = joinRows(from.sources, rels, where.get());
  // Each target row changes once, with the values of the first joined row that selects it.
  std::set<std::size_t> done;
  std::vector<std::pair<std::size_t, std::vector<com::Variant>>> changes;
  for (const auto& c : combos) {
    if (c[ti] < 0) continue;
    std::size_t row = rels[ti].tableRows[static_cast<std::size_t>(c[ti])];
    if (!done.insert(row).second) continue;
    SimJoinScope scope(rels, from.sources, c, *this);
    std::vector<com::Variant> values;
    for (std::size_t k = 0; k < sets.size(); ++k)
      values.push_back(
          convertSim(evaluateSim(*sets[k].second, scope), table.columns[targets[k]].type, true).v);
    changes.emplace_back(row, std::move(values));
  }
  SimTable before = table;
  std::vector<std::size_t> changed;
  try {
    for (auto& [row, values] : changes) {
      for (std::size_t k = 0; k < targets.size(); ++k) table.rows[row][targets[k]] = values[k];
      changed.push_back(row);
    }
    simValidateRows(databaseOf(from.sources[ti].parts), table, changed, *this, "UPDATE");
    rowcount_ = static_cast<long>(changed.size());
  } catch (...) {
    table = std::move(before);
    throw;
  }
  afterUpdate(databaseOf(from.sources[ti].parts), table, before, changed, sets);
}

void SimRunner::deleteFrom(const std::vector<std::string>& target, const SimQuery& from,
                           const SimExprPtr& where) {
  if (from.complex) throw SimNotUnderstood("a DELETE whose FROM has derived column lists");
  std::vector<SimRelation> rels;
  for (const auto& s : from.sources) rels.push_back(relationOf(s));
  std::size_t ti = targetSource(target, from.sources);
  if (!rels[ti].table) throw SimNotUnderstood("a DELETE from a view or derived table");
  SimTable& table = *rels[ti].table;
  std::set<std::size_t> gone;
  for (const auto& c : joinRows(from.sources, rels, where.get()))
    if (c[ti] >= 0) gone.insert(rels[ti].tableRows[static_cast<std::size_t>(c[ti])]);
  std::vector<std::vector<com::Variant>> kept, removed;
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    (gone.count(r) ? removed : kept).push_back(table.rows[r]);
  afterDelete(databaseOf(from.sources[ti].parts), table, std::move(kept), std::move(removed));
}

// One WHEN clause of a MERGE.
struct SimMergeClause {
  int kind = 0;  // 0 matched, 1 not matched by target, 2 not matched by source
  SimExprPtr condition;
  bool remove = false, insert = false, defaults = false;
  std::vector<std::pair<std::string, SimExprPtr>> sets;
  std::vector<std::string> columns;
  std::vector<SimExprPtr> values;
};

// The target (first) and the source of a MERGE, joined as its ON and WHEN conditions see them.
struct SimMergeJoin {
  std::vector<SimSource> sources;
  std::vector<SimRelation> rels;
  SimEvalScope& outer;

  bool holds(const SimExpr* e, const SimCombo& c) {
    if (!e) return true;
    SimJoinScope scope(rels, sources, c, outer);
    return conditionHolds(*e, scope);
  }
  // The first clause of `kind` whose condition holds for the joined row.
  const SimMergeClause* first(const std::vector<SimMergeClause>& clauses, int kind, const SimCombo& c) {
    for (const auto& cl : clauses)
      if (cl.kind == kind && holds(cl.condition.get(), c)) return &cl;
    return nullptr;
  }
};

// What a MERGE changes: every value is computed from the rows as they were before the statement.
struct SimMergePlan {
  std::vector<std::pair<std::size_t, std::vector<com::Variant>>> updates;
  std::set<std::size_t> removed;
  std::vector<std::pair<std::vector<int>, std::vector<SimValue>>> added;
};

namespace {

// For each target row the source row it matches (-1 for none); the source rows that match none and the
// NOT MATCHED clause each takes go to `inserts`.
std::vector<long> matchMergeRows(SimMergeJoin& join, const SimExpr* on,
                                 const std::vector<SimMergeClause>& clauses,
                                 std::vector<std::pair<const SimMergeClause*, SimCombo>>& inserts) {
  bool matchedClause = false;
  for (const auto& cl : clauses) matchedClause = matchedClause || cl.kind == 0;
  std::vector<long> matchOf(join.rels[0].rows.size(), -1);
  for (std::size_t s = 0; s < join.rels[1].rows.size(); ++s) {
    bool matched = false;
    for (std::size_t t = 0; t < join.rels[0].rows.size(); ++t) {
      SimCombo c{static_cast<long>(t), static_cast<long>(s)};
      if (!join.holds(on, c)) continue;
      matched = true;
      if (matchedClause && matchOf[t] >= 0)
        throw SqlError(8672, 16,
                       "The MERGE statement attempted to UPDATE or DELETE the same row more than once. This "
                       "happens when a target row matches more than one source row. A MERGE statement cannot "
                       "UPDATE/DELETE the same row of the target table multiple times. Refine the ON clause "
                       "to ensure a target row matches at most one source row, or use the GROUP BY clause to "
                       "group the source rows.");
      matchOf[t] = static_cast<long>(s);
    }
    SimCombo c{-1, static_cast<long>(s)};
    if (!matched)
      if (const SimMergeClause* cl = join.first(clauses, 1, c)) inserts.emplace_back(cl, c);
  }
  return matchOf;
}

}  // namespace

// MERGE [INTO] target [AS alias] USING source ON condition WHEN [NOT] MATCHED [BY TARGET | BY SOURCE]
// [AND condition] THEN UPDATE SET ... | DELETE | INSERT [(columns)] VALUES (...) | DEFAULT VALUES;
void SimRunner::merge(bool run) {
  c_.next();
  c_.accept("INTO");
  std::vector<std::string> target = c_.multipartName();
  tableHints();
  SimSource tsrc;
  tsrc.parts = target;
  if (c_.accept("AS"))
    tsrc.alias = c_.name();
  else if (!c_.peek().is("USING"))
    tsrc.alias = sourceAlias(c_);
  c_.expect("USING");
  SimQuery using_;
  tableSource(c_, using_, true);
  c_.expect("ON");
  SimExprPtr on = expr();
  std::vector<SimMergeClause> clauses;
  while (c_.accept("WHEN")) clauses.push_back(mergeClause());
  if (clauses.empty()) c_.fail("WHEN");
  if (!c_.acceptSym(";"))
    throw SqlError(10713, 15, "A MERGE statement must be terminated by a semi-colon (;).");
  if (!run) return;
  if (e_.doomed_) throw SqlError(3930, 16, kDoomed);
  if (using_.complex) throw SimNotUnderstood("a MERGE source that is a table variable");
  runMerge(target, tsrc, using_.sources[0], on.get(), clauses);
}

SimMergeClause SimRunner::mergeClause() {
  SimMergeClause cl;
  if (!c_.accept("MATCHED")) {
    c_.expect("NOT");
    c_.expect("MATCHED");
    cl.kind = 1;
    if (c_.accept("BY")) {
      if (c_.accept("SOURCE"))
        cl.kind = 2;
      else
        c_.expect("TARGET");
    }
  }
  if (c_.accept("AND")) cl.condition = expr();
  c_.expect("THEN");
  if (cl.kind != 1 && c_.accept("UPDATE")) {
    c_.expect("SET");
    do {
      std::string name = c_.multipartName().back();
      c_.expectSym("=");
      cl.sets.emplace_back(name, expr());
    } while (c_.acceptSym(","));
  } else if (cl.kind != 1 && c_.accept("DELETE")) {
    cl.remove = true;
  } else if (cl.kind == 1) {
    c_.expect("INSERT");
    cl.insert = true;
    if (c_.peek().sym("(")) cl.columns = columnList();
    if (c_.accept("DEFAULT")) {
      c_.expect("VALUES");
      cl.defaults = true;
    } else {
      c_.expect("VALUES");
      c_.expectSym("(");
      do cl.values.push_back(expr());
      while (c_.acceptSym(","));
      c_.expectSym(")");
    }
  } else {
    c_.fail("UPDATE or DELETE");
  }
  return cl;
}

void SimRunner::runMerge(const std::vector<std::string>& target, const SimSource& tsrc,
                         const SimSource& source, const SimExpr* on,
                         const std::vector<SimMergeClause>& clauses) {
  SimTable& table = tableFor(target);
  SimMergeJoin join{{tsrc, source}, {relationOf(tsrc), relationOf(source)}, *this};
  const std::string database = databaseOf(target);
  std::vector<std::pair<const SimMergeClause*, SimCombo>> inserts;
  std::vector<long> matchOf = matchMergeRows(join, on, clauses, inserts);
  SimMergePlan plan;
  planMergeUpdates(table, join, clauses, matchOf, plan);
  planMergeInserts(table, join, inserts, plan);
  applyMerge(table, database, plan);
}

void SimRunner::planMergeUpdates(const SimTable& table, SimMergeJoin& join,
                                 const std::vector<SimMergeClause>& clauses, const std::vector<long>& matchOf,
                                 SimMergePlan& plan) {
  for (std::size_t t = 0; t < join.rels[0].rows.size(); ++t) {
    SimCombo c{static_cast<long>(t), matchOf[t]};
    const SimMergeClause* cl = join.first(clauses, matchOf[t] >= 0 ? 0 : 2, c);
    if (!cl) continue;
    std::size_t row = join.rels[0].tableRows[t];
    if (cl->remove) {
      plan.removed.insert(row);
      continue;
    }
    std::vector<std::size_t> targets = setTargets(table, cl->sets);
    SimJoinScope scope(join.rels, join.sources, c, *this);
    std::vector<com::Variant> values;
    for (std::size_t k = 0; k < cl->sets.size(); ++k)
      values.push_back(
          convertSim(evaluateSim(*cl->sets[k].second, scope), table.columns[targets[k]].type, true).v);
    std::vector<com::Variant> updated = table.rows[row];
    for (std::size_t k = 0; k < targets.size(); ++k) updated[targets[k]] = values[k];
    plan.updates.emplace_back(row, std::move(updated));
  }
}

void SimRunner::planMergeInserts(const SimTable& table, SimMergeJoin& join,
                                 const std::vector<std::pair<const SimMergeClause*, SimCombo>>& inserts,
                                 SimMergePlan& plan) {
  for (const auto& [cl, c] : inserts) {
    std::vector<int> targets = insertTargets(table, cl->columns, cl->defaults);
    if (!cl->defaults && cl->values.size() != targets.size())
      throw SqlError(cl->values.size() > targets.size() ? 110 : 109, 15,
                     "The number of values in the VALUES clause must match the number of columns specified "
                     "in the INSERT statement.");
    SimJoinScope scope(join.rels, join.sources, c, *this);
    std::vector<SimValue> values;
    for (const auto& e : cl->values) values.push_back(evaluateSim(*e, scope));
    plan.added.emplace_back(std::move(targets), std::move(values));
  }
}

void SimRunner::applyMerge(SimTable& table, const std::string& database, SimMergePlan& plan) {
  SimTable before = table;
  try {
    std::vector<std::size_t> changed;
    for (auto& [row, values] : plan.updates) {
      table.rows[row] = std::move(values);
      changed.push_back(row);
    }
    simValidateRows(database, table, changed, *this, "MERGE");
    std::vector<std::vector<com::Variant>> kept;
    for (std::size_t r = 0; r < table.rows.size(); ++r)
      if (!plan.removed.count(r)) kept.push_back(std::move(table.rows[r]));
    table.rows = std::move(kept);
    for (const auto& [targets, values] : plan.added) storeRows(table, database, targets, {values});
    rowcount_ = static_cast<long>(plan.updates.size() + plan.removed.size() + plan.added.size());
  } catch (...) {
    before.lastIdentity = table.lastIdentity;
    before.identityUsed = table.identityUsed;
    table = std::move(before);
    throw;
  }
}

}  // namespace host
