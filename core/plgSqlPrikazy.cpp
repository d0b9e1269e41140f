#include "plgSqlPrikazy.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "plgChyba.h"
#include "plgFormat.h"
#include "plgText.h"

namespace {

// Only blanks count as empty space here: line breaks and the emphasis character of code 1 are content.
bool BezTextu(std::string_view s) {
  return Orizni(s, " ").empty();
}

// Being noreturn, it can close GetMarkedIds without a return value.
[[noreturn]] void ChybnySeznam(const std::string& idcka) {
  std::string ukazka = idcka.size() > 100 ? idcka.substr(0, 100) + "..." : idcka;
  throw EPlgChyba(
      Format("Seznam ID záznamů \001%s\001 není seznamem celých čísel oddělených čárkami!", {ukazka}));
}

// A whole number that a BIGINT holds, with an optional minus sign and nothing else, as a table's identity
// may be.
bool CeleCislo(std::string_view s, long long& v) {
  if (s.empty() || s[0] == '+') return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool RecordExists(const TOrbeno& H, const std::string& nazev, const std::string& podminka) {
  std::string sql = "IF EXISTS(SELECT * FROM " + nazev;
  if (!BezTextu(podminka)) sql += " WHERE " + podminka;
  sql += ") SELECT 1 ELSE SELECT 0";
  TObQuery q = H.OtevriSQL(sql);
  return !q.Konec() && !q.Hodnota(0).isNullOrEmpty() && q.Hodnota(0).toInt64() == 1;
}

std::vector<long long> RozeberSeznamID(const std::string& idcka) {
  std::vector<long long> r;
  if (BezTextu(idcka)) return r;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t carka = idcka.find(',', pos);
    const std::string polozka = Orizni(
        std::string_view(idcka).substr(pos, carka == std::string::npos ? std::string::npos : carka - pos),
        " ");
    long long v = 0;
    // "1, 2" gives 1 and 2, while "1,,2" and "1," throw because an empty item is no number. Order
    // and duplicates are kept.
    if (!CeleCislo(polozka, v)) ChybnySeznam(idcka);
    r.push_back(v);
    if (carka == std::string::npos) break;
    pos = carka + 1;
  }
  return r;
}

void FillIdTempTable(const TOrbeno& H, const std::string& idcka, const std::string& tabulka) {
  // The list is checked whole before anything runs.
  const std::vector<long long> id = RozeberSeznamID(idcka);
  H.SpustSQL("IF OBJECT_ID('tempdb.." + tabulka + "')IS NULL CREATE TABLE " + tabulka +
             " (ID INT NOT NULL) ELSE TRUNCATE TABLE " + tabulka);
  std::string davka;
  int pocet = 0;
  for (long long v : id) {
    davka += "INSERT " + tabulka + "(ID) VALUES(" + std::to_string(v) + ")\r";
    // Sends the inserts in batches of 25: 60 IDs go as 25, 25 and 10, and 50 leave nothing for the
    // last call.
    if (++pocet == 25) {
      H.SpustSQL(davka);
      davka.clear();
      pocet = 0;
    }
  }
  if (!davka.empty()) H.SpustSQL(davka);
}

namespace {

// The current row's ID as the host reports it; none for Null or Empty.
std::optional<long long> AktualniRadek(const TOrbeno& H) {
  const Variant id = H.AktualniID();
  switch (id.kind()) {
    case Variant::Kind::Empty:
    case Variant::Kind::Null:
      return std::nullopt;
    case Variant::Kind::Int32:
    case Variant::Kind::Int64:
      return id.toInt64();
    case Variant::Kind::Double:
      if (double d = id.toDouble(); std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e18)
        return static_cast<long long>(d);
      break;
    case Variant::Kind::Text: {
      long long v = 0;
      if (CeleCislo(Orizni(id.toUtf8(), " "), v)) return v;
      break;
    }
    default:
      break;
  }
  ChybnySeznam(id.toUtf8());
}

}  // namespace

std::string GetMarkedIds(const TOrbeno& H) {
  const std::string oznacene = H.OznaceneID();
  if (!BezTextu(oznacene)) {
    std::string r;
    for (long long v : RozeberSeznamID(oznacene)) r += (r.empty() ? "" : ",") + std::to_string(v);
    return r;
  }
  const std::optional<long long> id = AktualniRadek(H);
  return id ? std::to_string(*id) : "0";
}

std::vector<long long> OznaceneRadky(const TOrbeno& H) {
  std::vector<long long> r = RozeberSeznamID(H.OznaceneID());
  if (r.empty())
    if (const std::optional<long long> id = AktualniRadek(H)) r.push_back(*id);
  return r;
}

std::vector<long long> OznaceneRadkyDoTabulky(const TOrbeno& H, const std::string& tabulka, bool priznak) {
  const std::vector<long long> oznacene = RozeberSeznamID(H.OznaceneID());
  if (!oznacene.empty()) {
    H.OznaceneDoTabulky(tabulka, priznak);
    return oznacene;
  }
  std::vector<long long> r;
  if (const std::optional<long long> id = AktualniRadek(H)) r.push_back(*id);
  std::string idcka;
  for (long long v : r) idcka += (idcka.empty() ? "" : ",") + std::to_string(v);
  FillIdTempTable(H, idcka, tabulka);
  return r;
}
