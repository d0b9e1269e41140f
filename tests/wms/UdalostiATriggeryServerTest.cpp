// The release events of production orders (dbo.EP2_ZadaniPrikazuDoVyroby1 and dbo.EP2_ZadaniPrikazuDoVyroby),
// the location-code trigger on the host's storage locations and the delete guard of relocation requests, run
// on the simulated server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerTestPomocne.h"
#include "plgDefVorkan.h"
#include "plgKatalog.h"

namespace {

// Goods 1 of group A, 2 of group B. Series R1 (production centre 200), R2 (no attribute row), R3 (its row
// empty). Orders, all of centre OLD: 1 R1 in state 20, 2 R2 in 30, 3 R3 in 20, 4 of a series the host does
// not know, 5 R1 in 10, 6 R1 in 40, 7 R1 in 30. The code lists send series R1 to warehouse 300 and R2 to
// 400; warehouse 300 takes goods group A, 400 nothing.
// Material lines: 1 order 1 goods 1; 2 order 1 goods 2; 3 order 1 goods 1 not preset; 4 order 1 goods 1
// superseded; 5 order 5 goods 1; 6 order 6 goods 1; 7 order 2 goods 1; 8 order 7 goods 1. All in 100.
const char* const kPrikazy =
    "INSERT TabKmenZbozi(SkupZbo, RegCis, Nazev1) VALUES(N'A', N'M1', N'Granulát'), (N'B', N'M2', N'Obal')\n"
    "INSERT TabRadyPrikazu(Rada) VALUES(N'R1'), (N'R2'), (N'R3')\n"
    "INSERT TabRadyPrikazu_EXT(ID, _vyrobniStredisko) VALUES(1, N'200'), (3, NULL)\n"
    "INSERT TabPrikaz(Rada, StavPrikazu, KmenoveStredisko) VALUES(N'R1', 20, N'OLD'), (N'R2', 30, N'OLD'),\n"
    " (N'R3', 20, N'OLD'), (N'RX', 20, N'OLD'), (N'R1', 10, N'OLD'), (N'R1', 40, N'OLD'), (N'R1', 30, "
    "N'OLD')\n"
    "INSERT TabPrKVazby(IDPrikaz, nizsi, Sklad, Prednastaveno, IDOdchylkyDo) VALUES(1, 1, N'100', 1, NULL),\n"
    " (1, 2, N'100', 1, NULL), (1, 1, N'100', 0, NULL), (1, 1, N'100', 1, 4), (5, 1, N'100', 1, NULL),\n"
    " (6, 1, N'100', 1, NULL), (2, 1, N'100', 1, NULL), (7, 1, N'100', 1, NULL)\n"
    "INSERT TabDVV1DE0D7D933CB4D4CBFE8121287F4D7CF(L_Rada, P_Cislo) VALUES(N'R1', N'300'), (N'R2', N'400')\n"
    "INSERT TabDVV307E582B46044A9EAEDA761C8FC10088(L_Cislo, P_SkupZbo) VALUES(N'300', N'A'), (N'400', N'C')";

const char* const kStrediska = "SELECT ID, ISNULL(KmenoveStredisko, N'-') FROM TabPrikaz ORDER BY ID";
const char* const kSkladyLinek = "SELECT ID, Sklad, ISNULL(VychoziSklad, N'-') FROM TabPrKVazby ORDER BY ID";

struct UdalostiATriggery : server_test::ServerTest {};

TEST_F(UdalostiATriggery, TheFirstReleaseEventSetsTheProductionCentreOfTheSeries) {
  run(kPrikazy);
  EXPECT_EQ(one("CREATE TABLE #TabParEP2_ZadaniPrikazuDoVyroby1(IDPrikaz INT NOT NULL)\n"
                "INSERT #TabParEP2_ZadaniPrikazuDoVyroby1(IDPrikaz) VALUES(1), (2), (3), (4)\n"
                "DECLARE @r INT\nEXEC @r = dbo.EP2_ZadaniPrikazuDoVyroby1\n"
                "DROP TABLE #TabParEP2_ZadaniPrikazuDoVyroby1\nSELECT @r"),
            "0");
  // A series without the attribute (no row, or an empty one) clears the centre; an order whose series the
  // host does not know and the orders not released keep theirs. No material line moves.
  EXPECT_EQ(rows(kStrediska),
            (std::vector<std::string>{"1|200", "2|-", "3|-", "4|OLD", "5|OLD", "6|OLD", "7|OLD"}));
  EXPECT_EQ(one("SELECT COUNT(*) FROM TabPrKVazby WHERE Sklad <> N'100' OR VychoziSklad IS NOT NULL"), "0");
}

TEST_F(UdalostiATriggery, TheSecondReleaseEventMovesCurrentPresetLinesOfReleasedOrders) {
  run(kPrikazy);
  EXPECT_EQ(one("CREATE TABLE #TabParEP2_ZadaniPrikazuDoVyroby(IDPrikaz INT NOT NULL)\n"
                "INSERT #TabParEP2_ZadaniPrikazuDoVyroby(IDPrikaz) VALUES(1), (2), (5), (6), (7)\n"
                "DECLARE @r INT\nEXEC @r = dbo.EP2_ZadaniPrikazuDoVyroby\n"
                "DROP TABLE #TabParEP2_ZadaniPrikazuDoVyroby\nSELECT @r"),
            "0");
  // Only the current preset lines of goods group A of the orders in state 20 or 30 of series R1 move to 300;
  // series R2's warehouse takes no group A.
  EXPECT_EQ(rows(kSkladyLinek), (std::vector<std::string>{"1|300|300", "2|100|-", "3|100|-", "4|100|-",
                                                          "5|100|-", "6|100|-", "7|100|-", "8|300|300"}));
  // Then every released order gets the centre of its series, whatever its state.
  EXPECT_EQ(rows(kStrediska),
            (std::vector<std::string>{"1|200", "2|-", "3|OLD", "4|OLD", "5|200", "6|200", "7|200"}));
}

TEST_F(UdalostiATriggery, ALocationCodeAnotherLocationHasIsRefused) {
  run("INSERT TabUmisteni(Kod, IDSklad) VALUES(N'A-01', N'100'), (N'A-02', N'100')");
  struct TPripad {
    const char* nazev;
    const char* davka;
    int chyba;
  };
  const TPripad pripady[] = {
      {"new_code", "INSERT TabUmisteni(Kod) VALUES(N'A-03')", 0},
      {"two_new_codes_at_once",
       "INSERT TabUmisteni(Kod) SELECT N'B-0' + CONVERT(NVARCHAR(1), ID) FROM TabUmisteni", 0},
      {"code_of_another_location", "INSERT TabUmisteni(Kod) VALUES(N'A-01')", 50000},
      {"code_changed_to_another_locations", "UPDATE TabUmisteni SET Kod = N'A-01' WHERE Kod = N'A-02'",
       50000},
      {"location_updated_keeping_its_code", "UPDATE TabUmisteni SET IDSklad = N'200'", 0},
      {"code_changed_to_a_free_one", "UPDATE TabUmisteni SET Kod = N'C-02' WHERE Kod = N'A-02'", 0},
  };
  for (const TPripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    std::string zprava;
    EXPECT_EQ(error(std::string("BEGIN TRAN\n") + p.davka + "\nIF @@TRANCOUNT > 0 ROLLBACK", &zprava),
              p.chyba);
    if (p.chyba) {
      EXPECT_EQ(zprava, "Umístění s tímto kódem již v databázi existuje.");
    }
    EXPECT_EQ(one("SELECT @@TRANCOUNT"), "0");
  }
  // A refused code is not stored: no two locations share a code.
  EXPECT_EQ(error("INSERT TabUmisteni(Kod) VALUES(N'A-02')"), 50000);
  EXPECT_EQ(error("UPDATE TabUmisteni SET Kod = N'A-02' WHERE Kod = N'A-01'"), 50000);
  EXPECT_EQ(rows("SELECT Kod FROM TabUmisteni ORDER BY ID"), (std::vector<std::string>{"A-01", "A-02"}));
}

TEST_F(UdalostiATriggery, ARelocationRequestAlreadyMovedCannotBeDeleted) {
  // The delete of a row of the relocation-request browse: the table's guard inside the delete script.
  host_test::TKatalogVorkan katalog;
  const std::string strazce = katalog.kat.DefiniceTabulky(tGTabPozadNaPreskladDoVyroby)->TriggerBeforeDelete;
  ASSERT_NE(strazce, "");
  auto smazani = [&](int id) {
    return "DECLARE @ID INT\rSET @ID = " + std::to_string(id) +
           "\r\rDECLARE @Mazat BIT\rSET @Mazat = 1\rBEGIN TRANSACTION\r" + strazce +
           "\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rIF @Mazat = 1\rBEGIN\rDELETE GTabPozadNaPreskladDoVyroby "
           "WHERE "
           "ID=@ID\rIF @@ERROR <> 0 GOTO CHYBAROLLBACK\rEND\rIF @@TRANCOUNT <> 0 "
           "COMMIT\rRETURN\rCHYBAROLLBACK:\r"
           "IF @@TRANCOUNT <> 0 ROLLBACK";
  };
  run("INSERT GTabPozadNaPreskladDoVyroby(IDPrikaz, Doklad, nizsi, SkladZdroj, SkladCil, Mnozstvi, "
      "MnozstviPreskl)\n"
      " VALUES(1, 1, 1, N'100', N'200', 5, 0), (1, 1, 1, N'100', N'200', 5, 2), (1, 1, 1, N'100', N'200', 5, "
      "5)");
  EXPECT_EQ(rows("SELECT ID, Stav, MnozstviNepreskl FROM GTabPozadNaPreskladDoVyroby ORDER BY ID"),
            (std::vector<std::string>{"1|0|5", "2|1|3", "3|2|0"}));
  std::string zprava;
  EXPECT_EQ(error(smazani(2), &zprava), 50000);
  EXPECT_EQ(zprava, "Nelze smazat položku.");
  EXPECT_EQ(error(smazani(3)), 50000);
  run(smazani(1));
  EXPECT_EQ(rows("SELECT ID FROM GTabPozadNaPreskladDoVyroby ORDER BY ID"),
            (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(one("SELECT @@TRANCOUNT"), "0");
}

}  // namespace
