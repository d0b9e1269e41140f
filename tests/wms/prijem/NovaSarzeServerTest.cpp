// "Nová šarže" of a receipt item run on the simulated server: the batch, its assignment and the boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prijem/PolozkyPrijemkySql.h"
#include "wms/ServerTestPomocne.h"

namespace {

// Receipt 1 into warehouse 100, whose receiving zone is location 1; item 1 of goods 1.
const char* const kPrijem =
    "UPDATE GTabKonfiguraceUniKaprolint SET Kategorie1Rad = N'K1', Kategorie2Rad = N'K2' WHERE ID = 0\n"
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní')\n"
    "INSERT TabUmisteni(Kod, IDSklad) VALUES(N'PRIJEM', N'100')\n"
    "INSERT TabStrom_EXT(ID, _prijmovaZonaMaterialu) VALUES(1, 1)\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi) VALUES(N'100', 1)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(0, N'100')\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 0, 1)\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)";

struct NovaSarzeServer : server_test::ServerTest {};

TEST_F(NovaSarzeServer, BoxesOfAThirdEachHoldTheWholeAndThePalletizationWarningClears) {
  run(kPrijem);
  // Three boxes of 0.3333333 as the dialog gives them: the item is assigned 1.000000.
  EXPECT_EQ(rows(prijem::SqlNovaSarze("LOT-B", "D-7", 1, 3 * 0.3333333, 3)), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT Nazev1, Nazev2 FROM TabVyrCS"), std::vector<std::string>{"LOT-B|D-7"});
  EXPECT_EQ(rows("SELECT Mnozstvi FROM TabVyrCP"), std::vector<std::string>{"1"});
  EXPECT_EQ(
      rows("SELECT mj.Kategorie, p.VyrCislo, p.Mnozstvi FROM Vorkan_ManJedPol p INNER JOIN Vorkan_ManJed mj "
           "ON mj.ID = p.IDManJed ORDER BY p.ID"),
      (std::vector<std::string>{"K1|LOT-B|0.333333", "K1|LOT-B|0.333333", "K1|LOT-B|0.333334"}));
  EXPECT_EQ(one("SELECT SUM(Mnozstvi) FROM Vorkan_ManJedPol"), "1");
  EXPECT_EQ(rows(prijem::SqlMeneVBalenich(1)), std::vector<std::string>{"0"});
}

}  // namespace
