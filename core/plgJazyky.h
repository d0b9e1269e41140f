// Language objects (translations from language libraries or the built-in Slovak) and the selection of
// the user's languages that decides where a message text comes from.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plgTabulkaHlasek.h"

class TOrbeno;

// A language library lies in the folder of the plug-in module under the configuration's name for the
// language ("%sLng%d.DLL"). It exports plain C functions; the first one present, in this order, decides
// the kind of the library:
//
//   const char*     CtiOznamID(uint32_t cislo);                            8-bit text in code page 1250
//   const char*     TranslateCP(uint32_t cislo, uint32_t* kodovaStranka);  8-bit text in the code page the
//                                                                          function writes (0: 1250, 65001:
//                                                                          UTF-8)
//   const char16_t* CtiOznamIDW(uint32_t cislo);                           UTF-16 text
//   const char16_t* TranslateW(uint32_t cislo);                            UTF-16 text
//
// `cislo` is the message number (5000000 + index). The text is zero-terminated, belongs to the library
// and must stay valid until the next call into it; a null pointer or an empty text means "no translation".
extern "C" {
using TplgFnCtiOznamID = const char* (*)(std::uint32_t cislo);
using TplgFnTranslateCP = const char* (*)(std::uint32_t cislo, std::uint32_t* kodovaStranka);
using TplgFnCtiOznamIDW = const char16_t* (*)(std::uint32_t cislo);
}

//! One loaded language: answers a message index with its translation or an empty text.
class TplgAktivniJazyk {
 public:
  //! Takes ownership of the loaded library (or none).
  explicit TplgAktivniJazyk(void* handle) : FHandle_JazykDLL(handle) {}
  //! Unloads the library.
  virtual ~TplgAktivniJazyk();
  TplgAktivniJazyk(const TplgAktivniJazyk&) = delete;
  TplgAktivniJazyk& operator=(const TplgAktivniJazyk&) = delete;
  //! The translated text (UTF-8) of the entry, or empty when the language has none.
  virtual std::string CtiOznam(TplgTxt index) const = 0;

 protected:
  void* FHandle_JazykDLL;
};

//! A library exporting "CtiOznamID": 8-bit texts in code page 1250.
class TplgJazykPrekladHlasekA : public TplgAktivniJazyk {
 public:
  TplgJazykPrekladHlasekA(void* handle, TplgFnCtiOznamID preklad)
      : TplgAktivniJazyk(handle), FPreklad(preklad) {}
  std::string CtiOznam(TplgTxt index) const override;

 private:
  TplgFnCtiOznamID FPreklad;
};

//! A library exporting "TranslateCP": 8-bit texts with the code page to read them in.
class TplgJazykPrekladHlasekCP : public TplgAktivniJazyk {
 public:
  TplgJazykPrekladHlasekCP(void* handle, TplgFnTranslateCP preklad)
      : TplgAktivniJazyk(handle), FPreklad(preklad) {}
  std::string CtiOznam(TplgTxt index) const override;

 private:
  TplgFnTranslateCP FPreklad;
};

//! A library exporting "CtiOznamIDW" or "TranslateW": UTF-16 texts.
class TplgJazykPrekladHlasekW : public TplgAktivniJazyk {
 public:
  TplgJazykPrekladHlasekW(void* handle, TplgFnCtiOznamIDW preklad)
      : TplgAktivniJazyk(handle), FPreklad(preklad) {}
  std::string CtiOznam(TplgTxt index) const override;

 private:
  TplgFnCtiOznamIDW FPreklad;
};

//! Slovak without a library: the table's own Slovak texts.
class TplgJazykPrekladHlasek04 : public TplgAktivniJazyk {
 public:
  TplgJazykPrekladHlasek04() : TplgAktivniJazyk(nullptr) {}
  std::string CtiOznam(TplgTxt index) const override;
};

//! Where `Hlaska` takes its texts from.
enum class TplgRezimHledani { JenTabulka, NejdrivObjekty };

//! The user's primary and secondary language (host numbers; 0 and 1 are Czech, -1 no secondary).
struct TplgParJazyku {
  int Primarni = 1;
  int Sekundarni = -1;
  friend bool operator==(const TplgParJazyku&, const TplgParJazyku&) = default;
};

//! The language state of the process: loaded language objects, look-up mode, the pair applied last.
class TplgJazyky {
 public:
  //! Releases all language objects and loads those of the pair (-2 keeps the value applied last);
  //! a failing library is reported to H once and skipped. True when a language object is in use or
  //! the primary language is Czech.
  bool NastavJazyk(const TOrbeno& H, int primarni, int sekundarni);
  //! Applies the pair unless it equals the pair applied last; true when it was applied.
  bool ZmenJazyky(const TOrbeno& H, TplgParJazyku par);
  //! Returns to a pair remembered before a temporary selection: that pair again, or with none the state
  //! before any selection (Czech from the table, no pair applied).
  void Obnov(const TOrbeno& H, const std::optional<TplgParJazyku>& par);
  //! The message in the selected languages, the Czech text when none of them has it.
  std::string Hlaska(TplgTxt index) const;

  TplgRezimHledani Rezim() const { return FRezim; }
  //! The pair applied last; none before the first selection.
  std::optional<TplgParJazyku> PosledniPar() const { return FPosledniPar; }
  //! The keys (language numbers as text) of the loaded language objects, in loading order.
  std::vector<std::string> NacteneJazyky() const;
  //! The language object loaded under this key, or null.
  const TplgAktivniJazyk* Jazyk(const std::string& klic) const;

  //! Folder of the language libraries; empty (the default) means the folder of the plug-in module.
  void NastavSlozku(std::string slozka) { FSlozka = std::move(slozka); }
  //! Full path of the language library for language n.
  std::string SouborJazyka(unsigned n) const;

 private:
  std::unique_ptr<TplgAktivniJazyk> NactiJazyk(unsigned n, std::vector<std::string>& chyby) const;

  std::vector<std::pair<std::string, std::unique_ptr<TplgAktivniJazyk>>> FObjekty;
  TplgRezimHledani FRezim = TplgRezimHledani::JenTabulka;
  std::optional<TplgParJazyku> FPosledniPar;
  std::string FSlozka;
};

//! The process's language state, used by `Hlaska`.
TplgJazyky& Jazyky();

//! The user's languages from TabUziv; without a row primary 1 and secondary -1.
TplgParJazyku CtiJazykyUzivatele(const TOrbeno& H);
//! Reads the user's languages and applies them unless unchanged; true when the catalog texts must be
//! translated again.
bool VyberJazykyUzivatele(const TOrbeno& H);
