// Production supply run through orbeno-host on a simulated database with the host's data model: the
// worksheet of a production warehouse computed by "Nový", relocation requests generated from its rows (the
// remaining quantity, or a quantity entered), and requests closed; the rows are asserted afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OrbenoHostFixture.h"
#include "SeedVyroby.h"

namespace e2e {
namespace {

// The seed's virtual stock: the earlier row (6) is secured, the later (10) gets the 2 left and needs 8.

struct ProductionSupplyFlow : WarehouseHost {
  void SetUp() override {
    WarehouseHost::SetUp();
    prepare(std::string(kSeedVyroby) + "\n");
  }
  //! The host browse number the installation gave one of the plug-in's views.
  int prehled(const std::string& view) {
    const std::vector<std::string> r =
        rows("SELECT Cislo + 100000 FROM TabObecnyPrehled WHERE NazevSys = N'" + view + "'");
    EXPECT_EQ(r.size(), 1u) << view;
    return r.empty() ? 0 : std::stoi(r[0]);
  }
  //! The login's worksheet: order, component, warehouse, requested, secured, reserved by requests and
  //! remaining quantity.
  std::vector<std::string> prehledPreskladneni(const std::string& login) {
    return rows(
        "SELECT IDPrikaz, nizsi, Sklad, CONVERT(INT, PozadMnozstvi), CONVERT(INT, ZajisteneMnozstvi), "
        "CONVERT(INT, Rezervovano), CONVERT(INT, ZbyvaKPreskladneni) FROM GTabPreskladneniAZajisteni WHERE "
        "Autor = N'" +
        login + "' ORDER BY PozadDatVyskl");
  }
  //! The requests: order, link, component, source, target, quantity, relocated, author.
  std::vector<std::string> pozadavky() {
    return rows(
        "SELECT IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, CONVERT(INT, Mnozstvi), CONVERT(INT, "
        "MnozstviPreskl), Autor FROM GTabPozadNaPreskladDoVyroby ORDER BY ID");
  }
};

TEST_F(ProductionSupplyFlow, TheWorksheetIsComputedRequestsAreGeneratedFromItAndClosed) {
  const int pozad = prehled("hvw_GTabPozadNaPreskladDoVyroby");
  const int presk = prehled("hvw_GTabPreskladneniAZajisteni");
  const std::string novy = command(pozad, "ActionNovy");
  const std::string generovat = command(presk, "ActionGenerovatPozadavekPreskladneni");
  const std::string sMnozstvim = command(presk, "ActionGenerovatPozadavekPreskladneniMnozstvi");
  const std::string uzavrit = command(pozad, "ActionUzavreniPozadavku");
  const std::string jana = "--login jana";

  // "Nový": the production warehouse chosen from those with a material warehouse, the worksheet computed
  // for the login and opened on its rows.
  HostRun r = run("--browse " + std::to_string(pozad) + " --command " + novy,
                  R"({"VyberZaznam": [{"value": "200"}]})", jana);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> vyber = operations("VyberZaznam");
  ASSERT_EQ(vyber.size(), 1u);
  EXPECT_EQ(vyber[0]["args"][0], 4);
  EXPECT_EQ(rows("SELECT Cislo FROM TabStrom WHERE " + vyber[0]["args"][3].get<std::string>()),
            std::vector<std::string>{R"("200")"});
  EXPECT_EQ(prehledPreskladneni("jana"),
            (std::vector<std::string>{R"(1|1|"200"|6|6|0|0)", R"(1|1|"200"|10|2|0|8)"}));
  const std::vector<json> otevreno = operations("OtevriPrehled");
  ASSERT_EQ(otevreno.size(), 1u);
  EXPECT_EQ(otevreno[0]["args"][0], presk);
  EXPECT_EQ(otevreno[0]["args"][1], "hvw_GTabPreskladneniAZajisteni.Autor=suser_sname()");
  const std::vector<std::string> id =
      rows("SELECT ID FROM GTabPreskladneniAZajisteni WHERE Autor = N'jana' ORDER BY PozadDatVyskl");
  ASSERT_EQ(id.size(), 2u);

  // The secured row alone has nothing left: no request, and the run still reports completion.
  r = run("--browse " + std::to_string(presk) + " --command " + generovat + " --row " + id[0] + " --marked " +
              id[0],
          "", jana);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Generování bylo dokončeno."), std::string::npos) << r.out;
  EXPECT_EQ(pozadavky(), std::vector<std::string>{});

  // Both rows marked: one request for the component with the 8 left, from the material warehouse to the
  // production one; the order's link is secured and the worksheet computed again: the request reserves the
  // 8, nothing is left.
  r = run("--browse " + std::to_string(presk) + " --command " + generovat + " --row " + id[1] + " --marked " +
              id[0] + "," + id[1],
          "", jana);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(pozadavky(), std::vector<std::string>{R"(1|10|1|"100"|"200"|8|0|"jana")"});
  EXPECT_EQ(rows("SELECT ID, _Zajisteno FROM TabPrKVazby_EXT"), std::vector<std::string>{"1|true"});
  EXPECT_EQ(prehledPreskladneni("jana"),
            (std::vector<std::string>{R"(1|1|"200"|6|6|0|0)", R"(1|1|"200"|10|2|8|0)"}));

  // The quantity entered for the current row (the prompt starts at what the marked rows request).
  const std::vector<std::string> id2 =
      rows("SELECT ID FROM GTabPreskladneniAZajisteni WHERE Autor = N'jana' ORDER BY PozadDatVyskl");
  ASSERT_EQ(id2.size(), 2u);
  r = run("--browse " + std::to_string(presk) + " --command " + sMnozstvim + " --row " + id2[1] +
              " --marked " + id2[1],
          R"({"dialogs": {"TfrmDotazCisloForm": [{"fields": {"rxclcdthMnozstvi": 3}, "button": "OK"}]}})",
          jana);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("number rxclcdthMnozstvi: 10"), std::string::npos) << r.out;
  EXPECT_EQ(pozadavky(), (std::vector<std::string>{R"(1|10|1|"100"|"200"|8|0|"jana")",
                                                   R"(1|10|1|"100"|"200"|3|0|"jana")"}));

  const std::vector<std::string> pred = prehledPreskladneni("jana");
  // Another login's computation leaves jana's worksheet as it is.
  r = run("--browse " + std::to_string(pozad) + " --command " + novy,
          R"({"VyberZaznam": [{"value": "200"}]})", "--login petr");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(prehledPreskladneni("jana"), pred);
  EXPECT_EQ(prehledPreskladneni("petr").size(), 2u);

  // Closing the second request, nothing relocated on it: its quantity becomes 0; the first stays open.
  const std::vector<std::string> pid = rows("SELECT ID FROM GTabPozadNaPreskladDoVyroby ORDER BY ID");
  ASSERT_EQ(pid.size(), 2u);
  r = run("--browse " + std::to_string(pozad) + " --command " + uzavrit + " --row " + pid[1] + " --marked " +
              pid[1],
          "", jana);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla provedena."), std::string::npos) << r.out;
  EXPECT_EQ(pozadavky(), (std::vector<std::string>{R"(1|10|1|"100"|"200"|8|0|"jana")",
                                                   R"(1|10|1|"100"|"200"|0|0|"jana")"}));
}

TEST_F(ProductionSupplyFlow, APackagingCodeIsAssignedToAProductionOrder) {
  ASSERT_EQ(sql("INSERT ASV_BAR_EDI_obaly(IDNadrazene, KodBaleni) VALUES(NULL, N'EUR'), (1, N'KRT'), (NULL, "
                "N'BOX')")
                .status,
            0);
  const std::string baleni = command(11011, "ActionPriraditBaleni");
  HostRun r = run("--browse 11011 --command " + baleni + " --row 1", R"({"VyberZaznam": [{"value": 3}]})");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> vyber = operations("VyberZaznam");
  ASSERT_EQ(vyber.size(), 1u);
  // The host offers the packaging heads with a code.
  EXPECT_EQ(
      rows("SELECT ID FROM hvw_EDI_obaly WHERE " + vyber[0]["args"][3].get<std::string>() + " ORDER BY ID"),
      (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(rows("SELECT ID, _IDBaleni FROM TabPrikaz_EXT"), std::vector<std::string>{"1|3"});
  // Nothing chosen leaves the code.
  r = run("--browse 11011 --command " + baleni + " --row 1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _IDBaleni FROM TabPrikaz_EXT"), std::vector<std::string>{"1|3"});
}

// The worksheet's virtual stock fills the book quantity of an inventory of the production warehouse
// ("Naplnit virtuálním stavem skladu" on the marked inventory items).
TEST_F(ProductionSupplyFlow, TheVirtualStockOfTheWorksheetFillsTheInventorysBookQuantity) {
  // Inventory 1 of warehouse 200: goods 1 on card 2 and goods 2 (no worksheet row) on card 3.
  ASSERT_EQ(sql("INSERT TabStavSkladu(IDSklad, IDKmenZbozi) VALUES(N'200', 2)\n"
                "INSERT TabInvHead(IDSklad) VALUES(N'200')\n"
                "INSERT TabInvItem(IDDoklad, IDSklad, IDKmenZbozi, MnozstviSklad) VALUES(1, 2, 1, 0), (1, 3, "
                "2, 7)\n")
                .status,
            0);
  HostRun r = run("--browse 454 --command " + command(454, "ActionNaplnitVS") + " --row 1 --marked 1", "",
                  "--login jana");
  ASSERT_EQ(r.status, 0) << r.err;
  // The earliest row of goods 1: virtual stock 2 plus the 6 the documents of production need.
  EXPECT_EQ(rows("SELECT ID, CONVERT(INT, MnozstviSklad) FROM TabInvItem ORDER BY ID"),
            (std::vector<std::string>{"1|8", "2|7"}));
  EXPECT_EQ(operations("Informace").size(), 0u);
  EXPECT_EQ(operations("Obnov").size(), 1u);
}

}  // namespace
}  // namespace e2e
