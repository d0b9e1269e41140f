// The wiring of the subsystems: the run of a host call prepares the plug-in's own catalog (step 3 of Spust).
#include <gtest/gtest.h>

#include <algorithm>

#include "HostTestPomocne.h"
#include "plgHlasky.h"
#include "plgKatalog.h"
#include "plgSpust.h"
#include "plgZapojeni.h"

TEST(ZapojeniKatalogu, SpustPreparesThePluginsCatalogInTheUsersLanguage) {
  ZapojPlugin();
  ASSERT_TRUE(KrokySpust().PripravDefinice);
  host::ScriptedDatabase db;
  host::HostState s;
  s.browse = 871;
  s.command = -2;  // the about box: no version checks before it
  host_test::TSpojeni spojeni(db, s);
  auto spust = [&](bool radek, int jazyk) {
    host::DatabaseEnvironment env;
    env.hasLanguages = radek;
    env.language = jazyk;
    db.setEnvironment(env);
    // The about box's form is not built yet: the run fails after the catalog preparation.
    EXPECT_THROW(Spust(spojeni.H()), EPlgChyba);
  };

  spust(true, 4);
  const TplgKatalog& k = Katalog();
  EXPECT_TRUE(k.BylSelfCheck());
  EXPECT_TRUE(k.JeStrukturaPripravena());
  EXPECT_EQ(Hlaska(3), "Uložiť zmeny ?");
  const TplgTabulka opozdena = k.TabulkaZeJmena("GTabOpozdenaRealizace");
  ASSERT_NE(opozdena, tZadna);
  EXPECT_EQ(k.NajdiAtribut(opozdena, "DatPorizeni")->JmenoVerejne, "Dátum vytvorenia");

  spust(false, 1);
  EXPECT_EQ(Hlaska(3), "Uložit změny ?");
  EXPECT_EQ(k.NajdiAtribut(opozdena, "DatPorizeni")->JmenoVerejne, "Datum pořízení");
  EXPECT_EQ(
      std::count(db.executed().begin(), db.executed().end(), std::string("SELECT Legislativa FROM TabHGlob")),
      1);
}

TEST(ZapojeniKatalogu, TheAboutBoxFailsNamingItsMissingForm) {
  ZapojPlugin();
  host::ScriptedDatabase db;
  struct Pripad {
    int kod;
    std::string text;
  } pripady[] = {
      {-2, "Formulář O pluginu (TfrmAbout) není v této verzi pluginu k dispozici!"},
  };
  for (const Pripad& p : pripady) {
    host::HostState s;
    s.browse = 871;
    s.command = p.kod;
    host_test::TSpojeni spojeni(db, s);
    std::string text;
    try {
      Spust(spojeni.H());
    } catch (const EPlgChyba& e) {
      text = e.what();
    }
    EXPECT_EQ(text, p.text) << p.kod;
  }
}
