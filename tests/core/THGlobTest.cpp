// The cached host settings: read once, the optional column, and a host without the row.
#include <gtest/gtest.h>

#include "FakeOrbeno.h"
#include "THGlob.h"

namespace {

// Column names and values pair by position, so sOperaci has to add both the optional name and its
// value at the end.
fake::Vysledek Radek(bool sOperaci) {
  fake::Vysledek v;
  v.sloupce = {"ID", "DelkaPoziceKV", "ZarovnaniPoziceKV", "DelkaRegCislaZbozi", "ZarovnaniRegCislaZbozi"};
  std::vector<Variant> radek;
  // These four values differ from each other, so a setting read from a neighbouring column fails
  // its check.
  for (int h : {1, 6, 2, 12}) radek.emplace_back(h);
  radek.push_back(Variant::null());
  if (sOperaci) {
    v.sloupce.push_back("ZarovnaniOperaceTechPos");
    radek.emplace_back(1);
  }
  v.radky.push_back(std::move(radek));
  return v;
}

TEST(THGlob, CopiesTheSettingsOnceAndTheOperationColumnWhenPresent) {
  auto f = fake::Orbeno::Novy();
  f->FOdpovedi["SELECT * FROM TabHGlob"] = Radek(true);
  THGlob g;
  EXPECT_FALSE(g.FNacteno);
  g.NactiHGlob(fake::Obal(f));
  EXPECT_TRUE(g.FNacteno);
  EXPECT_EQ(g.DelkaPoziceKV, 6);
  EXPECT_EQ(g.ZarovnaniPoziceKV, 2);
  EXPECT_EQ(g.DelkaRegCislaZbozi, 12);
  EXPECT_EQ(g.ZarovnaniRegCislaZbozi, 0);  // Null reads as 0
  EXPECT_EQ(g.ZarovnaniOperaceTechPos, 1);

  // A second call on a loaded object must send no statement; FSQL still holds the first SELECT
  // alone.
  g.NactiHGlob(fake::Obal(f));
  EXPECT_EQ(f->FSQL.size(), 1u);
}

// The missing column must neither raise nor stop the other settings from loading.
TEST(THGlob, LeavesTheOperationAlignmentZeroWithoutItsColumn) {
  auto f = fake::Orbeno::Novy();
  f->FOdpovedi["SELECT * FROM TabHGlob"] = Radek(false);
  THGlob g;
  g.NactiHGlob(fake::Obal(f));
  EXPECT_TRUE(g.FNacteno);
  EXPECT_EQ(g.DelkaPoziceKV, 6);
  EXPECT_EQ(g.ZarovnaniOperaceTechPos, 0);
}

TEST(THGlob, StaysUnloadedWhenTheHostHasNoRow) {
  auto f = fake::Orbeno::Novy();
  // Column names without a row: the result must not count as loaded, and the fields keep their
  // initial zero.
  f->FOdpovedi["SELECT * FROM TabHGlob"] = fake::Vysledek{{"DelkaPoziceKV"}, {}};
  THGlob g;
  g.NactiHGlob(fake::Obal(f));
  EXPECT_FALSE(g.FNacteno);
  EXPECT_EQ(g.DelkaPoziceKV, 0);
}

}  // namespace
