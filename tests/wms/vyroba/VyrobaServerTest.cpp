// The production actions run through the entry against the simulated server with the installed plug-in:
// the relocation requests' "Nový" (the worksheet of a chosen production warehouse computed and opened) and
// "Uzavření požadavku" (the marked requests count as done with what was relocated).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SeedVyroby.h"
#include "wms/SkladServerTest.h"

using namespace sklad_test;

namespace {

const char* const kGuidNovy = "{BA459C82-8E64-45AC-A19A-6654EEC2C9BF}";
const char* const kGuidUzavreni = "{86288665-D5A7-4844-B26E-92E1335BCCD2}";
const char* const kPozadavky = "hvw_GTabPozadNaPreskladDoVyroby";
const char* const kGuidBaleni = "{E0693AA6-CA2E-4BFF-AD61-5147BE04C03B}";
const char* const kGuidManJed = "{E38968BE-54DB-40D4-859B-B9BA9B0DBA83}";
const char* const kGuidMnozstvi = "{54D39BD8-A8B8-492E-A286-0DE2CAF110CC}";
const char* const kPreskladneni = "hvw_GTabPreskladneniAZajisteni";
const char* const kGuidSmazani = "{D3785200-1781-42B1-9905-768371FF47E2}";
//! The host's browse of production orders.
const int kPrikazy = 11011;

class VyrobaServer : public SkladServerTest {
 protected:
  //! The host browse number of one of the plug-in's views, as the installation registered it.
  int prehled(const std::string& view) {
    const auto r = rows("SELECT Cislo + 100000 FROM TabObecnyPrehled WHERE NazevSys = N'" + view + "'");
    return r.size() == 1 ? std::stoi(r[0]) : 0;
  }
};

TEST_F(VyrobaServer, NewComputesTheChosenWarehousesWorksheetAndOpensIt) {
  rows(kSeedVyroby);
  answers.push("VyberZaznam", nlohmann::json{{"value", "200"}});
  TBeh b = spust(*sim, prehled(kPozadavky), kPozadavky, kGuidNovy);
  EXPECT_EQ(b.chyba, "");
  // The earlier row (6) is secured by the virtual stock, the later (10) gets the 2 left and needs 8.
  EXPECT_EQ(rows("SELECT CONVERT(INT, PozadMnozstvi), CONVERT(INT, ZajisteneMnozstvi), CONVERT(INT, "
                 "ZbyvaKPreskladneni), Sklad FROM GTabPreskladneniAZajisteni ORDER BY PozadDatVyskl"),
            (std::vector<std::string>{"6|6|0|200", "10|2|8|200"}));
  ASSERT_GE(b.kroky.size(), 2u);
  EXPECT_EQ(b.kroky.back(), "Obnov -1");
  EXPECT_EQ(b.kroky[b.kroky.size() - 2], "OtevriPrehled " +
                                             std::to_string(prehled("hvw_GTabPreskladneniAZajisteni")) +
                                             " hvw_GTabPreskladneniAZajisteni.Autor=suser_sname()");
}

TEST_F(VyrobaServer, ClosingTheMarkedRequestsSetsTheirQuantityToWhatWasRelocated) {
  rows(kSeedVyroby);
  rows(
      "INSERT GTabPozadNaPreskladDoVyroby(IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, "
      "MnozstviPreskl) VALUES(1, 10, 1, N'100', N'200', 8, 3), (1, 10, 1, N'100', N'200', 5, 0),\n"
      " (1, 10, 1, N'100', N'200', 4, 1)");
  radek = I(1);
  oznacene = {1, 3};
  TBeh b = spust(*sim, prehled(kPozadavky), kPozadavky, kGuidUzavreni);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky.back(), "Informace Akce byla provedena.");
  EXPECT_EQ(rows("SELECT ID, CONVERT(INT, Mnozstvi), CONVERT(INT, MnozstviNepreskl), Stav FROM "
                 "GTabPozadNaPreskladDoVyroby ORDER BY ID"),
            (std::vector<std::string>{"1|3|0|2", "2|5|5|0", "3|1|0|2"}));
}

TEST_F(VyrobaServer, AQuantityEnteredForTheCurrentRowBecomesItsRequestAndTheWorksheetIsComputedAgain) {
  rows(kSeedVyroby);
  answers.push("VyberZaznam", nlohmann::json{{"value", "200"}});
  ASSERT_EQ(spust(*sim, prehled(kPozadavky), kPozadavky, kGuidNovy).chyba, "");
  const std::vector<std::string> chybi =
      rows("SELECT ID FROM GTabPreskladneniAZajisteni WHERE ZbyvaKPreskladneni > 0");
  ASSERT_EQ(chybi.size(), 1u);
  answers = {};
  answers.pushDialog("TfrmDotazCisloForm", host::DialogAnswer{{{"rxclcdthMnozstvi", 5}}, "OK"});
  radek = I(std::stoll(chybi[0]));
  oznacene = {std::stoll(chybi[0])};
  TBeh b = spust(*sim, prehled(kPreskladneni), kPreskladneni, kGuidMnozstvi);
  EXPECT_EQ(b.chyba, "");
  ASSERT_GE(b.kroky.size(), 2u);
  EXPECT_EQ(b.kroky[b.kroky.size() - 2], "Informace Generování bylo dokončeno.");
  EXPECT_EQ(b.kroky.back(), "Obnov -1");
  EXPECT_EQ(rows("SELECT IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, CONVERT(INT, Mnozstvi), "
                 "CONVERT(INT, MnozstviPreskl) FROM GTabPozadNaPreskladDoVyroby"),
            std::vector<std::string>{"1|10|1|100|200|5|0"});
  EXPECT_EQ(rows("SELECT ID, _Zajisteno FROM TabPrKVazby_EXT"), std::vector<std::string>{"1|1"});
  // Computed again, the worksheet reserves the 5 for the row that lacked 8.
  EXPECT_EQ(rows("SELECT CONVERT(INT, ZajisteneMnozstvi), CONVERT(INT, Rezervovano), CONVERT(INT, "
                 "ZbyvaKPreskladneni) FROM GTabPreskladneniAZajisteni ORDER BY PozadDatVyskl"),
            (std::vector<std::string>{"6|0|0", "2|5|3"}));
}

TEST_F(VyrobaServer, DeletingTheMarkedRequestsRemovesAnUntouchedOneAndStopsAtAPartlyMovedOne) {
  rows(kSeedVyroby);
  rows(
      "INSERT GTabPozadNaPreskladDoVyroby(IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, "
      "MnozstviPreskl) VALUES(1, 10, 1, N'100', N'200', 8, 3), (1, 10, 1, N'100', N'200', 5, 0),\n"
      " (1, 10, 1, N'100', N'200', 4, 0)");
  radek = I(2);
  oznacene = {2, 1, 3};
  answers.push("Dotaz", 1);  // "Ano"
  TBeh b = spust(*sim, prehled(kPozadavky), kPozadavky, kGuidSmazani);
  // The guard before the deletion refuses the partly relocated request; the ones after it stay as well.
  EXPECT_EQ(b.chyba, "Nelze smazat položku.");
  EXPECT_EQ(rows("SELECT ID FROM GTabPozadNaPreskladDoVyroby ORDER BY ID"),
            (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(b.kroky.back(), "Obnov -1");
  // Without the partly moved one the rest goes.
  answers = {};
  answers.push("Dotaz", 1);
  radek = I(3);
  oznacene = {};
  EXPECT_EQ(spust(*sim, prehled(kPozadavky), kPozadavky, kGuidSmazani).chyba, "");
  EXPECT_EQ(rows("SELECT ID FROM GTabPozadNaPreskladDoVyroby ORDER BY ID"), std::vector<std::string>{"1"});
}

TEST_F(VyrobaServer, ThePackagingCodeChosenForAnOrderIsWrittenAndReplacedOnItsExtensionRow) {
  rows(kSeedVyroby);
  rows("INSERT ASV_BAR_EDI_obaly(IDNadrazene, KodBaleni) VALUES(NULL, N'EUR'), (NULL, N'KRT')");
  radek = I(1);
  answers.push("VyberZaznam", nlohmann::json{{"value", 1}});
  EXPECT_EQ(spust(*sim, kPrikazy, "", kGuidBaleni).chyba, "");
  EXPECT_EQ(rows("SELECT ID, _IDBaleni FROM TabPrikaz_EXT"), std::vector<std::string>{"1|1"});
  // A second choice replaces the code; the extension row stays one. (Each run takes a copy of the answers.)
  answers = {};
  answers.push("VyberZaznam", nlohmann::json{{"value", 2}});
  EXPECT_EQ(spust(*sim, kPrikazy, "", kGuidBaleni).chyba, "");
  EXPECT_EQ(rows("SELECT ID, _IDBaleni FROM TabPrikaz_EXT"), std::vector<std::string>{"1|2"});
  // Closing the selection without a choice changes nothing.
  answers = {};
  EXPECT_EQ(spust(*sim, kPrikazy, "", kGuidBaleni).chyba, "");
  EXPECT_EQ(rows("SELECT ID, _IDBaleni FROM TabPrikaz_EXT"), std::vector<std::string>{"1|2"});
}

TEST_F(VyrobaServer, TheOrdersUnitsOpenInTheModulesBrowseAndTheFilterAdmitsOnlyThem) {
  rows(kSeedVyroby);
  rows(
      "INSERT TabPrikaz(Rada, StavPrikazu) VALUES(N'R1', 20)\n"
      "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1)\n"
      "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ) VALUES(N'B1', N'K1', 1), (N'B2', N'K1', 1), (N'B3', "
      "N'K1', 1)\n"
      "INSERT GTabVazbaManJedDoklad(ID, IDPrikaz) VALUES(1, 1), (2, 2), (3, 1)");
  radek = I(1);
  TBeh b = spust(*sim, kPrikazy, "", kGuidManJed);
  EXPECT_EQ(b.chyba, "");
  ASSERT_FALSE(b.kroky.empty());
  const std::string zacatek = "OtevriPrehled 100001 ";
  ASSERT_EQ(b.kroky.back().rfind(zacatek, 0), 0u) << b.kroky.back();
  EXPECT_EQ(rows("SELECT ID FROM hvw_Vorkan_ManJed WHERE " + b.kroky.back().substr(zacatek.size()) +
                 " ORDER BY ID"),
            (std::vector<std::string>{"1", "3"}));
}

}  // namespace
