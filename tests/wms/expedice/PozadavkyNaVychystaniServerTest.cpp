// Picking requirements on the simulated server: their computation (dbo.DUV_VypocetPozadNaVychystani) and a
// handling unit assigned to them (dbo.DUV_VlozManJedDoPozadNaVychystani).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expedice/UvolneniKVychystani.h"
#include "wms/ServerTestPomocne.h"

namespace {

// Warehouse 100 with its reach-truck picking location (3) and dispatch location (4); locations 2 to 6 are
// excluded from the warehouse map, 5 is a dispatch ramp. Stock cards: 1 goods 1 in 100, 2 goods 2 in 100,
// 3 goods 1 in 200. Batches of card 1: S1 (expires in June), S2 (in March), SB (blocked).
// Issues released for picking: 1 (dispatch on the 10th; items 1: 100 of card 1, 3: 5 of card 3 in another
// warehouse), 2 (on the 5th, no items), 3 (on the 1st; item 2: 1 of card 1 in units of 3).
// Units 1 to 15 hold one item each (item n on unit n), all of goods 1 in 100 and active unless said:
//  1 S1 2 · 2 S2 3 · 3 no batch 4 · 4 S1 1 on the picking location, on pallet 16 · 5 S1 on an excluded
//  location · 6 no batch 1 on the dispatch location · 7 no batch 1 on the ramp · 8 blocked batch ·
//  9 blocked unit · 10 reserved for issue 2 · 11 no batch 5, reserved for issue 1 · 12 inactive item ·
//  13 in warehouse 200 · 14 goods 2 · 15 on another excluded location.
const char* const kSklad =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní'), (N'200', N'Výroba')\n"
    "INSERT TabStrom_EXT(ID, _IDUmisteniRetrakOUT, _IDUmisteniExpedice) VALUES(1, 3, 4)\n"
    "INSERT TabUmisteni(Kod, IDSklad) VALUES(N'A-01', N'100'), (N'X-01', N'100'), (N'R-OUT', N'100'),\n"
    " (N'EXP', N'100'), (N'RAMPA', N'100'), (N'X-02', N'100')\n"
    "INSERT TabUmisteni_EXT(ID, _VyjmoutZMapySkladu, _ExpedicniRampa) VALUES(2, 1, 0), (3, 1, 0), (4, 1, "
    "0),\n"
    " (5, 1, 1), (6, 1, NULL)\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'100', 1, 100), (N'100', 2, 10), (N'200', "
    "1, "
    "10)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi, DatExpirace) VALUES(1, N'S1', 30, '20250601'),\n"
    " (1, N'S2', 30, '20250301'), (1, N'SB', 30, '20250101')\n"
    "INSERT TabVyrCS_EXT(ID, _Blokovano) VALUES(3, 1)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(2, N'100'), (2, N'100'), (2, N'100')\n"
    "INSERT TabDokladyZbozi_EXT(ID, _KVychystani, _DatumACasExpedice) VALUES(1, 1, '20250110'), (2, 1, "
    "'20250105'),\n"
    " (3, 1, '20250101')\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi, PrepMnozstvi) VALUES(1, 1, 2, 100, "
    "1),\n"
    " (3, 1, 2, 1, 3), (1, 3, 2, 5, 1)\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)\n"
    "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad, IDUmisteni, IDNadrizeneManJed) VALUES\n"
    " (N'01', N'K1', 1, 1, N'100', 1, NULL), (N'02', N'K1', 1, 1, N'100', 1, NULL),\n"
    " (N'03', N'K1', 1, 1, N'100', 1, NULL), (N'04', N'K1', 1, 1, N'100', 3, 16),\n"
    " (N'05', N'K1', 1, 1, N'100', 2, NULL), (N'06', N'K1', 1, 1, N'100', 4, NULL),\n"
    " (N'07', N'K1', 1, 1, N'100', 5, NULL), (N'08', N'K1', 1, 1, N'100', 1, NULL),\n"
    " (N'09', N'K1', 1, 1, N'100', 1, NULL), (N'10', N'K1', 1, 1, N'100', 1, NULL),\n"
    " (N'11', N'K1', 1, 1, N'100', 1, NULL), (N'12', N'K1', 1, 1, N'100', 1, NULL),\n"
    " (N'13', N'K1', 1, 1, N'200', NULL, NULL), (N'14', N'K1', 1, 1, N'100', 1, NULL),\n"
    " (N'15', N'K1', 1, 1, N'100', 6, NULL), (N'16', N'K2', 2, 1, N'100', 3, NULL)\n"
    "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad, IDUmisteni, Aktivni) VALUES\n"
    " (1, 1, N'S1', 2, N'100', 1, 1), (2, 1, N'S2', 3, N'100', 1, 1), (3, 1, NULL, 4, N'100', 1, 1),\n"
    " (4, 1, N'S1', 1, N'100', 3, 1), (5, 1, N'S1', 10, N'100', 2, 1), (6, 1, NULL, 1, N'100', 4, 1),\n"
    " (7, 1, NULL, 1, N'100', 5, 1), (8, 1, N'SB', 10, N'100', 1, 1), (9, 1, N'S1', 10, N'100', 1, 1),\n"
    " (10, 1, N'S1', 10, N'100', 1, 1), (11, 1, NULL, 5, N'100', 1, 1), (12, 1, N'S1', 10, N'100', 1, 0),\n"
    " (13, 1, N'S1', 10, N'200', NULL, 1), (14, 2, NULL, 10, N'100', 1, 1), (15, 1, N'S1', 10, N'100', 6, "
    "1)\n"
    "INSERT GTabVazbaManJedDoklad(ID, Blokovano, IDVydejky) VALUES(9, 1, NULL), (10, 0, 2), (11, 0, 1)";

// Document|item|goods|warehouse|quantity|parent unit|unit|unit item (0 for none).
const char* const kPozadavky =
    "SELECT IDDokZbo, IDPohZbo, IDKmenZbozi, Sklad, Mnozstvi, ISNULL(IDNadManJed, 0), ISNULL(IDManJed, 0), "
    "ISNULL(IDManJedPol, 0) FROM GTabPozadNaVychystani ORDER BY ID";

// Issue 3 already takes 1 of item 2; issue 1 has a stale requirement from an earlier computation.
const char* const kDrivejsi =
    "INSERT GTabPozadNaVychystani(Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, Mnozstvi, IDManJed, IDManJedPol)\n"
    " VALUES(N'100', 3, 2, 1, 1, 2, 2), (N'100', 1, 1, 1, 50, NULL, NULL)";

struct PozadavkyNaVychystani : server_test::ServerTest {};

TEST_F(PozadavkyNaVychystani, ALineTakesTheBestCandidatesAndKeepsTheRestWithoutUnit) {
  run(kSklad);
  run(kDrivejsi);
  EXPECT_EQ(one("DECLARE @r INT\nEXEC @r = dbo.DUV_VypocetPozadNaVychystani @IDDokZbo = 1\nSELECT @r"), "0");
  // The unit reserved for the issue; the picking, dispatch and ramp locations (a known batch first, then by
  // location); the batches by expiry; the item without batch; 84 without unit. Item 2 has 2 left beside
  // issue 3's requirement, which stays; the item in warehouse 200 gets nothing.
  EXPECT_EQ(rows(kPozadavky), (std::vector<std::string>{
                                  "3|2|1|100|1|0|2|2",
                                  "1|1|1|100|5|0|11|11",
                                  "1|1|1|100|1|16|4|4",
                                  "1|1|1|100|1|0|6|6",
                                  "1|1|1|100|1|0|7|7",
                                  "1|1|1|100|2|0|2|2",
                                  "1|1|1|100|2|0|1|1",
                                  "1|1|1|100|4|0|3|3",
                                  "1|1|1|100|84|0|0|0",
                              }));
}

TEST_F(PozadavkyNaVychystani, StaleRequirementsGoAndIssuesTakeUnitsByDispatchTime) {
  run(kSklad);
  // 4 realized, 5 no longer released, 6 already picked, and a requirement of issue 3 whose item is gone.
  run("INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, Realizovano) VALUES(2, N'100', 1), (2, N'100', 0), (2, "
      "N'100', 0)\n"
      "INSERT TabDokladyZbozi_EXT(ID, _KVychystani, _Vychystano) VALUES(4, 1, 0), (5, 0, 0), (6, 1, 1)\n"
      "INSERT GTabPozadNaVychystani(Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, Mnozstvi) VALUES(N'100', 4, 1, "
      "1, "
      "1),\n"
      " (N'100', 5, 1, 1, 1), (N'100', 6, 1, 1, 1), (N'100', 3, 999, 1, 1)");
  // Issue 3 alone: 1 piece of 3 each = 3, from the picking, dispatch and ramp locations.
  run("EXEC dbo.DUV_VypocetPozadNaVychystani 3");
  const std::vector<std::string> vydejka3 = {"3|2|1|100|1|16|4|4", "3|2|1|100|1|0|6|6", "3|2|1|100|1|0|7|7"};
  EXPECT_EQ(rows(kPozadavky), vydejka3);
  // Another warehouse: nothing there, issue 3's requirements stay.
  run("EXEC dbo.DUV_VypocetPozadNaVychystani @Sklad = N'200'");
  EXPECT_EQ(rows(kPozadavky), vydejka3);
  // Everything: issue 3 (dispatched first) keeps those locations, issue 1 gets the rest.
  run("EXEC dbo.DUV_VypocetPozadNaVychystani");
  std::vector<std::string> vse = vydejka3;
  for (const char* r : {"1|1|1|100|5|0|11|11", "1|1|1|100|3|0|2|2", "1|1|1|100|2|0|1|1", "1|1|1|100|4|0|3|3",
                        "1|1|1|100|86|0|0|0"})
    vse.push_back(r);
  EXPECT_EQ(rows("SELECT IDDokZbo, IDPohZbo, IDKmenZbozi, Sklad, Mnozstvi, ISNULL(IDNadManJed, 0), "
                 "ISNULL(IDManJed, 0), ISNULL(IDManJedPol, 0) FROM GTabPozadNaVychystani "
                 "ORDER BY CASE WHEN IDDokZbo = 3 THEN 0 ELSE 1 END, ID"),
            vse);
}

TEST_F(PozadavkyNaVychystani, AnErrorLeavesTheRequirementsAsTheyWere) {
  run(kSklad);
  run(kDrivejsi);
  run("CREATE TRIGGER tr_OdmitniZbytek ON GTabPozadNaVychystani FOR INSERT AS\n"
      "IF EXISTS(SELECT * FROM inserted WHERE IDManJed IS NULL)\n"
      " RAISERROR(N'Požadavek bez jednotky odmítnut.', 16, 1)");
  std::string zprava;
  EXPECT_EQ(error("EXEC dbo.DUV_VypocetPozadNaVychystani 1", &zprava), 50000);
  EXPECT_EQ(zprava, "Požadavek bez jednotky odmítnut.");
  EXPECT_EQ(rows(kPozadavky), (std::vector<std::string>{"3|2|1|100|1|0|2|2", "1|1|1|100|50|0|0|0"}));
  EXPECT_EQ(one("SELECT @@TRANCOUNT"), "0");
}

TEST_F(PozadavkyNaVychystani, TheReleaseOfAnIssueAndItsRequirementsAreOneUnitOfWork) {
  run(kSklad);
  run("INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(2, N'100')\n"
      "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(4, 1, 2, 2)");
  const std::string stav =
      "SELECT ID, ISNULL(_KVychystani, 0), CONVERT(VARCHAR(16), _DatumACasExpedice, 120), "
      "ISNULL(_IDUmisteniExpRampy, 0) FROM TabDokladyZbozi_EXT WHERE ID = 4";
  // A failure of the requirements leaves the issue unreleased, with the server's text.
  run("CREATE TRIGGER tr_OdmitniZbytek ON GTabPozadNaVychystani FOR INSERT AS\n"
      "IF EXISTS(SELECT * FROM inserted WHERE IDDokZbo = 4)\n"
      " RAISERROR(N'Výpočet požadavků selhal.', 16, 1)");
  const com::DateTime kdy{45667.5};  // 2025-01-10 12:00
  std::string zprava;
  EXPECT_EQ(error(uvolneni::SqlUvolneni(4, kdy, 5), &zprava), 50000);
  EXPECT_EQ(zprava, "Výpočet požadavků selhal.");
  EXPECT_EQ(rows(stav), std::vector<std::string>{});
  EXPECT_EQ(one("SELECT COUNT(*) FROM GTabPozadNaVychystani"), "0");
  EXPECT_EQ(one("SELECT @@TRANCOUNT"), "0");
  // Without the failure the issue is released and its line gets its requirements.
  run("DROP TRIGGER tr_OdmitniZbytek");
  run(uvolneni::SqlUvolneni(4, kdy, 5));
  EXPECT_EQ(rows(stav), std::vector<std::string>{"4|1|2025-01-10 12:00|5"});
  EXPECT_EQ(rows(kPozadavky), (std::vector<std::string>{"4|4|1|100|1|16|4|4", "4|4|1|100|1|0|6|6"}));
}

// Issues 1 (dispatch on the 10th) and 2 (on the 5th) in 100, 3 in 200. Pallet 1 holds its own item 3
// (1 piece) and boxes 2 (item 1: 4 pieces) and 3 (item 2, inactive); box 4 stands alone (item 4: 9).
// Requirements: 1 issue 1, 3 without unit; 2 issue 2, 2 without unit; 3 goods 2; 4 in 200; 5 already on
// box 4; 6 nothing left.
const char* const kJednotka =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní'), (N'200', N'Výroba')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi) VALUES(N'100', 1), (N'100', 2), (N'200', 1)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(2, N'100'), (2, N'100'), (2, N'200')\n"
    "INSERT TabDokladyZbozi_EXT(ID, _KVychystani, _DatumACasExpedice) VALUES(1, 1, '20250110'), (2, 1, "
    "'20250105'),\n"
    " (3, 1, '20250101')\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 4), (2, 1, 2, 2), "
    "(1, "
    "2, 2, 5),\n"
    " (3, 3, 2, 4)\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)\n"
    "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad, IDNadrizeneManJed) VALUES\n"
    " (N'P1', N'K2', 2, 1, N'100', NULL), (N'B2', N'K1', 1, 1, N'100', 1), (N'B3', N'K1', 1, 1, N'100', 1),\n"
    " (N'B4', N'K1', 1, 1, N'100', NULL)\n"
    "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, Mnozstvi, Sklad, Aktivni) VALUES(2, 1, 4, N'100', 1),\n"
    " (3, 1, 2, N'100', 0), (1, 1, 1, N'100', 1), (4, 1, 9, N'100', 1)\n"
    "INSERT GTabPozadNaVychystani(Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, Mnozstvi, IDManJed, IDManJedPol) "
    "VALUES\n"
    " (N'100', 1, 1, 1, 3, NULL, NULL), (N'100', 2, 2, 1, 2, NULL, NULL), (N'100', 1, 3, 2, 5, NULL, NULL),\n"
    " (N'200', 3, 4, 1, 4, NULL, NULL), (N'100', 1, 1, 1, 1, 4, 4), (N'100', 2, 2, 1, 0, NULL, NULL)";

TEST_F(PozadavkyNaVychystani, AUnitFillsOpenRequirementsByDispatchTimeAndSplitsTheLarger) {
  run(kJednotka);
  EXPECT_EQ(
      one("DECLARE @r INT\nEXEC @r = dbo.DUV_VlozManJedDoPozadNaVychystani @IDManJedVstup = 1\nSELECT @r"),
      "0");
  // The pallet's own piece goes to issue 2 (earlier), whose rest (1) becomes a new requirement; box 2's four
  // pieces cover that rest and issue 1's 3. The inactive item gives nothing.
  const std::vector<std::string> poPalete = {
      "1|1|1|100|3|1|2|1", "2|2|1|100|1|0|1|3", "1|3|2|100|5|0|0|0", "3|4|1|200|4|0|0|0",
      "1|1|1|100|1|0|4|4", "2|2|1|100|0|0|0|0", "2|2|1|100|1|1|2|1",
  };
  EXPECT_EQ(rows(kPozadavky), poPalete);
  // A used-up unit gives nothing more; box 4 still has 8 of its 9 free.
  run("INSERT GTabPozadNaVychystani(Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, Mnozstvi) VALUES(N'100', 1, 1, "
      "1, "
      "2)");
  run("EXEC dbo.DUV_VlozManJedDoPozadNaVychystani 1");
  std::vector<std::string> ocekavane = poPalete;
  ocekavane.push_back("1|1|1|100|2|0|0|0");
  EXPECT_EQ(rows(kPozadavky), ocekavane);
  run("EXEC dbo.DUV_VlozManJedDoPozadNaVychystani 4");
  ocekavane.back() = "1|1|1|100|2|0|4|4";
  EXPECT_EQ(rows(kPozadavky), ocekavane);
}

TEST_F(PozadavkyNaVychystani, AnErrorInTheAssignmentLeavesNoPartOfIt) {
  run(kJednotka);
  run("CREATE TRIGGER tr_OdmitniPrirazeni ON GTabPozadNaVychystani FOR UPDATE AS\n"
      "IF EXISTS(SELECT * FROM inserted WHERE IDManJed = 2)\n"
      " RAISERROR(N'Jednotka je blokována.', 16, 1)");
  const std::vector<std::string> pred = rows(kPozadavky);
  std::string zprava;
  EXPECT_EQ(error("EXEC dbo.DUV_VlozManJedDoPozadNaVychystani 1", &zprava), 50000);
  EXPECT_EQ(zprava, "Jednotka je blokována.");
  EXPECT_EQ(rows(kPozadavky), pred);
}

}  // namespace
