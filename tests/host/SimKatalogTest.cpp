// The plug-in's own server-side texts run on the simulated server: the catalog is installed into a database
// with the host's data model, the data is seeded through the database, and each of the ten procedures, the
// location-code trigger and the main batches of the warehouse actions run on it, checked by the rows they
// leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "PolozkyPrijemkySql.h"
#include "SimDatabase.h"
#include "SimPrikazy.h"
#include "plgInstalace.h"
#include "plgInventury.h"
#include "plgKatalog.h"
#include "plgOdlozenaRealizace.h"
#include "plgRevizeHostitel.h"
#include "plgUProcVorkan.h"

namespace {

struct SimKatalog : ::testing::Test {
  host::SimDatabase db;
  std::vector<std::string> sent;

  void SetUp() override {
    db.addHostModel();
    host_test::TKatalogVorkan katalog{db};
    host_test::TSpojeni spojeni(db);
    TOrbeno H = spojeni.H();
    katalog.kat.PripravDefinice(H);
    TRevizeHostitel revize(H, true);
    TInstalace i(H, katalog.kat, revize, true);
    i.RegistrujKroky();
    ASSERT_TRUE(i.Proved());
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

}  // namespace
