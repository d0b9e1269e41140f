// A warehouse flow run as a person runs it through orbeno-host on a simulated database: the plug-in installed
// silently into a state file, the data seeded with `orbeno-host sql`, the browse commands run by the numbers
// the installation gave them (with the answers file for their dialogs), and the rows asserted afterwards with
// `orbeno-host sql --json`.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KontrolaGramatiky.h"
#include "OrbenoHostFixture.h"

using nlohmann::json;

namespace e2e {
namespace {

struct WarehouseFlow : WarehouseHost {};

TEST_F(WarehouseFlow, SerialNumbersAndGoodsFlagsFollowTheMarkedRowsElseTheCurrentRow) {
  const HostRun instalace = host("--database sim:state.json install --silent");
  ASSERT_EQ(instalace.status, 0) << instalace.err;

  // Batches 1 to 4 of goods with their extension rows; 3 is blocked already, 4 has no extension row yet.
  HostRun seed =
      sql("INSERT TabVyrCS_EXT(ID, _Blokovano) VALUES(1, 0), (2, 0), (3, 1)\n"
          "INSERT TabKmenZbozi_EXT(ID, _noveWMS) VALUES(1, 0), (2, 0)\n");
  ASSERT_EQ(seed.status, 0) << seed.err;

  const std::string blokovat = command(75, "ActionAktivuj");
  const std::string odblokovat = command(75, "ActionDeaktivuj");
  const std::string noveWms = command(2, "ActionHromadnaZmena");

  // Blocking batches 2 and 4, marked, while the cursor stands on 1: 4 gets its extension row.
  HostRun r = run("--browse 75 --command " + blokovat + " --row 1 --marked 2,4");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Akce byla dokončena."), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true", "3|true", "4|true"}));

  // Unblocking with nothing marked takes the current batch 3 only.
  r = run("--browse 75 --command " + odblokovat + " --row 3");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true", "3|false", "4|true"}));

  // Without a current row nothing changes.
  r = run("--browse 75 --command " + odblokovat);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _Blokovano FROM TabVyrCS_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true", "3|false", "4|true"}));

  // "Nové WMS" checked for the current goods 2 with nothing marked, answered from the answers file.
  r = run("--browse 2 --command " + noveWms + " --row 2",
          R"({"dialogs": {"TfrmDotazBitForm": [{"fields": {"chkCheck": true}, "button": "OK"}]}})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _noveWMS FROM TabKmenZbozi_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true"}));

  // Then unchecked for the marked goods 1 and 3: goods 3 gets its extension row with the flag cleared.
  r = run("--browse 2 --command " + noveWms + " --row 2 --marked 1,3",
          R"({"dialogs": {"TfrmDotazBitForm": [{"fields": {"chkCheck": false}, "button": "OK"}]}})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(rows("SELECT ID, _noveWMS FROM TabKmenZbozi_EXT ORDER BY ID"),
            (std::vector<std::string>{"1|false", "2|true", "3|false"}));
}

// A fresh simulated database has the host's registration tables and code lists but not its stock documents:
// the script creates the tables of the host's data model that the release reads (and the columns of
// TabUmisteni that its ramp look-up reads), as the host's database has them.
const char* const kVydejka =
    "ALTER TABLE TabUmisteni ADD IDSklad NVARCHAR(30) NULL, Nazev NVARCHAR(100) NULL\n"
    "GO\n"
    "CREATE TABLE TabDokladyZbozi(ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, DruhPohybuZbo TINYINT NOT "
    "NULL,\n"
    " IDSklad NVARCHAR(30) NULL, Realizovano BIT NOT NULL DEFAULT 0, PoradoveCislo INT NULL)\n"
    "CREATE TABLE TabStavSkladu(ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, IDSklad NVARCHAR(30) NOT NULL,\n"
    " IDKmenZbozi INT NOT NULL)\n"
    "CREATE TABLE TabPohybyZbozi(ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, IDDoklad INT NOT NULL,\n"
    " IDZboSklad INT NOT NULL, DruhPohybuZbo TINYINT NOT NULL, Mnozstvi NUMERIC(19,6) NOT NULL,\n"
    " PrepMnozstvi NUMERIC(19,6) NOT NULL DEFAULT 1)\n"
    "CREATE TABLE TabVyrCS(ID INT IDENTITY(1,1) NOT NULL PRIMARY KEY, IDStavSkladu INT NOT NULL,\n"
    " Nazev1 NVARCHAR(100) NOT NULL, DatExpirace DATETIME NULL, DatVstup DATETIME NULL, DatPorizeni DATETIME "
    "NULL)\n"
    "GO\n"
    // Warehouse 100 with the ramp EXP-01; issue 1 (unrealized) and issue 2 (realized) of 5 pieces of goods
    // 1 each; one active box holds 3 pieces of it.
    "INSERT TabStrom(Cislo, Nazev) VALUES(N'100', N'Hlavní')\n"
    "INSERT TabUmisteni(Kod, IDSklad, Nazev) VALUES(N'EXP-01', N'100', N'Rampa 1')\n"
    "INSERT TabUmisteni_EXT(ID, _ExpedicniRampa) VALUES(1, 1)\n"
    "INSERT TabStavSkladu(IDSklad, IDKmenZbozi) VALUES(N'100', 1)\n"
    "INSERT TabDokladyZbozi(DruhPohybuZbo, IDSklad, Realizovano) VALUES(2, N'100', 0), (2, N'100', 1)\n"
    "INSERT TabPohybyZbozi(IDDoklad, IDZboSklad, DruhPohybuZbo, Mnozstvi) VALUES(1, 1, 2, 5), (2, 1, 2, 5)\n"
    "INSERT Vorkan_ManJed(SSCC, Kategorie, RadMJ, Aktivni, Sklad) VALUES(N'1', N'K1', 1, 1, N'100')\n"
    "INSERT Vorkan_ManJedPol(IDManJed, IDKmenZbozi, VyrCislo, Mnozstvi, Sklad, Aktivni)\n"
    " VALUES(1, 1, N'S1', 3, N'100', 1)\n";

TEST_F(WarehouseFlow, ReleasingAnIssueForPickingSetsItsFlagAndRampAndComputesItsRequirements) {
  const HostRun instalace = host("--database sim:state.json install --silent");
  ASSERT_EQ(instalace.status, 0) << instalace.err;
  const HostRun seed = sql(kVydejka);
  ASSERT_EQ(seed.status, 0) << seed.err;
  const std::string uvolnit = command(18, "ActionUvolnitKVychystani");
  const std::string odpovedi =
      R"({"dialogs": {"TfrmUvolneniKVychystaniForm": [{"fields": {"dtpDatum": "2024-11-18",)"
      R"( "dtpCas": "14:30:00", "cbKod": "EXP-01"}, "button": "OK"}]}})";

  HostRun r = run("--browse 18 --command " + uvolnit + " --row 1", odpovedi);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Výdejka uvolněna k vychystání."), std::string::npos) << r.out;
  // Released for picking at the answered time to ramp 1.
  EXPECT_EQ(rows("SELECT ID, _KVychystani, CASE WHEN _DatumACasExpedice = '20241118 14:30:00' THEN 1 ELSE 0 "
                 "END, _IDUmisteniExpRampy FROM TabDokladyZbozi_EXT ORDER BY ID"),
            std::vector<std::string>{"1|true|1|1"});
  // The 5 pieces: 3 from the box's content line, 2 without handling unit.
  EXPECT_EQ(
      rows("SELECT Sklad, IDDokZbo, IDPohZbo, IDKmenZbozi, CAST(Mnozstvi AS INT), IDManJed, IDManJedPol "
           "FROM GTabPozadNaVychystani ORDER BY ID"),
      (std::vector<std::string>{R"("100"|1|1|1|3|1|1)", R"("100"|1|1|1|2|null|null)"}));

  // The realized issue is not released: no flag, no requirement.
  r = run("--browse 18 --command " + uvolnit + " --row 2", odpovedi);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Doklad je již realizovaný."), std::string::npos) << r.out;
  EXPECT_EQ(rows("SELECT COUNT(*) FROM TabDokladyZbozi_EXT WHERE ID = 2"), std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM GTabPozadNaVychystani WHERE IDDokZbo = 2"),
            std::vector<std::string>{"0"});
}

// The release is one unit of work: when computing the requirements fails on the server (after the flag
// and the ramp were written), the issue is not left released and the error reaches the user.
TEST_F(WarehouseFlow, AReleaseWhoseRequirementsFailLeavesTheIssueUnreleased) {
  const HostRun instalace = host("--database sim:state.json install --silent");
  ASSERT_EQ(instalace.status, 0) << instalace.err;
  const HostRun seed = sql(std::string(kVydejka) +
                           "GO\n"
                           "ALTER PROCEDURE dbo.DUV_VypocetPozadNaVychystani @IDDokZbo INT = NULL, @Sklad "
                           "NVARCHAR(30) = NULL\n"
                           "AS\n"
                           "RAISERROR(N'Výpočet požadavků selhal.', 16, 1)\n"
                           "RETURN 1\n");
  ASSERT_EQ(seed.status, 0) << seed.err;
  const std::string uvolnit = command(18, "ActionUvolnitKVychystani");
  HostRun r = run("--browse 18 --command " + uvolnit + " --row 1",
                  R"({"dialogs": {"TfrmUvolneniKVychystaniForm": [{"fields": {"dtpDatum": "2024-11-18",)"
                  R"( "dtpCas": "14:30:00", "cbKod": "EXP-01"}, "button": "OK"}]}})");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.err.find("Výpočet požadavků selhal."), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("Výdejka uvolněna k vychystání."), std::string::npos) << r.out;
  EXPECT_EQ(
      rows("SELECT COUNT(*) FROM TabDokladyZbozi_EXT WHERE _KVychystani = 1 OR _IDUmisteniExpRampy IS NOT "
           "NULL"),
      std::vector<std::string>{"0"});
  EXPECT_EQ(rows("SELECT COUNT(*) FROM GTabPozadNaVychystani"), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace e2e
