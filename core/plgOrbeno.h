// The plug-in's only door to the host: a thin wrapper over IOrbeno and IObQuery that turns a failure
// status into EPlgChyba carrying the host's text, and speaks UTF-8.
#pragma once
#include <cstdint>
#include <string>

#include "com/Unknown.h"
#include "com/Variant.h"
#include "orbeno/IOrbeno.h"
#include "plgChyba.h"

using com::Variant;

//! Throws EPlgChyba with the call's error info when the status is a failure.
void OverStav(com::HRESULT hr);

//! A result set of the host.
class TObQuery {
 public:
  TObQuery() = default;
  explicit TObQuery(com::ComPtr<orbeno::IObQuery> q) : FQuery(std::move(q)) {}

  Variant Hodnota(int column) const;
  Variant HodnotaJmenem(const std::string& name) const;
  bool Konec() const;
  void Dalsi() const;
  int PocetRadku() const;
  void Predchozi() const;
  //! The column's index, or -1 when there is none.
  int NajdiSloupec(const std::string& name) const;
  bool Zacatek() const;
  orbeno::IObQuery* get() const { return FQuery.get(); }
  explicit operator bool() const { return bool(FQuery); }

 private:
  orbeno::IObQuery& q() const;
  com::ComPtr<orbeno::IObQuery> FQuery;
};

//! The host interface of one call.
class TOrbeno {
 public:
  TOrbeno() = default;
  explicit TOrbeno(orbeno::IOrbeno* host) : FOrbeno(host) {}

  orbeno::IOrbeno* get() const { return FOrbeno.get(); }
  explicit operator bool() const { return bool(FOrbeno); }

  Variant AktualniID() const;
  std::string OznaceneID() const;
  int CisloPrehledu() const;
  std::string AktualniSklad() const;
  int AktualniObdobi() const;
  std::string PismoJmeno() const;
  int PismoVyska() const;
  int PismoZnakovaSada() const;
  void SpustSQL(const std::string& sql) const;
  TObQuery OtevriSQL(const std::string& sql) const;
  void Obnov(int mode) const;
  void NajdiRadek(const std::string& column, const Variant& value) const;
  //! True when the selection changed `value`; the dialog searches `searchColumn` for `searchText`.
  bool VyberZaznam(int browse, const std::string& keyColumn, Variant& value, const std::string& condition,
                   const std::string& title, const std::string& searchColumn = {},
                   const std::string& searchText = {}) const;
  std::int64_t HandleAplikace() const;
  std::int64_t IkonaAplikace() const;
  void Informace(const std::string& text) const;
  void Chyba(const std::string& text) const;
  int Dotaz(const std::string& text, int buttons) const;
  void OtevriPrehled(int number, const std::string& text) const;
  void OtevriPrehledCislo(int number, bool flag) const;
  std::int16_t HodnotaZamku() const;
  std::string NazevAtributu(const std::string& tableAndAttribute) const;
  std::string KonverzeAtributu(const std::string& tableAndAttribute) const;
  std::uint64_t VerzeOrbenou() const;
  int VerzeServeru() const;
  int KodPrikazu() const;
  int DotazTriVolby(const std::string& text, int flags) const;
  TObQuery Posun() const;
  std::string JmenoPrehledu() const;
  void OznaceneDoTabulky(const std::string& table, bool flag) const;
  //! The owner's interface; empty when the host has none.
  TOrbeno Vlastnik() const;
  int Identita() const;
  std::string VyberZaznamy(int browse, const std::string& keyColumns, const std::string& condition,
                           const std::string& title) const;
  bool ImportSouboru(int kind, const std::string& file) const;
  int Tisk(int browse, int formId, const std::string& condition) const;
  void PrevodNaUnicode(const std::string& tables) const;
  std::string TextOrbenou(int number) const;

 private:
  orbeno::IOrbeno& h() const;
  com::ComPtr<orbeno::IOrbeno> FOrbeno;
};
