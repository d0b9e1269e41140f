#include "plgStahovaniJazyku.h"

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "TwsSoap12.h"
#include "com/FileReplace.h"
#include "plgChyba.h"
#include "plgKonfig.h"
#include "plgTextPortalu.h"

namespace {

// A portal that repeats the password in its answer must not carry it further.
// (The portal's texts reach this with their control characters replaced; so is the password looked for.)
std::string BezHesla(std::string text, const std::string& heslo) {
  for (const std::string& h : {heslo, BezRidicichZnaku(heslo)}) {
    if (h.empty()) continue;
    for (std::size_t i = text.find(h); i != std::string::npos; i = text.find(h, i + 3))
      text.replace(i, h.size(), "***");
  }
  return text;
}

std::uint64_t Cislo(std::string_view b, std::size_t i, int bajtu) {
  std::uint64_t v = 0;
  for (int k = bajtu - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[i + k]);
  return v;
}

// The packed library of a language is a ZIP archive, whole: it begins with the header of its first
// member and ends with the record that closes its central directory; that directory lists at least one
// member and lies inside the file, before the record. An empty answer, a page of text or an archive cut
// short is none of that.
bool JeArchivZip(std::string_view b) {
  constexpr std::size_t kKonec = 22, kMaxKomentar = 0xFFFF;
  if (b.size() < 30 + kKonec || b.substr(0, 4) != std::string_view("PK\x03\x04", 4)) return false;
  const std::size_t od = b.size() - kKonec, po = b.size() > kKonec + kMaxKomentar ? od - kMaxKomentar : 0;
  for (std::size_t i = od + 1; i-- > po;) {
    if (b.substr(i, 4) != std::string_view("PK\x05\x06", 4) || i + kKonec + Cislo(b, i + 20, 2) != b.size())
      continue;
    std::uint64_t pocet = Cislo(b, i + 10, 2), velikost = Cislo(b, i + 12, 4), zacatek = Cislo(b, i + 16, 4);
    std::size_t konecAdresare = i;
    if (pocet == 0xFFFF || velikost == 0xFFFFFFFF || zacatek == 0xFFFFFFFF) {
      // ZIP64: the locator just before the record names the record of 64-bit values.
      if (i < 20 || b.substr(i - 20, 4) != std::string_view("PK\x06\x07", 4)) return false;
      const std::uint64_t z64 = Cislo(b, i - 20 + 8, 8);
      if (z64 + 56 > i - 20 || b.substr(z64, 4) != std::string_view("PK\x06\x06", 4)) return false;
      pocet = Cislo(b, z64 + 32, 8), velikost = Cislo(b, z64 + 40, 8), zacatek = Cislo(b, z64 + 48, 8);
      konecAdresare = z64;
    }
    return pocet > 0 && zacatek < konecAdresare && velikost <= konecAdresare - zacatek &&
           b.substr(zacatek, 4) == std::string_view("PK\x01\x02", 4);
  }
  return false;
}

void Stahni(TwsSoap12& ws, std::string slozka, const std::function<void(const std::string&)>& radek,
            std::size_t maxVelikost) {
  const std::string& jmeno = Konfigurace().FPluginSystemoveJmeno;
  if (slozka.empty() || slozka.back() != '/') slozka += '/';
  for (const Language& jazyk : ws.GetLanguages()) {
    // Only the number goes into the file name, whatever the portal calls the language.
    // Its name is shown as text, whatever it holds.
    const std::string nazev = BezRidicichZnaku(jazyk.PubName.value_or(""));
    if (!jazyk.ID) throw EPlgChyba("Portál překladů vrátil jazyk " + nazev + " bez čísla.");
    const std::string id = std::to_string(*jazyk.ID);
    radek(nazev + " (" + id + ")");
    const TplgBajty obsah = ws.GetLanguageFile(*jazyk.ID, plgDruhJazykovaKnihovnaPluginu);
    if (obsah.size() > maxVelikost)
      throw EPlgChyba("Soubor jazyka " + id + " z portálu překladů má " + std::to_string(obsah.size()) +
                      " bajtů, více než povolených " + std::to_string(maxVelikost) + ".");
    // What is not a library never takes the place of one the folder may hold.
    if (obsah.empty())
      throw EPlgChyba("Soubor jazyka " + id + " z portálu překladů je prázdný; nebyl uložen.");
    if (!JeArchivZip(obsah))
      throw EPlgChyba("Soubor jazyka " + id + " z portálu překladů není archiv ZIP; nebyl uložen.");
    const std::string soubor = slozka + jmeno + "Lng" + id + ".zip";
    try {
      com::replaceFile(soubor, obsah);
    } catch (const std::system_error& e) {
      throw EPlgChyba(std::string("Soubor jazyka nelze uložit: ") + e.what());
    }
    radek(soubor + " (" + std::to_string(obsah.size()) + " bytes)");
    radek("");
  }
}

}  // namespace

void StahniJazykoveKnihovny(TwsSoap12& ws, const std::string& slozka, const std::string& heslo,
                            const std::function<void(const std::string&)>& radek, std::size_t maxVelikost) {
  // The first failure is the one to report; a failing log-off after it adds nothing.
  const auto odhlas = [&ws] {
    try {
      ws.Logoff();
    } catch (const std::exception&) {
    }
  };
  try {
    ws.Login(Konfigurace().FPluginSystemoveJmeno, heslo, 2);
  } catch (const std::exception& e) {
    // A portal may open a session also for a login it refuses; that session is closed all the same.
    if (ws.MaRelaci()) odhlas();
    throw EPlgChyba(BezHesla(e.what(), heslo));
  }
  try {
    Stahni(ws, slozka, radek, maxVelikost);
  } catch (const std::exception& e) {
    odhlas();
    throw EPlgChyba(BezHesla(e.what(), heslo));
  }
  try {
    ws.Logoff();
  } catch (const std::exception& e) {
    throw EPlgChyba(BezHesla(e.what(), heslo));
  }
}
