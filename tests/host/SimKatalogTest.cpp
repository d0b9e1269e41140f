// The plug-in's own server-side texts run on the simulated server: the catalog is installed into a database
// with the host's data model, the data is seeded through the database, and each of the ten procedures, the
// location-code trigger and the main batches of the warehouse actions run on it, checked by the rows they
// leave.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "SimDatabase.h"
#include "SimPrikazy.h"
#include "plgInstalace.h"
#include "plgKatalog.h"
#include "plgRevizeHostitel.h"
#include "plgUProcVorkan.h"
#include "prijem/PolozkyPrijemkySql.h"
#include "realizace/TdmPlgVorkan_Inventury.h"
#include "realizace/TdmPlgVorkan_OdlozenaRealizace.h"
#include "vyroba/TdmPlgVorkan_PreskladneniAZajisteni.h"

namespace {

struct SimKatalog : ::testing::Test {
  host::SimDatabase db;
  std::vector<std::string> sent;
  std::unique_ptr<host_test::TKatalogVorkan> katalog;

  void SetUp() override {
    db.addHostModel();
    katalog = std::make_unique<host_test::TKatalogVorkan>(db);
    host_test::TSpojeni spojeni(db);
    TOrbeno H = spojeni.H();
    katalog->kat.PripravDefinice(H);
    TRevizeHostitel revize(H, true);
    TInstalace i(H, katalog->kat, revize, true);
    i.RegistrujKroky();
    ASSERT_TRUE(i.Proved());
  }
  //! The definition of one of the plug-in's tables.
  const TplgTabulkaDef& tabulka(const std::string& jmeno) const {
    for (const auto& t : katalog->kat.Tabulky)
      if (t && t->JmenoSys == jmeno) return *t;
    throw std::runtime_error("no table " + jmeno);
  }

  //! Runs a batch; a failure is the test's failure with the batch's error.
  host::BatchResult run(const std::string& sql) {
    sent.push_back(sql);
    try {
      return db.execute(sql);
    } catch (const host::SqlError& e) {
      ADD_FAILURE() << e.number() << " " << e.what() << "\nin: " << sql;
      return {};
    }
  }
  //! The rows of the last result set of `sql`, "a|b" each.
  std::vector<std::string> rows(const std::string& sql) {
    host::BatchResult r = run(sql);
    return r.resultSets.empty() ? std::vector<std::string>{}
                                : sim_test::SimPrikazy::lines(r.resultSets.back());
  }
  //! The error number of a batch that should fail (0 when it succeeds), its text in `message`.
  int error(const std::string& sql, std::string* message = nullptr) {
    sent.push_back(sql);
    try {
      db.execute(sql);
    } catch (const host::SqlError& e) {
      if (message) *message = e.what();
      return e.number();
    }
    return 0;
  }
  void TearDown() override { EXPECT_EQ(tsql::GrammarFailures(sent), std::vector<std::string>{}); }
};

// Two warehouses, goods 1 and 2 with stock cards in warehouse 100 (card 1: goods 1, card 2: goods 2) and
// goods 1 in warehouse 200 (card 3).
const char* const kSklady =
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní'), (N'200', N'Výroba')\n"
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'R1', N'Šroub'), (N'B', N'R2', N'Matice')\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi, Mnozstvi) VALUES(N'100', 1, 50), (N'100', 2, 5), (N'200', 1, "
    "0)";

TEST_F(SimKatalog, EveryProcedureOfTheCatalogIsInstalledAndRuns) {
  for (const auto& p : VorkanUlozeneProcedury()) {
    const std::string name = p.Jmeno.substr(p.Jmeno.find('.') + 1);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM sysobjects WHERE xtype = 'P' AND name = N'" + name + "'"),
              std::vector<std::string>{"1"})
        << name;
  }
}

TEST_F(SimKatalog, TheBatchFillGivesAnIssueTheOldestBatchesAndAReceiptAllOnTheOldest) {
  run(kSklady);
  // Batches of card 1: the older one free 4, the newer one free 8.
  run("INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi, DatVstup) VALUES(1, N'S-old', 4, '20240101'), "
      "(1, N'S-new', 8, '20240301')\n"
      "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(2, N'100'), (0, N'100')\n"
      "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 10), (2, 1, 0, "
      "10)");
  run("EXEC dbo.duv_doplnVyrCisNadPol @idPolozka = 1, @prijem = 0");
  run("EXEC dbo.duv_doplnVyrCisNadPol @idPolozka = 2, @prijem = 1");
  EXPECT_EQ(rows("SELECT IDPolozkaDokladu, Nazev, CONVERT(INT, Mnozstvi) FROM TabVyrCP ORDER BY "
                 "IDPolozkaDokladu, ID"),
            (std::vector<std::string>{"1|S-old|4", "1|S-new|6", "2|S-old|10"}));
  // A second fill finds nothing missing; an item of the wrong kind is left alone.
  run("EXEC dbo.duv_doplnVyrCisNadPol 1\nEXEC dbo.duv_doplnVyrCisNadPol 2, 0");
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabVyrCP"), std::vector<std::string>{"3"});
}

TEST_F(SimKatalog, TheLocationCodeTriggerRefusesACodeAnotherLocationHas) {
  run("INSERT TabUmisteni(Kod) VALUES(N'A-01'), (N'A-02')");
  std::string message;
  EXPECT_EQ(error("INSERT TabUmisteni(Kod) VALUES(N'A-01')", &message), 50000);
  EXPECT_EQ(message, "Umístění s tímto kódem již v databázi existuje.");
  EXPECT_EQ(error("UPDATE TabUmisteni SET Kod = N'A-01' WHERE Kod = N'A-02'"), 50000);
  EXPECT_EQ(rows("SELECT Kod FROM TabUmisteni ORDER BY ID"), (std::vector<std::string>{"A-01", "A-02"}));
  run("UPDATE TabUmisteni SET Kod = N'B-02' WHERE Kod = N'A-02'\nINSERT TabUmisteni(Kod) VALUES(N'A-03')");
  EXPECT_EQ(rows("SELECT Kod FROM TabUmisteni ORDER BY ID"),
            (std::vector<std::string>{"A-01", "B-02", "A-03"}));
}

TEST_F(SimKatalog, TheReleaseEventsMoveMaterialLinesAndSetTheProductionCentreOfTheSeries) {
  run(kSklady);
  run("INSERT TabRadyPrikazu(Rada) VALUES(N'R1'), (N'R2')\n"
      "INSERT TabRadyPrikazu_EXT(ID, _vyrobniStredisko) VALUES(1, N'200')\n"
      "INSERT TabPrikaz(Rada, StavPrikazu) VALUES(N'R1', 20), (N'R2', 30), (N'R1', 10)\n"
      "INSERT TabPrKVazby(IDPrikaz, nizsi, Sklad, Prednastaveno) VALUES(1, 1, N'100', 1), (1, 2, N'100', 1), "
      "(3, 1, N'100', 1), (1, 1, N'100', 0)\n"
      "INSERT TabDVV1DE0D7D933CB4D4CBFE8121287F4D7CF(L_Rada, P_Cislo) VALUES(N'R1', N'300')\n"
      "INSERT TabDVV307E582B46044A9EAEDA761C8FC10088(L_Cislo, P_SkupZbo) VALUES(N'300', N'A')");
  // The host's event: the parameter table, the call, the table dropped.
  run("CREATE TABLE #TabParEP2_ZadaniPrikazuDoVyroby1(IDPrikaz INT NOT NULL)\n"
      "INSERT #TabParEP2_ZadaniPrikazuDoVyroby1(IDPrikaz) VALUES(2), (3)\n"
      "EXEC dbo.EP2_ZadaniPrikazuDoVyroby1\nDROP TABLE #TabParEP2_ZadaniPrikazuDoVyroby1");
  EXPECT_EQ(rows("SELECT ID, ISNULL(KmenoveStredisko, N'-') FROM TabPrikaz ORDER BY ID"),
            (std::vector<std::string>{"1|-", "2|-", "3|200"}));
  EXPECT_EQ(rows("CREATE TABLE #TabParEP2_ZadaniPrikazuDoVyroby(IDPrikaz INT NOT NULL)\n"
                 "INSERT #TabParEP2_ZadaniPrikazuDoVyroby(IDPrikaz) VALUES(1), (2), (3)\n"
                 "DECLARE @r INT\nEXEC @r = dbo.EP2_ZadaniPrikazuDoVyroby\n"
                 "DROP TABLE #TabParEP2_ZadaniPrikazuDoVyroby\nSELECT @r"),
            std::vector<std::string>{"0"});
  // Only the current preset line of goods group A of the order in state 20 moves to warehouse 300.
  EXPECT_EQ(rows("SELECT ID, Sklad, ISNULL(VychoziSklad, N'-') FROM TabPrKVazby ORDER BY ID"),
            (std::vector<std::string>{"1|300|300", "2|100|-", "3|100|-", "4|100|-"}));
  EXPECT_EQ(rows("SELECT ID, ISNULL(KmenoveStredisko, N'-') FROM TabPrikaz ORDER BY ID"),
            (std::vector<std::string>{"1|200", "2|-", "3|200"}));
}

// Production warehouse 200 takes material from 100; the order makes goods 2 from goods 1 (two per piece),
// planned twice: 5 pieces starting on the 10th, 3 pieces on the 5th, each with 1 not handed over (so each
// counts its bill of material once); the card of goods 1 in 200 has 12 received.
const char* const kVyroba =
    "INSERT TabStrom_EXT(ID, _SkladMaterialuVyroba) VALUES(2, N'100')\n"
    "INSERT TabKmenZbozi_EXT(ID, _noveWMS) VALUES(1, 1)\n"
    "INSERT TabPrikaz(Rada, StavPrikazu, KmenoveStredisko, IDTabKmen) VALUES(N'R1', 20, N'200', 2)\n"
    "INSERT TabPrKVazby(IDPrikaz, Doklad, nizsi, mnozstvi, Sklad, Prednastaveno) VALUES(1, 10, 1, 2, N'200', "
    "1)\n"
    "INSERT TabKvazby(vyssi, nizsi, mnozstvi) VALUES(2, 1, 2)\n"
    "INSERT GTabPlanVyrComes(IDPrikaz, IDStroje, OdhadZac, MnozstviPlan, ZbyvaVyrobit, MnozstviNeodvedene, "
    "Stav) "
    "VALUES(1, 1, '20250110', 5, 5, 1, 0), (1, 1, '20250105', 3, 3, 1, 0)\n"
    "UPDATE TabStavSkladu SET MnozSPrijBezVyd = 12 WHERE IDSklad = N'200' AND IDKmenZbozi = 1";

TEST_F(SimKatalog, TheCoverageWorksheetSpendsTheVirtualStockByRequiredDateAndFillsTheInventory) {
  run(kSklady);
  run(kVyroba);
  // Virtual stock 12 - 2 - 2 = 8: the earlier row (6) is secured, the later (10) gets the 2 left and needs 8
  // relocated.
  const std::string radky =
      "SELECT CONVERT(INT, MnozstviDokVP), CONVERT(INT, PozadMnozstvi), CONVERT(INT, ZajisteneMnozstvi), "
      "CONVERT(INT, Rezervovano), CONVERT(INT, VirtSSVyroba), CONVERT(INT, ZbyvaKPreskladneni), Sklad "
      "FROM GTabPreskladneniAZajisteni ORDER BY PozadDatVyskl";
  const std::vector<std::string> ocekavane = {"6|6|6|0|2|0|200", "10|10|2|0|-8|8|200"};
  run("EXEC dbo.duv_napocetPozadPreskl @cisloSklad = N'200'");
  EXPECT_EQ(rows(radky), ocekavane);
  run("EXEC dbo.duv_napocetPozadPreskl N'200'");
  EXPECT_EQ(rows(radky), ocekavane);
  // The inventory item of goods 1 in 200 gets the earliest row's VirtSSVyroba + MnozstviDokVP.
  run("INSERT TabInvHead(IDSklad) VALUES(N'200')\n"
      "INSERT TabInvItem(IDDoklad, IDSklad, IDKmenZbozi, MnozstviSklad) VALUES(1, 3, 1, 0)\n"
      "CREATE TABLE #Oznacene(ID INT NOT NULL)\nINSERT #Oznacene(ID) VALUES(1)\n"
      "EXEC dbo.duv_doplnitVirtStavSkladu\nDROP TABLE #Oznacene");
  EXPECT_EQ(rows("SELECT CONVERT(INT, MnozstviSklad) FROM TabInvItem"), std::vector<std::string>{"8"});
  EXPECT_EQ(rows("EXEC dbo.duv_aktualizacePreskladneniAZajisteni"), std::vector<std::string>{"1"});
}

TEST_F(SimKatalog, ARelocationRequestForTheMarkedRowsSecuresTheLineAndReservesTheQuantity) {
  run(kSklady);
  run(kVyroba);
  run("EXEC dbo.duv_napocetPozadPreskl @cisloSklad = N'200'\n"
      "CREATE TABLE #Oznacene(ID INT NOT NULL)\nINSERT #Oznacene(ID) SELECT ID FROM "
      "GTabPreskladneniAZajisteni");
  // The quantity prompt's question: one material, the required quantities together.
  EXPECT_EQ(
      rows(
          "select count(distinct pz.nizsi), isnull(sum(pz.PozadMnozstvi), 0) from GTabPreskladneniAZajisteni "
          "pz join TabPrKVazby kv on kv.IDPrikaz=pz.IDPrikaz and kv.nizsi=pz.nizsi and kv.IDOdchylkyDo is "
          "null and kv.Doklad=(select max(k2.Doklad) from TabPrKVazby k2 where k2.IDPrikaz=pz.IDPrikaz and "
          "k2.nizsi=pz.nizsi and k2.IDOdchylkyDo is null) where pz.ID in (select ID from #Oznacene)"),
      std::vector<std::string>{"1|16"});
  run(TdmPlgVorkan_PreskladneniAZajisteni::SqlGenerovani());
  EXPECT_EQ(rows("SELECT IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, CONVERT(INT, Mnozstvi), "
                 "CONVERT(INT, MnozstviNepreskl) FROM GTabPozadNaPreskladDoVyroby"),
            std::vector<std::string>{"1|10|1|100|200|8|8"});
  EXPECT_EQ(rows("SELECT ID, _Zajisteno FROM TabPrKVazby_EXT"), std::vector<std::string>{"1|1"});
  // The worksheet computed again reserves the request's quantity for the row that lacked it.
  EXPECT_EQ(rows("SELECT CONVERT(INT, ZajisteneMnozstvi), CONVERT(INT, Rezervovano), CONVERT(INT, "
                 "ZbyvaKPreskladneni) FROM GTabPreskladneniAZajisteni ORDER BY PozadDatVyskl"),
            (std::vector<std::string>{"6|0|0", "2|8|0"}));
}

TEST_F(SimKatalog, TheQueueRealizesItsDocumentsAndCountsTheFailedAttempt) {
  run(kSklady);
  // 1: a receipt of 5 into card 1; 2: an issue of 10 from card 2, which holds 5; 3: a transfer of 3 from
  // card 1 into warehouse 200, whose handling-unit movement waits for the follow-up receipt (-3).
  run("INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, IDSkladPrevodu, TypPrevodky) "
      "VALUES(0, N'100', NULL, NULL), (2, N'100', NULL, NULL), (2, N'100', N'200', N'P1')\n"
      "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 0, 5), (2, 2, 2, "
      "10), "
      "(3, 1, 2, 3)\n"
      "INSERT Vorkan_PohybManJed(DruhPohybu, IDDokZbo) VALUES(1, -3)\n"
      "INSERT Vorkan_PohybManJedStruk(IDPohybManJed, TypRadku, Mnozstvi, IDKmenZbozi) VALUES(1, 1, 3, 1), "
      "(1, 2, NULL, NULL)\n"
      "INSERT GTabOpozdenaRealizace(IDDokZbo, RealizovatNavazDoklad) VALUES(1, 0), (2, 0), (3, 1)");
  run("EXEC dbo.duv_opozdenaRealizacePrijemVydejHromadne");
  EXPECT_EQ(
      rows("SELECT IDDokZbo, StavRealizace, ISNULL(PocetPokusu, 0) FROM GTabOpozdenaRealizace ORDER BY ID"),
      (std::vector<std::string>{"1|0|0", "2|1|1", "3|0|0"}));
  EXPECT_EQ(rows("SELECT ID, CONVERT(INT, Mnozstvi) FROM TabStavSkladu ORDER BY ID"),
            (std::vector<std::string>{"1|52", "2|5", "3|3"}));
  EXPECT_EQ(rows("SELECT ID, DruhPohybuZbo, IDSklad, Realizovano FROM TabDokladyZbozi ORDER BY ID"),
            (std::vector<std::string>{"1|0|100|1", "2|2|100|0", "3|2|100|1", "4|0|200|1"}));
  EXPECT_EQ(rows("SELECT IDDokZbo FROM Vorkan_PohybManJed"), std::vector<std::string>{"4"});
  EXPECT_EQ(rows("SELECT IDPohybManJed, IDStavSkladu, CONVERT(INT, Mnozstvi), IDPohZbo FROM "
                 "Vorkan_PohybManJedPolOZ"),
            std::vector<std::string>{"1|3|3|4"});
  // The queue's next runs try the failed row until it has three attempts.
  run("EXEC dbo.duv_opozdenaRealizacePrijemVydejHromadne\nEXEC dbo.duv_opozdenaRealizacePrijemVydejHromadne\n"
      "EXEC dbo.duv_opozdenaRealizacePrijemVydejHromadne");
  EXPECT_EQ(rows("SELECT PocetPokusu FROM GTabOpozdenaRealizace WHERE ID = 2"),
            std::vector<std::string>{"3"});
}

TEST_F(SimKatalog, PickingRequirementsTakeTheHandlingUnitsFirstAndAUnitFillsTheRest) {
  run(kSklady);
  run("INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(2, N'100')\n"
      "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 10)\n"
      "INSERT TabDokladyZbozi_EXT(ID, _KVychystani, _DatumACasExpedice) VALUES(1, 1, '20250101')\n"
      "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1)\n"
      "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad) VALUES(N'1', N'K1', 1, 1, N'100')\n"
      "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, Mnozstvi, Sklad, Aktivni) VALUES(1, 1, 4, N'100', 1)");
  const std::string pozadavky =
      "SELECT Sklad, IDDokZbo, IDPohZbo, CONVERT(INT, Mnozstvi), ISNULL(IDManJed, 0), ISNULL(IDManJedPol, 0) "
      "FROM GTabPozadNaVychystani ORDER BY ID";
  run("EXEC dbo.DUV_VypocetPozadNaVychystani @IDDokZbo = 1");
  EXPECT_EQ(rows(pozadavky), (std::vector<std::string>{"100|1|1|4|1|1", "100|1|1|6|0|0"}));
  // A new unit of 2 takes part of the requirement without unit, whose rest stays without one.
  run("INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad) VALUES(N'2', N'K1', 1, 1, N'100')\n"
      "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, Mnozstvi, Sklad, Aktivni) VALUES(2, 1, 2, N'100', 1)");
  run("EXEC dbo.DUV_VlozManJedDoPozadNaVychystani @IDManJedVstup = 2");
  EXPECT_EQ(rows(pozadavky), (std::vector<std::string>{"100|1|1|4|1|1", "100|1|1|2|2|2", "100|1|1|4|0|0"}));
}

TEST_F(SimKatalog, TheInventoryActionsFillBatchesThroughTheirCursorAndTheInventoryQuantities) {
  run(kSklady);
  run("INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(0, N'100'), (2, N'100')\n"
      "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 0, 3), (2, 1, 2, "
      "2)\n"
      "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi, DatVstup) VALUES(1, N'S1', 10, '20240101')\n"
      "UPDATE TabStavSkladu SET Prumer = 7 WHERE ID = 1\n"
      "INSERT TabInvHead(IDSklad, IDPrijem, IDVydej) VALUES(N'100', 1, 2)");
  run(TdmPlgVorkan_Inventury::SqlVyrobniCislaPrijemVydej(1));
  EXPECT_EQ(rows("SELECT IDPolozkaDokladu, Nazev, CONVERT(INT, Mnozstvi) FROM TabVyrCP ORDER BY ID"),
            (std::vector<std::string>{"1|S1|3", "2|S1|2"}));
  // The receipt's items take the stock card's average price.
  EXPECT_EQ(rows("SELECT VstupniCena, CONVERT(INT, JCbezDaniKC) FROM TabPohybyZbozi ORDER BY ID"),
            (std::vector<std::string>{"0|7", "NULL|NULL"}));
  // The goods of the handling units in the warehouse become the inventory quantities of the inventory's
  // goods.
  run("INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1)\n"
      "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad) VALUES(N'1', N'K1', 1, 1, N'100')\n"
      "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad, Aktivni) "
      "VALUES(1, 1, N'S1', 4, N'100', 1), (1, 1, N'S1', 1, N'100', 1), (1, 2, NULL, 9, N'100', 1)\n"
      "INSERT TabInvItem(IDDoklad, IDSklad, IDVyrCS, IDKmenZbozi) VALUES(1, 1, 1, 1)");
  run(TdmPlgVorkan_Inventury::SqlInventurniMnozstvi(1, "N'100'"));
  EXPECT_EQ(rows("SELECT IDKmenZbozi, IDVyrCS, CONVERT(INT, MnozstviInv) FROM TabInvItem ORDER BY ID"),
            std::vector<std::string>{"1|1|5"});
}

TEST_F(SimKatalog, DeletingTheUnitsOfAReceiptItemWalksItsTableVariableAndDropsItsBatches) {
  run(kSklady);
  run("UPDATE GTabKonfiguraceUniKaprolint SET Kategorie1Rad = N'K1' WHERE ID = 0\n"
      "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(0, N'100')\n"
      "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 0, 3)\n"
      "INSERT TabVyrCS(IDStavSkladu, Nazev1, Mnozstvi) VALUES(1, N'S1', 3), (1, N'S2', 1)\n"
      "INSERT TabVyrCP(IDPolozkaDokladu, IDVyrCis, Mnozstvi) VALUES(1, 1, 3)\n"
      "INSERT Vorkan_KategorieManJed(Kategorie, RadMJ) VALUES(N'K1', 1), (N'K2', 2)\n"
      "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad) VALUES(N'1', N'K1', 1, 0, N'100'), "
      "(N'2', N'K1', 1, 0, N'100'), (N'3', N'K2', 2, 0, N'100')\n"
      "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad) VALUES(1, 1, N'S1', 3, "
      "N'100'), "
      "(2, 1, N'S2', 1, N'100'), (3, 1, N'S1', 3, N'100')");
  run(prijem::SqlSmazatManJed(1));
  // The box of the item's batch goes with its goods; the other box and the pallet stay.
  EXPECT_EQ(rows("SELECT ID FROM Vorkan_ManJed ORDER BY ID"), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabVyrCP"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT Nazev1 FROM TabVyrCS"), std::vector<std::string>{"S2"});
}

TEST_F(SimKatalog, TheManualRealizationOfARecordReportsNoErrorAndLeavesItsMark) {
  run(kSklady);
  run("INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad) VALUES(0, N'100')\n"
      "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 2, 0, 4)\n"
      "INSERT GTabOpozdenaRealizace(IDDokZbo, RealizovatNavazDoklad) VALUES(1, 0)\n"
      "CREATE TABLE #OznId(ID INT NOT NULL)\nINSERT #OznId(ID) VALUES(1)");
  EXPECT_EQ(rows(TdmPlgVorkan_OdlozenaRealizace::SqlRealizace(1, 1, -1, 0)),
            std::vector<std::string>{"NULL"});
  EXPECT_EQ(rows("SELECT StavRealizace, (SELECT COUNT(*) FROM #OznId), (SELECT CONVERT(INT, Mnozstvi) FROM "
                 "TabStavSkladu WHERE ID = 2) FROM GTabOpozdenaRealizace"),
            std::vector<std::string>{"0|0|9"});
}

// The delete of a browse row runs the table's guard before it deletes, in the framework's form: a request
// already partly moved stays with the guard's error, one not moved goes.
TEST_F(SimKatalog, TheDeleteGuardOfARelocationRequestKeepsAPartlyMovedOne) {
  const std::string guard = tabulka("GTabPozadNaPreskladDoVyroby").TriggerBeforeDelete;
  ASSERT_FALSE(guard.empty());
  auto smazani = [&](int id) {
    return "DECLARE @ID INT\rSET @ID = " + std::to_string(id) +
           "\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r" + guard +
           "\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rIF @Mazat = 1\rBEGIN\rDELETE GTabPozadNaPreskladDoVyroby "
           "WHERE "
           "ID=@ID\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\rIF @@TRANCOUNT <> 0 COMMIT\rRETURN\r"
           "CHYBAROLLBACK:\rIF @@TRANCOUNT <> 0 ROLLBACK";
  };
  run("INSERT GTabPozadNaPreskladDoVyroby(IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, "
      "MnozstviPreskl) VALUES(1, 1, 1, N'100', N'200', 5, 2), (1, 1, 1, N'100', N'200', 5, 0)");
  std::string message;
  EXPECT_EQ(error(smazani(1), &message), 50000);
  EXPECT_EQ(message, "Nelze smazat položku.");
  EXPECT_EQ(error(smazani(2)), 0);
  EXPECT_EQ(rows("SELECT ID, @@TRANCOUNT FROM GTabPozadNaPreskladDoVyroby"), std::vector<std::string>{"1|0"});
}

}  // namespace
