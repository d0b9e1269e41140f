#include "plgOrbeno.h"

#include "com/ErrorInfo.h"

using com::toUtf8;
using com::toWide;
using com::WideString;

// Call it straight after the host call: COM keeps one error info object per thread, so another COM
// call in between could replace the text that FailureText reads.
void OverStav(com::HRESULT hr) {
  if (com::Failed(hr)) throw EPlgChyba(com::FailureText(hr));
}

// Catches both a default-constructed TObQuery and a host that reported success but left the
// pointer null. OtevriSQL and Posun do not test for that, so the exception comes at the first use
// of the result set.
orbeno::IObQuery& TObQuery::q() const {
  if (!FQuery) throw EPlgChyba("the host returned no result set");
  return *FQuery;
}

Variant TObQuery::Hodnota(int column) const {
  Variant v;
  OverStav(q().Hodnota(column, &v));
  return v;
}
Variant TObQuery::HodnotaJmenem(const std::string& name) const {
  Variant v;
  OverStav(q().HodnotaJmenem(toWide(name), &v));
  return v;
}
bool TObQuery::Konec() const {
  // Starts as true so that a host which reports success without setting it ends a reading loop
  // instead of prolonging it.
  bool b = true;
  OverStav(q().Konec(&b));
  return b;
}
void TObQuery::Dalsi() const {
  OverStav(q().Dalsi());
}
int TObQuery::PocetRadku() const {
  std::int32_t n = 0;
  OverStav(q().PocetRadku(&n));
  return n;
}
void TObQuery::Predchozi() const {
  OverStav(q().Predchozi());
}
int TObQuery::NajdiSloupec(const std::string& name) const {
  // The -1 stands unless the host overwrites it. A failure status still throws, so callers have
  // two outcomes to handle.
  std::int32_t c = -1;
  OverStav(q().NajdiSloupec(toWide(name), &c));
  return c;
}
bool TObQuery::Zacatek() const {
  bool b = true;
  OverStav(q().Zacatek(&b));
  return b;
}

// A default-constructed TOrbeno and the result of Vlastnik() without an owner both end here on
// their first call. Test such an object with operator bool beforehand.
orbeno::IOrbeno& TOrbeno::h() const {
  if (!FOrbeno) throw EPlgChyba("no host interface");
  return *FOrbeno;
}

namespace {
// Runs one host getter: f gets the address of a value-initialised T and returns the status. T has
// to be named by the caller, since it cannot be deduced from a lambda, and must match the pointer
// type that the interface method takes.
template <class T, class F>
T ask(F&& f) {
  T v{};
  OverStav(f(&v));
  return v;
}
// The host call is written as the first argument, so it has finished before this body reads w. The
// reference is essential: with w passed by value, the copy could be made before the host filled
// it, because the order of argument evaluation is not fixed.
std::string askText(com::HRESULT hr, const WideString& w) {
  OverStav(hr);
  return toUtf8(w);
}
}  // namespace

Variant TOrbeno::AktualniID() const {
  return ask<Variant>([&](Variant* v) { return h().AktualniID(v); });
}
std::string TOrbeno::OznaceneID() const {
  WideString w;
  return askText(h().OznaceneID(&w), w);
}
int TOrbeno::CisloPrehledu() const {
  return ask<std::int32_t>([&](std::int32_t* v) { return h().CisloPrehledu(v); });
}
std::string TOrbeno::AktualniSklad() const {
  WideString w;
  return askText(h().AktualniSklad(&w), w);
}
int TOrbeno::AktualniObdobi() const {
  return ask<std::int32_t>([&](std::int32_t* v) { return h().AktualniObdobi(v); });
}
std::string TOrbeno::PismoJmeno() const {
  WideString w;
  return askText(h().PismoJmeno(&w), w);
}
int TOrbeno::PismoVyska() const {
  return ask<std::int32_t>([&](std::int32_t* v) { return h().PismoVyska(v); });
}
int TOrbeno::PismoZnakovaSada() const {
  return ask<std::int32_t>([&](std::int32_t* v) { return h().PismoZnakovaSada(v); });
}
void TOrbeno::SpustSQL(const std::string& sql) const {
  OverStav(h().SpustSQL(toWide(sql)));
}
TObQuery TOrbeno::OtevriSQL(const std::string& sql) const {
  com::ComPtr<orbeno::IObQuery> q;
  OverStav(h().OtevriSQL(toWide(sql), q.put()));
  return TObQuery(std::move(q));
}
void TOrbeno::Obnov(int mode) const {
  OverStav(h().Obnov(mode));
}
void TOrbeno::NajdiRadek(const std::string& column, const Variant& value) const {
  OverStav(h().NajdiRadek(toWide(column), value));
}
bool TOrbeno::VyberZaznam(int browse, const std::string& keyColumn, Variant& value,
                          const std::string& condition, const std::string& title,
                          const std::string& searchColumn, const std::string& searchText) const {
  bool changed = false;
  OverStav(h().VyberZaznam(browse, toWide(keyColumn), &value, toWide(condition), toWide(title),
                           toWide(searchColumn), toWide(searchText), &changed));
  return changed;
}
std::int64_t TOrbeno::HandleAplikace() const {
  return ask<std::int64_t>([&](std::int64_t* v) { return h().HandleAplikace(v); });
}
std::int64_t TOrbeno::IkonaAplikace() const {
  return ask<std::int64_t>([&](std::int64_t* v) { return h().IkonaAplikace(v); });
}
void TOrbeno::Informace(const std::string& text) const {
  OverStav(h().Informace(toWide(text)));
}
void TOrbeno::Chyba(const std::string& text) const {
  OverStav(h().Chyba(toWide(text)));
}
int TOrbeno::Dotaz(const std::string& text, int buttons) const {
  std::int32_t a = 0;
  OverStav(h().Dotaz(toWide(text), buttons, &a));
  return a;
}
void TOrbeno::OtevriPrehled(int number, const std::string& text) const {
  OverStav(h().OtevriPrehled(number, toWide(text)));
}
void TOrbeno::OtevriPrehledCislo(int number, bool flag) const {
  OverStav(h().OtevriPrehledCislo(number, flag));
}
std::int16_t TOrbeno::HodnotaZamku() const {
  return ask<std::int16_t>([&](std::int16_t* v) { return h().HodnotaZamku(v); });
}
std::string TOrbeno::NazevAtributu(const std::string& tableAndAttribute) const {
  WideString w;
  return askText(h().NazevAtributu(toWide(tableAndAttribute), &w), w);
}
std::string TOrbeno::KonverzeAtributu(const std::string& tableAndAttribute) const {
  WideString w;
  return askText(h().KonverzeAtributu(toWide(tableAndAttribute), &w), w);
}
std::uint64_t TOrbeno::VerzeOrbenou() const {
  return ask<std::uint64_t>([&](std::uint64_t* v) { return h().VerzeOrbenou(v); });
}
int TOrbeno::VerzeServeru() const {
  return ask<std::int32_t>([&](std::int32_t* v) { return h().VerzeServeru(v); });
}
int TOrbeno::KodPrikazu() const {
  return ask<std::int32_t>([&](std::int32_t* v) { return h().KodPrikazu(v); });
}
int TOrbeno::DotazTriVolby(const std::string& text, int flags) const {
  std::int32_t a = 0;
  OverStav(h().DotazTriVolby(toWide(text), flags, &a));
  return a;
}
TObQuery TOrbeno::Posun() const {
  com::ComPtr<orbeno::IObQuery> q;
  OverStav(h().Posun(q.put()));
  return TObQuery(std::move(q));
}
std::string TOrbeno::JmenoPrehledu() const {
  WideString w;
  return askText(h().JmenoPrehledu(&w), w);
}
void TOrbeno::OznaceneDoTabulky(const std::string& table, bool flag) const {
  OverStav(h().OznaceneDoTabulky(toWide(table), flag));
}
TOrbeno TOrbeno::Vlastnik() const {
  orbeno::IOrbeno* owner = nullptr;
  OverStav(h().Vlastnik(&owner));
  TOrbeno r;
  r.FOrbeno = com::ComPtr<orbeno::IOrbeno>::adopt(owner);
  return r;
}
int TOrbeno::Identita() const {
  return ask<std::int32_t>([&](std::int32_t* v) { return h().Identita(v); });
}
std::string TOrbeno::VyberZaznamy(int browse, const std::string& keyColumns, const std::string& condition,
                                  const std::string& title) const {
  WideString w;
  return askText(h().VyberZaznamy(browse, toWide(keyColumns), toWide(condition), toWide(title), &w), w);
}
bool TOrbeno::ImportSouboru(int kind, const std::string& file) const {
  bool ok = false;
  OverStav(h().ImportSouboru(kind, toWide(file), &ok));
  return ok;
}
int TOrbeno::Tisk(int browse, int formId, const std::string& condition) const {
  std::int32_t s = 0;
  OverStav(h().Tisk(browse, formId, toWide(condition), &s));
  return s;
}
void TOrbeno::PrevodNaUnicode(const std::string& tables) const {
  OverStav(h().PrevodNaUnicode(toWide(tables)));
}
std::string TOrbeno::TextOrbenou(int number) const {
  WideString w;
  return askText(h().TextOrbenou(number, &w), w);
}
