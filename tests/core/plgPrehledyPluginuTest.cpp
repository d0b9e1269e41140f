// The plug-in's browses by the host's numbers and back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeOrbeno.h"
#include "TextChyby.h"
#include "plgChyba.h"
#include "plgPrehledyPluginu.h"

namespace {

TEST(JePohledPluginu, RecognisesTheViewPrefixInAnyCase) {
  EXPECT_TRUE(JePohledPluginu("hvw_GTabX"));
  EXPECT_TRUE(JePohledPluginu("HVW_x"));
  EXPECT_TRUE(JePohledPluginu("hvw_"));
  EXPECT_FALSE(JePohledPluginu("hvw"));
  EXPECT_FALSE(JePohledPluginu("xhvw_a"));
  EXPECT_FALSE(JePohledPluginu(""));
}

TEST(CisloPrehleduPluginu, AddsTheOffsetToTheRegisteredNumber) {
  auto f = fake::Orbeno::Novy();
  f->FOdpovedi["SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_A''b'"] = fake::Jedna("Cislo", 7);
  EXPECT_EQ(CisloPrehleduPluginu(fake::Obal(f), "hvw_A'b", "Přehled"), 100007);
}

TEST(CisloPrehleduPluginu, IsZeroForOtherViewsWithoutAsking) {
  auto f = fake::Orbeno::Novy();
  EXPECT_EQ(CisloPrehleduPluginu(fake::Obal(f), "TabKmenZbozi", "Zboží"), 0);
  EXPECT_TRUE(f->FSQL.empty());
}

TEST(CisloPrehleduPluginu, UnregisteredBrowseAsksForTheInstallation) {
  auto f = fake::Orbeno::Novy();
  f->FOdpovedi["SELECT Cislo FROM TabObecnyPrehled WHERE NazevSys=N'hvw_X'"] = fake::Vysledek{{"Cislo"}, {}};
  EXPECT_EQ(
      TextChyby([&] { CisloPrehleduPluginu(fake::Obal(f), "hvw_X", "Palety"); }),
      "Nebyl nalezen def.přehled \001hvw_X\001 (Palety)!\r\r\001Je třeba spustit instalaci pluginu!\001");
}

TEST(NazevPrehleduZCisla, LooksUpPluginBrowsesOnly) {
  auto f = fake::Orbeno::Novy();
  f->FOdpovedi["SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=5"] =
      fake::Jedna("NazevSys", Variant(u"hvw_P"));
  f->FOdpovedi["SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=6"] = fake::Vysledek{{"NazevSys"}, {}};
  EXPECT_EQ(NazevPrehleduZCisla(fake::Obal(f), 99999), "");
  EXPECT_TRUE(f->FSQL.empty());
  EXPECT_EQ(NazevPrehleduZCisla(fake::Obal(f), 100005), "hvw_P");
  EXPECT_EQ(TextChyby([&] { NazevPrehleduZCisla(fake::Obal(f), 100006); }),
            "Nebyl nalezen def.přehled číslo \0016\001!\r\r\001Je třeba spustit instalaci pluginu!\001");
}

}  // namespace
