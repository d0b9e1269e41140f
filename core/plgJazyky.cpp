#include "plgJazyky.h"

#include <iconv.h>

#include <filesystem>
#include <string_view>

#include "com/WideString.h"
#include "os/Library.h"
#include "plgKonfig.h"
#include "plgOrbeno.h"

namespace {

// The iconv name of a Windows code page number.
std::string NazevKodoveStranky(std::uint32_t cp) {
  if (cp == 0) return "CP1250";  // the library's "default" is the Czech ANSI code page
  if (cp == 65001) return "UTF-8";
  if (cp == 20127) return "ASCII";
  if (cp == 20866) return "KOI8-R";
  if (cp >= 28591 && cp <= 28599) return "ISO-8859-" + std::to_string(cp - 28590);
  return "CP" + std::to_string(cp);
}

// An 8-bit text read in the code page, as UTF-8; empty when the code page is unknown or the text does
// not fit it, so that the Czech text is shown instead of a garbled one.
std::string ZKodoveStranky(const char* text, std::uint32_t cp) {
  if (!text || !*text) return {};
  iconv_t cd = iconv_open("UTF-8", NazevKodoveStranky(cp).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string_view vstup(text);
  std::string vystup(vstup.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(vstup.data());
  std::size_t inLeft = vstup.size();
  char* out = vystup.data();
  std::size_t outLeft = vystup.size();
  std::size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
  iconv_close(cd);
  if (r == static_cast<std::size_t>(-1)) return {};
  vystup.resize(vystup.size() - outLeft);
  return vystup;
}

// Any function of this object file locates the module that the plug-in was linked into.
std::filesystem::path SlozkaModulu() {
  const std::filesystem::path modul = os::modulePath(reinterpret_cast<const void*>(&SlozkaModulu));
  return modul.empty() ? std::filesystem::current_path() : modul.parent_path();
}

std::string ChybaNacteni(const std::string& soubor, const std::string& systemova) {
  return "\001Chyba při načítání jazykového DLL\001\r" + soubor + "\r\r" + systemova;
}

}  // namespace

TplgAktivniJazyk::~TplgAktivniJazyk() {
  os::closeLibrary(FHandle_JazykDLL);
}

std::string TplgJazykPrekladHlasekA::CtiOznam(TplgTxt index) const {
  return ZKodoveStranky(FPreklad(plgCisloHlasky0 + index), 1250);
}

std::string TplgJazykPrekladHlasekCP::CtiOznam(TplgTxt index) const {
  std::uint32_t cp = 0;
  const char* text = FPreklad(plgCisloHlasky0 + index, &cp);
  return ZKodoveStranky(text, cp);
}

std::string TplgJazykPrekladHlasekW::CtiOznam(TplgTxt index) const {
  const char16_t* text = FPreklad(plgCisloHlasky0 + index);
  return text ? com::toUtf8(std::u16string_view(text)) : std::string();
}

std::string TplgJazykPrekladHlasek04::CtiOznam(TplgTxt index) const {
  auto tabulka = TabulkaHlasek();
  return index < tabulka.size() ? tabulka[index].SK : "";
}

std::string TplgJazyky::SouborJazyka(unsigned n) const {
  std::filesystem::path slozka = FSlozka.empty() ? SlozkaModulu() : std::filesystem::path(FSlozka);
  return (slozka / Konfigurace().PluginJazykoveDLL_Ext(n)).string();
}

std::unique_ptr<TplgAktivniJazyk> TplgJazyky::NactiJazyk(unsigned n, std::vector<std::string>& chyby) const {
  const std::string soubor = SouborJazyka(n);
  std::error_code ec;
  if (!std::filesystem::exists(soubor, ec)) {
    if (n == 4) return std::make_unique<TplgJazykPrekladHlasek04>();
    return nullptr;
  }
  std::string chyba;
  void* h = os::openLibrary(soubor, chyba);
  if (!h) {
    chyby.push_back(ChybaNacteni(soubor, chyba));
    return nullptr;
  }
  if (void* f = os::librarySymbol(h, "CtiOznamID", chyba))
    return std::make_unique<TplgJazykPrekladHlasekA>(h, reinterpret_cast<TplgFnCtiOznamID>(f));
  if (void* f = os::librarySymbol(h, "TranslateCP", chyba))
    return std::make_unique<TplgJazykPrekladHlasekCP>(h, reinterpret_cast<TplgFnTranslateCP>(f));
  if (void* f = os::librarySymbol(h, "CtiOznamIDW", chyba))
    return std::make_unique<TplgJazykPrekladHlasekW>(h, reinterpret_cast<TplgFnCtiOznamIDW>(f));
  if (void* f = os::librarySymbol(h, "TranslateW", chyba))
    return std::make_unique<TplgJazykPrekladHlasekW>(h, reinterpret_cast<TplgFnCtiOznamIDW>(f));
  // The reason is the one of the last look-up that failed.
  chyby.push_back(ChybaNacteni(soubor, chyba));
  os::closeLibrary(h);
  return nullptr;
}

bool TplgJazyky::NastavJazyk(const TOrbeno& H, int primarni, int sekundarni) {
  const TplgParJazyku predchozi = FPosledniPar.value_or(TplgParJazyku{});
  if (primarni == -2) primarni = predchozi.Primarni;
  if (sekundarni == -2) sekundarni = predchozi.Sekundarni;
  FObjekty.clear();
  FRezim = TplgRezimHledani::JenTabulka;
  FPosledniPar = TplgParJazyku{primarni, sekundarni};

  // Any value other than 0 and 1 is a language to load, negative ones included.
  const unsigned p = static_cast<unsigned>(primarni);
  const unsigned s = static_cast<unsigned>(sekundarni);
  if (p <= 1) return true;

  std::vector<std::string> chyby;
  auto nacti = [&](unsigned n) {
    if (auto j = NactiJazyk(n, chyby)) FObjekty.emplace_back(std::to_string(n), std::move(j));
  };
  nacti(p);
  if (s != p && sekundarni != -1) nacti(s);
  if (!FObjekty.empty()) FRezim = TplgRezimHledani::NejdrivObjekty;

  // Reported after the state is complete, so a host that fails to show a report leaves it sound.
  if (H)
    for (const std::string& chyba : chyby) H.Chyba(chyba);
  return !FObjekty.empty();
}

bool TplgJazyky::ZmenJazyky(const TOrbeno& H, TplgParJazyku par) {
  if (FPosledniPar == par) return false;
  NastavJazyk(H, par.Primarni, par.Sekundarni);
  return true;
}

void TplgJazyky::Obnov(const TOrbeno& H, const std::optional<TplgParJazyku>& par) {
  if (par) {
    NastavJazyk(H, par->Primarni, par->Sekundarni);
    return;
  }
  FObjekty.clear();
  FRezim = TplgRezimHledani::JenTabulka;
  FPosledniPar.reset();
}

std::string TplgJazyky::Hlaska(TplgTxt index) const {
  auto tabulka = TabulkaHlasek();
  if (index >= tabulka.size()) return {};
  if (FRezim == TplgRezimHledani::NejdrivObjekty)
    for (const auto& [klic, jazyk] : FObjekty)
      if (std::string text = jazyk->CtiOznam(index); !text.empty()) return text;
  return tabulka[index].H;
}

std::vector<std::string> TplgJazyky::NacteneJazyky() const {
  std::vector<std::string> klice;
  for (const auto& [klic, jazyk] : FObjekty) klice.push_back(klic);
  return klice;
}

const TplgAktivniJazyk* TplgJazyky::Jazyk(const std::string& klic) const {
  for (const auto& [k, jazyk] : FObjekty)
    if (k == klic) return jazyk.get();
  return nullptr;
}

TplgJazyky& Jazyky() {
  static TplgJazyky j;
  return j;
}

TplgParJazyku CtiJazykyUzivatele(const TOrbeno& H) {
  TObQuery q = H.OtevriSQL("SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()");
  TplgParJazyku par;
  if (q.Konec()) return par;
  // An unset column keeps the default of its side: Czech, no secondary language.
  if (Variant v = q.Hodnota(0); !v.isNullOrEmpty()) par.Primarni = static_cast<int>(v.toInt64());
  if (Variant v = q.Hodnota(1); !v.isNullOrEmpty()) par.Sekundarni = static_cast<int>(v.toInt64());
  return par;
}

bool VyberJazykyUzivatele(const TOrbeno& H) {
  return Jazyky().ZmenJazyky(H, CtiJazykyUzivatele(H));
}
