// A small stand-in for the host for the tests of messages, language selection and failure display:
// it answers SQL by exact text (rows or a failure text), records SQL and error messages, and can be
// told to fail when asked to show an error.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "com/ErrorInfo.h"
#include "com/Unknown.h"
#include "orbeno/IOrbeno.h"
#include "plgOrbeno.h"

namespace hlasky_test {

using com::HRESULT;
using com::S_OK;
using com::Variant;
using com::WideString;

using Radky = std::vector<std::vector<Variant>>;

// A query result held in memory: a cursor that starts on the first row and moves only forward.
// Reading by column name and stepping back are not implemented, so code run against it has to read
// by column index.
class FakeQuery : public com::RefCounted<orbeno::IObQuery> {
 public:
  explicit FakeQuery(Radky radky) : radky_(std::move(radky)) {}
  HRESULT QueryInterface(const com::Guid& iid, void** out) override {
    if (iid == com::IID_IUnknown || iid == orbeno::IID_IObQuery) {
      // By the COM rule the caller receives its own reference, so the count goes up before the
      // pointer is handed out.
      AddRef();
      *out = static_cast<orbeno::IObQuery*>(this);
      return S_OK;
    }
    *out = nullptr;
    return com::E_NOINTERFACE;
  }
  HRESULT Hodnota(std::int32_t column, Variant* value) override {
    // The order of the tests matters: the row is checked before it is indexed, and a negative
    // column is refused before the cast would turn it into a huge number. The width is that of the
    // current row, so rows may differ in length.
    if (radek_ >= radky_.size() || column < 0 || std::size_t(column) >= radky_[radek_].size())
      return com::Fail("no such value");
    *value = radky_[radek_][column];
    return S_OK;
  }
  HRESULT HodnotaJmenem(const WideString&, Variant*) override { return com::E_NOTIMPL; }
  HRESULT Konec(bool* atEnd) override {
    *atEnd = radek_ >= radky_.size();
    return S_OK;
  }
  // Moves without a limit; past the last row Konec stays true and Hodnota fails.
  HRESULT Dalsi() override {
    ++radek_;
    return S_OK;
  }
  // Counts all rows, wherever the cursor stands.
  HRESULT PocetRadku(std::int32_t* count) override {
    *count = std::int32_t(radky_.size());
    return S_OK;
  }
  HRESULT Predchozi() override { return com::E_NOTIMPL; }
  // Finds no column, yet reports success: -1 is the answer, not an error.
  HRESULT NajdiSloupec(const WideString&, std::int32_t* column) override {
    *column = -1;
    return S_OK;
  }
  // For an empty result both Zacatek and Konec are true from the start.
  HRESULT Zacatek(bool* atStart) override {
    *atStart = radek_ == 0;
    return S_OK;
  }

 private:
  Radky radky_;
  std::size_t radek_ = 0;
};

class FakeHost : public com::RefCounted<orbeno::IOrbeno> {
 public:
  //! The host's answer to an SQL text: rows, or a failure with this text.
  struct Odpoved {
    Radky radky;
    // When set, even to an empty text, the call fails and the rows are ignored.
    std::optional<std::string> chyba;
  };

  std::int32_t cisloPrehledu = 45;
  std::int32_t kodPrikazu = 0;
  // Keyed by the exact UTF-8 text; a single different space or line break misses the entry.
  // Writing through operator[] creates an answer with no rows and no failure.
  std::map<std::string, Odpoved> odpovedi;
  //! The failure text of every SQL text without an answer; none: an empty result.
  std::optional<std::string> chybaSql;
  // Makes Chyba fail; the message is then not added to chyby.
  bool chybaSelze = false;
  // Every SQL text in the order received, including those that were answered with a failure.
  std::vector<std::string> sql;
  std::vector<std::string> chyby;

  //! A host reference as the plug-in holds it (this object stays alive with the caller's reference).
  TOrbeno orbeno() { return TOrbeno(this); }

  HRESULT QueryInterface(const com::Guid& iid, void** out) override {
    if (iid == com::IID_IUnknown || iid == orbeno::IID_IOrbeno) {
      AddRef();
      *out = static_cast<orbeno::IOrbeno*>(this);
      return S_OK;
    }
    *out = nullptr;
    return com::E_NOINTERFACE;
  }
  // Rows set for the text have no effect here; only its failure text counts.
  HRESULT SpustSQL(const WideString& text) override {
    Odpoved o = odpoved(text);
    return o.chyba ? com::Fail(*o.chyba) : S_OK;
  }
  HRESULT OtevriSQL(const WideString& text, orbeno::IObQuery** result) override {
    // This is a copy of the stored answer, so moving its rows into the query leaves the map intact
    // and the same SQL can be opened again with the same rows.
    Odpoved o = odpoved(text);
    // On failure the result pointer is left unwritten; on success the caller owns the new query's
    // reference.
    if (o.chyba) return com::Fail(*o.chyba);
    *result = new FakeQuery(std::move(o.radky));
    return S_OK;
  }
  HRESULT Chyba(const WideString& text) override {
    if (chybaSelze) return com::Fail("the host cannot show messages");
    chyby.push_back(com::toUtf8(text));
    return S_OK;
  }
  HRESULT CisloPrehledu(std::int32_t* n) override { return ret(n, cisloPrehledu); }
  HRESULT KodPrikazu(std::int32_t* n) override { return ret(n, kodPrikazu); }

  // Everything else answers with an empty value.
  HRESULT AktualniID(Variant* v) override { return ret(v, Variant()); }
  HRESULT OznaceneID(WideString* s) override { return ret(s, WideString()); }
  HRESULT AktualniSklad(WideString* s) override { return ret(s, WideString()); }
  HRESULT AktualniObdobi(std::int32_t* n) override { return ret(n, 0); }
  HRESULT PismoJmeno(WideString* s) override { return ret(s, WideString(u"Tahoma")); }
  HRESULT PismoVyska(std::int32_t* n) override { return ret(n, 0); }
  HRESULT PismoZnakovaSada(std::int32_t* n) override { return ret(n, 0); }
  HRESULT Obnov(std::int32_t) override { return S_OK; }
  HRESULT NajdiRadek(const WideString&, const Variant&) override { return S_OK; }
  HRESULT VyberZaznam(std::int32_t, const WideString&, Variant*, const WideString&, const WideString&,
                      const WideString&, const WideString&, bool* changed) override {
    return ret(changed, false);
  }
  HRESULT HandleAplikace(std::int64_t* h) override { return ret(h, std::int64_t(0)); }
  HRESULT IkonaAplikace(std::int64_t* h) override { return ret(h, std::int64_t(0)); }
  HRESULT Informace(const WideString&) override { return S_OK; }
  HRESULT Dotaz(const WideString&, std::int32_t, std::int32_t* a) override { return ret(a, 0); }
  HRESULT OtevriPrehled(std::int32_t, const WideString&) override { return S_OK; }
  HRESULT OtevriPrehledCislo(std::int32_t, bool) override { return S_OK; }
  HRESULT HodnotaZamku(std::int16_t* v) override { return ret(v, std::int16_t(0)); }
  HRESULT NazevAtributu(const WideString&, WideString* s) override { return ret(s, WideString()); }
  HRESULT KonverzeAtributu(const WideString&, WideString* s) override { return ret(s, WideString()); }
  // Versions that pass the run's version checks (host 2.0 of 2017-09-14, SQL Server 2014).
  HRESULT VerzeOrbenou(std::uint64_t* v) override { return ret(v, std::uint64_t(0x0200'20170914ull)); }
  HRESULT VerzeServeru(std::int32_t* v) override { return ret(v, 0x0C000000); }
  HRESULT DotazTriVolby(const WideString&, std::int32_t, std::int32_t* a) override { return ret(a, 0); }
  HRESULT Posun(orbeno::IObQuery** c) override { return ret(c, static_cast<orbeno::IObQuery*>(nullptr)); }
  HRESULT JmenoPrehledu(WideString* s) override { return ret(s, WideString()); }
  HRESULT OznaceneDoTabulky(const WideString&, bool) override { return S_OK; }
  HRESULT Vlastnik(orbeno::IOrbeno** o) override { return ret(o, static_cast<orbeno::IOrbeno*>(nullptr)); }
  HRESULT Identita(std::int32_t* n) override { return ret(n, 0); }
  HRESULT VyberZaznamy(std::int32_t, const WideString&, const WideString&, const WideString&,
                       WideString* s) override {
    return ret(s, WideString());
  }
  HRESULT ImportSouboru(std::int32_t, const WideString&, bool* ok) override { return ret(ok, false); }
  HRESULT Tisk(std::int32_t, std::int32_t, const WideString&, std::int32_t* s) override { return ret(s, 0); }
  HRESULT PrevodNaUnicode(const WideString&) override { return S_OK; }
  HRESULT TextOrbenou(std::int32_t, WideString* s) override { return ret(s, WideString()); }

 private:
  // Two type parameters let the value differ from the target, so a plain 0 can fill a 32-bit
  // number; the assignment converts it. The out pointer is not checked and must not be null.
  template <class T, class V>
  static HRESULT ret(T* out, V value) {
    *out = value;
    return S_OK;
  }
  Odpoved odpoved(const WideString& text) {
    std::string s = com::toUtf8(text);
    // Recorded before the look-up, so texts without an answer also show up in sql.
    sql.push_back(s);
    if (auto it = odpovedi.find(s); it != odpovedi.end()) return it->second;
    // An entry in odpovedi wins over chybaSql. Without either, the optional is empty and the call
    // succeeds with no rows.
    return Odpoved{{}, chybaSql};
  }
};

//! Creates a fake host; the returned pointer owns the one reference.
inline com::ComPtr<FakeHost> NovyHost() {
  return com::ComPtr<FakeHost>::adopt(new FakeHost());
}

}  // namespace hlasky_test
