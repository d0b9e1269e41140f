// Palletization of a receipt run on the simulated server through a host session: "Nový" creates a pallet
// linked to the receipt at the warehouse's receiving zone, "Přidat" puts the chosen boxes on it, "Odebrat"
// takes one off where it stands, "Zrušit" deletes only a pallet that carries nothing, and both lists read
// what those batches left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prijem/Paletizace.h"
#include "prijem/PolozkyPrijemkySql.h"
#include "wms/ServerTestPomocne.h"

namespace {

// Warehouse 100 with its receiving zone at location 1. Receipt 1, item 1: 3 pieces of goods 1 (Z-001)
// with batch S1. Boxes 1 (2 of S1) and 2 (1 of S1) belong to the receipt; box 3 holds batch S9, which the
// receipt does not have.
const char* const kPrijemka =
    "UPDATE GTabKonfiguraceUniKaprolint SET Kategorie1Rad = N'K1', Kategorie2Rad = N'K2' WHERE ID = 0\n"
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní')\n"
    "INSERT TabUmisteni(Kod, IDSklad) VALUES(N'PZ-01', N'100'), (N'A-01', N'100')\n"
    "INSERT TabStrom_EXT(ID, _prijmovaZonaMaterialu) VALUES(1, 1)\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1, CisloZbozi) VALUES(N'A', N'R1', N'Šroub', N'Z-001')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi) VALUES(N'100', 1)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(0, N'100')\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 0, 3)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'S1', 3), (1, N'S9', 1)\n"
    "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Mnozstvi) VALUES(1, 1, 3)\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)\n"
    "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad, IDUmisteni) VALUES\n"
    " (N'B1', N'K1', 1, 1, N'100', 2), (N'B2', N'K1', 1, 1, N'100', 2), (N'B3', N'K1', 1, 1, N'100', 2)\n"
    "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad, IDUmisteni, Aktivni) VALUES\n"
    " (1, 1, N'S1', 2, N'100', 2, 1), (2, 1, N'S1', 1, N'100', 2, 1), (3, 1, N'S9', 1, N'100', 2, 1)";

// The texts of a list.
std::vector<std::string> Texty(const std::vector<prijem::TPolozkaPalet>& seznam) {
  std::vector<std::string> r;
  for (const auto& p : seznam) r.push_back(p.Text);
  return r;
}

struct PaletizaceServer : server_test::ServerTest {
  const std::string jednotky =
      "SELECT ID, Kategorie, RadMJ, IDNadrizeneManJed, Sklad, IDUmisteni, Aktivni FROM Vorkan_ManJed ORDER "
      "BY "
      "ID";
};

TEST_F(PaletizaceServer, NewAddRemoveAndDeleteLeaveThePalletsAndBoxesWhereTheUserPutThem) {
  run(kPrijemka);
  host::Answers odpovedi;
  odpovedi.push("VyberZaznamy", "1,2");
  host_test::TSpojeni spojeni(db(), {}, odpovedi);
  prijem::TPaletizace p(spojeni.H(), 1, false);
  EXPECT_EQ(p.IDDokladu(), 1);
  EXPECT_EQ(Texty(p.Palety()), std::vector<std::string>{"Nepřiřazená balení"});
  p.NactiObsah({0});
  EXPECT_EQ(Texty(p.Obsah()), (std::vector<std::string>{"B1 (Z-001 Šroub S1)", "B2 (Z-001 Šroub S1)"}));

  // "Nový": a pallet of the second category, linked to the receipt, placed at the receiving zone.
  p.Novy();
  ASSERT_EQ(p.Palety().size(), 2u);
  ASSERT_TRUE(p.Palety()[1].ID);
  EXPECT_EQ(*p.Palety()[1].ID, 4);
  const std::string sscc = one("SELECT SSCC FROM Vorkan_ManJed WHERE ID = 4");
  EXPECT_EQ(p.Palety()[1].Text, sscc);
  EXPECT_EQ(sscc.size(), 18u) << sscc;
  EXPECT_EQ(rows("SELECT ID, IDDoklad FROM GTabVazbaManJedDoklad"), std::vector<std::string>{"4|1"});
  EXPECT_EQ(rows(jednotky), (std::vector<std::string>{"1|K1|1|NULL|100|2|1", "2|K1|1|NULL|100|2|1",
                                                      "3|K1|1|NULL|100|2|1", "4|K2|2|NULL|100|1|1"}));

  // "Přidat": the two chosen boxes stand on the pallet, at its place, with their goods.
  p.Pridat({1});
  EXPECT_EQ(Texty(p.Obsah()), (std::vector<std::string>{"B1 (Z-001 Šroub S1)", "B2 (Z-001 Šroub S1)"}));
  EXPECT_EQ(rows(jednotky), (std::vector<std::string>{"1|K1|1|4|100|1|1", "2|K1|1|4|100|1|1",
                                                      "3|K1|1|NULL|100|2|1", "4|K2|2|NULL|100|1|1"}));
  EXPECT_EQ(rows("SELECT IDManJed, IDUmisteni FROM Vorkan_ManJedPol ORDER BY ID"),
            (std::vector<std::string>{"1|1", "2|1", "3|2"}));
  EXPECT_EQ(rows("SELECT IDManJed, DruhPohybu, SkladCil, IDUmisteniCil, IDManJedCil FROM Vorkan_PohybManJed "
                 "WHERE IDManJedCil IS NOT NULL ORDER BY ID"),
            (std::vector<std::string>{"1|3|100|NULL|4", "2|3|100|NULL|4"}));
  // The multi-selection was offered the receipt's free boxes only.
  const auto vyber = spojeni.transcript.ofOp("VyberZaznamy");
  ASSERT_EQ(vyber.size(), 1u);
  EXPECT_EQ(vyber[0]["args"][3].get<std::string>(), "Manipulační jednotky 1. řádu");
  run("INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad, IDUmisteni) VALUES(N'B5', N'K1', 1, 1, "
      "N'100', 2)\n"
      "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad, IDUmisteni, Aktivni) "
      "VALUES(5, 1, N'S1', 1, N'100', 2, 1)");
  EXPECT_EQ(rows("SELECT ID FROM hvw_Vorkan_ManJed WHERE " + vyber[0]["args"][2].get<std::string>() +
                 " ORDER BY ID"),
            std::vector<std::string>{"5"});
  run("DELETE Vorkan_ManJedPol WHERE IDManJed = 5\nDELETE Vorkan_ManJed WHERE ID = 5");
  p.NactiObsah({0});
  EXPECT_EQ(Texty(p.Obsah()), std::vector<std::string>{});

  // "Zrušit" of a loaded pallet only tells why; the pallet and its boxes stay.
  p.Zrusit({1});
  EXPECT_EQ(one("SELECT COUNT(*) FROM Vorkan_ManJed WHERE ID = 4"), "1");
  const auto zpravy = spojeni.transcript.ofOp("Informace");
  ASSERT_EQ(zpravy.size(), 1u);
  EXPECT_EQ(zpravy[0]["args"][0].get<std::string>(),
            "Položku " + sscc + " nelze odstranit, protože má na sobě navázané krabice.");

  // "Odebrat" takes box 2 off where it stands; the pallet keeps box 1.
  p.NactiObsah({1});
  p.Odebrat({1}, {1});
  EXPECT_EQ(Texty(p.Obsah()), std::vector<std::string>{"B1 (Z-001 Šroub S1)"});
  EXPECT_EQ(rows(jednotky), (std::vector<std::string>{"1|K1|1|4|100|1|1", "2|K1|1|NULL|100|1|1",
                                                      "3|K1|1|NULL|100|2|1", "4|K2|2|NULL|100|1|1"}));
  p.NactiObsah({0});
  EXPECT_EQ(Texty(p.Obsah()), std::vector<std::string>{"B2 (Z-001 Šroub S1)"});

  // Emptied, the pallet can go: the module's procedure deletes it and the list holds the entry of boxes only.
  p.NactiObsah({1});
  p.Odebrat({1}, {0});
  p.Zrusit({1});
  EXPECT_EQ(Texty(p.Palety()), std::vector<std::string>{"Nepřiřazená balení"});
  EXPECT_EQ(rows("SELECT ID FROM Vorkan_ManJed ORDER BY ID"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(rows("SELECT ID, IDNadrizeneManJed FROM Vorkan_ManJed ORDER BY ID"),
            (std::vector<std::string>{"1|NULL", "2|NULL", "3|NULL"}));
  EXPECT_EQ(spojeni.transcript.ofOp("Informace").size(), 1u);
}

TEST_F(PaletizaceServer, NewWithoutTheSecondCategoryFailsWithTheConfigurationsTextAndCreatesNothing) {
  run(kPrijemka);
  run("UPDATE GTabKonfiguraceUniKaprolint SET Kategorie2Rad = NULL WHERE ID = 0");
  std::string zprava;
  EXPECT_EQ(error(prijem::SqlNovaPaleta(1), &zprava), 50000);
  EXPECT_EQ(zprava, "V konfiguraci není zadána kategorie 2. řádu.");
  EXPECT_EQ(one("SELECT COUNT(*) FROM Vorkan_ManJed"), "3");
  EXPECT_EQ(one("SELECT COUNT(*) FROM GTabVazbaManJedDoklad"), "0");
}

}  // namespace
