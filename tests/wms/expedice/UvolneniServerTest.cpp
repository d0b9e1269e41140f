// "Uvolnit k vychystání" on the issues browse run through the entry against the simulated server with the
// installed plug-in: the dialog's date, time and ramp are written on the issue and its picking requirements
// computed, in one unit of work.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "wms/SkladServerTest.h"

using namespace sklad_test;

namespace {

const char* const kGuid = "{4DBED83F-6F8D-4133-8441-0E6F57331BED}";

// Warehouse 100 with storage location 1 and dispatch ramp 2 ("R1"); issue 1 asks 3 pieces of goods 1, which
// box 1 holds (4 pieces) at location 1; receipt 2 is no issue.
const char* const kSklad =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní')\n"
    "INSERT TabUmisteni(Kod, Nazev, IDSklad) VALUES(N'A-01', N'Regál A', N'100'), (N'R1', N'Rampa 1', "
    "N'100')\n"
    "INSERT TabUmisteni_EXT(ID, _VyjmoutZMapySkladu, _ExpedicniRampa) VALUES(2, 1, 1)\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'100', 1, 10)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(2, N'100'), (0, N'100')\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 3)\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1)\n"
    "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad, IDUmisteni) VALUES(N'B1', N'K1', 1, 1, "
    "N'100', 1)\n"
    "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, Mnozstvi, Sklad, IDUmisteni, Aktivni) VALUES(1, 1, 4, "
    "N'100', 1, 1)";

class UvolneniServer : public SkladServerTest {
 protected:
  void SetUp() override {
    SkladServerTest::SetUp();
    sklad = "100";
  }
};

TEST_F(UvolneniServer, TheIssueIsReleasedWithTheChosenTimeAndRampAndGetsItsRequirements) {
  rows(kSklad);
  radek = I(1);
  answers.pushDialog(
      "TfrmUvolneniKVychystaniForm",
      host::DialogAnswer{{{"dtpDatum", "2026-12-24"}, {"dtpCas", "14:30:05"}, {"cbKod", "R1"}}, "OK"});
  TBeh b = spust(*sim, 18, "TabDokladyZbozi", kGuid);
  EXPECT_EQ(b.chyba, "");
  ASSERT_GE(b.kroky.size(), 2u);
  EXPECT_EQ(b.kroky[b.kroky.size() - 2], "Informace Výdejka uvolněna k vychystání.");
  EXPECT_EQ(
      rows("SELECT ID, _KVychystani, CONVERT(NVARCHAR(19), _DatumACasExpedice, 120), _IDUmisteniExpRampy "
           "FROM TabDokladyZbozi_EXT"),
      std::vector<std::string>{"1|1|2026-12-24 14:30:05|2"});
  // The item's 3 pieces are asked of warehouse 100, all of them covered by box 1.
  EXPECT_EQ(rows("SELECT Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, SUM(CONVERT(INT, Mnozstvi)) FROM "
                 "GTabPozadNaVychystani GROUP BY Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi"),
            std::vector<std::string>{"100|1|1|1|3"});
}

TEST_F(UvolneniServer, AReceiptIsNotReleased) {
  rows(kSklad);
  radek = I(2);
  TBeh b = spust(*sim, 18, "TabDokladyZbozi", kGuid);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky.back(), "Informace Nejedná se o výdejku.");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabDokladyZbozi_EXT"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM GTabPozadNaVychystani"), std::vector<std::string>{"0"});
}

}  // namespace
