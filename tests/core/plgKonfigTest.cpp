#include <gtest/gtest.h>

#include "FakeOrbeno.h"
#include "plgFatal.h"
#include "plgKonfig.h"

namespace {

// A configuration whose values a test sets before Create.
struct TestKonfig : TPluginKonfigBase {
  // The public name comes from a virtual getter, not from a field of the base, so tests change it
  // through this member.
  std::string verejne = "Testovací plugin";
  std::function<void(TestKonfig&)> hodnoty;
  std::string GetPluginVerejneJmeno() const override { return verejne; }
  // The valid values come first and the test's function runs last, so whatever it sets wins. An
  // empty function is skipped, which leaves a configuration without faults.
  void NastavHodnoty() override {
    FPluginClass_ID = com::Guid::fromString("{12345678-1234-1234-1234-123456789ABC}");
    FPluginSystemoveJmeno = "PlugTest";
    FPluginClassName = "GO";
    FPluginPrefixTabulek = "GTab";
    FPluginMinimalniPozadovanaVerzeOrbenou = plgVerze(2, 0, 0x20150101);
    if (hodnoty) hodnoty(*this);
  }
  std::string PartnerIdentification() const override { return "Test"; }
};

// Fills a fresh configuration and returns its fault text. It calls NastavHodnoty directly and not
// Create, so faults come back as a string and the fatal handler plays no part.
std::string chyby(std::function<void(TestKonfig&)> hodnoty) {
  TestKonfig k;
  k.hodnoty = std::move(hodnoty);
  k.NastavHodnoty();
  return k.ChybyKonfigurace();
}

// Makes a fatal configuration error catchable for the life of the object. Installing a handler
// returns the one before it, which the destructor puts back, even when a failed assertion leaves
// the test early.
struct FatalThrows {
  TChybaBuilduHandler previous =
      NastavChybaBuilduHandler([](const std::string& text) { throw std::runtime_error(text); });
  ~FatalThrows() { NastavChybaBuilduHandler(previous); }
};

// The configuration command of the plug-in menu opens the configuration browse by its number.
TEST(VlastniInicializacePluginu, ConfigurationCommandOpensTheConfigurationBrowse) {
  auto f = fake::Orbeno::Novy();
  f->FCisloPrehledu = 871;
  f->FKodPrikazu = -4;
  f->FOdpovedi["SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_GTabKonfiguraceUniKaprolint'"] =
      fake::Jedna("Cislo", 12);
  Konfigurace().VlastniInicializacePluginu(fake::Obal(f));
  EXPECT_EQ(f->FOtevrenePrehledyCislo, (std::vector<std::pair<std::int32_t, bool>>{{100012, false}}));
  EXPECT_TRUE(f->FOtevrenePrehledy.empty());
}

TEST(VlastniInicializacePluginu, OtherCommandsOpenNothing) {
  for (auto [prehled, kod] : {std::pair{871, -1}, std::pair{871, 0}, std::pair{45, -4}}) {
    auto f = fake::Orbeno::Novy();
    f->FCisloPrehledu = prehled;
    f->FKodPrikazu = kod;
    Konfigurace().VlastniInicializacePluginu(fake::Obal(f));
    EXPECT_TRUE(f->FOtevrenePrehledyCislo.empty());
    EXPECT_TRUE(f->FSQL.empty());
  }
}

}  // namespace

// NastavHodnoty is not called here, so these are the values a plug-in gets for fields it leaves
// alone.
TEST(TPluginKonfigBase, DefaultsAreThoseOfTheBase) {
  TestKonfig k;
  EXPECT_TRUE(k.FPluginClass_ID.isNull());
  EXPECT_EQ(k.FPluginPrefixTabulek, "Tab");
  // The low 16 bits are 0x09E3, that is build 2531. The release names tested in plgMainTest.cpp
  // call this same number 2008 SP1.
  EXPECT_EQ(k.FPluginMinimalniPozadovanaVerzeSQLServeru, 0x0A0009E3u);
  EXPECT_TRUE(k.FPluginJeVyzadovanRestartOrbenou);
  EXPECT_EQ(k.BarvaPrubehu(), 0xFFFFFFu);
  EXPECT_EQ(k.FPluginRokZacatkuVyvoje, 0);
}

TEST(TPluginKonfigBase, SoundValuesCollectNoLine) {
  EXPECT_EQ(chyby(nullptr), "");
}

// Each case spoils one value of a valid configuration, so the expected text is exactly one line,
// or empty where the value is still allowed. Lengths are tried on both sides of the limit, 30
// passing and 31 failing. The prefix checks respect case: "VTab" and "hvw_X" are refused, "vTab"
// and "HVW_X" pass.
TEST(TPluginKonfigBase, EachFaultGivesItsLine) {
  struct Case {
    const char* name;
    std::function<void(TestKonfig&)> set;
    const char* expected;
  } cases[] = {
      {"class_id_zero", [](TestKonfig& k) { k.FPluginClass_ID = {}; },
       "\r- nevyplneno FPluginClass_ID (GUID pluginu)"},
      {"system_name_empty", [](TestKonfig& k) { k.FPluginSystemoveJmeno = ""; },
       "\r- nevyplneno FPluginSystemoveJmeno"},
      {"system_name_31", [](TestKonfig& k) { k.FPluginSystemoveJmeno = std::string(31, 'S'); },
       "\r- delka FPluginSystemoveJmeno muze byt max. 30 znaku"},
      {"system_name_30", [](TestKonfig& k) { k.FPluginSystemoveJmeno = std::string(30, 'S'); }, ""},
      // Thirty characters of two bytes each are still thirty characters.
      {"system_name_30_czech",
       [](TestKonfig& k) {
         k.FPluginSystemoveJmeno = std::string("");
         for (int i = 0; i < 30; ++i) k.FPluginSystemoveJmeno += "ž";
       },
       ""},
      {"class_name_empty", [](TestKonfig& k) { k.FPluginClassName = ""; }, "\r- nevyplneno FPluginClassName"},
      {"class_name_31", [](TestKonfig& k) { k.FPluginClassName = std::string(31, 'C'); },
       "\r- delka FPluginClassName muze byt max. 30 znaku"},
      {"public_name_empty", [](TestKonfig& k) { k.verejne = ""; }, "\r- nevyplneno GetPluginVerejneJmeno"},
      {"public_name_101", [](TestKonfig& k) { k.verejne = std::string(101, 'P'); },
       "\r- delka GetPluginVerejneJmeno muze byt max. 100 znaku"},
      {"prefix_empty", [](TestKonfig& k) { k.FPluginPrefixTabulek = ""; },
       "\r- nevyplneno FPluginPrefixTabulek"},
      {"prefix_V", [](TestKonfig& k) { k.FPluginPrefixTabulek = "VTab"; },
       "\r- FPluginPrefixTabulek nesmi zacinat na 'V'"},
      {"prefix_lower_v", [](TestKonfig& k) { k.FPluginPrefixTabulek = "vTab"; }, ""},
      {"prefix_hvw", [](TestKonfig& k) { k.FPluginPrefixTabulek = "hvw_X"; },
       "\r- FPluginPrefixTabulek nesmi zacinat na 'hvw_'"},
      {"prefix_HVW_capitals", [](TestKonfig& k) { k.FPluginPrefixTabulek = "HVW_X"; }, ""},
      {"host_version_zero", [](TestKonfig& k) { k.FPluginMinimalniPozadovanaVerzeOrbenou = 0; },
       "\r- nevyplneno FPluginMinimalniPozadovanaVerzeOrbenou"},
      {"sql_version_zero", [](TestKonfig& k) { k.FPluginMinimalniPozadovanaVerzeSQLServeru = 0; },
       "\r- nevyplneno FPluginMinimalniPozadovanaVerzeSQLServeru"},
      {"sql_version_2000", [](TestKonfig& k) { k.FPluginMinimalniPozadovanaVerzeSQLServeru = 0x08000000; },
       "\r- FPluginMinimalniPozadovanaVerzeSQLServeru - MS SQL 2005 ci nizsi uz nelze"},
      {"sql_version_9", [](TestKonfig& k) { k.FPluginMinimalniPozadovanaVerzeSQLServeru = 0x09000000; }, ""},
  };
  // The case name is printed on a mismatch, since the loop gives every failure the same source
  // position.
  for (const auto& c : cases) EXPECT_EQ(chyby(c.set), c.expected) << c.name;
}

// Validation does not stop at the first fault. Each line brings its own leading \r, so the lines
// are simply joined without a separator.
TEST(TPluginKonfigBase, LinesAccumulateInValidationOrder) {
  EXPECT_EQ(chyby([](TestKonfig& k) {
              k.FPluginClass_ID = {};
              k.FPluginClassName = "";
              k.FPluginMinimalniPozadovanaVerzeOrbenou = 0;
            }),
            "\r- nevyplneno FPluginClass_ID (GUID pluginu)\r- nevyplneno FPluginClassName"
            "\r- nevyplneno FPluginMinimalniPozadovanaVerzeOrbenou");
}

TEST(TPluginKonfigBase, CreateReportsTheLinesThroughTheFatalHandler) {
  // Must exist before Create runs, because Create reports through whichever handler is installed
  // at that moment.
  FatalThrows guard;
  TestKonfig k;
  k.hodnoty = [](TestKonfig& x) { x.FPluginSystemoveJmeno = ""; };
  try {
    k.Create();
    FAIL() << "no configuration error";
  } catch (const std::runtime_error& e) {
    // The heading ends with one \r and the first fault line starts with another, hence the two in
    // a row.
    EXPECT_STREQ(e.what(), "Chyby konfigurace\r\r- nevyplneno FPluginSystemoveJmeno");
  }
}

TEST(TPluginKonfigBase, AutoImportNamesAreDerivedFromNonEmptyBaseNames) {
  // TestKonfig leaves the three base names unset. The ten derived names must then be empty too,
  // not a bare extension such as ".HFMX".
  auto k = VytvorKonfiguraci<TestKonfig>();
  for (const std::string* s :
       {&k->FAutoImp_Formulare_Cesky, &k->FAutoImp_Formulare_Jazyk, &k->FAutoImp_Filtry_Cesky,
        &k->FAutoImp_FiltryN_Cesky, &k->FAutoImp_Filtry_Jazyk, &k->FAutoImp_FiltryN_Jazyk,
        &k->FAutoImp_Opisy_Cesky, &k->FAutoImp_OpisyN_Cesky, &k->FAutoImp_Opisy_Jazyk,
        &k->FAutoImp_OpisyN_Jazyk})
    EXPECT_EQ(*s, "");

  TestKonfig j;
  j.hodnoty = [](TestKonfig& x) {
    x.FPluginAutoImp_FileName_Formulare = "Forms";
    x.FPluginAutoImp_FileName_Filtry = "Filt";
    x.FPluginAutoImp_FileName_Opisy = "Op";
  };
  j.Create();
  EXPECT_EQ(j.FAutoImp_Formulare_Cesky, "Forms.HFMX");
  // The %.2d stays in the stored name as a printf placeholder for a language number: 3 would give
  // "Forms03.HFMX". In the N variants the letter N stands between the base name and the
  // placeholder.
  EXPECT_EQ(j.FAutoImp_Formulare_Jazyk, "Forms%.2d.HFMX");
  EXPECT_EQ(j.FAutoImp_Filtry_Cesky, "Filt.HFLX");
  EXPECT_EQ(j.FAutoImp_FiltryN_Cesky, "FiltN.HFLX");
  EXPECT_EQ(j.FAutoImp_Filtry_Jazyk, "Filt%.2d.HFLX");
  EXPECT_EQ(j.FAutoImp_FiltryN_Jazyk, "FiltN%.2d.HFLX");
  EXPECT_EQ(j.FAutoImp_Opisy_Cesky, "Op.HDOX");
  EXPECT_EQ(j.FAutoImp_OpisyN_Cesky, "OpN.HDOX");
  EXPECT_EQ(j.FAutoImp_Opisy_Jazyk, "Op%.2d.HDOX");
  EXPECT_EQ(j.FAutoImp_OpisyN_Jazyk, "OpN%.2d.HDOX");
}

TEST(TPluginKonfig, ThisPluginsValuesAreSoundAndAsListed) {
  TPluginKonfig k;
  // Only the values are set, without Create, so a fault would show up in the comparison below and
  // not in the fatal handler.
  k.NastavHodnoty();
  EXPECT_EQ(k.ChybyKonfigurace(), "");
  EXPECT_EQ(k.FPluginClass_ID.toString(), "{0B8E5C6B-9F76-4097-B60F-A27DEC531A33}");
  EXPECT_EQ(k.SystemoveJmenoATrida(), "PlugVorkan62UniKaprolint.GO");
  EXPECT_EQ(k.FPluginPrefixTabulek, "GTab");
  // The low 32 bits hold 0x20150101, the byte above them 0 and the next one 2, the same layout as
  // plgVerze(2, 0, 0x20150101).
  EXPECT_EQ(k.FPluginMinimalniPozadovanaVerzeOrbenou, 0x0000020020150101u);
  EXPECT_EQ(k.FPluginMinimalniPozadovanaVerzeSQLServeru, 0x0A000000u);
  EXPECT_EQ(k.GetPluginVerejneJmeno(), "Univerzální plugin pro Kaprolint");
  EXPECT_EQ(k.PluginJazykoveDLL_Ext(3), "PlugVorkan62UniKaprolintLng3.DLL");
  // Both calls must return the same object, so code anywhere in the plug-in reads one shared
  // configuration.
  EXPECT_EQ(&Konfigurace(), &Konfigurace());
}
