// The host's interfaces, shared by host and plug-in as the host's SDK would be.
#pragma once
#include <cstdint>

#include "com/Guid.h"
#include "com/HResult.h"
#include "com/Unknown.h"
#include "com/Variant.h"
#include "com/WideString.h"

namespace orbeno {

using com::Guid;
using com::HRESULT;
using com::Variant;
using com::WideString;

inline constexpr Guid IID_IOrbeno{
    0xB14756BC, 0x2A8D, 0x4697, {0xB7, 0x44, 0x53, 0x0D, 0x82, 0xA6, 0x28, 0xDA}};
inline constexpr Guid IID_IObQuery{
    0xBF709E36, 0x6321, 0x492B, {0x9D, 0x76, 0x9C, 0x71, 0x25, 0x89, 0xFA, 0x24}};
inline constexpr Guid IID_IObPlugin2{
    0x473C7D89, 0xF220, 0x497E, {0x8E, 0x8E, 0x9B, 0x19, 0x05, 0xFA, 0xCB, 0x0D}};
inline constexpr Guid IID_IObPlugin3{
    0xB1368F77, 0xDE3D, 0x4EBD, {0xA2, 0x9C, 0x27, 0x11, 0x5B, 0x4D, 0x54, 0x37}};

//! Buttons of the host's question `Dotaz`.
enum DotazTlacitka : std::int32_t { dtAnoNe = 0, dtAnoNeStorno = 1 };
//! Answers of `Dotaz`.
enum DotazOdpoved : std::int32_t { doStorno = 0, doAno = 1, doNe = 2 };

//! A result set of the host: a cursor over rows.
struct IObQuery : com::IUnknown {
  virtual HRESULT Hodnota(std::int32_t column, Variant* value) = 0;
  virtual HRESULT HodnotaJmenem(const WideString& name, Variant* value) = 0;
  virtual HRESULT Konec(bool* atEnd) = 0;
  virtual HRESULT Dalsi() = 0;
  virtual HRESULT PocetRadku(std::int32_t* count) = 0;
  virtual HRESULT Predchozi() = 0;
  //! The column's index, or -1 when the result set has no such column.
  virtual HRESULT NajdiSloupec(const WideString& name, std::int32_t* column) = 0;
  virtual HRESULT Zacatek(bool* atStart) = 0;

 protected:
  ~IObQuery() = default;
};

//! The host service interface handed to the plug-in on every call.
struct IOrbeno : com::IUnknown {
  virtual HRESULT AktualniID(Variant* id) = 0;
  virtual HRESULT OznaceneID(WideString* ids) = 0;
  virtual HRESULT CisloPrehledu(std::int32_t* number) = 0;
  virtual HRESULT AktualniSklad(WideString* warehouse) = 0;
  virtual HRESULT AktualniObdobi(std::int32_t* period) = 0;
  virtual HRESULT PismoJmeno(WideString* name) = 0;
  virtual HRESULT PismoVyska(std::int32_t* height) = 0;
  virtual HRESULT PismoZnakovaSada(std::int32_t* charset) = 0;
  virtual HRESULT SpustSQL(const WideString& sql) = 0;
  virtual HRESULT OtevriSQL(const WideString& sql, IObQuery** result) = 0;
  virtual HRESULT Obnov(std::int32_t mode) = 0;
  virtual HRESULT NajdiRadek(const WideString& column, const Variant& value) = 0;
  //! Single-record selection; `value` is the key in and out, `changed` tells whether it changed. The dialog
  //! searches `searchColumn` for `searchText` (both empty: no search).
  virtual HRESULT VyberZaznam(std::int32_t browse, const WideString& keyColumn, Variant* value,
                              const WideString& condition, const WideString& title,
                              const WideString& searchColumn, const WideString& searchText,
                              bool* changed) = 0;
  virtual HRESULT HandleAplikace(std::int64_t* handle) = 0;
  virtual HRESULT IkonaAplikace(std::int64_t* handle) = 0;
  virtual HRESULT Informace(const WideString& text) = 0;
  virtual HRESULT Chyba(const WideString& text) = 0;
  virtual HRESULT Dotaz(const WideString& text, std::int32_t buttons, std::int32_t* answer) = 0;
  virtual HRESULT OtevriPrehled(std::int32_t number, const WideString& text) = 0;
  virtual HRESULT OtevriPrehledCislo(std::int32_t number, bool flag) = 0;
  virtual HRESULT HodnotaZamku(std::int16_t* value) = 0;
  virtual HRESULT NazevAtributu(const WideString& tableAndAttribute, WideString* name) = 0;
  virtual HRESULT KonverzeAtributu(const WideString& tableAndAttribute, WideString* values) = 0;
  virtual HRESULT VerzeOrbenou(std::uint64_t* version) = 0;
  virtual HRESULT VerzeServeru(std::int32_t* version) = 0;
  virtual HRESULT KodPrikazu(std::int32_t* code) = 0;
  //! 0 cancel, 1 yes, any other value no.
  virtual HRESULT DotazTriVolby(const WideString& text, std::int32_t flags, std::int32_t* answer) = 0;
  virtual HRESULT Posun(IObQuery** cursor) = 0;
  virtual HRESULT JmenoPrehledu(WideString* name) = 0;
  virtual HRESULT OznaceneDoTabulky(const WideString& table, bool flag) = 0;
  virtual HRESULT Vlastnik(IOrbeno** owner) = 0;
  virtual HRESULT Identita(std::int32_t* identity) = 0;
  virtual HRESULT VyberZaznamy(std::int32_t browse, const WideString& keyColumns, const WideString& condition,
                               const WideString& title, WideString* selected) = 0;
  //! kind 1 print forms, 2 filters and descriptions.
  virtual HRESULT ImportSouboru(std::int32_t kind, const WideString& file, bool* ok) = 0;
  virtual HRESULT Tisk(std::int32_t browse, std::int32_t formId, const WideString& condition,
                       std::int32_t* status) = 0;
  virtual HRESULT PrevodNaUnicode(const WideString& tables) = 0;
  virtual HRESULT TextOrbenou(std::int32_t number, WideString* text) = 0;

 protected:
  ~IOrbeno() = default;
};

struct IObPlugin2 : com::IUnknown {
  virtual HRESULT Spust(IOrbeno* host) = 0;

 protected:
  ~IObPlugin2() = default;
};

struct IObPlugin3 : IObPlugin2 {
  virtual HRESULT PartnerIdentification(WideString* text) = 0;
  virtual HRESULT VerzeJadra(float* version) = 0;

 protected:
  ~IObPlugin3() = default;
};

/// The module's exported functions, as the host resolves them.
extern "C" {
using DllGetClassObjectFn = HRESULT (*)(const Guid* classId, const Guid* iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();
using PluginGetSysAndClassNameFn = std::int32_t (*)(char* buffer);
using PluginReadyForSilentInstallFn = void (*)();
}

//! Host commands of the plug-in menu (browse 871).
inline constexpr std::int32_t CisloPrehleduMenuPluginu = 871;

}  // namespace orbeno
