// The procedures the simulated server provides itself: the host's (first free number, extension tables) and
// those of the handling-unit module (new unit, goods into a unit, deletion), and the module's placing of
// units by movement rows.
#include <climits>
#include <set>

#include "SimDdl.h"
#include "SimRows.h"
#include "SimRunner.h"

namespace host {

namespace {

// One formal parameter of a host procedure. The fallback is used only for a parameter that is not
// required and was not passed.
struct Parameter {
  const char* name;
  bool required;
  SimValue fallback;
};

// Makes an int value of 32 bits, so the number passed must fit that range.
SimValue integerValue(std::int64_t v) {
  return SimValue{com::Variant(static_cast<std::int32_t>(v))};
}

// The arguments bound to the parameters by position, then by name, as the server binds them.
std::vector<SimValue> bind(const std::string& procedure, const std::vector<Parameter>& params,
                           const std::vector<SimValue>& args, const std::vector<std::string>& names) {
  // Checked first, so that a positional argument always has a parameter at its index below.
  if (args.size() > params.size())
    throw SqlError(8144, 16, "Procedure or function " + procedure + " has too many arguments specified.");
  std::vector<SimValue> out(params.size());
  std::vector<bool> given(params.size(), false);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::size_t k = i;
    if (!names[i].empty()) {
      // params.size() serves as the mark for "not found". For (@NazevTabulky, @NazevAtributu,
      // @Typ), the arguments 'T' and @Typ = 'INT' fill positions 0 and 2, and position 1 then
      // fails with 201.
      k = params.size();
      for (std::size_t p = 0; p < params.size(); ++p)
        if (equalsNoCase(params[p].name, names[i])) k = p;
      if (k == params.size())
        throw SqlError(8145, 16, names[i] + " is not a parameter for procedure " + procedure + ".");
    }
    out[k] = args[i];
    given[k] = true;
  }
  for (std::size_t p = 0; p < params.size(); ++p) {
    // An argument passed as NULL counts as given, so the fallback does not replace it.
    if (given[p]) continue;
    if (params[p].required)
      throw SqlError(201, 16,
                     "Procedure or function '" + procedure + "' expects parameter '" + params[p].name +
                         "', which was not supplied.");
    out[p] = params[p].fallback;
  }
  return out;
}

// NULL and a value that does not convert both give no number, so a search through a text column
// passes over entries that are not numeric. Only SqlError is caught; other exceptions go on to the
// caller.
std::optional<std::int64_t> wholeNumber(const SimValue& v) {
  if (v.isNull()) return std::nullopt;
  try {
    return convertSim(v, SimType{"bigint"}).v.toInt64();
  } catch (const SqlError&) {
    return std::nullopt;
  }
}

// NULL counts as off, any number but 0 as on.
bool flag(const SimValue& v) {
  return !v.isNull() && v.v.toInt64() != 0;
}

// An SSCC: extension digit, company prefix, serial reference of the unit and the GS1 check digit.
std::string newSscc(std::int64_t serial) {
  // Adding 1000000000 and cutting off the first digit pads the serial to nine places: 42 becomes
  // 1000000042 and then "000000042". With the eight digits in front this makes 17, and the check
  // digit is the 18th.
  std::string digits = "08591234" + std::to_string(1000000000 + serial % 1000000000).substr(1);
  int sum = 0;
  // The weights 3 and 1 alternate, and with 17 digits the last one gets 3. Serial 1 gives the sum
  // 53 and check digit 7. Serial 42 gives 60, where 10 - 0 would be two digits; the outer % 10
  // turns that into 0.
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 1);
  return digits + std::to_string((10 - sum % 10) % 10);
}

}  // namespace

bool SimRunner::hostProcedure(const std::string& procedure, const std::vector<SimValue>& args,
                              const std::vector<std::string>& argNames) {
  std::string name = foldCase(procedure);
  if (name == "hp_najdiprvnivolny")
    firstFreeNumber(procedure, args, argNames);
  else if (name == "hp_externitabulka")
    extensionTable(procedure, args, argNames);
  else if (name == "duv_vorkan_manjed_getnewmanjed")
    newUnit(procedure, args, argNames);
  else if (name == "duv_vorkan_manjed_getmanjedpol")
    goodsIntoUnit(procedure, args, argNames);
  else if (name == "duv_vorkan_manjed_smazanimanjed")
    deleteUnit(procedure, args, argNames);
  else
    return false;
  return true;
}

void SimRunner::firstFreeNumber(const std::string& procedure, const std::vector<SimValue>& args,
                                const std::vector<std::string>& argNames) {
  // The first number in [@Od, @Do] that no row (of those meeting @Podminka) holds in the column; with
  // @VyplnitMezery 0 the one after the highest held. A space with no number left gives @Od - 1 (or @Do + 1
  // when @Od is the smallest int), a number outside it. With @VratitHodnotou 1 the number is the return
  // value, with 0 a result set of one row.
  std::vector<SimValue> a = bind(procedure,
                                 {{"@NazevTabulky", true, {}},
                                  {"@NazevSloupce", true, {}},
                                  {"@Od", true, {}},
                                  {"@Do", true, {}},
                                  {"@Podminka", false, SimValue{com::Variant::fromUtf8("")}},
                                  {"@VratitHodnotou", false, integerValue(0)},
                                  {"@VyplnitMezery", false, integerValue(1)}},
                                 args, argNames);
  std::vector<SimToken> nameTokens = tokenizeSql(simText(a[0]));
  SimCursor nameCursor(nameTokens);
  std::vector<std::string> parts = nameCursor.multipartName();
  SimTable& t = tableFor(parts);
  int column = t.columnIndex(simText(a[1]));
  if (column < 0) throw SqlError(207, 16, "Invalid column name '" + simText(a[1]) + "'.");
  std::int64_t low = convertSim(a[2], SimType{"int"}).v.toInt64();
  std::int64_t high = convertSim(a[3], SimType{"int"}).v.toInt64();
  SimExprPtr condition;
  std::vector<SimToken> condTokens = tokenizeSql(simText(a[4]));
  SimCursor condCursor(condTokens);
  if (!condCursor.atEnd()) {
    condition = parseSimExpression(condCursor, subParser());
    if (!condCursor.atEnd()) condCursor.fail("the end of the condition");
  }
  std::set<std::int64_t> used;
  for (const auto& row : t.rows) {
    SimRowScope scope(t, row, *this);
    if (condition && !conditionHolds(*condition, scope)) continue;
    if (auto v = wholeNumber(simColumnValue(t, row, static_cast<std::size_t>(column), *this)))
      used.insert(*v);
  }
  std::int64_t found = low;
  if (flag(a[6])) {
    while (found <= high && used.count(found)) ++found;
  } else {
    for (std::int64_t v : used)
      if (v >= low && v <= high) found = v + 1;
  }
  if (found < low || found > high) found = low > INT_MIN ? low - 1 : high + 1;
  if (flag(a[5])) {
    returnValue_ = static_cast<std::int32_t>(found);
    rowcount_ = 0;
  } else {
    returnValue_ = 0;
    ResultSet set;
    set.columns = {""};
    set.rows.push_back({com::Variant(static_cast<std::int32_t>(found))});
    results.push_back(std::move(set));
    rowcount_ = 1;
  }
}

void SimRunner::extensionTable(const std::string& procedure, const std::vector<SimValue>& args,
                               const std::vector<std::string>& argNames) {
  SimSchema& db = e_.state_.currentDatabase();
  // The extension table <table>_EXT (ID INT NOT NULL PRIMARY KEY) when missing, and in it the column of
  // the attribute (its name with the leading "_") of the type given, when missing.
  std::vector<SimValue> a =
      bind(procedure, {{"@NazevTabulky", true, {}}, {"@NazevAtributu", true, {}}, {"@Typ", true, {}}}, args,
           argNames);
  std::string base = simText(a[0]);
  std::string attribute = simText(a[1]);
  if (base.empty() || attribute.empty())
    throw SqlError(50000, 16, "hp_ExterniTabulka: the table and the attribute must be given.");
  if (attribute[0] != '_') attribute = "_" + attribute;
  std::vector<SimToken> typeTokens = tokenizeSql(simText(a[2]));
  SimCursor typeCursor(typeTokens);
  SimType type;
  try {
    type = parseSimType(typeCursor);
  } catch (const SimNotUnderstood&) {
    throw SqlError(2715, 16,
                   "Column, parameter, or variable #2: Cannot find data type " + simText(a[2]) + ".");
  }
  if (!typeCursor.atEnd())
    throw SqlError(2715, 16,
                   "Column, parameter, or variable #2: Cannot find data type " + simText(a[2]) + ".");
  std::string ext = base + "_EXT";
  SimDdl ddl(db, *this);
  if (!db.table(ext)) {
    SimColumnDef id;
    id.column.name = "ID";
    id.column.type = SimType{"int"};
    id.column.nullable = false;
    id.nullSpecified = true;
    SimConstraintDef pk;
    pk.kind = SimConstraint::Kind::PrimaryKey;
    pk.name = "PK__" + ext + "__ID";
    pk.columns = {"ID"};
    ddl.createTable(ext, {id}, {pk});
  }
  SimTable& t = *db.table(ext);
  if (!t.column(attribute)) {
    SimColumnDef c;
    c.column.name = attribute;
    c.column.type = type;
    c.column.nullable = true;
    ddl.addColumn(t, c);
  }
  returnValue_ = 0;
  rowcount_ = 0;
}

void SimRunner::newUnit(const std::string& procedure, const std::vector<SimValue>& args,
                        const std::vector<std::string>& argNames) {
  SimSchema& db = e_.state_.currentDatabase();
  std::vector<SimValue> a =
      bind(procedure, {{"@Kategorie", true, {}}, {"@IDNadrizeneManJed", false, {}}}, args, argNames);
  SimTable& kategorie = tableFor({"Vorkan_KategorieManJed"});
  SimValue rad;
  int kod = kategorie.columnIndex("Kategorie"), radMJ = kategorie.columnIndex("RadMJ");
  for (const auto& row : kategorie.rows) {
    auto c = compareSim(storedValue(row[kod], kategorie.columns[kod].type), a[0]);
    if (c && *c == 0) rad = storedValue(row[radMJ], kategorie.columns[radMJ].type);
  }
  if (rad.isNull()) {
    SimRaised r{SqlError(50000, 16, "Kategorie manipulační jednotky " + simText(a[0]) + " neexistuje."),
                SimReach::Statement, false, depth_};
    raise(r);
    returnValue_ = 0;
    return;
  }
  SimTable& mj = tableFor({"Vorkan_ManJed"});
  const SimColumn* id = mj.column("ID");
  std::int64_t next = mj.identityUsed ? mj.lastIdentity + id->identityIncrement : id->identitySeed;
  std::vector<int> targets =
      insertTargets(mj, {"SSCC", "Kategorie", "RadMJ", "IDNadrizeneManJed", "Aktivni"}, false);
  storeRows(mj, db.name, targets,
            {{SimValue{com::Variant::fromUtf8(newSscc(next))}, a[0], rad, a[1], integerValue(0)}});
  returnValue_ = static_cast<std::int32_t>(mj.lastIdentity);
}

void SimRunner::goodsIntoUnit(const std::string& procedure, const std::vector<SimValue>& args,
                              const std::vector<std::string>& argNames) {
  SimSchema& db = e_.state_.currentDatabase();
  std::vector<SimValue> a = bind(procedure,
                                 {{"@IDManJed", true, {}},
                                  {"@IDKmenZbozi", true, {}},
                                  {"@VyrCislo", true, {}},
                                  {"@Mnozstvi", true, {}},
                                  {"@KontrolaDuplicity", false, integerValue(1)},
                                  {"@PromazatNeaktivniPolozky", false, integerValue(0)},
                                  {"@GenerovatPohyb", false, integerValue(1)}},
                                 args, argNames);
  returnValue_ = 0;
  SimTable& mj = tableFor({"Vorkan_ManJed"});
  SimTable& pol = tableFor({"Vorkan_ManJedPol"});
  const std::vector<com::Variant>* unit = nullptr;
  for (const auto& row : mj.rows)
    if (auto c = compareSim(storedValue(row[mj.columnIndex("ID")], mj.column("ID")->type), a[0]);
        c && *c == 0)
      unit = &row;
  if (!unit) return;
  std::vector<com::Variant> owner = *unit;
  auto value = [&](const SimTable& t, const std::vector<com::Variant>& row, const char* c) {
    return storedValue(row[t.columnIndex(c)], t.column(c)->type);
  };
  auto same = [](const SimValue& x, const SimValue& y) {
    if (x.isNull() || y.isNull()) return x.isNull() && y.isNull();
    auto c = compareSim(x, y);
    return c && *c == 0;
  };
  SimTable before = pol;
  try {
    if (flag(a[5])) {
      std::vector<std::vector<com::Variant>> kept;
      for (auto& row : pol.rows)
        if (!(same(value(pol, row, "IDManJed"), a[0]) && !flag(value(pol, row, "Aktivni"))))
          kept.push_back(std::move(row));
      pol.rows = std::move(kept);
    }
    if (flag(a[4]))
      for (std::size_t r = 0; r < pol.rows.size(); ++r) {
        auto& row = pol.rows[r];
        if (!same(value(pol, row, "IDManJed"), a[0]) || !same(value(pol, row, "IDKmenZbozi"), a[1]) ||
            !same(value(pol, row, "VyrCislo"), a[2]))
          continue;
        int m = pol.columnIndex("Mnozstvi");
        row[m] = convertSim(SimValue{com::Variant(
                                value(pol, row, "Mnozstvi").v.toDouble() +
                                (a[3].isNull() ? 0.0 : convertSim(a[3], SimType{"float"}).v.toDouble()))},
                            pol.columns[m].type, true)
                     .v;
        simValidateRows(db.name, pol, {r}, *this, "UPDATE");
        returnValue_ = static_cast<std::int32_t>(value(pol, row, "ID").v.toInt64());
        return;
      }
    std::vector<int> targets = insertTargets(
        pol, {"IDManJed", "IDKmenZbozi", "VyrCislo", "Mnozstvi", "Sklad", "IDUmisteni", "Aktivni"}, false);
    storeRows(pol, db.name, targets,
              {{a[0], a[1], a[2], a[3], value(mj, owner, "Sklad"), value(mj, owner, "IDUmisteni"),
                value(mj, owner, "Aktivni")}});
  } catch (...) {
    pol = std::move(before);
    throw;
  }
  returnValue_ = static_cast<std::int32_t>(pol.lastIdentity);
}

void SimRunner::deleteUnit(const std::string& procedure, const std::vector<SimValue>& args,
                           const std::vector<std::string>& argNames) {
  std::vector<SimValue> a =
      bind(procedure, {{"@IDManJed", true, {}}, {"@KontrolovatAktivniPol", false, integerValue(0)}}, args,
           argNames);
  SimTable& mj = tableFor({"Vorkan_ManJed"});
  SimTable& pol = tableFor({"Vorkan_ManJedPol"});
  auto is = [&](const SimTable& t, const std::vector<com::Variant>& row, const char* c, const SimValue& v) {
    auto r = compareSim(storedValue(row[t.columnIndex(c)], t.column(c)->type), v);
    return r && *r == 0;
  };
  returnValue_ = 0;
  if (flag(a[1]))
    for (const auto& row : pol.rows)
      if (is(pol, row, "IDManJed", a[0]) && is(pol, row, "Aktivni", integerValue(1))) {
        raise(SimRaised{
            SqlError(50000, 16, "Manipulační jednotka " + simText(a[0]) + " obsahuje aktivní položky."),
            SimReach::Statement, false, depth_});
        returnValue_ = 1;
        return;
      }
  std::vector<std::vector<com::Variant>> keptItems;
  for (auto& row : pol.rows)
    if (!is(pol, row, "IDManJed", a[0])) keptItems.push_back(std::move(row));
  pol.rows = std::move(keptItems);
  std::vector<std::vector<com::Variant>> keptUnits;
  int parent = mj.columnIndex("IDNadrizeneManJed");
  for (auto& row : mj.rows) {
    if (is(mj, row, "ID", a[0])) continue;
    if (is(mj, row, "IDNadrizeneManJed", a[0])) row[parent] = com::Variant::null();
    keptUnits.push_back(std::move(row));
  }
  mj.rows = std::move(keptUnits);
}

// A movement of kind 3 places its unit at once: at a location (a new unit becomes active), under a parent
// (taking the parent's place), or with neither out of stock; the unit's goods and the units on it follow.
void SimRunner::afterInsert(SimTable& table, std::size_t added) {
  // storeRows calls this after every successful insert, so other tables and inserts without rows
  // must leave at once.
  if (!equalsNoCase(table.name, "Vorkan_PohybManJed") || added == 0) return;
  SimSchema& db = e_.state_.currentDatabase();
  SimTable* mj = db.table("Vorkan_ManJed");
  SimTable* pol = db.table("Vorkan_ManJedPol");
  // The address is compared, not just the name: a table of the same name in another database does
  // not move units of the current one.
  if (!mj || !pol || db.table("Vorkan_PohybManJed") != &table) return;
  // A column the table does not have reads as an empty value here, and put below skips it, so the
  // placing also works on tables that lack some of these columns.
  auto get = [](const SimTable& t, const std::vector<com::Variant>& row, const char* c) {
    int i = t.columnIndex(c);
    return i < 0 ? SimValue{}
                 : storedValue(row[static_cast<std::size_t>(i)], t.columns[static_cast<std::size_t>(i)].type);
  };
  auto put = [](SimTable& t, std::vector<com::Variant>& row, const char* c, const SimValue& v) {
    int i = t.columnIndex(c);
    if (i >= 0)
      row[static_cast<std::size_t>(i)] = convertSim(v, t.columns[static_cast<std::size_t>(i)].type).v;
  };
  auto same = [](const SimValue& x, const SimValue& y) {
    auto c = compareSim(x, y);
    return c && *c == 0;
  };
  // The new rows are the last ones: with 10 rows of which 2 were added, r runs over 8 and 9. They
  // are handled in order, so a later movement starts from the places the earlier one has set.
  for (std::size_t r = table.rows.size() - added; r < table.rows.size(); ++r) {
    const auto& move = table.rows[r];
    SimValue kind = get(table, move, "DruhPohybu");
    SimValue unit = get(table, move, "IDManJed");
    if (unit.isNull() || !same(kind, integerValue(3))) continue;
    SimValue sklad = get(table, move, "SkladCil"), umisteni = get(table, move, "IDUmisteniCil"),
             parent = get(table, move, "IDManJedCil");
    SimValue aktivni = integerValue(1);
    // The parent's place and active state replace those of the movement, so a unit put under an
    // inactive parent becomes inactive too. If the parent is not found, the movement's own target
    // stays in force.
    if (!parent.isNull()) {
      for (const auto& row : mj->rows)
        if (same(get(*mj, row, "ID"), parent)) {
          sklad = get(*mj, row, "Sklad");
          umisteni = get(*mj, row, "IDUmisteni");
          aktivni = get(*mj, row, "Aktivni");
        }
    } else if (sklad.isNull() && umisteni.isNull()) {
      aktivni = integerValue(0);
    }
    // The unit and every unit under it, with their goods.
    std::vector<SimValue> units{unit};
    // The list grows while it is walked, which finds all levels: with 6 on 5 and 7 on 6 it goes
    // from {5} to {5, 6} and {5, 6, 7}. The index stays valid when push_back moves the storage; an
    // iterator would not.
    for (std::size_t k = 0; k < units.size(); ++k)
      for (const auto& row : mj->rows)
        if (same(get(*mj, row, "IDNadrizeneManJed"), units[k])) units.push_back(get(*mj, row, "ID"));
    for (auto& row : mj->rows) {
      SimValue id = get(*mj, row, "ID");
      bool hit = false;
      for (const auto& u : units) hit = hit || same(id, u);
      if (!hit) continue;
      // Only the unit moved gets the new parent, which is NULL when the movement names none. The
      // units under it keep theirs, so the stack stays together.
      if (same(id, unit)) put(*mj, row, "IDNadrizeneManJed", parent);
      put(*mj, row, "Sklad", sklad);
      put(*mj, row, "IDUmisteni", umisteni);
      put(*mj, row, "Aktivni", aktivni);
    }
    // The goods are found by the unit they belong to. These writes do not touch rowcount_, which
    // still counts the inserted movements alone.
    for (auto& row : pol->rows) {
      SimValue owner = get(*pol, row, "IDManJed");
      bool hit = false;
      for (const auto& u : units) hit = hit || same(owner, u);
      if (!hit) continue;
      put(*pol, row, "Sklad", sklad);
      put(*pol, row, "IDUmisteni", umisteni);
      put(*pol, row, "Aktivni", aktivni);
    }
  }
}

}  // namespace host
