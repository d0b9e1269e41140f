// The download of the language libraries without the form: what the portal may not hand over.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "TestovaciPortal.h"
#include "TwsSoap12.h"
#include "plgStahovaniJazyku.h"

namespace {

using nlohmann::json;

std::string Stahnout(const portal::TPortal& p, const std::string& slozka, std::vector<std::string>& radky,
                     std::size_t max = plgMaxVelikostSouboruJazyka,
                     const std::string& heslo = portal::kHeslo) {
  auto ws = VytvorKlientaPortalu(NactiNastaveniPortalu(p.Nastaveni()), 1u << 20);
  try {
    StahniJazykoveKnihovny(
        *ws, slozka, heslo, [&](const std::string& r) { radky.push_back(r); }, max);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no failure)";
}

TEST(StahniJazykoveKnihovny, AFileAboveTheLimitIsRefusedAndNotWritten) {
  portal::TPortal p;
  QTemporaryDir slozka;
  std::vector<std::string> radky;
  // The limit passed below is one byte under the real size, the smallest excess that must be
  // refused.
  const auto velikost = std::filesystem::file_size(portal::SouborJazyka(12));
  EXPECT_EQ(Stahnout(p, slozka.path().toStdString(), radky, velikost - 1),
            "Soubor jazyka 12 z portálu překladů má " + std::to_string(velikost) +
                " bajtů, více než povolených " + std::to_string(velikost - 1) + ".");
  EXPECT_EQ(radky, std::vector<std::string>{"Deutsch (12)"});
  EXPECT_TRUE(portal::Soubory(slozka.path().toStdString()).empty());
  EXPECT_EQ(p.Operace().back(), "Logoff");
}

TEST(StahniJazykoveKnihovny, OnlyTheNumberOfALanguageNamesItsFile) {
  // The first language has a usable ID but names that would climb out of the folder; the second
  // has no ID and stops the run.
  portal::TPortal p(json{
      {"languages",
       {{{"xml", "<Language><ID>12</ID><SysName>../../x</SysName><PubName>../Deutsch</PubName></Language>"},
         {"ID", 12},
         {"file", portal::SouborJazyka(12)}},
        {{"xml", "<Language><SysName>pl</SysName><PubName>Polski</PubName></Language>"}}}}});
  QTemporaryDir slozka;
  std::vector<std::string> radky;
  EXPECT_EQ(Stahnout(p, slozka.path().toStdString(), radky),
            "Portál překladů vrátil jazyk Polski bez čísla.");
  // The name is built from ID 12 alone, and the file saved before the failure stays in the folder.
  EXPECT_EQ(portal::Soubory(slozka.path().toStdString()),
            std::vector<std::string>{"PlugVorkan62UniKaprolintLng12.zip"});
  ASSERT_GE(radky.size(), 1u);
  // The published name is only displayed, so it appears unchanged.
  EXPECT_EQ(radky[0], "../Deutsch (12)");
  EXPECT_EQ(p.Operace().back(), "Logoff");
}

TEST(StahniJazykoveKnihovny, ARefusedLoginThatOpenedASessionIsLoggedOffFrom) {
  portal::TPortal p(json{{"sessionOnRefusal", true}});
  QTemporaryDir slozka;
  std::vector<std::string> radky;
  EXPECT_EQ(Stahnout(p, slozka.path().toStdString(), radky, plgMaxVelikostSouboruJazyka, "špatné heslo"),
            "Neplatné přihlašovací údaje.");
  const auto r = p.Pozadavky();
  ASSERT_EQ(p.Operace(), (std::vector<std::string>{"Login", "Logoff"}));
  EXPECT_EQ(r[1]["cookie"].get<std::string>().rfind("PortalSession=", 0), 0u)
      << "in the refused login's session";
  EXPECT_TRUE(radky.empty());
  EXPECT_TRUE(portal::Soubory(slozka.path().toStdString()).empty());
}

}  // namespace
