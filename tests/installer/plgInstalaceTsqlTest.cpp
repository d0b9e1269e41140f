// The batches of an installation that repairs a database which differs from the catalog (constraints and
// triggers switched off, a default, an index, a column and a procedure missing) pass the T-SQL grammar, as
// those of a fresh installation do (tests/e2e): the program's grammar check receives every one of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostTestPomocne.h"
#include "plgChyba.h"
#include "plgFatal.h"
#include "plgInstalace.h"
#include "plgKatalog.h"
#include "plgRevizeHostitel.h"

namespace {

struct InstalaceTsql : ::testing::Test {
  host::SimDatabase db;
  host_test::TKatalogVorkan katalog{db};
  TplgKatalog& kat = katalog.kat;

  //! A silent installation; the batches it sent, which the program's grammar check receives.
  std::vector<std::string> instaluj() {
    host_test::TSpojeni spojeni(db);
    TOrbeno H = spojeni.H();
    kat.PripravDefinice(H);
    TRevizeHostitel revize(H, true);
    TInstalace i(H, kat, revize, true);
    i.RegistrujKroky();
    EXPECT_TRUE(i.Proved());
    return spojeni.Davky();
  }
};

bool Obsahuje(const std::vector<std::string>& batches, const std::string& text) {
  for (const auto& b : batches)
    if (b.find(text) != std::string::npos) return true;
  return false;
}

TEST_F(InstalaceTsql, BatchesThatRepairADatabaseWhichDiffersParse) {
  instaluj();
  // Switched off and missing pieces, set in the server's state as another tool would have left them.
  host::SimSchema& s = db.state().currentDatabase();
  bool defaultDropped = false, indexDropped = false;
  for (auto& t : s.tables) {
    for (auto& c : t.constraints)
      if (c.kind == host::SimConstraint::Kind::Check || c.kind == host::SimConstraint::Kind::ForeignKey)
        c.disabled = true;
    if (!defaultDropped && t.name == "GTabPozadNaPreskladDoVyroby")
      defaultDropped = std::erase_if(t.constraints, [](const auto& c) {
                         return c.kind == host::SimConstraint::Kind::Default;
                       }) > 0;
    if (!indexDropped && !t.indexes.empty()) {
      t.indexes.pop_back();
      indexDropped = true;
    }
  }
  for (auto& m : s.modules)
    if (m.xtype == "TR") m.disabled = true;
  s.modules.eraseIf([](const auto& m) { return m.name == "duv_aktualizacePreskladneniAZajisteni"; });
  ASSERT_TRUE(defaultDropped);
  ASSERT_TRUE(indexDropped);
  const std::string dropColumn = "ALTER TABLE GTabLogWMS DROP COLUMN IDUmisteniCil";
  db.execute(dropColumn);
  host_test::KeKontroleGramatiky({dropColumn});

  auto batches = instaluj();
  // The repairs are among them, so the grammar sees each kind.
  EXPECT_TRUE(Obsahuje(batches, "CHECK CONSTRAINT"));
  EXPECT_TRUE(Obsahuje(batches, "ENABLE TRIGGER"));
  EXPECT_TRUE(Obsahuje(batches, "IDUmisteniCil"));
  EXPECT_TRUE(Obsahuje(batches, "CREATE PROCEDURE dbo.duv_aktualizacePreskladneniAZajisteni"));
  // They and the column's removal reach the grammar check that the program runs after its last test.
  batches.push_back(dropColumn);
  for (const auto& b : batches) EXPECT_TRUE(host_test::JeVKontroleGramatiky(b)) << b;
}

}  // namespace
