// "Smazat manipulační jednotky" of a receipt item and the boxes palletization offers, run on the simulated
// server: which units, links and batches the deletion removes, and which boxes count as the receipt's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prijem/PolozkyPrijemkySql.h"
#include "wms/ServerTestPomocne.h"

namespace {

// Receipts 1 (item 1: 3 pieces) and 2 (item 2: 2 pieces) of goods 1. Item 1 holds batches S1, S2 and S3;
// item 2 holds S1 too, and an inventory counts S2. Units: 1 a box of item 1 (S1); 2 a box of S1 a label
// action made; 3 a box of S1 of receipt 2; 4 the pallet of receipt 1; 5 a box of S3 linked to receipt 1.
const char* const kPrijemky =
    "UPDATE GTabKonfiguraceUniKaprolint SET Kategorie1Rad = N'K1', Kategorie2Rad = N'K2' WHERE ID = 0\n"
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi) VALUES(N'100', 1)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(0, N'100'), (0, N'100')\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 0, 3), (2, 1, 0, 2)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'S1', 3), (1, N'S2', 1), (1, N'S3', 1)\n"
    "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Mnozstvi) VALUES(1, 1, 1), (1, 2, 1), (1, 3, 1), (2, 1, 2)\n"
    "INSERT TabInvHead(IDSklad) VALUES(N'100')\n"
    "INSERT TabInvItem(IDDoklad, IDSklad, IDVyrCS, IDKmenZbozi) VALUES(1, 1, 2, 1)\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)\n"
    "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad) VALUES(N'1', N'K1', 1, 0, N'100'),\n"
    " (N'2', N'K1', 1, 1, N'100'), (N'3', N'K1', 1, 0, N'100'), (N'4', N'K2', 2, 0, N'100'),\n"
    " (N'5', N'K1', 1, 0, N'100')\n"
    "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad) VALUES(1, 1, N'S1', 1, "
    "N'100'),\n"
    " (2, 1, N'S1', 1, N'100'), (3, 1, N'S1', 2, N'100'), (5, 1, N'S3', 1, N'100')\n"
    "INSERT GTabVazbaManJedDoklad(ID, IDDoklad, SkladVzniku) VALUES(2, NULL, N'100'), (3, 2, NULL), (4, 1, "
    "NULL),\n"
    " (5, 1, NULL)";

struct SmazaniManJed : server_test::ServerTest {};

TEST_F(SmazaniManJed, RemovesOnlyTheReceiptsUnitsAndLeavesNoRowPointingAtThem) {
  run(kPrijemky);
  run(prijem::SqlSmazatManJed(1));
  // The label box and the other receipt's box stay; the receipt's boxes and pallet go with their links.
  EXPECT_EQ(rows("SELECT ID FROM Vorkan_ManJed ORDER BY ID"), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(rows("SELECT ID FROM GTabVazbaManJedDoklad ORDER BY ID"), (std::vector<std::string>{"2", "3"}));
  // The item loses its batches; S1 stays for receipt 2, S2 for the inventory, S3 goes.
  EXPECT_EQ(rows("SELECT IDPolozkaDokladu, IDVyrCis FROM TabVyrCP ORDER BY ID"),
            std::vector<std::string>{"2|1"});
  EXPECT_EQ(rows("SELECT Nazev1 FROM TabVyrCS ORDER BY ID"), (std::vector<std::string>{"S1", "S2"}));
  EXPECT_EQ(
      one("SELECT COUNT(*) FROM TabInvItem ii WHERE NOT EXISTS(SELECT * FROM TabVyrCS vcs WHERE vcs.ID = "
          "ii.IDVyrCS)"),
      "0");
}

TEST_F(SmazaniManJed, PalletizationOffersOnlyTheReceiptsOwnBoxes) {
  run(kPrijemky);
  // Boxes 1 and 5 came with receipt 1; the label box and receipt 2's box share goods and batch only. Box 1,
  // linked to no document, counts for both receipts that hold its batch.
  EXPECT_EQ(rows("SELECT mj.ID FROM hvw_Vorkan_ManJed mj WHERE " +
                 prijem::PodminkaNepriazenychKrabic("mj", 1) + " ORDER BY mj.ID"),
            (std::vector<std::string>{"1", "5"}));
  EXPECT_EQ(
      rows("SELECT hvw_Vorkan_ManJed.ID FROM hvw_Vorkan_ManJed WHERE " +
           prijem::PodminkaNepriazenychKrabic("hvw_Vorkan_ManJed", 2) + " ORDER BY hvw_Vorkan_ManJed.ID"),
      (std::vector<std::string>{"1", "3"}));
}

}  // namespace
