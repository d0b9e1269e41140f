#include "SimCatalog.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "SimEval.h"
#include "SimTokenizer.h"
#include "com/WideString.h"

namespace host {

namespace {

using com::Variant;
using Row = std::vector<Variant>;
using Capture = std::vector<SimToken>;

const std::string kTables = "SELECT name FROM sysobjects WHERE name IN(%s) AND xtype='U'";
const std::string kColumns =
    "SELECT "
    "sysobjects.name,\rsyscolumns.name,\rsystypes.name,\rCOLUMNPROPERTY(sysobjects.id,syscolumns.name,'"
    "IsIdentity'),"
    "\rsyscolumns.isnullable,\rsyscolumns.prec,\rsyscolumns.xprec,\rsyscolumns.scale\rFROM sysobjects\rJOIN "
    "syscolumns ON "
    "sysobjects.id=syscolumns.id\rJOIN systypes ON syscolumns.xusertype=systypes.xusertype\rWHERE "
    "syscolumns.iscomputed=0 "
    "and sysobjects.xtype='U' AND sysobjects.name IN(%s)\rORDER BY sysobjects.name";
const std::string kComputed =
    "SELECT "
    "sysobjects.name,\rsyscolumns.name,\rsystypes.name,\rCOLUMNPROPERTY(sysobjects.id,syscolumns.name,'"
    "IsIdentity'),"
    "\rsyscolumns.isnullable,\rsyscolumns.prec,\rsyscolumns.xprec,\rsyscolumns.scale,\rsubstring(text,    "
    "1,2000) + '|',"
    "\rsubstring(text, 2001,2000) + '|'\rFROM sysobjects\rJOIN syscolumns ON "
    "sysobjects.id=syscolumns.id\rJOIN systypes ON "
    "syscolumns.xusertype=systypes.xusertype\rJOIN syscomments ON syscolumns.id=syscomments.id AND "
    "syscolumns.colid=syscomments.number\rWHERE syscolumns.iscomputed=1 and sysobjects.xtype='U' AND "
    "sysobjects.name "
    "IN(%s)\rORDER BY sysobjects.name";
const std::string kKeys =
    "SELECT sysobjects.name, o2.name FROM sysobjects, sysobjects o2 WHERE sysobjects.xtype IN('UQ','PK') AND "
    "o2.id = "
    "sysobjects.parent_obj AND o2.name IN(%s)";
// The table each constraint of the given names belongs to, whatever the table is called.
const std::string kConstraintOwners =
    "SELECT sysobjects.name, o2.name FROM sysobjects, sysobjects o2 WHERE o2.id = sysobjects.parent_obj AND "
    "sysobjects.name IN(%s) ORDER BY sysobjects.name";
const std::string kDefaultsChecks =
    "SELECT "
    "sysobjects.name,\rsyscomments.text,\rOBJECTPROPERTY(sysobjects.id,'CnstIsDisabled'),\ro2.name\rFROM "
    "sysobjects,syscomments,sysobjects o2\rWHERE sysobjects.id=syscomments.id\rAND sysobjects.xtype "
    "IN('D','C')\rAND "
    "o2.id=sysobjects.parent_obj\rAND o2.name IN(%s)";
const std::string kModulesHead =
    "SELECT c.id,\rSUBSTRING(text,    1, 2000) + N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM "
    "sysobjects\rJOIN syscomments c ON sysobjects.id=c.id\rWHERE sysobjects.name IN(%s) AND ";
const std::string kProcedures = kModulesHead + "sysobjects.xtype='P'\rORDER BY c.id,c.colid";
const std::string kFunctions = kModulesHead + "sysobjects.xtype IN('FN','IF','TF')\rORDER BY c.id, c.colid";
// Rights of PUBLIC (uid 0): EXECUTE (224) or SELECT (193) granted (205) or granted with the grant option
// (204); the simulation keeps which principals were granted anything and answers from that.
const std::string kRightsHead =
    "SELECT sysobjects.name\rFROM sysprotects\rJOIN sysobjects ON sysprotects.id=sysobjects.id\rWHERE "
    "sysobjects.name IN(%s) AND ";
const std::string kRightsTail =
    "\rAND sysprotects.uid=0 AND sysprotects.action IN(193,224) AND sysprotects.protecttype IN(204,205)";
const std::string kRightsProcedures = kRightsHead + "sysobjects.xtype='P'" + kRightsTail;
const std::string kRightsFunctions = kRightsHead + "sysobjects.xtype IN('FN','IF','TF')" + kRightsTail;
const std::string kTriggersHead =
    "SELECT syscomments.id,\rOBJECTPROPERTY(sysobjects.id,'ExecIsTriggerDisabled'),\rSUBSTRING(text,    1, "
    "2000) + "
    "N'|',\rSUBSTRING(text, 2001, 2000) + N'|'\rFROM sysobjects, syscomments, sysobjects o2\rWHERE "
    "sysobjects.xtype='TR'\rAND sysobjects.id=syscomments.id\rAND o2.id=sysobjects.parent_obj\rAND o2.name "
    "IN(%s)\rAND "
    "sysobjects.name ";
const std::string kTriggersTail = " %s+o2.name+%s\rORDER BY syscomments.id,syscomments.colid";

// The indexes and constraints that use columns of one table, and the foreign keys that reference it.
const std::string kDependents =
    "SELECT 'D',o.name,OBJECT_NAME(o.parent_obj),c.name,0,0,NULL,0\r"
    "FROM sysobjects o JOIN syscolumns c ON c.id=o.parent_obj AND c.cdefault=o.id\r"
    "WHERE o.xtype='D' AND o.parent_obj=OBJECT_ID(%s)\r"
    "UNION ALL\r"
    "SELECT 'C',o.name,OBJECT_NAME(o.parent_obj),NULL,0,0,m.text,0\r"
    "FROM sysobjects o JOIN syscomments m ON m.id=o.id\r"
    "WHERE o.xtype='C' AND o.parent_obj=OBJECT_ID(%s)\r"
    "UNION ALL\r"
    "SELECT 'F',OBJECT_NAME(f.constid),OBJECT_NAME(f.fkeyid),COL_NAME(f.fkeyid,f.fkey),0,0,NULL,f.keyno\r"
    "FROM sysforeignkeys f WHERE f.fkeyid=OBJECT_ID(%s)\r"
    "UNION ALL\r"
    "SELECT 'R',OBJECT_NAME(f.constid),OBJECT_NAME(f.fkeyid),COL_NAME(f.rkeyid,f.rkey),0,0,\r"
    "COL_NAME(f.fkeyid,f.fkey),f.keyno\r"
    "FROM sysforeignkeys f WHERE f.rkeyid=OBJECT_ID(%s) AND f.fkeyid<>f.rkeyid\r"
    "UNION ALL\r"
    "SELECT 'CC',c.name,OBJECT_NAME(c.id),NULL,0,0,m.text,0\r"
    "FROM syscolumns c JOIN syscomments m ON m.id=c.id AND m.number=c.colid\r"
    "WHERE c.id=OBJECT_ID(%s) AND c.iscomputed=1\r"
    "UNION ALL\r"
    "SELECT ISNULL(o.xtype,'IX'),i.name,OBJECT_NAME(i.id),COL_NAME(k.id,k.colid),"
    "INDEXPROPERTY(i.id,i.name,'IsClustered'),INDEXPROPERTY(i.id,i.name,'IsUnique'),NULL,k.keyno\r"
    "FROM sysindexes i JOIN sysindexkeys k ON k.id=i.id AND k.indid=i.indid\r"
    "LEFT JOIN sysobjects o ON o.parent_obj=i.id AND o.name=i.name AND o.xtype IN('PK','UQ')\r"
    "WHERE i.id=OBJECT_ID(%s) AND i.indid BETWEEN 1 AND 254 AND INDEXPROPERTY(i.id,i.name,'IsStatistics')=0\r"
    "ORDER BY 1,2,8";

std::string foreignKeys() {
  std::string s =
      "SELECT OBJECTPROPERTY(constid,'CnstIsDisabled'),\rOBJECT_NAME(constid),\rOBJECT_NAME(rkeyid),\r";
  for (int i = 1; i <= 16; ++i) s += "COL_NAME(rkeyid,rkey" + std::to_string(i) + "),\r";
  return s + "OBJECT_NAME(fkeyid)\rFROM sysreferences\rJOIN sysobjects ON fkeyid=id WHERE name IN(%s)";
}

// Builds the index query in two forms that differ only in the comma after the eighth INDEX_COL.
// With trailingComma the list runs straight into FROM, a form the server refuses;
// answerCatalogQuery answers it with that syntax error.
std::string indexes(bool trailingComma) {
  std::string s = "SELECT name, OBJECT_NAME(id),\rINDEXPROPERTY(id,name,'IsClustered'),\r";
  for (int i = 1; i <= 8; ++i)
    s +=
        "INDEX_COL(OBJECT_NAME(id),indid," + std::to_string(i) + (i < 8 || trailingComma ? ")," : ")") + "\r";
  return s +
         "FROM sysindexes\rWHERE indid BETWEEN 1 AND 254\rAND INDEXPROPERTY(id,name,'IsStatistics')=0\rAND "
         "INDEXPROPERTY(id, name, 'IsUnique')=0\rAND OBJECT_NAME(id) LIKE %s";
}

// String literals must agree exactly, while names ignore case, so a query written in other letter
// case still matches but a changed literal such as 'IsIdentity' does not.
bool sameToken(const SimToken& a, const SimToken& b) {
  if (a.kind == SimToken::Kind::String && b.kind == SimToken::Kind::String) return a.text == b.text;
  if (a.isName() && b.isName()) return equalsNoCase(a.text, b.text);
  return a.kind == b.kind && a.text == b.text;
}

std::vector<SimToken> templateTokens(const std::string& text) {
  std::string marked;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "%s") == 0) {
      // The spaces keep the marker a word of its own: "IN(%s)" becomes "IN( PLACEHOLDER_ )". The
      // extra step of i passes over the "s".
      marked += " PLACEHOLDER_ ";
      ++i;
    } else {
      marked += text[i];
    }
  }
  return tokenizeSql(marked);
}

// Matches the batch against a template; each placeholder takes a balanced run of tokens.
bool matchTemplate(const std::vector<SimToken>& t, const std::vector<SimToken>& in,
                   std::vector<Capture>& captures) {
  captures.clear();
  std::size_t j = 0;
  for (std::size_t k = 0; k < t.size(); ++k) {
    if (t[k].kind == SimToken::Kind::Word && t[k].text == "PLACEHOLDER_") {
      Capture cap;
      int depth = 0;
      while (j < in.size() && in[j].kind != SimToken::Kind::End) {
        // The run ends at the token that follows the placeholder in the template, but only outside
        // brackets and after at least one token. For IN('A','B') the capture is 'A' , 'B' and the
        // closing bracket is left to the template.
        if (depth == 0 && k + 1 < t.size() && sameToken(in[j], t[k + 1]) && !cap.empty()) break;
        if (in[j].sym("(")) ++depth;
        if (in[j].sym(")")) --depth;
        // For IN() the capture is still empty at ")", so the test above does not stop there; the
        // depth falls to -1 and the match fails.
        if (depth < 0) return false;
        cap.push_back(in[j++]);
      }
      captures.push_back(std::move(cap));
      continue;
    }
    if (j >= in.size() || !sameToken(t[k], in[j])) return false;
    ++j;
  }
  // Tokens left over mean that the batch goes on after the query, and then it is not this query.
  return j == in.size();
}

// A comma list of string literals; none when the capture holds anything else.
std::optional<std::vector<std::string>> nameList(const Capture& cap) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < cap.size(); ++i) {
    if (i % 2 == 0) {
      if (cap[i].kind != SimToken::Kind::String) return std::nullopt;
      names.push_back(cap[i].text);
    } else if (!cap[i].sym(",")) {
      return std::nullopt;
    }
  }
  // An even count means a trailing comma: 'A','B' has three tokens, 'A','B', has four.
  if (names.empty() || cap.size() % 2 == 0) return std::nullopt;
  return names;
}

// The text of a capture that is one string literal and nothing else; an expression or a variable
// gives none.
std::optional<std::string> literal(const Capture& cap) {
  if (cap.size() != 1 || cap[0].kind != SimToken::Kind::String) return std::nullopt;
  return cap[0].text;
}

bool listed(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names)
    if (equalsNoCase(n, name)) return true;
  return false;
}

// The names of a query's list, folded once, for lists as long as the catalog.
class Listed {
 public:
  explicit Listed(const std::vector<std::string>& names) {
    for (const auto& n : names) folded_.insert(foldCase(n));
  }
  bool operator()(const std::string& name) const { return folded_.count(foldCase(name)) > 0; }

 private:
  std::unordered_set<std::string> folded_;
};

Variant text(const std::string& s) {
  return Variant::fromUtf8(s);
}
Variant integer(int v) {
  return Variant(static_cast<std::int32_t>(v));
}

// A stored text as syscomments keeps it: rows of at most 4000 characters.
std::vector<com::WideString> chunks(const std::string& s) {
  com::WideString w = com::toWide(s);
  std::vector<com::WideString> out;
  // A text of 9000 characters gives rows of 4000, 4000 and 1000.
  for (std::size_t i = 0; i < w.size(); i += 4000) out.push_back(w.substr(i, 4000));
  // An empty text still gives one empty row, so its object does not vanish from the result.
  if (out.empty()) out.emplace_back();
  return out;
}

// The two halves the queries cut a row into, each with the "|" they append.
void halves(Row& row, const com::WideString& chunk) {
  // A chunk of 3000 gives 2000 and 1000 characters, each with its "|"; one of 2000 or fewer leaves
  // the second half as "|" alone.
  row.push_back(Variant(chunk.substr(0, std::min<std::size_t>(2000, chunk.size())) + u"|"));
  row.push_back(Variant((chunk.size() > 2000 ? chunk.substr(2000, 2000) : com::WideString()) + u"|"));
}

std::vector<const SimTable*> tablesIn(const SimSchema& db, const std::vector<std::string>& names,
                                      bool sorted) {
  const Listed wanted(names);
  std::vector<std::pair<std::string, const SimTable*>> found;
  for (const auto& t : db.tables)
    if (wanted(t.name)) found.emplace_back(foldCase(t.name), &t);
  if (sorted)
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const SimTable*> out;
  for (const auto& f : found) out.push_back(f.second);
  return out;
}

Variant scaleOf(const SimType& t) {
  auto s = t.catalogScale();
  return s ? integer(*s) : Variant::null();
}

void columnRow(Row& row, const SimTable& t, const SimColumn& c) {
  row = {text(t.name),
         text(c.name),
         text(c.type.name),
         integer(c.identity ? 1 : 0),
         integer(c.nullable ? 1 : 0),
         integer(c.type.prec()),
         integer(c.type.xprec()),
         scaleOf(c.type)};
}

// With computed false each ordinary column gives one row; with computed true each computed column
// gives as many rows as its text has chunks, the eight common values repeated in each and the two
// halves added at the end.
ResultSet columns(const SimSchema& db, const std::vector<std::string>& names, bool computed) {
  ResultSet rs;
  rs.columns = {"name", "name", "name", "", "isnullable", "prec", "xprec", "scale"};
  if (computed) {
    rs.columns.push_back("");
    rs.columns.push_back("");
  }
  for (const SimTable* t : tablesIn(db, names, true))
    for (const auto& c : t->columns) {
      if (c.isComputed() != computed) continue;
      if (!computed) {
        Row row;
        columnRow(row, *t, c);
        rs.rows.push_back(std::move(row));
        continue;
      }
      for (const auto& chunk : chunks(c.computed)) {
        Row row;
        columnRow(row, *t, c);
        halves(row, chunk);
        rs.rows.push_back(std::move(row));
      }
    }
  return rs;
}

// Gives the modules in order of id and the chunks of each in text order, as the queries' ORDER BY
// asks. An empty names list means no filter by name; the trigger query uses this, since it chooses
// by parent table inside fits.
ResultSet modules(const SimSchema& db, const std::vector<std::string>& names,
                  const std::function<bool(const SimModule&)>& fits, bool disabledColumn) {
  ResultSet rs;
  rs.columns =
      disabledColumn ? std::vector<std::string>{"id", "", "", ""} : std::vector<std::string>{"id", "", ""};
  std::vector<const SimModule*> found;
  for (const auto& m : db.modules)
    if (fits(m) && (names.empty() || listed(names, m.name))) found.push_back(&m);
  std::stable_sort(found.begin(), found.end(),
                   [](const SimModule* a, const SimModule* b) { return a->id < b->id; });
  for (const SimModule* m : found)
    for (const auto& chunk : chunks(m->text)) {
      Row row{integer(m->id)};
      if (disabledColumn) row.push_back(integer(m->disabled ? 1 : 0));
      halves(row, chunk);
      rs.rows.push_back(std::move(row));
    }
  return rs;
}

ResultSet dependents(const SimSchema& db, const std::string& tableName) {
  ResultSet rs;
  rs.columns.assign(8, "");
  const SimTable* t = db.table(tableName);
  // An unknown table gives the eight columns without rows, as a comparison with a NULL OBJECT_ID
  // does.
  if (!t) return rs;
  using K = SimConstraint::Kind;
  // A rule text makes one row with no column name and key number 0. Otherwise each column makes a
  // row numbered from 1, so a key on (A,B) gives A with 1 and B with 2; a default keeps 0, as its
  // part of the query does.
  auto add = [&](const char* kind, const std::string& name, const std::string& owner,
                 const std::vector<std::string>& cols, bool clustered, bool unique,
                 const std::string* check) {
    if (check) {
      rs.rows.push_back({text(kind), text(name), text(owner), Variant::null(), integer(0), integer(0),
                         text(*check), integer(0)});
      return;
    }
    for (std::size_t i = 0; i < cols.size(); ++i)
      rs.rows.push_back({text(kind), text(name), text(owner), text(cols[i]), integer(clustered ? 1 : 0),
                         integer(unique ? 1 : 0), Variant::null(),
                         integer(kind[0] == 'D' ? 0 : static_cast<int>(i + 1))});
  };
  for (const auto& k : t->constraints) {
    switch (k.kind) {
      case K::Default:
        add("D", k.name, t->name, k.columns, false, false, nullptr);
        break;
      case K::Check:
        add("C", k.name, t->name, {}, false, false, &k.text);
        break;
      case K::ForeignKey:
        add("F", k.name, t->name, k.columns, false, false, nullptr);
        break;
      case K::PrimaryKey:
        add("PK", k.name, t->name, k.columns, k.clustered, true, nullptr);
        break;
      case K::Unique:
        add("UQ", k.name, t->name, k.columns, k.clustered, true, nullptr);
        break;
    }
  }
  // The 'R' rows: foreign keys of other tables that point here. The table's references to itself
  // are left out, as the query's f.fkeyid<>f.rkeyid does; they already stand among the 'F' rows.
  // Column four holds the referenced column and column seven the referencing one.
  for (const auto& other : db.tables)
    if (&other != t)
      for (const auto& k : other.constraints)
        if (k.kind == K::ForeignKey && equalsNoCase(k.refTable, t->name))
          for (std::size_t i = 0; i < k.refColumns.size(); ++i)
            rs.rows.push_back({text("R"), text(k.name), text(other.name), text(k.refColumns[i]), integer(0),
                               integer(0), text(i < k.columns.size() ? k.columns[i] : std::string()),
                               integer(static_cast<int>(i + 1))});
  for (const auto& i : t->indexes) add("IX", i.name, t->name, i.columns, i.clustered, i.unique, nullptr);
  for (const auto& c : t->columns)
    if (c.isComputed()) add("CC", c.name, t->name, {}, false, false, &c.computed);
  // This is ORDER BY 1,2,8: kind, name, then key number compared as a number, which keeps the
  // columns of one key in their order.
  std::stable_sort(rs.rows.begin(), rs.rows.end(), [](const Row& a, const Row& b) {
    const std::string ka = foldCase(a[0].toUtf8()), kb = foldCase(b[0].toUtf8());
    if (ka != kb) return ka < kb;
    const std::string na = foldCase(a[1].toUtf8()), nb = foldCase(b[1].toUtf8());
    if (na != nb) return na < nb;
    return a[7].toInt64() < b[7].toInt64();
  });
  return rs;
}

}  // namespace

std::optional<BatchResult> answerCatalogQuery(const std::string& sql, const SimSchema& db) {
  std::vector<SimToken> in;
  try {
    // Only a SELECT can be one: the rest of another batch is not read here.
    if (!tokenizeSql(sql, 1)[0].is("SELECT")) return std::nullopt;
    in = tokenizeSql(sql);
  } catch (const SqlError&) {
    return std::nullopt;
  }
  if (in.empty() || !in[0].is("SELECT")) return std::nullopt;
  std::vector<Capture> cap;
  auto matches = [&](const std::string& tmpl) { return matchTemplate(templateTokens(tmpl), in, cap); };
  auto one = [](ResultSet rs) { return BatchResult{{std::move(rs)}, true}; };
  auto list = [&](std::size_t i) -> std::vector<std::string> {
    auto names = nameList(cap.at(i));
    if (!names) throw SqlError(102, 15, "Incorrect syntax near ')'.");
    return *names;
  };

  if (matches(kTables)) {
    ResultSet rs;
    rs.columns = {"name"};
    for (const SimTable* t : tablesIn(db, list(0), false)) rs.rows.push_back({text(t->name)});
    return one(rs);
  }
  if (matches(kColumns)) return one(columns(db, list(0), false));
  if (matches(kComputed)) return one(columns(db, list(0), true));
  if (matches(kKeys)) {
    ResultSet rs;
    rs.columns = {"name", "name"};
    for (const SimTable* t : tablesIn(db, list(0), false))
      for (const auto& k : t->constraints)
        if (k.kind == SimConstraint::Kind::PrimaryKey || k.kind == SimConstraint::Kind::Unique)
          rs.rows.push_back({text(k.name), text(t->name)});
    return one(rs);
  }
  if (matches(kConstraintOwners)) {
    ResultSet rs;
    rs.columns = {"name", "name"};
    const std::vector<std::string> names = list(0);
    for (const SimTable& t : db.tables)
      for (const auto& k : t.constraints)
        for (const std::string& n : names)
          if (equalsNoCase(k.name, n)) rs.rows.push_back({text(k.name), text(t.name)});
    std::stable_sort(rs.rows.begin(), rs.rows.end(), [](const Row& a, const Row& b) {
      return foldCase(a[0].toUtf8()) < foldCase(b[0].toUtf8());
    });
    return one(rs);
  }
  if (matches(kDefaultsChecks)) {
    ResultSet rs;
    rs.columns = {"name", "text", "", "name"};
    for (const SimTable* t : tablesIn(db, list(0), false))
      for (const auto& k : t->constraints)
        if (k.kind == SimConstraint::Kind::Default || k.kind == SimConstraint::Kind::Check)
          for (const auto& chunk : chunks(k.text))
            rs.rows.push_back({text(k.name), Variant(chunk), integer(k.disabled ? 1 : 0), text(t->name)});
    return one(rs);
  }
  if (matches(foreignKeys())) {
    ResultSet rs;
    rs.columns.assign(20, "");
    for (const SimTable* t : tablesIn(db, list(0), false))
      for (const auto& k : t->constraints) {
        if (k.kind != SimConstraint::Kind::ForeignKey) continue;
        Row row{integer(k.disabled ? 1 : 0), text(k.name), text(k.refTable)};
        for (std::size_t i = 0; i < 16; ++i)
          row.push_back(i < k.refColumns.size() ? text(k.refColumns[i]) : Variant::null());
        row.push_back(text(t->name));
        rs.rows.push_back(std::move(row));
      }
    return one(rs);
  }
  if (matches(kDependents)) {
    std::optional<std::string> table;
    for (const auto& c : cap) {
      auto name = literal(c);
      if (!name || (table && *table != *name)) return std::nullopt;
      table = name;
    }
    if (!table) return std::nullopt;
    return one(dependents(db, *table));
  }
  if (matches(kProcedures))
    return one(modules(
        db, list(0), [](const SimModule& m) { return m.xtype == "P"; }, false));
  if (matches(kFunctions))
    return one(modules(
        db, list(0), [](const SimModule& m) { return m.xtype == "FN" || m.xtype == "IF" || m.xtype == "TF"; },
        false));
  for (bool functions : {false, true}) {
    if (!matches(functions ? kRightsFunctions : kRightsProcedures)) continue;
    std::vector<std::string> names = list(0);
    ResultSet rs;
    rs.columns = {"name"};
    for (const auto& m : db.modules) {
      bool fits = functions ? (m.xtype == "FN" || m.xtype == "IF" || m.xtype == "TF") : m.xtype == "P";
      if (fits && listed(names, m.name) && listed(m.grants, "public")) rs.rows.push_back({text(m.name)});
    }
    return one(rs);
  }
  for (bool negated : {true, false}) {
    if (!matches(kTriggersHead + (negated ? "NOT LIKE" : "LIKE") + kTriggersTail)) continue;
    const Listed tables(list(0));
    auto before = literal(cap.at(1)), after = literal(cap.at(2));
    if (!before || !after) return std::nullopt;
    return one(modules(
        db, {},
        [&](const SimModule& m) {
          return m.xtype == "TR" && tables(m.parentTable) &&
                 likeSim(m.name, *before + m.parentTable + *after) != negated;
        },
        true));
  }
  if (matches(indexes(true))) throw SqlError(156, 15, "Incorrect syntax near the keyword 'FROM'.");
  if (matches(indexes(false))) {
    auto pattern = literal(cap.at(0));
    if (!pattern) return std::nullopt;
    ResultSet rs;
    rs.columns.assign(11, "");
    rs.columns[0] = "name";
    for (const auto& t : db.tables) {
      if (!likeSim(t.name, *pattern)) continue;
      for (const auto& i : t.indexes) {
        if (i.unique) continue;
        Row row{text(i.name), text(t.name), integer(i.clustered ? 1 : 0)};
        for (std::size_t k = 0; k < 8; ++k)
          row.push_back(k < i.columns.size() ? text(i.columns[k]) : Variant::null());
        rs.rows.push_back(std::move(row));
      }
    }
    return one(rs);
  }
  return std::nullopt;
}

}  // namespace host
