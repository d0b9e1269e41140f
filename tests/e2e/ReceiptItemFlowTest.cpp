// The actions on the items of a goods receipt run through orbeno-host on a simulated database with the host's
// data model: a new batch split into boxes, and the palletization of those boxes; the rows are asserted
// afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbenoHostFixture.h"

namespace e2e {
namespace {

// Warehouse 100 with the receiving zone PRIJEM (location 1), warehouse 200 without one. Receipt 1 into 100
// with item 1 of 20 kg of goods 1; receipt 2 into 100, realized, with item 2; receipt 3 into 200 with item 3.
// Goods 1 already has the batch lot-b/1 on its stock card in warehouse 200.
const char* const kPrijmy =
    "UPDATE GTabKonfiguraceUniKaprolint SET Kategorie1Rad = N'K1', Kategorie2Rad = N'K2' WHERE ID = 0\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)\n"
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní'), (N'200', N'Vedlejší')\n"
    "INSERT TabUmisteni(Kod, IDSklad, Nazev) VALUES(N'PRIJEM', N'100', N'Příjmová zóna')\n"
    "INSERT TabStrom_EXT(ID, _prijmovaZonaMaterialu) VALUES(1, 1)\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1, CisloZbozi) VALUES(N'A', N'R1', N'Šroub', N'Z-1')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi) VALUES(N'100', 1), (N'200', 1)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1) VALUES(2, N'lot-b/1')\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, Realizovano) VALUES(0, N'100', 0), (0, N'100', 1),\n"
    " (0, N'200', 0)\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi, MJ, SkutecneDatReal)\n"
    " VALUES(1, 1, 0, 20, N'kg', NULL), (2, 1, 0, 4, N'kg', '20241101'), (3, 2, 0, 4, N'kg', NULL)\n";

std::string novaSarze(const std::string& cislo, const std::string& dodavatel, const std::string& pocet,
                      const std::string& mnozstvi, const std::string& dalsi = "") {
  return R"({"dialogs": {"TfrmNovaSarze": [{"fields": {"eCisloSarze": ")" + cislo +
         R"(", "eSarzeDodavatele": ")" + dodavatel + R"(", "ePocetVBaleni": ")" + pocet +
         R"(", "eMnozstvi": ")" + mnozstvi + R"("}, "button": "OK"})" + dalsi + "]}}";
}

struct ReceiptItemFlow : WarehouseHost {
  void SetUp() override {
    WarehouseHost::SetUp();
    prepare(kPrijmy);
  }
  //! The boxes with their content: SSCC length, category, order, parent, active, warehouse, location;
  //! goods, batch name, quantity, warehouse, location, active.
  std::vector<std::string> krabice() {
    return rows(
        "SELECT LEN(mj.SSCC), mj.Kategorie, mj.RadMJ, mj.IDNadrizeneManJed, mj.Aktivni, mj.Sklad, "
        "mj.IDUmisteni, p.IDKmenZbozi, p.VyrCislo, p.Mnozstvi, p.Sklad, p.IDUmisteni, "
        "p.Aktivni FROM Vorkan_ManJed mj LEFT JOIN Vorkan_ManJedPol p ON p.IDManJed = mj.ID ORDER BY mj.ID, "
        "p.ID");
  }
};

TEST_F(ReceiptItemFlow, ANewBatchIsAssignedToTheItemAndSplitIntoBoxesPlacedAtTheReceivingZone) {
  const std::string nova = command(45, "ActionNovaSarze");
  HostRun r = run("--browse 45 --command " + nova + " --row 1", novaSarze("LOT-B", "D-7", "3", "2.5"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The name is free on the goods' cards ("lot-b/1" is another name), so it is kept.
  EXPECT_EQ(rows("SELECT ID, IDStavSkladu, Nazev1, Nazev2, CASE WHEN DatVstup IS NULL THEN 0 ELSE 1 END "
                 "FROM TabVyrCS ORDER BY ID"),
            (std::vector<std::string>{R"(1|2|"lot-b/1"|null|0)", R"(2|1|"LOT-B"|"D-7"|1)"}));
  EXPECT_EQ(rows("SELECT p.IDPolozkaDokladu, p.IDVyrCis, p.Nazev, p.Mnozstvi, "
                 "CASE WHEN p.DatVstup = s.DatVstup THEN 1 ELSE 0 END FROM TabVyrCP p INNER JOIN TabVyrCS s "
                 "ON s.ID = p.IDVyrCis"),
            std::vector<std::string>{R"(1|2|"D-7"|7.5|1)"});
  // Three boxes of the first order's category, placed in warehouse 100 at its zone (which makes them
  // active), each holding a third.
  const std::string box = R"(18|"K1"|1|null|true|"100"|1|1|"LOT-B"|2.5|"100"|1|true)";
  EXPECT_EQ(krabice(), (std::vector<std::string>{box, box, box}));
  EXPECT_EQ(rows("SELECT COUNT(DISTINCT SSCC) FROM Vorkan_ManJed"), std::vector<std::string>{"3"});

  // The same name again, in other letter case, on what is left: the server compares names without regard
  // to case, so it gets the next free number after lot-b/1.
  r = run("--browse 45 --command " + nova + " --row 1", novaSarze("LOT-B", "", "1", "5"));
  ASSERT_EQ(r.status, 0) << r.err;
  r = run("--browse 45 --command " + nova + " --row 1", novaSarze("lot-b", "", "1", "5"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT Nazev1 FROM TabVyrCS WHERE ID > 2 ORDER BY ID"),
            (std::vector<std::string>{R"("LOT-B/2")", R"("lot-b/3")"}));
  EXPECT_EQ(rows("SELECT SUM(Mnozstvi) FROM TabVyrCP WHERE IDPolozkaDokladu = 1"),
            std::vector<std::string>{"17.5"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"5"});
}

TEST_F(ReceiptItemFlow, MoreThanIsLeftOnTheItemIsRefusedAndTheDialogAsksAgain) {
  const std::string nova = command(45, "ActionNovaSarze");
  // 3 boxes of 7 kg exceed the 20 kg of the item: the message, and the dialog stays open with what was
  // entered (then cancelled).
  HostRun r = run("--browse 45 --command " + nova + " --row 1", novaSarze("LOT-C", "", "3", "7"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Množství je příliš vysoké. Maximální množství je 20."), std::string::npos) << r.out;
  const std::size_t znovu = r.out.find("still open after OK");
  ASSERT_NE(znovu, std::string::npos) << r.out;
  const std::string otevreny = r.out.substr(r.out.rfind("dialog TfrmNovaSarze", znovu));
  EXPECT_NE(otevreny.find("edit eCisloSarze: LOT-C\n  edit ePocetVBaleni: 3\n  edit eMnozstvi: 7\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabVyrCS WHERE Nazev1 = N'LOT-C'"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabVyrCP"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"0"});
}

TEST_F(ReceiptItemFlow, ARealizedItemGetsNoBatchAndAWarehouseWithoutAReceivingZoneIsReported) {
  const std::string nova = command(45, "ActionNovaSarze");
  // The realized item 2: no dialog, nothing created.
  HostRun r = run("--browse 45 --command " + nova + " --row 2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("TfrmNovaSarze"), std::string::npos) << r.out;
  // Item 3 of warehouse 200, which has no receiving zone: the message, and no batch.
  r = run("--browse 45 --command " + nova + " --row 3", novaSarze("LOT-D", "", "1", "4"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("V nastavení skladu není nastavena příjmová zóna."), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabVyrCS WHERE Nazev1 = N'LOT-D'"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabVyrCP"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace e2e
