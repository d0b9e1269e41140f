// The inventory actions run through orbeno-host on a simulated database with the host's data model: units
// on the correction location taken out of stock, the inventory quantities filled from the handling units,
// and the batches and prices completed on the inventory's receipt and issue; the rows are asserted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbenoHostFixture.h"

namespace e2e {
namespace {

// Warehouse 100 (correction location KOR, store location A), 200, and the production warehouse 300. Goods 1
// has card 1 in 100 with batch S1 and card 3 in 200 with batch S2; goods 2 has card 2 in 100. Inventory 1
// of warehouse 100 lists goods 1 under S1 and goods 2 without batch. Unit 1 stands at A holding goods 1
// under S1 (4) and S2 (3) and goods 2 (5); unit 2 stands on the correction location with goods 1 under S1
// (2).
const char* const kInventura =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní'), (N'200', N'Vedlejší'), (N'300', N'Výroba')\n"
    "INSERT TabUmisteni(Kod, IDSklad, Nazev) VALUES(N'KOR', N'100', N'Korekce'), (N'A', N'100', N'Regál A')\n"
    "INSERT TabStrom_EXT(ID, _IDUmisteniKorekce, _SkladVyroba) VALUES(1, 1, 0), (3, NULL, 1)\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi, Prumer) VALUES(N'100', 1, 20, 12.5),\n"
    " (N'100', 2, 5, NULL), (N'200', 1, 3, NULL)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'S1', 6), (3, N'S2', 3)\n"
    "INSERT TabInvHead(IDSklad, Popis) VALUES(N'100', N'Roční')\n"
    "INSERT TabInvItem(IDDoklad, IDSklad, IDVyrCS, IDKmenZbozi, SkupZbo, RegCis, Nazev1, MnozstviSklad)\n"
    " VALUES(1, 1, 1, 1, N'A', N'R1', N'Šroub', 6), (1, 2, NULL, 2, N'B', N'R2', N'Matice', 5)\n"
    "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad, IDUmisteni)\n"
    " VALUES(N'385000000000000001', N'K1', 1, 1, N'100', 2), (N'385000000000000002', N'K1', 1, 1, N'100', "
    "1)\n"
    "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad, IDUmisteni, Aktivni)\n"
    " VALUES(1, 1, N'S1', 4, N'100', 2, 1), (1, 1, N'S2', 3, N'100', 2, 1), (1, 2, NULL, 5, N'100', 2, 1),\n"
    " (2, 1, N'S1', 2, N'100', 1, 1)\n";

struct InventoryFlow : WarehouseHost {
  void SetUp() override {
    WarehouseHost::SetUp();
    prepare(kInventura);
  }
  //! The inventory's items: stock card, goods, batch name, group, registration, name, counted quantity.
  std::vector<std::string> polozky() {
    return rows(
        "SELECT i.IDSklad, i.IDKmenZbozi, s.Nazev1, i.SkupZbo, i.RegCis, i.Nazev1, i.MnozstviInv FROM "
        "TabInvItem "
        "i LEFT JOIN TabVyrCS s ON s.ID = i.IDVyrCS WHERE i.IDDoklad = 1 ORDER BY i.ID");
  }
};

TEST_F(InventoryFlow, QuantitiesAreFilledFromTheActiveUnitsOnceTheCorrectionLocationIsCleared) {
  const std::string mnozstvi = command(453, "ActionDoplnInvMnozstvi");
  const std::string korekce = command(453, "ActionZneaktivniKorekci");
  const std::vector<std::string> pred = polozky();

  // A production warehouse: refused, nothing changes.
  HostRun r = run("--browse 453 --command " + mnozstvi + " --row 1", "", "--warehouse 300");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Nelze spustit nad výrobním skladem."), std::string::npos) << r.out;
  EXPECT_EQ(polozky(), pred);

  // Unit 2 is active on the correction location: refused.
  r = run("--browse 453 --command " + mnozstvi + " --row 1", "", "--warehouse 100");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Na korekčním umístění jsou aktivní man. jednotky"), std::string::npos) << r.out;
  EXPECT_EQ(polozky(), pred);

  // The deactivation takes unit 2 out of stock and leaves unit 1 where it stands.
  r = run("--browse 453 --command " + korekce, "", "--warehouse 100");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla dokončena"), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT ID, Aktivni, IDUmisteni FROM Vorkan_ManJed ORDER BY ID"),
            (std::vector<std::string>{"1|true|2", "2|false|null"}));

  // Now the quantities: S2 gets a batch on card 1, S1 is counted 4 (unit 2 no longer counts), S2 3 on a
  // new item, goods 2 without batch 5.
  r = run("--browse 453 --command " + mnozstvi + " --row 1", "", "--warehouse 100");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla dokončena"), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT IDStavSkladu, Nazev1 FROM TabVyrCS ORDER BY ID"),
            (std::vector<std::string>{R"(1|"S1")", R"(3|"S2")", R"(1|"S2")"}));
  EXPECT_EQ(polozky(),
            (std::vector<std::string>{R"(1|1|"S1"|"A"|"R1"|"Šroub"|4.0)", R"(2|2|null|"B"|"R2"|"Matice"|5.0)",
                                      R"(1|1|"S2"|"A"|"R1"|"Šroub"|3.0)"}));

  // Run again: the same rows, no second batch or item.
  r = run("--browse 453 --command " + mnozstvi + " --row 1", "", "--warehouse 100");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabVyrCS"), std::vector<std::string>{"3"});
  EXPECT_EQ(polozky().size(), 3u);
}

TEST_F(InventoryFlow, TheInventorysReceiptAndIssueGetTheirBatchesAndTheReceiptItsPrices) {
  // The inventory's receipt 1 of 5 and issue 2 of 5 of goods 1 in 100; batch S1 (6, older) and S3 (8).
  ASSERT_EQ(
      sql("INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi, DatVstup) VALUES(1, N'S3', 8, '20250301')\n"
          "UPDATE TabVyrCS SET DatVstup = '20250101' WHERE ID = 1\n"
          "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(0, N'100'), (2, N'100')\n"
          "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi, VstupniCena) VALUES(1, 1, 0, "
          "5, 1),\n"
          " (2, 1, 2, 7, NULL)\n"
          "UPDATE TabInvHead SET IDPrijem = 1, IDVydej = 2 WHERE ID = 1\n")
          .status,
      0);
  HostRun r =
      run("--browse 453 --command " + command(453, "ActionDoplnVyrCisPrijVyd") + " --row 1 --marked 1", "",
          "--warehouse 100");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla dokončena."), std::string::npos) << r.out;
  // The receipt item takes the average price of its card and no input price.
  EXPECT_EQ(rows("SELECT ID, VstupniCena, JCbezDaniKC FROM TabPohybyZbozi ORDER BY ID"),
            (std::vector<std::string>{"1|0|12.5", "2|null|null"}));
  // The receipt's 5 go whole to the oldest batch; the issue's 7 take the 6 of S1, then 1 of S3.
  EXPECT_EQ(
      rows("SELECT IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi FROM TabVyrCP ORDER BY IDPolozkaDokladu, "
           "IDVyrCis"),
      (std::vector<std::string>{R"(1|1|"S1"|5.0)", R"(2|1|"S1"|6.0)", R"(2|3|"S3"|1.0)"}));
}

}  // namespace
}  // namespace e2e
