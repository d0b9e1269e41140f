/*
 * Fetches the language files one by one within a single portal session and stores them in a
 * folder. StahniJazykoveKnihovny owns the session and the error text, while Stahni does the work
 * between log-in and log-off. A failure stops at the current language, and files already stored
 * stay in place. Whatever standard exception occurs leaves as EPlgChyba with the password blanked
 * out.
 */
#include "plgStahovaniJazyku.h"

#include <filesystem>
#include <system_error>

#include "TwsSoap12.h"
#include "com/FileReplace.h"
#include "plgChyba.h"
#include "plgKonfig.h"

namespace {

// A portal that repeats the password in its answer must not carry it further.
std::string BezHesla(std::string text, const std::string& heslo) {
  if (heslo.empty()) return text;
  // The search resumes behind the three asterisks just written, so a password that itself consists
  // of asterisks cannot make the loop run forever.
  for (std::size_t i = text.find(heslo); i != std::string::npos; i = text.find(heslo, i + 3))
    text.replace(i, heslo.size(), "***");
  return text;
}

void Stahni(TwsSoap12& ws, std::string slozka, const std::function<void(const std::string&)>& radek,
            std::size_t maxVelikost) {
  const std::string& jmeno = Konfigurace().FPluginSystemoveJmeno;
  if (slozka.empty() || slozka.back() != '/') slozka += '/';
  for (const Language& jazyk : ws.GetLanguages()) {
    // Only the number goes into the file name, whatever the portal calls the language.
    if (!jazyk.ID)
      throw EPlgChyba("Portál překladů vrátil jazyk " + jazyk.PubName.value_or("") + " bez čísla.");
    const std::string id = std::to_string(*jazyk.ID);
    radek(jazyk.PubName.value_or("") + " (" + id + ")");
    const TplgBajty obsah = ws.GetLanguageFile(*jazyk.ID, plgDruhJazykovaKnihovnaPluginu);
    if (obsah.size() > maxVelikost)
      throw EPlgChyba("Soubor jazyka " + id + " z portálu překladů má " + std::to_string(obsah.size()) +
                      " bajtů, více než povolených " + std::to_string(maxVelikost) + ".");
    // For language 3 the name ends in "Lng3.zip", right after the plug-in's system name.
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
  bool prihlasen = false;
  try {
    ws.Login(Konfigurace().FPluginSystemoveJmeno, heslo, 2);
    prihlasen = true;
    Stahni(ws, slozka, radek, maxVelikost);
    // Cleared before the regular log-off, so that a failure of that log-off is reported and not
    // answered with a second attempt in the handler below.
    prihlasen = false;
    ws.Logoff();
  } catch (const std::exception& e) {
    if (prihlasen) {
      // The first failure is the one to report; a failing log-off after it adds nothing.
      try {
        ws.Logoff();
      } catch (const std::exception&) {
      }
    }
    throw EPlgChyba(BezHesla(e.what(), heslo));
  }
}
