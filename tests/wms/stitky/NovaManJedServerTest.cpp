// "Generování nové manipulační jednotky" on the stock browse run through the entry against the simulated
// server with the installed plug-in: the dialog's batch and quantity become an inactive box of the first
// category with that goods, its origin warehouse recorded, and its label printed.
#include <gtest/gtest.h>

#include <QLocale>
#include <memory>
#include <string>
#include <vector>

#include "wms/SkladServerTest.h"

using namespace sklad_test;

namespace {

const char* const kGuid = "{2073150F-760A-405A-8B53-E97A24C0A3B3}";

// Warehouse 200 may generate labels; stock card 1 holds goods 1 with batches S-1 and S-2.
const char* const kSklad =
    "UPDATE GTabKonfiguraceUniKaprolint SET SkladyVC = N',200,', Kategorie1Rad = N'K1', TiskFormManJed = 12\n"
    " WHERE ID = 0\n"
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'200', N'Výroba')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1, CisloZbozi) VALUES(N'A', N'R1', N'Šroub', N'Z-001')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'200', 1, 10)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'S-1', 6), (1, N'S-2', 4)\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)";

class NovaManJedServer : public SkladServerTest {
 protected:
  void SetUp() override {
    SkladServerTest::SetUp();
    predchoziLokalizace = QLocale();
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    radek = I(1);
    sklad = "200";
  }
  void TearDown() override {
    QLocale::setDefault(predchoziLokalizace);
    SkladServerTest::TearDown();
  }
  QLocale predchoziLokalizace;
};

TEST_F(NovaManJedServer, TheBoxHoldsTheChosenBatchAndQuantityAndItsLabelIsPrinted) {
  rows(kSklad);
  answers.pushDialog("TfrmNovaManJed",
                     host::DialogAnswer{{{"cbSarze", "S-2"}, {"edtMnozstvi", "2,5"}}, "OK"});
  TBeh b = spust(*sim, 8, "TabStavSkladu", kGuid);
  EXPECT_EQ(b.chyba, "");
  ASSERT_GE(b.kroky.size(), 2u);
  // The module's browse of units is its TabObecnyPrehled number + 100000.
  EXPECT_EQ(b.kroky[b.kroky.size() - 2], "Tisk 100001 12 hvw_Vorkan_ManJed.ID=1");
  EXPECT_EQ(b.kroky.back(), "Obnov -1");
  EXPECT_EQ(rows("SELECT ID, Kategorie, RadMJ, IDNadrizeneManJed, LEN(SSCC) FROM Vorkan_ManJed"),
            std::vector<std::string>{"1|K1|1|NULL|18"});
  // The quantity typed in the Czech format, 2,5 (tenths compared, as the value's text keeps no scale here).
  EXPECT_EQ(rows("SELECT IDManJed, IDKmenZbozi, VyrCislo, CONVERT(INT, Mnozstvi * 10) FROM Vorkan_ManJedPol"),
            std::vector<std::string>{"1|1|S-2|25"});
  EXPECT_EQ(rows("SELECT ID, IDDoklad, SkladVzniku FROM GTabVazbaManJedDoklad"),
            std::vector<std::string>{"1|NULL|200"});
}

TEST_F(NovaManJedServer, AWarehouseThatMayNotGenerateLabelsGetsNoBox) {
  rows(kSklad);
  rows("UPDATE GTabKonfiguraceUniKaprolint SET SkladyVC = N',100,' WHERE ID = 0");
  TBeh b = spust(*sim, 8, "TabStavSkladu", kGuid);
  EXPECT_EQ(b.chyba, "");
  EXPECT_EQ(b.kroky.back(), "Informace Na tomto skladě není možné generovat štítky");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"0"});
}

}  // namespace
