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

// The palletization of the receipt's boxes: a pallet made with "Nový", boxes put on it with "Přidat" from
// the host's multi-selection, one taken off with "Odebrat", and the pallet cancelled with "Zrušit" only once
// it carries none. Each run opens the dialog once; its answers select the list entries and press the buttons.
TEST_F(ReceiptItemFlow, PalletizationMovesTheReceiptsBoxesOntoAPalletAndOffAgain) {
  HostRun r = run("--browse 45 --command " + command(45, "ActionNovaSarze") + " --row 1",
                  novaSarze("LOT-P", "", "2", "5"));
  ASSERT_EQ(r.status, 0) << r.err;
  // Boxes of the same goods and batch name that are not the receipt's: box 3 of another receipt, and box 4
  // as a label action leaves it (inactive, not placed, linked to no document).
  ASSERT_EQ(
      sql("INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad, IDUmisteni)\n"
          " VALUES(N'999000000000000001', N'K1', 1, 1, N'100', 1), (N'999000000000000002', N'K1', 1, 0, "
          "NULL, "
          "NULL)\n"
          "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad, IDUmisteni, Aktivni)\n"
          " VALUES(3, 1, N'LOT-P', 1, N'100', 1, 1), (4, 1, N'LOT-P', 1, NULL, NULL, 0)\n"
          "INSERT GTabVazbaManJedDoklad(ID, IDDoklad, SkladVzniku) VALUES(3, 3, NULL), (4, NULL, N'100')\n")
          .status,
      0);
  const std::string paletizace = command(45, "ActionPaletizace");
  const auto odpovedi = [](const std::string& kroky, const std::string& host = "") {
    return "{" + host + R"("dialogs": {"TfrmPaletizace": [)" + kroky + R"(, {"button": "OK"}]}})";
  };

  // "Nový": a pallet of the second order's category at the receiving zone, linked to the receipt. The
  // boxes hold 10 of the item's 20 kg, so the warning shows.
  r = run("--browse 45 --command " + paletizace + " --row 1", odpovedi(R"({"button": "Nový"})"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("V baleních je menší množství než na položkách."), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT ID, Kategorie, RadMJ, IDNadrizeneManJed, Sklad, IDUmisteni FROM Vorkan_ManJed "
                 "WHERE Kategorie = N'K2'"),
            std::vector<std::string>{R"(5|"K2"|2|null|"100"|1)"});
  EXPECT_EQ(rows("SELECT ID, IDDoklad FROM GTabVazbaManJedDoklad ORDER BY ID"),
            (std::vector<std::string>{"3|3", "4|null", "5|1"}));
  const std::vector<std::string> sscc = rows("SELECT SSCC FROM Vorkan_ManJed ORDER BY ID");
  ASSERT_EQ(sscc.size(), 5u);
  const auto text = [](const std::string& j) { return json::parse(j).get<std::string>(); };
  const std::string paleta = text(sscc[4]);
  const std::string krabice1 = text(sscc[0]) + " (Z-1 Šroub LOT-P)";

  // "Přidat" on the pallet: the host offers the boxes of this receipt without a parent (what its condition
  // admits on the handling-unit browse); first nothing is chosen, then 1 and 2.
  r = run("--browse 45 --command " + paletizace + " --row 1",
          odpovedi(R"({"fields": {"lbPalety": [")" + paleta + R"("]}, "button": "Přidat"})"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<json> vyber = operations("VyberZaznamy");
  ASSERT_EQ(vyber.size(), 1u);
  EXPECT_EQ(vyber[0]["args"][3], "Manipulační jednotky 1. řádu");
  EXPECT_EQ(vyber[0]["args"][1], "ID");
  EXPECT_EQ(rows("SELECT ID FROM hvw_Vorkan_ManJed WHERE " + vyber[0]["args"][2].get<std::string>() +
                 " ORDER BY ID"),
            (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed WHERE IDNadrizeneManJed IS NOT NULL"),
            std::vector<std::string>{"0"});
  r = run("--browse 45 --command " + paletizace + " --row 1",
          odpovedi(R"({"fields": {"lbPalety": [")" + paleta + R"("]}, "button": "Přidat"})",
                   R"("VyberZaznamy": ["1,2"], )"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(operations("VyberZaznamy").size(), 1u);
  EXPECT_EQ(rows("SELECT ID, IDNadrizeneManJed FROM Vorkan_ManJed WHERE Kategorie = N'K1' ORDER BY ID"),
            (std::vector<std::string>{"1|5", "2|5", "3|null", "4|null"}));
  // The content list shows both boxes on the pallet.
  EXPECT_NE(r.out.find(krabice1), std::string::npos) << r.out;

  // "Odebrat" of box 1: it leaves the pallet and stays where the pallet stands.
  r = run("--browse 45 --command " + paletizace + " --row 1",
          odpovedi(R"({"fields": {"lbPalety": [")" + paleta + R"("]}}, {"fields": {"lbObsah": [")" +
                   krabice1 + R"("]}, "button": "Odebrat"})"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, IDNadrizeneManJed, Sklad FROM Vorkan_ManJed WHERE ID IN (1, 2) ORDER BY ID"),
            (std::vector<std::string>{R"(1|null|"100")", R"(2|5|"100")"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJedPol WHERE IDManJed = 1 AND Mnozstvi = 5"),
            std::vector<std::string>{"1"});

  // "Zrušit" of the pallet that still carries box 2 is refused and the pallet stays.
  r = run("--browse 45 --command " + paletizace + " --row 1",
          odpovedi(R"({"fields": {"lbPalety": [")" + paleta + R"("]}, "button": "Zrušit"})"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Položku " + paleta + " nelze odstranit, protože má na sobě navázané krabice."),
            std::string::npos)
      << r.out;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed WHERE ID = 5"), std::vector<std::string>{"1"});

  // Box 2 taken off, then the empty pallet cancelled: it is gone with its link to the receipt.
  const std::string krabice2 = text(sscc[1]) + " (Z-1 Šroub LOT-P)";
  r = run("--browse 45 --command " + paletizace + " --row 1",
          odpovedi(R"({"fields": {"lbPalety": [")" + paleta + R"("]}}, {"fields": {"lbObsah": [")" +
                   krabice2 + R"("]}, "button": "Odebrat"}, {"fields": {"lbPalety": [")" + paleta +
                   R"("]}, "button": "Zrušit"})"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, IDNadrizeneManJed FROM Vorkan_ManJed ORDER BY ID"),
            (std::vector<std::string>{"1|null", "2|null", "3|null", "4|null"}));
  EXPECT_EQ(rows("SELECT ID, IDDoklad FROM GTabVazbaManJedDoklad ORDER BY ID"),
            (std::vector<std::string>{"3|3", "4|null"}));
  // The label box stayed as it was.
  EXPECT_EQ(rows("SELECT Aktivni, Sklad, IDUmisteni FROM Vorkan_ManJed WHERE ID = 4"),
            std::vector<std::string>{"false|null|null"});
}

// "Smazat manipulační jednotky" removes what the receipt item made: its boxes (taken off the pallet first),
// the receipt's pallet, their links and the item's batch; boxes of the same name that the receipt did not
// make stay. A realized receipt keeps everything.
TEST_F(ReceiptItemFlow, DeletingTheHandlingUnitsRemovesWhatTheItemMadeAndNothingElse) {
  HostRun r = run("--browse 45 --command " + command(45, "ActionNovaSarze") + " --row 1",
                  novaSarze("LOT-X", "", "2", "3"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string paletizace = command(45, "ActionPaletizace");
  r = run("--browse 45 --command " + paletizace + " --row 1",
          R"({"dialogs": {"TfrmPaletizace": [{"button": "Nový"}, "OK"]}})");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> paleta = rows("SELECT SSCC FROM Vorkan_ManJed WHERE ID = 3");
  ASSERT_EQ(paleta.size(), 1u);
  r = run("--browse 45 --command " + paletizace + " --row 1",
          R"({"VyberZaznamy": ["1,2"], "dialogs": {"TfrmPaletizace": [{"fields": {"lbPalety": [)" +
              paleta[0] + R"(]}, "button": "Přidat"}, "OK"]}})");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed WHERE IDNadrizeneManJed = 3"),
            std::vector<std::string>{"2"});
  // Box 4 of the same goods and name from a label action, and the realized receipt's item 2 with its own
  // batch and box 5.
  ASSERT_EQ(
      sql("INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni) VALUES(N'999000000000000004', N'K1', 1, "
          "0),\n"
          " (N'999000000000000005', N'K1', 1, 1)\n"
          "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi) VALUES(4, 1, N'LOT-X', 1), (5, "
          "1, N'LOT-R', 4)\n"
          "INSERT GTabVazbaManJedDoklad(ID, IDDoklad, SkladVzniku) VALUES(4, NULL, N'100')\n"
          "INSERT TabVyrCS(IDStavSkladu, Nazev1) VALUES(1, N'LOT-R')\n"
          "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Mnozstvi) VALUES(2, 4, 4)\n")
          .status,
      0);

  const std::string smazat = command(45, "ActionSmazatManJed");
  r = run("--browse 45 --command " + smazat + " --row 1 --marked 1,2");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla provedena."), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT ID FROM Vorkan_ManJed ORDER BY ID"), (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(rows("SELECT IDManJed FROM Vorkan_ManJedPol ORDER BY IDManJed"),
            (std::vector<std::string>{"4", "5"}));
  EXPECT_EQ(rows("SELECT ID, IDDoklad FROM GTabVazbaManJedDoklad ORDER BY ID"),
            std::vector<std::string>{"4|null"});
  EXPECT_EQ(rows("SELECT IDPolozkaDokladu, IDVyrCis FROM TabVyrCP ORDER BY IDPolozkaDokladu"),
            std::vector<std::string>{"2|4"});
  EXPECT_EQ(rows("SELECT Nazev1 FROM TabVyrCS ORDER BY ID"),
            (std::vector<std::string>{R"("lot-b/1")", R"("LOT-R")"}));
}

// "Doplň výrobní čísla" assigns the marked receipt items their batch from the stock card; a realized item is
// left alone.
TEST_F(ReceiptItemFlow, CompletingSerialNumbersAssignsTheMarkedItemsTheirBatch) {
  ASSERT_EQ(sql("UPDATE TabVyrCS SET Mnozstvi = 10 WHERE ID = 1\n"
                "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'STARA', 3)\n")
                .status,
            0);
  HostRun r = run("--browse 45 --command " + command(45, "ActionDoplnVyrCis") + " --row 3 --marked 2,3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla dokončena."), std::string::npos) << r.out;
  // Item 3 (4 kg on card 2) gets all of it on the batch of its card (STARA is on card 1); item 2 is
  // realized and gets nothing.
  EXPECT_EQ(rows("SELECT IDPolozkaDokladu, IDVyrCis, Nazev, Mnozstvi FROM TabVyrCP"),
            std::vector<std::string>{R"(3|1|"lot-b/1"|4.0)"});
}

// Palletization's "Tisk": a pallet is printed with the configured form through the handling-unit browse,
// the unassigned boxes open in that browse for the user to print; without a form only the message.
TEST_F(ReceiptItemFlow, PalletizationPrintsAPalletWithTheFormAndOpensTheUnassignedBoxes) {
  HostRun r = run("--browse 45 --command " + command(45, "ActionNovaSarze") + " --row 1",
                  novaSarze("LOT-T", "", "1", "5"));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string paletizace = command(45, "ActionPaletizace");
  r = run("--browse 45 --command " + paletizace + " --row 1",
          R"({"dialogs": {"TfrmPaletizace": [{"button": "Nový"}, "OK"]}})");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> paleta = rows("SELECT SSCC FROM Vorkan_ManJed WHERE ID = 2");
  ASSERT_EQ(paleta.size(), 1u);
  const std::string tisk =
      R"({"dialogs": {"TfrmPaletizace": [{"fields": {"lbPalety": ["Nepřiřazená balení", )" + paleta[0] +
      R"(]}, "button": "Tisk"}, "OK"]}})";

  r = run("--browse 45 --command " + paletizace + " --row 1", tisk);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Nelze provést tisk. V konfiguraci pluginu není specifikován tiskový formulář."),
            std::string::npos)
      << r.out;
  EXPECT_EQ(operations("Tisk").size(), 0u);
  EXPECT_EQ(operations("OtevriPrehled").size(), 0u);

  ASSERT_EQ(sql("UPDATE GTabKonfiguraceUniKaprolint SET TiskFormManJed = 5 WHERE ID = 0").status, 0);
  r = run("--browse 45 --command " + paletizace + " --row 1", tisk);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> tisky = operations("Tisk");
  ASSERT_EQ(tisky.size(), 1u);
  EXPECT_EQ(tisky[0]["args"], json::parse(R"([100001, 5, "hvw_Vorkan_ManJed.ID=2"])"));
  // The unassigned boxes: the browse opens on what its condition admits, the receipt's box 1.
  const std::vector<json> otevreno = operations("OtevriPrehled");
  ASSERT_EQ(otevreno.size(), 1u);
  EXPECT_EQ(otevreno[0]["args"][0], 100001);
  EXPECT_EQ(rows("SELECT ID FROM hvw_Vorkan_ManJed WHERE " + otevreno[0]["args"][1].get<std::string>()),
            std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace e2e
