// The label actions run through orbeno-host on a simulated database with the host's data model: a box made
// for goods in stock, a box for a batch, and a series of pallet labels. The units and their links are
// asserted in the rows, and what is printed in what the host was asked to print.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbenoHostFixture.h"

namespace e2e {
namespace {

// Labels may be made in warehouses 100 and 200 (not in 20); boxes print with form 5, package labels with
// form 7. Goods 1 on stock record 1 in warehouse 100 with its batch LOT-S.
const char* const kSklad =
    "UPDATE GTabKonfiguraceUniKaprolint SET Kategorie1Rad = N'K1', Kategorie2Rad = N'K2', TiskFormManJed = "
    "5,\n"
    " TiskFormBal = 7, SkladyVC = N',100,200,' WHERE ID = 0\n"
    "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)\n"
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní'), (N'20', N'Sklad 20'), (N'200', N'Vedlejší')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1, CisloZbozi) VALUES(N'A', N'R1', N'Šroub', N'Z-1')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'100', 1, 50)\n"
    "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'LOT-S', 50)\n";

struct LabelFlow : WarehouseHost {
  void SetUp() override {
    WarehouseHost::SetUp();
    prepare(kSklad);
  }
  //! The units: category, order, parent, active, location; their link's document and warehouse of origin;
  //! their content's goods, name and quantity.
  std::vector<std::string> jednotky() {
    return rows(
        "SELECT mj.ID, mj.Kategorie, mj.RadMJ, mj.IDNadrizeneManJed, mj.Aktivni, mj.IDUmisteni, v.IDDoklad, "
        "v.SkladVzniku, p.IDKmenZbozi, p.VyrCislo, p.Mnozstvi FROM Vorkan_ManJed mj LEFT JOIN "
        "GTabVazbaManJedDoklad v ON v.ID = mj.ID LEFT JOIN Vorkan_ManJedPol p ON p.IDManJed = mj.ID ORDER BY "
        "mj.ID, p.ID");
  }
  //! The print requests of the last run: browse, form and condition.
  std::vector<std::string> tisky() {
    std::vector<std::string> out;
    for (const json& t : operations("Tisk")) out.push_back(t["args"].dump());
    return out;
  }
};

TEST_F(LabelFlow, ANewBoxForGoodsInStockIsCreatedLinkedToItsWarehouseAndPrinted) {
  const std::string nova = command(8, "ActionGenNovouManJed");
  const std::string odpoved =
      R"({"dialogs": {"TfrmNovaManJed": [{"fields": {"cbSarze": "LOT-S", "edtMnozstvi": "12.5"},)"
      R"( "button": "OK"}]}})";
  HostRun r = run("--browse 8 --command " + nova + " --row 1", odpoved, "--warehouse 100");
  ASSERT_EQ(r.status, 0) << r.err;
  // An inactive box without location, linked to no document, made in warehouse 100, holding 12.5 of LOT-S.
  EXPECT_EQ(jednotky(), std::vector<std::string>{R"(1|"K1"|1|null|false|null|null|"100"|1|"LOT-S"|12.5)"});
  // Printed with the box form through the handling-unit browse (its number 1 + 100000), the box alone.
  EXPECT_EQ(tisky(), std::vector<std::string>{R"([100001,5,"hvw_Vorkan_ManJed.ID=1"])"});

  // Warehouse 20 is not in the list (though 200 is): the message, no dialog, no unit, no print.
  r = run("--browse 8 --command " + nova + " --row 1", odpoved, "--warehouse 20");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Na tomto skladě není možné generovat štítky"), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"1"});
  EXPECT_EQ(tisky(), std::vector<std::string>{});
  // Content the box cannot hold (beyond what its quantity column stores): the server's error ends the run
  // as a failure and nothing is printed for the box left empty (made by the batch before).
  r = run("--browse 8 --command " + nova + " --row 1",
          R"({"dialogs": {"TfrmNovaManJed": [{"fields": {"cbSarze": "LOT-S", "edtMnozstvi": )"
          R"("100000000000000"}, "button": "OK"}]}})",
          "--warehouse 100");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.err.find("Arithmetic overflow error converting numeric to data type numeric."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(tisky(), std::vector<std::string>{});
  EXPECT_EQ(rows("SELECT ID, IDManJed FROM Vorkan_ManJedPol"), std::vector<std::string>{"1|1"});
  // Warehouse 200 is.
  r = run("--browse 8 --command " + nova + " --row 1", odpoved, "--warehouse 200");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, SkladVzniku FROM GTabVazbaManJedDoklad ORDER BY ID"),
            (std::vector<std::string>{R"(1|"100")", R"(2|"100")", R"(3|"200")"}));
  EXPECT_EQ(tisky(), std::vector<std::string>{R"([100001,5,"hvw_Vorkan_ManJed.ID=3"])"});
}

TEST_F(LabelFlow, ALabelForABatchPutsTheQuantityOfItsGoodsIntoANewBoxAndPrintsThePackageLabel) {
  const std::string stitek = command(75, "ActionGenerujStitek");
  const std::string mnozstvi =
      R"({"dialogs": {"TfrmDotazCisloForm": [{"fields": {"rxclcdthMnozstvi": 4}, "button": "OK"}]}})";
  HostRun r = run("--browse 75 --command " + stitek + " --row 1", mnozstvi, "--warehouse 100");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(jednotky(), std::vector<std::string>{R"(1|"K1"|1|null|false|null|null|"100"|1|"LOT-S"|4.0)"});
  EXPECT_EQ(tisky(), std::vector<std::string>{R"([100001,7,"hvw_Vorkan_ManJed.ID=1"])"});

  // Without the package form: the message, and neither the prompt nor a unit.
  ASSERT_EQ(sql("UPDATE GTabKonfiguraceUniKaprolint SET TiskFormBal = NULL WHERE ID = 0").status, 0);
  r = run("--browse 75 --command " + stitek + " --row 1", mnozstvi, "--warehouse 100");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Není nastaven tiskový formulář v konfiguraci pluginu."), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"1"});
  EXPECT_EQ(tisky(), std::vector<std::string>{});
}

TEST_F(LabelFlow, PalletLabelsMakeInactivePalletsOfTheSecondOrderAndOpenTheBrowseOfThem) {
  const std::vector<std::string> prehled = rows(
      "SELECT Cislo + 100000 FROM TabObecnyPrehled WHERE NazevSys = N'hvw_Vorkan_ManJed_NeaktivniPalety'");
  ASSERT_EQ(prehled.size(), 1u);
  const std::string palety = command(std::stoi(prehled[0]), "ActionGenPaletStitku");
  const auto pocet = [](const std::string& n) {
    return R"({"dialogs": {"TfrmDotazCisloForm": [{"fields": {"rxclcdthMnozstvi": )" + n +
           R"(}, "button": "OK"}]}})";
  };
  // 2.7 labels: the fraction is cut off, two pallets.
  HostRun r = run("--browse " + prehled[0] + " --command " + palety, pocet("2.7"), "--warehouse 200");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string paleta = R"("K2"|2|null|false|null|null|"200"|null|null|null)";
  EXPECT_EQ(jednotky(), (std::vector<std::string>{"1|" + paleta, "2|" + paleta}));
  // They are the inactive pallets of the plug-in's browse.
  EXPECT_EQ(rows("SELECT ID FROM hvw_Vorkan_ManJed_NeaktivniPalety ORDER BY ID"),
            (std::vector<std::string>{"1", "2"}));
  const std::vector<json> otevreno = operations("OtevriPrehled");
  ASSERT_EQ(otevreno.size(), 1u);
  EXPECT_EQ(otevreno[0]["args"][0], 100001);
  EXPECT_EQ(otevreno[0]["args"][1], "hvw_Vorkan_ManJed.ID in (select ID from #GenPalety)");

  // None: nothing made, the browse opens all the same.
  r = run("--browse " + prehled[0] + " --command " + palety, pocet("0"), "--warehouse 200");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"2"});
  EXPECT_EQ(operations("OtevriPrehled").size(), 1u);

  // Without the second order's category the batch's error ends the run as a failure, and nothing is made.
  ASSERT_EQ(sql("UPDATE GTabKonfiguraceUniKaprolint SET Kategorie2Rad = NULL WHERE ID = 0").status, 0);
  r = run("--browse " + prehled[0] + " --command " + palety, pocet("3"), "--warehouse 200");
  EXPECT_NE(r.status, 0);
  EXPECT_NE((r.out + r.err).find("V konfiguraci není zadána kategorie 2. řádu."), std::string::npos)
      << r.out << r.err;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"2"});
}

// A warehouse code is a text the host gives: letters and a quote mark pass as a Unicode literal, in the
// check of the list and in the warehouse a unit was made in.
TEST_F(LabelFlow, AWarehouseCodeWithLettersAndAQuoteIsTakenAsItStands) {
  ASSERT_EQ(sql("INSERT TabStrom(Cislo, Nazev) VALUES(N'D''1', N'Dílna')\n"
                "UPDATE GTabKonfiguraceUniKaprolint SET SkladyVC = N',100,D''1,' WHERE ID = 0\n")
                .status,
            0);
  const std::string odpoved =
      R"({"dialogs": {"TfrmNovaManJed": [{"fields": {"cbSarze": "LOT-S", "edtMnozstvi": "1"},)"
      R"( "button": "OK"}]}})";
  HostRun r = run("--browse 8 --command " + command(8, "ActionGenNovouManJed") + " --row 1", odpoved,
                  "--warehouse \"D'1\"");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, SkladVzniku FROM GTabVazbaManJedDoklad"),
            std::vector<std::string>{R"(1|"D'1")"});
  // "D" alone is not in the list.
  r = run("--browse 8 --command " + command(8, "ActionGenNovouManJed") + " --row 1", odpoved,
          "--warehouse D");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Na tomto skladě není možné generovat štítky"), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM Vorkan_ManJed"), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace e2e
