// A small stand-in for the host in core tests: records the SQL and the calls it gets and answers
// queries from a map of exact texts; an unanswered query fails as the server would, or gives no rows
// when the test says so; a statement or query can be told to fail with a text of its own, and the
// showing of an error can be told to fail.
#pragma once
#include <QApplication>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QtApp.h"
#include "com/ErrorInfo.h"
#include "com/Unknown.h"
#include "orbeno/IOrbeno.h"
#include "plgOrbeno.h"

namespace fake {

//! One result set: column names and rows.
struct Vysledek {
  // The position of a name here is the column index that Query uses to read a cell in each row.
  std::vector<std::string> sloupce;
  // Rows are not checked against the column names; Query::Hodnota tests an index against the
  // length of the current row itself.
  std::vector<std::vector<com::Variant>> radky;
};

//! A result set with one column and one row.
inline Vysledek Jedna(std::string sloupec, com::Variant hodnota) {
  // The outer braces make the list of rows and the inner ones the single row with its single cell.
  return {{std::move(sloupec)}, {{std::move(hodnota)}}};
}

// A cursor over its own copy of a result set. FPos runs from 0 to the number of rows, and that
// last value means the cursor is past the end, where no cell can be read.
class Query final : public com::RefCounted<orbeno::IObQuery> {
 public:
  explicit Query(Vysledek v) : FV(std::move(v)) {}
  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override {
    // Both identifiers lead to the same interface pointer. Any other one sets the output to null,
    // so a caller never keeps a stale pointer after the failure.
    if (iid == com::IID_IUnknown || iid == orbeno::IID_IObQuery) {
      *out = static_cast<orbeno::IObQuery*>(this);
      // The caller receives a reference of its own and has to release it.
      AddRef();
      return com::S_OK;
    }
    *out = nullptr;
    return com::E_NOINTERFACE;
  }
  com::HRESULT Hodnota(std::int32_t c, com::Variant* v) override {
    // The row is tested first, because the length of radky[FPos] may be read only while FPos is on
    // a row. With one row of one cell, column 0 succeeds, columns 1 and -1 fail, and after Dalsi()
    // column 0 fails too.
    if (FPos >= FV.radky.size() || c < 0 || std::size_t(c) >= FV.radky[FPos].size())
      return com::Fail("no such value", com::E_INVALIDARG);
    *v = FV.radky[FPos][std::size_t(c)];
    return com::S_OK;
  }
  com::HRESULT HodnotaJmenem(const com::WideString& name, com::Variant* v) override {
    std::int32_t c = -1;
    NajdiSloupec(name, &c);
    // NajdiSloupec reports success even for an unknown name, so the index, not its result code,
    // tells whether the column exists.
    if (c < 0) return com::Fail("no column " + com::toUtf8(name), com::E_INVALIDARG);
    return Hodnota(c, v);
  }
  // True at once for an empty result, so a loop that tests Konec before reading does not touch a
  // missing row.
  com::HRESULT Konec(bool* b) override {
    *b = FPos >= FV.radky.size();
    return com::S_OK;
  }
  com::HRESULT Dalsi() override {
    // The position stops one past the last row: with two rows it goes 0, 1, 2 and then stays at 2,
    // from where Predchozi returns to the last row.
    if (FPos < FV.radky.size()) ++FPos;
    return com::S_OK;
  }
  com::HRESULT PocetRadku(std::int32_t* n) override {
    *n = std::int32_t(FV.radky.size());
    return com::S_OK;
  }
  com::HRESULT Predchozi() override {
    if (FPos > 0) --FPos;
    return com::S_OK;
  }
  com::HRESULT NajdiSloupec(const com::WideString& name, std::int32_t* c) override {
    *c = -1;
    // Names must match exactly, including case. The search runs to the end, so of two equal names
    // the later index is returned.
    for (std::size_t i = 0; i < FV.sloupce.size(); ++i)
      if (com::toWide(FV.sloupce[i]) == name) *c = std::int32_t(i);
    return com::S_OK;
  }
  // Position 0 counts as the start even with no rows; Zacatek and Konec are then both true.
  com::HRESULT Zacatek(bool* b) override {
    *b = FPos == 0;
    return com::S_OK;
  }

 private:
  Vysledek FV;
  std::size_t FPos = 0;
};

class Orbeno final : public com::RefCounted<orbeno::IOrbeno> {
 public:
  // What the host reports.
  std::int32_t FCisloPrehledu = 1;
  std::int32_t FKodPrikazu = 0;
  std::int32_t FVerzeServeru = 0x0C000000;
  std::uint64_t FVerzeOrbenou = 0x0200'20990101ull;
  std::int32_t FIdentita = 1;
  std::string FOznaceneID;
  com::Variant FAktualniID;
  std::string FJmenoPrehledu;
  com::ComPtr<orbeno::IOrbeno> FVlastnik;
  //! Query text → result set.
  std::map<std::string, Vysledek> FOdpovedi;
  //! SpustSQL or OtevriSQL text → failure text the host reports for it.
  std::map<std::string, std::string> FChybySQL;
  //! A query without an answer gives no rows rather than failing.
  bool FBezOdpovediPrazdne = false;
  //! Showing an error fails, as a host that cannot show messages.
  bool FChybaSelze = false;

  // What the plug-in did.
  std::vector<std::string> FSQL;       //!< every SpustSQL and OtevriSQL text, in order
  std::vector<std::string> FSpustene;  //!< SpustSQL texts only
  // Filled by OtevriPrehledCislo, while the list below is filled by OtevriPrehled, so a test can
  // tell which of the two calls was made.
  std::vector<std::pair<std::int32_t, bool>> FOtevrenePrehledyCislo;
  std::vector<std::pair<std::int32_t, std::string>> FOtevrenePrehledy;
  std::vector<std::string> FChyby;

  //! A new fake; the caller owns the one reference it starts with.
  static com::ComPtr<Orbeno> Novy() { return com::ComPtr<Orbeno>::adopt(new Orbeno()); }

  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override {
    if (iid == com::IID_IUnknown || iid == orbeno::IID_IOrbeno) {
      *out = static_cast<orbeno::IOrbeno*>(this);
      AddRef();
      return com::S_OK;
    }
    *out = nullptr;
    return com::E_NOINTERFACE;
  }
  com::HRESULT AktualniID(com::Variant* v) override { return set(v, FAktualniID); }
  com::HRESULT OznaceneID(com::WideString* s) override { return set(s, com::toWide(FOznaceneID)); }
  com::HRESULT CisloPrehledu(std::int32_t* n) override { return set(n, FCisloPrehledu); }
  com::HRESULT AktualniSklad(com::WideString* s) override { return set(s, u"001"); }
  com::HRESULT AktualniObdobi(std::int32_t* n) override { return set(n, 1); }
  com::HRESULT PismoJmeno(com::WideString* s) override { return set(s, u"Tahoma"); }
  com::HRESULT PismoVyska(std::int32_t* n) override { return set(n, 11); }
  com::HRESULT PismoZnakovaSada(std::int32_t* n) override { return set(n, 238); }
  com::HRESULT SpustSQL(const com::WideString& sql) override {
    std::string s = com::toUtf8(sql);
    FSQL.push_back(s);
    FSpustene.push_back(s);
    if (auto it = FChybySQL.find(s); it != FChybySQL.end()) return com::Fail(it->second);
    return com::S_OK;
  }
  com::HRESULT OtevriSQL(const com::WideString& sql, orbeno::IObQuery** q) override {
    std::string s = com::toUtf8(sql);
    FSQL.push_back(s);
    if (auto chyba = FChybySQL.find(s); chyba != FChybySQL.end()) return com::Fail(chyba->second);
    auto it = FOdpovedi.find(s);
    if (it != FOdpovedi.end()) {
      *q = new Query(it->second);
    } else if (FBezOdpovediPrazdne) {
      *q = new Query(Vysledek{});
    } else {
      return com::Fail("fake host: no answer for query: " + s);
    }
    return com::S_OK;
  }
  com::HRESULT Obnov(std::int32_t) override { return com::S_OK; }
  com::HRESULT NajdiRadek(const com::WideString&, const com::Variant&) override { return com::S_OK; }
  com::HRESULT VyberZaznam(std::int32_t, const com::WideString&, com::Variant*, const com::WideString&,
                           const com::WideString&, const com::WideString&, const com::WideString&,
                           bool* changed) override {
    return set(changed, false);
  }
  com::HRESULT HandleAplikace(std::int64_t* h) override { return set(h, std::int64_t(0)); }
  com::HRESULT IkonaAplikace(std::int64_t* h) override { return set(h, std::int64_t(0)); }
  com::HRESULT Informace(const com::WideString&) override { return com::S_OK; }
  com::HRESULT Chyba(const com::WideString& t) override {
    if (FChybaSelze) return com::Fail("the host cannot show messages");
    FChyby.push_back(com::toUtf8(t));
    return com::S_OK;
  }
  com::HRESULT Dotaz(const com::WideString&, std::int32_t, std::int32_t* a) override { return set(a, 1); }
  com::HRESULT OtevriPrehled(std::int32_t n, const com::WideString& t) override {
    FOtevrenePrehledy.emplace_back(n, com::toUtf8(t));
    return com::S_OK;
  }
  com::HRESULT OtevriPrehledCislo(std::int32_t n, bool f) override {
    FOtevrenePrehledyCislo.emplace_back(n, f);
    return com::S_OK;
  }
  com::HRESULT HodnotaZamku(std::int16_t* v) override { return set(v, std::int16_t(1)); }
  com::HRESULT NazevAtributu(const com::WideString& a, com::WideString* n) override { return set(n, a); }
  com::HRESULT KonverzeAtributu(const com::WideString&, com::WideString* v) override { return set(v, u""); }
  com::HRESULT VerzeOrbenou(std::uint64_t* v) override { return set(v, FVerzeOrbenou); }
  com::HRESULT VerzeServeru(std::int32_t* v) override { return set(v, FVerzeServeru); }
  com::HRESULT KodPrikazu(std::int32_t* k) override { return set(k, FKodPrikazu); }
  com::HRESULT DotazTriVolby(const com::WideString&, std::int32_t, std::int32_t* a) override {
    return set(a, 1);
  }
  com::HRESULT Posun(orbeno::IObQuery** q) override {
    *q = nullptr;
    return com::Fail("fake host: no cursor", com::E_NOTIMPL);
  }
  com::HRESULT JmenoPrehledu(com::WideString* s) override { return set(s, com::toWide(FJmenoPrehledu)); }
  com::HRESULT OznaceneDoTabulky(const com::WideString&, bool) override { return com::S_OK; }
  com::HRESULT Vlastnik(orbeno::IOrbeno** o) override {
    *o = FVlastnik.get();
    if (*o) (*o)->AddRef();
    return com::S_OK;
  }
  com::HRESULT Identita(std::int32_t* i) override { return set(i, FIdentita); }
  com::HRESULT VyberZaznamy(std::int32_t, const com::WideString&, const com::WideString&,
                            const com::WideString&, com::WideString* s) override {
    return set(s, u"");
  }
  com::HRESULT ImportSouboru(std::int32_t, const com::WideString&, bool* ok) override {
    return set(ok, true);
  }
  com::HRESULT Tisk(std::int32_t, std::int32_t, const com::WideString&, std::int32_t* s) override {
    return set(s, 0);
  }
  com::HRESULT PrevodNaUnicode(const com::WideString&) override { return com::S_OK; }
  com::HRESULT TextOrbenou(std::int32_t, com::WideString* s) override { return set(s, u""); }

 private:
  // Two type parameters let a literal such as u"001" be assigned to a wide string output. Fields
  // are copied and temporaries moved. The output pointer must not be null.
  template <class T, class V>
  static com::HRESULT set(T* out, V&& v) {
    *out = std::forward<V>(v);
    return com::S_OK;
  }
};

//! A fake whose unanswered queries give no rows: the host over a database that holds nothing asked for.
inline com::ComPtr<Orbeno> NovyPrazdny() {
  com::ComPtr<Orbeno> f = Orbeno::Novy();
  f->FBezOdpovediPrazdne = true;
  return f;
}

//! The plug-in's wrapper over a fake host.
inline TOrbeno Obal(const com::ComPtr<Orbeno>& f) {
  // The wrapper works on the same object as f, so calls that reach the host can be checked in f's
  // lists.
  return TOrbeno(f.get());
}

//! The one application object that widget tests need; created on first use.
inline QApplication& Aplikace() {
  // Qt permits one application object per process, so tests should take it from here and not
  // construct another.
  return TestApp();
}

}  // namespace fake
