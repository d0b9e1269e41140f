// The coverage worksheet of production (dbo.duv_napocetPozadPreskl), the virtual-stock fill of an inventory
// (dbo.duv_doplnitVirtStavSkladu) and the retired per-material update run on the simulated server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wms/ServerTestPomocne.h"

namespace {

// Warehouses 100 (material), 200 (production, taking material from 100) and 300. Goods: 1 material M1,
// 2 the product, 3 material M2 (dried 1.5 hours), 4 material M3 (not in the new WMS). Stock cards: 1 is M1
// in 200, 2 M1 in 100, 3 M1 in 300, 4 the product in 200.
const char* const kSklady =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Materiál'), (N'200', N'Výroba'), (N'300', N'Jiný')\n"
    "INSERT TabStrom_EXT(ID, _SkladMaterialuVyroba) VALUES(2, N'100')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'M1', N'Granulát'), (N'B', N'P', "
    "N'Výrobek'),\n"
    " (N'A', N'M2', N'Barvivo'), (N'A', N'M3', N'Obal')\n"
    "INSERT TabKmenZbozi_EXT(ID, _noveWMS, _DobaSuseni) VALUES(1, 1, NULL), (3, 1, 1.5), (4, 0, NULL)\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, MnozSPrijBezVyd) VALUES(N'200', 1, 8), (N'100', 1, 0),\n"
    " (N'300', 1, 0), (N'200', 2, 0)";

// One order of the product in 200 using one M1 per piece, planned three times (inserted out of date
// order): 7 pieces on the 3rd, 4 on the 1st, 8 on the 2nd, all in state 0 and handed over. The virtual stock
// of M1 is 8 received + 2 on an unrealized issue from the material warehouse = 10 (a realized issue, an
// issue from another warehouse and a receipt do not count); the outstanding relocation into 200 is 4 + 1 = 5
// (a request into 300 and an over-moved one do not count).
const char* const kProchazka =
    "INSERT TabPrikaz(Rada, StavPrikazu, KmenoveStredisko, IDTabKmen) VALUES(N'R1', 20, N'200', 2)\n"
    "INSERT TabPrKVazby(IDPrikaz, nizsi, mnozstvi, Sklad, Prednastaveno) VALUES(1, 1, 1, N'200', 1)\n"
    "INSERT TabKvazby(vyssi, nizsi, mnozstvi) VALUES(2, 1, 1)\n"
    "INSERT GTabPlanVyrComes(IDPrikaz, IDStroje, OdhadZac, MnozstviPlan, ZbyvaVyrobit, MnozstviNeodvedene, "
    "Stav)\n"
    " VALUES(1, 7, '20250103', 7, 7, 0, 0), (1, 7, '20250101', 4, 4, 0, 0), (1, 8, '20250102', 8, 8, 0, 0)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, Realizovano) VALUES(2, N'100', 0), (2, N'100', 1),\n"
    " (2, N'300', 0), (0, N'100', 0)\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 2, 2, 2), (2, 2, 2, "
    "50),\n"
    " (3, 3, 2, 9), (4, 2, 0, 11)\n"
    "INSERT GTabPozadNaPreskladDoVyroby(IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, "
    "MnozstviPreskl)\n"
    " VALUES(1, 1, 1, N'100', N'200', 7, 3), (1, 1, 1, N'100', N'200', 1, 0), (1, 1, 1, N'100', N'300', 100, "
    "0),\n"
    " (1, 1, 1, N'100', N'200', 2, 5)";

const char* const kRadky =
    "SELECT nizsi, CONVERT(VARCHAR(16), PozadDatVyskl, 120), IDStroje, MnozstviDokVP, PozadMnozstvi, "
    "ZajisteneMnozstvi, Rezervovano, VirtSSVyroba, ZbyvaKPreskladneni, SpotrebovanyMat, Stav, Sklad "
    "FROM GTabPreskladneniAZajisteni ORDER BY nizsi, PozadDatVyskl";

struct PokrytiVyroby : server_test::ServerTest {};

TEST_F(PokrytiVyroby, TheWalkSecuresReservesAndLeavesToRelocateByRequiredDate) {
  run(kSklady);
  run(kProchazka);
  run("EXEC dbo.duv_napocetPozadPreskl @cisloSklad = N'200'");
  // 1st: 4 <= V 10, secured (V 6). 2nd: 8 > 6, 6 secured, the missing 2 reserved (R 3). 3rd: 7 > -2, nothing
  // secured, R 3 < 7: 3 reserved and 4 still to relocate.
  const std::vector<std::string> ocekavane = {
      "1|2025-01-01 00:00|7|4|4|4|0|6|0|0|0|200",
      "1|2025-01-02 00:00|8|8|8|6|2|-2|0|0|0|200",
      "1|2025-01-03 00:00|7|7|7|0|3|-9|4|0|0|200",
  };
  EXPECT_EQ(rows(kRadky), ocekavane);
  // The login's rows are deleted first, so a second run gives the same rows.
  run("EXEC dbo.duv_napocetPozadPreskl N'200'");
  EXPECT_EQ(rows(kRadky), ocekavane);
  EXPECT_EQ(one("SELECT COUNT(*) FROM GTabPreskladneniAZajisteni WHERE Autor = N'sa'"), "3");
}

// An order of the product in 200 with two current preset lines there: two M1 (BOM 2) and one M2 (BOM 1),
// planned twice: 5 pieces on the 10th (state 0, 1 not handed over) and 3 on the 5th (running, 1 more made
// than planned). Lines that give no rows: M3 (not in the new WMS), M1 not preset, M1 superseded, M1 in
// 300. An order of centre 300 uses M1 in 200 too and counts nowhere.
const char* const kRadkyPlanu =
    "INSERT TabPrikaz(Rada, StavPrikazu, KmenoveStredisko, IDTabKmen) VALUES(N'R1', 20, N'200', 2),\n"
    " (N'R1', 20, N'300', 2)\n"
    "INSERT TabPrKVazby(IDPrikaz, nizsi, mnozstvi, Sklad, Prednastaveno, IDOdchylkyDo) VALUES\n"
    " (1, 1, 2, N'200', 1, NULL), (1, 3, 1, N'200', 1, NULL), (1, 4, 1, N'200', 1, NULL),\n"
    " (1, 1, 9, N'200', 0, NULL), (1, 1, 9, N'200', 1, 1), (1, 1, 9, N'300', 1, NULL),\n"
    " (2, 1, 1, N'200', 1, NULL)\n"
    "INSERT TabKvazby(vyssi, nizsi, mnozstvi, ZmenaDo) VALUES(2, 1, 2, NULL), (2, 3, 1, NULL), (2, 1, 100, "
    "5)\n"
    "INSERT GTabPlanVyrComes(IDPrikaz, IDStroje, OdhadZac, MnozstviPlan, ZbyvaVyrobit, MnozstviNeodvedene, "
    "Stav)\n"
    " VALUES(1, 3, '20250110 08:00', 5, 5, 1, 0), (1, 4, '20250105 08:00', 3, -1, 0, 1),\n"
    " (2, 5, '20250101', 10, 10, 100, 0)\n"
    "UPDATE TabStavSkladu SET MnozSPrijBezVyd = 30 WHERE ID = 1";

TEST_F(PokrytiVyroby, RowsFollowThePlanAndTheVirtualStockCountsEachPlanRowOnce) {
  run(kSklady);
  run(kRadkyPlanu);
  run("EXEC dbo.duv_napocetPozadPreskl N'200'");
  // M1: V = 30 - 2 x 1 (not handed over) - 2 (the running row made more than planned) = 26, each plan row
  // counted once although its order has two preset lines here. The running row needs nothing more (0) and
  // has consumed (3 - -1) x 2; the planned one needs 2 x 5. M2 has no stock card in 200: its rows are made,
  // but not walked. Its required date is the start less 1.5 hours.
  EXPECT_EQ(rows(kRadky), (std::vector<std::string>{
                              "1|2025-01-05 08:00|4|0|6|0|0|26|0|8|1|200",
                              "1|2025-01-10 08:00|3|10|10|10|0|16|0|0|0|200",
                              "3|2025-01-05 06:30|4|0|3|0|0|0|0|4|1|200",
                              "3|2025-01-10 06:30|3|5|5|0|0|0|0|0|0|200",
                          }));
}

TEST_F(PokrytiVyroby, TwoLoginsKeepTheirOwnWorksheets) {
  run(kSklady);
  run(kProchazka);
  db().setLogin("skladnik");
  run("EXEC dbo.duv_napocetPozadPreskl N'200'");
  db().setLogin("planovac");
  run("EXEC dbo.duv_napocetPozadPreskl N'200'");
  // The second login's run makes its own three rows and leaves the first one's alone.
  EXPECT_EQ(rows("SELECT Autor, COUNT(*), SUM(ZajisteneMnozstvi), SUM(Rezervovano) FROM "
                 "GTabPreskladneniAZajisteni GROUP BY Autor ORDER BY Autor"),
            (std::vector<std::string>{"planovac|3|10|5", "skladnik|3|10|5"}));
  // A run for another warehouse replaces only the login's own rows.
  run("EXEC dbo.duv_napocetPozadPreskl N'300'");
  EXPECT_EQ(rows("SELECT Autor, COUNT(*) FROM GTabPreskladneniAZajisteni GROUP BY Autor ORDER BY Autor"),
            (std::vector<std::string>{"skladnik|3"}));
}

// An inventory of warehouse 200: item 1 on the M1 card, item 2 on the product's card; item 3 belongs to
// another inventory.
const char* const kInventura =
    "INSERT TabInvHead(IDSklad) VALUES(N'200'), (N'200')\n"
    "INSERT TabInvItem(IDDoklad, IDSklad, IDKmenZbozi, MnozstviSklad) VALUES(1, 1, 1, 0), (1, 4, 2, 7), (2, "
    "1, "
    "1, 1)";

TEST_F(PokrytiVyroby, TheInventoryGetsTheVirtualStockOfItsGoodsFromTheEarliestRow) {
  run(kSklady);
  run(kProchazka);
  run(kInventura);
  // The first marked item (2) names the inventory; its M1 item takes 6 + 4 of the row of the 1st, the product
  // has no row and keeps 7, the other inventory is not touched.
  run("CREATE TABLE #Oznacene(ID INT NOT NULL)\nINSERT #Oznacene(ID) VALUES(3), (2)\n"
      "EXEC dbo.duv_doplnitVirtStavSkladu\nDROP TABLE #Oznacene");
  EXPECT_EQ(rows("SELECT ID, MnozstviSklad FROM TabInvItem ORDER BY ID"),
            (std::vector<std::string>{"1|10", "2|7", "3|1"}));
  EXPECT_EQ(one("SELECT COUNT(*) FROM GTabPreskladneniAZajisteni"), "3");
}

TEST_F(PokrytiVyroby, TheInventoryFillDoesNothingWithoutAMarkedItemOrAStockNotNegative) {
  run(kSklady);
  run(kProchazka);
  run(kInventura);
  run("CREATE TABLE #Oznacene(ID INT NOT NULL)\nEXEC dbo.duv_doplnitVirtStavSkladu\nDROP TABLE #Oznacene");
  EXPECT_EQ(rows("SELECT MnozstviSklad FROM TabInvItem ORDER BY ID"),
            (std::vector<std::string>{"0", "7", "1"}));
  EXPECT_EQ(one("SELECT COUNT(*) FROM GTabPreskladneniAZajisteni"), "0");
  // With 11 more consumed than held, every row of M1 starts below zero: the item keeps its quantity.
  run("UPDATE TabStavSkladu SET MnozSPrijBezVyd = -13 WHERE ID = 1\n"
      "CREATE TABLE #Oznacene(ID INT NOT NULL)\nINSERT #Oznacene(ID) VALUES(1)\n"
      "EXEC dbo.duv_doplnitVirtStavSkladu\nDROP TABLE #Oznacene");
  EXPECT_EQ(rows("SELECT MnozstviSklad FROM TabInvItem ORDER BY ID"),
            (std::vector<std::string>{"0", "7", "1"}));
  EXPECT_EQ(one("SELECT MAX(VirtSSVyroba + MnozstviDokVP) FROM GTabPreskladneniAZajisteni"), "-11");
}

TEST_F(PokrytiVyroby, TheRetiredUpdateAnswersOneAndChangesNothing) {
  run(kSklady);
  run(kProchazka);
  run("EXEC dbo.duv_napocetPozadPreskl N'200'");
  const std::vector<std::string> pred = rows(kRadky);
  EXPECT_EQ(rows("EXEC dbo.duv_aktualizacePreskladneniAZajisteni"), std::vector<std::string>{"1"});
  EXPECT_EQ(rows("EXEC dbo.duv_aktualizacePreskladneniAZajisteni @nizsi = 1"), std::vector<std::string>{"1"});
  EXPECT_EQ(rows(kRadky), pred);
}

}  // namespace
