// The language selection against the test language libraries, loaded through the real loading path.
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeOrbeno.h"
#include "plgHlasky.h"
#include "plgJazyky.h"

namespace {

// Drives TplgJazyky with pairs of language numbers and checks which language objects end up
// loaded, which text each message number yields and which errors reach the fake host. The first
// fixture owns its own selection object, pointed at the folder of test libraries. The later tests
// go through the process-wide Jazyky() and the SQL query that reads a user's pair, so their
// fixture resets that object before and after. Within a case the order of calls matters, because
// each selection replaces the objects, and may reuse the pair, left by the one before.
const std::string SlozkaJazyku = PLG_TEST_JAZYKY_DIR;
// Expected start of a load error; the file path, two \r and the system's reason follow it. An
// octal escape takes three digits at most, so the C of "Chyba" stays a letter, which \x01 would
// swallow as a hex digit.
const std::string ZacatekChyby = "\001Chyba při načítání jazykového DLL\001\r";

std::string Soubor(int n) {
  return SlozkaJazyku + "/PlugVorkan62UniKaprolintLng" + std::to_string(n) + ".DLL";
}

class VyberJazyka : public ::testing::Test {
 protected:
  VyberJazyka() { jazyky.NastavSlozku(SlozkaJazyku); }
  bool Nastav(int p, int s) { return jazyky.NastavJazyk(fake::Obal(host), p, s); }
  std::vector<std::string> Klice() const { return jazyky.NacteneJazyky(); }

  com::ComPtr<fake::Orbeno> host = fake::NovyPrazdny();
  TplgJazyky jazyky;
};

TEST_F(VyberJazyka, LooksForTheLibraryUnderTheSystemNameInTheModulesFolder) {
  EXPECT_EQ(jazyky.SouborJazyka(3), Soubor(3));
  // Without an override the folder is the one of the module the plug-in is linked into: here the test
  // program.
  TplgJazyky vychozi;
  // Linux resolves this link to the running program's own path, which gives the expected folder
  // without relying on the working directory.
  auto program = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(vychozi.SouborJazyka(12), (program.parent_path() / "PlugVorkan62UniKaprolintLng12.DLL").string());
}

TEST_F(VyberJazyka, KindAReadsCodePage1250AndFallsBackToCzechForEmptyAnswers) {
  EXPECT_TRUE(Nastav(3, -1));
  EXPECT_EQ(jazyky.Rezim(), TplgRezimHledani::NejdrivObjekty);
  ASSERT_EQ(Klice(), std::vector<std::string>{"3"});
  // The library exports TranslateW too; CtiOznamID comes first and decides the kind.
  EXPECT_NE(dynamic_cast<const TplgJazykPrekladHlasekA*>(jazyky.Jazyk("3")), nullptr);
  EXPECT_EQ(jazyky.Hlaska(3), "Zapisać zmiany ?");
  EXPECT_EQ(jazyky.Hlaska(13), "Usuń");
  EXPECT_EQ(jazyky.Hlaska(60), "Nieznana akcja!");
  EXPECT_EQ(jazyky.Hlaska(7), "(není)");                                                // empty text
  EXPECT_EQ(jazyky.Hlaska(8), "Plugin vyžaduje minimální verzi Orbenou \001%s\001 !");  // null pointer
  EXPECT_TRUE(host->FChyby.empty());
}

TEST_F(VyberJazyka, KindCpReadsEachTextInTheCodePageItNames) {
  EXPECT_TRUE(Nastav(5, -1));
  EXPECT_NE(dynamic_cast<const TplgJazykPrekladHlasekCP*>(jazyky.Jazyk("5")), nullptr);
  // Cyrillic here and Greek for message 10 come from the same library, so the code page has to be
  // applied per text and not once per library.
  EXPECT_EQ(jazyky.Hlaska(60), "Неизвестное действие!");
  EXPECT_EQ(jazyky.Hlaska(2), "Отмена");
  EXPECT_EQ(jazyky.Hlaska(10), "Ελληνικά");
  EXPECT_EQ(jazyky.Hlaska(13), "Usuń");    // code page 0: the default 1250
  EXPECT_EQ(jazyky.Hlaska(15), "Zavřít");  // an unknown code page: Czech rather than a garbled text
  EXPECT_EQ(jazyky.Hlaska(1), "OK");
}

TEST_F(VyberJazyka, KindWReadsUtf16ThroughEitherExport) {
  EXPECT_TRUE(Nastav(6, -1));
  EXPECT_NE(dynamic_cast<const TplgJazykPrekladHlasekW*>(jazyky.Jazyk("6")), nullptr);
  EXPECT_EQ(jazyky.Hlaska(60), "Unknown action!");
  EXPECT_EQ(jazyky.Hlaska(8), "The plug-in needs Orbenou version \001%s\001 at least!");
  // The check mark does not exist in code page 1250, so this text survives only if UTF-16 is
  // converted without a detour through that page.
  EXPECT_EQ(jazyky.Hlaska(161), "Trigger changed in the database ✓");
  EXPECT_EQ(jazyky.Hlaska(1), "OK");

  EXPECT_TRUE(Nastav(7, -1));
  EXPECT_NE(dynamic_cast<const TplgJazykPrekladHlasekW*>(jazyky.Jazyk("7")), nullptr);
  EXPECT_EQ(jazyky.Hlaska(60), "Unbekannte Aktion!");
  EXPECT_EQ(jazyky.Hlaska(85), "Nein");
  // Czech from the German library: message 84 falls back to the table although its neighbour 85 is
  // translated, so the fallback works per message.
  EXPECT_EQ(jazyky.Hlaska(84), "Ano");
}

TEST_F(VyberJazyka, AFailingLibraryIsReportedOnceAndSkipped) {
  const struct {
    const char* nazev;
    int jazyk;
    std::string duvod;  // part of the system's error text
  } pripady[] = {
      {"cannot_be_loaded", 8, "undefined symbol: plgFunkceKteraNikdeNeni"},
      {"none_of_the_exports", 9, "TranslateW"},
  };
  for (const auto& p : pripady) {
    auto h = fake::NovyPrazdny();
    EXPECT_FALSE(jazyky.NastavJazyk(fake::Obal(h), p.jazyk, -1)) << p.nazev;
    EXPECT_EQ(jazyky.Rezim(), TplgRezimHledani::JenTabulka) << p.nazev;
    EXPECT_TRUE(Klice().empty()) << p.nazev;
    ASSERT_EQ(h->FChyby.size(), 1u) << p.nazev;
    const std::string zacatek = ZacatekChyby + Soubor(p.jazyk) + "\r\r";
    EXPECT_EQ(h->FChyby[0].substr(0, zacatek.size()), zacatek) << p.nazev;
    EXPECT_NE(h->FChyby[0].find(p.duvod, zacatek.size()), std::string::npos) << h->FChyby[0];
    EXPECT_EQ(jazyky.Hlaska(60), "Neznámá akce!") << p.nazev;
  }
}

TEST_F(VyberJazyka, TheSecondaryLanguageAnswersWhatThePrimaryLeavesEmpty) {
  EXPECT_TRUE(Nastav(3, 6));
  EXPECT_EQ(Klice(), (std::vector<std::string>{"3", "6"}));
  // The look-up goes primary, secondary, then Czech table. Message 60 stops at library 3; message
  // 7 is empty there, so library 6 answers "(none)" instead of the Czech "(není)".
  EXPECT_EQ(jazyky.Hlaska(60), "Nieznana akcja!");
  EXPECT_EQ(jazyky.Hlaska(7), "(none)");
  EXPECT_EQ(jazyky.Hlaska(2), "Storno");
}

TEST_F(VyberJazyka, AFailingPrimaryLeavesTheSecondaryInUse) {
  EXPECT_TRUE(Nastav(8, 4));
  EXPECT_EQ(host->FChyby.size(), 1u);
  EXPECT_EQ(Klice(), std::vector<std::string>{"4"});
  EXPECT_EQ(jazyky.Hlaska(3), "Uložiť zmeny ?");
}

TEST_F(VyberJazyka, Language4WithoutALibraryGivesTheTablesSlovak) {
  EXPECT_TRUE(Nastav(4, -1));
  const TplgAktivniJazyk* sk = jazyky.Jazyk("4");
  ASSERT_NE(dynamic_cast<const TplgJazykPrekladHlasek04*>(sk), nullptr);
  EXPECT_EQ(jazyky.Hlaska(3), "Uložiť zmeny ?");
  EXPECT_EQ(jazyky.Hlaska(13), "Zrušiť");
  EXPECT_EQ(jazyky.Hlaska(61), "Je potrebné spustiť inštalácia pluginu!");
  // Entries without Slovak: the Slovak object answers empty, the Czech text is shown.
  EXPECT_EQ(sk->CtiOznam(121), "");
  EXPECT_EQ(jazyky.Hlaska(121), "Záznam je blokován jiným uživatelem - nelze smazat!");
  EXPECT_EQ(jazyky.Hlaska(1), "OK");
  EXPECT_TRUE(host->FChyby.empty());
}

TEST_F(VyberJazyka, SelectionEdgeCases) {
  const struct {
    const char* nazev;
    int p, s;
    bool vysledek;
    std::vector<std::string> klice;
  } pripady[] = {
      {"czech_0_ignores_the_secondary", 0, 3, true, {}},
      {"czech_1_ignores_the_secondary", 1, 3, true, {}},
      {"same_secondary_loaded_once", 3, 3, true, {"3"}},
      {"language_without_library_adds_nothing", 12, -1, false, {}},
      {"negative_primary_counts_as_a_language", -1, 4, true, {"4"}},
      {"secondary_without_library", 3, 12, true, {"3"}},
  };
  for (const auto& p : pripady) {
    EXPECT_EQ(Nastav(p.p, p.s), p.vysledek) << p.nazev;
    EXPECT_EQ(Klice(), p.klice) << p.nazev;
    EXPECT_EQ(jazyky.Rezim(),
              p.klice.empty() ? TplgRezimHledani::JenTabulka : TplgRezimHledani::NejdrivObjekty)
        << p.nazev;
    EXPECT_EQ(jazyky.PosledniPar(), (TplgParJazyku{p.p, p.s})) << p.nazev;
  }
  EXPECT_TRUE(host->FChyby.empty());
}

TEST_F(VyberJazyka, MinusTwoKeepsTheValueAppliedLast) {
  Nastav(3, 6);
  // The -2 is replaced by the stored value before the pair is applied: {3, 6} becomes {3, -1},
  // then (5, -2) gives {5, -1}, and (-2, 6) gives {5, 6}.
  Nastav(-2, -1);
  EXPECT_EQ(Klice(), std::vector<std::string>{"3"});
  Nastav(5, -2);
  EXPECT_EQ(jazyky.PosledniPar(), (TplgParJazyku{5, -1}));
  Nastav(-2, 6);
  EXPECT_EQ(Klice(), (std::vector<std::string>{"5", "6"}));
}

TEST_F(VyberJazyka, ANewSelectionReleasesTheLanguagesOfTheOldOne) {
  Nastav(3, 6);
  EXPECT_TRUE(Nastav(1, -1));
  EXPECT_TRUE(Klice().empty());
  EXPECT_EQ(jazyky.Rezim(), TplgRezimHledani::JenTabulka);
  EXPECT_EQ(jazyky.Hlaska(60), "Neznámá akce!");
}

TEST_F(VyberJazyka, TheSamePairTwiceLoadsNothingAgain) {
  EXPECT_TRUE(jazyky.ZmenJazyky(fake::Obal(host), {9, 3}));
  const TplgAktivniJazyk* prvni = jazyky.Jazyk("3");
  ASSERT_NE(prvni, nullptr);
  EXPECT_EQ(host->FChyby.size(), 1u);

  EXPECT_FALSE(jazyky.ZmenJazyky(fake::Obal(host), {9, 3}));
  EXPECT_EQ(jazyky.Jazyk("3"), prvni);
  EXPECT_EQ(host->FChyby.size(), 1u);  // the failing library is not tried, nor reported, again

  EXPECT_TRUE(jazyky.ZmenJazyky(fake::Obal(host), {9, -1}));
  EXPECT_EQ(host->FChyby.size(), 2u);
  EXPECT_TRUE(Klice().empty());
}

// ---- the user's languages from the host ----

const std::string SqlJazyky = "SELECT Jazyk, Jazyk2 FROM TabUziv WHERE LoginName = SUSER_SNAME()";

TEST(CtiJazykyUzivatele, ReadsThePairOfTheFirstRowWithDefaultsForWhatIsMissing) {
  using com::Variant;
  const struct {
    const char* nazev;
    std::vector<std::vector<com::Variant>> radky;
    TplgParJazyku par;
  } pripady[] = {
      {"no_row_is_czech", {}, {1, -1}},
      {"both_languages", {{Variant(3), Variant(6)}, {Variant(4), Variant(5)}}, {3, 6}},
      {"null_secondary", {{Variant(4), Variant::null()}}, {4, -1}},
      {"null_primary", {{Variant::null(), Variant(6)}}, {1, 6}},
  };
  for (const auto& p : pripady) {
    auto host = fake::NovyPrazdny();
    host->FOdpovedi[SqlJazyky].radky = p.radky;
    EXPECT_EQ(CtiJazykyUzivatele(fake::Obal(host)), p.par) << p.nazev;
    EXPECT_EQ(host->FSQL, std::vector<std::string>{SqlJazyky}) << p.nazev;
  }
}

class JazykUzivatele : public ::testing::Test {
 protected:
  // Also forgets the last pair; otherwise a pair left by an earlier test could make the first
  // selection return false.
  void SetUp() override { Jazyky() = TplgJazyky(); }
  void TearDown() override { Jazyky() = TplgJazyky(); }
};

TEST_F(JazykUzivatele, AUserWithoutARowGetsCzech) {
  auto host = fake::NovyPrazdny();
  EXPECT_TRUE(VyberJazykyUzivatele(fake::Obal(host)));
  EXPECT_EQ(Jazyky().PosledniPar(), (TplgParJazyku{1, -1}));
  EXPECT_EQ(Jazyky().Rezim(), TplgRezimHledani::JenTabulka);
  EXPECT_EQ(Hlaska(3), "Uložit změny ?");
  EXPECT_FALSE(VyberJazykyUzivatele(fake::Obal(host)));
}

TEST_F(JazykUzivatele, ASlovakUserGetsSlovakMessagesAndMessageNumbers) {
  auto host = fake::NovyPrazdny();
  host->FOdpovedi[SqlJazyky].radky = {{com::Variant(4), com::Variant(-1)}};
  EXPECT_TRUE(VyberJazykyUzivatele(fake::Obal(host)));
  EXPECT_EQ(Hlaska(3), "Uložiť zmeny ?");
  EXPECT_EQ(HlaskaZCisla("5000105"), "Plugin vyžaduje MS SQL Server verzie minimálne \001%s\001!");
  EXPECT_EQ(HlaskaZCisla("5000171"), "5000171");
  // A second run with the same pair changes nothing.
  EXPECT_FALSE(VyberJazykyUzivatele(fake::Obal(host)));
  EXPECT_EQ(Hlaska(3), "Uložiť zmeny ?");
}

}  // namespace
