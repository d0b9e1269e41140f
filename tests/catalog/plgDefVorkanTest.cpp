// This plug-in's catalog as a whole: it passes the self-check and the preparation without a message,
// and holds the number of records of each kind that the installer and the actions expect.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "HostTestPomocne.h"
#include "plgChyba.h"
#include "plgDefVorkan.h"
#include "plgFatal.h"
#include "plgKatalog.h"
#include "plgOrbeno.h"

namespace def_vorkan_test {

// The catalog filled with this plug-in's definitions and prepared for a Czech user, once for all the
// tests that only read it. A definition error thrown by the self-check fails the first test that asks; build
// errors throw for the rest of the program.
const TplgKatalog& PripravenyKatalogVorkan() {
  static const std::unique_ptr<host_test::TKatalogVorkan> k = std::make_unique<host_test::TKatalogVorkan>();
  return k->kat;
}

}  // namespace def_vorkan_test

namespace {

using def_vorkan_test::PripravenyKatalogVorkan;

TEST(DefVorkan, PassesTheSelfCheckAndThePreparationWithoutAMessage) {
  TplgKatalog k;
  NaplnKatalogVorkan(k);
  std::string zprava;
  {
    host_test::TChybyBuilduVyjimkou chyby;
    try {
      k.SelfCheck();
      k.PripravStrukturu();
    } catch (const EPlgChyba& e) {
      zprava = e.what();
    }
  }
  EXPECT_EQ(zprava, "");
  EXPECT_TRUE(k.BylSelfCheck());
  EXPECT_TRUE(k.JeStrukturaPripravena());
  EXPECT_NO_THROW(PripravenyKatalogVorkan());
}

TEST(DefVorkan, HoldsTheNumberOfRecordsOfEachKind) {
  const TplgKatalog& k = PripravenyKatalogVorkan();
  int tabulek = 0;
  for (TplgTabulka t = 1; t <= tPosledniVorkan; ++t) tabulek += k.DefiniceTabulky(t) != nullptr;
  EXPECT_EQ(tabulek, 10);
  EXPECT_EQ(k.DefiniceTabulky(tPosledniVorkan + 1), nullptr);
  EXPECT_EQ(k.Browse.size(), 9u);  // placeholder and eight overviews
  EXPECT_EQ(k.Soudky.size(), 2u);  // placeholder and one folder

  // Numbered catalogs: readers loop from 1 until the accessor gives null.
  auto posledni = [](auto dej) {
    int i = 1;
    while (dej(i)) ++i;
    return i - 1;
  };
  EXPECT_EQ(posledni([&](int i) { return k.DefiniceExtAkce(i); }), 9);
  EXPECT_EQ(posledni([&](int i) { return k.DefiniceExtAtributu(i); }), 30);
  EXPECT_EQ(posledni([&](int i) { return k.DefiniceVazby(i); }), 27);
  EXPECT_EQ(posledni([&](int i) { return k.DefiniceExtTriggeru(i); }), 1);
  EXPECT_EQ(posledni([&](int i) { return k.DefiniceZmenovehoSkriptu(i); }), 0);
  EXPECT_EQ(posledni([&](int i) { return k.DefiniceUzivatelskeFunkce(i); }), 0);

  // The placeholders at index 0 stay empty.
  ASSERT_NE(k.DefiniceExtAkce(0), nullptr);
  EXPECT_EQ(k.DefiniceExtAkce(0)->BrowseID, 0);
  ASSERT_NE(k.DefiniceExtAtributu(0), nullptr);
  EXPECT_EQ(k.DefiniceExtAtributu(0)->JmenoTabulky, "");
  ASSERT_NE(k.DefiniceVazby(0), nullptr);
  EXPECT_EQ(k.DefiniceVazby(0)->GUIDVazby, "");
  ASSERT_NE(k.DefiniceExtTriggeru(0), nullptr);
  EXPECT_EQ(k.DefiniceExtTriggeru(0)->JmenoTabulky, "");
}

TEST(DefVorkan, LegislationSetsAreEmptyEverywhere) {
  const TplgKatalog& k = PripravenyKatalogVorkan();
  for (TplgTabulka t = 1; t <= tPosledniVorkan; ++t) EXPECT_TRUE(k.DefiniceTabulky(t)->Legislativa.Prazdna());
  for (std::size_t i = 1; i < k.Browse.size(); ++i) EXPECT_TRUE(k.Browse[i].Legislativa.Prazdna());
  for (int i = 1; k.DefiniceExtAkce(i); ++i) EXPECT_TRUE(k.DefiniceExtAkce(i)->Legislativa.Prazdna());
  for (int i = 1; k.DefiniceExtAtributu(i); ++i) EXPECT_TRUE(k.DefiniceExtAtributu(i)->Legislativa.Prazdna());
  for (int i = 1; k.DefiniceVazby(i); ++i) EXPECT_TRUE(k.DefiniceVazby(i)->Legislativa.Prazdna());
  EXPECT_TRUE(k.DefiniceExtTriggeru(1)->Legislativa.Prazdna());
}

}  // namespace
