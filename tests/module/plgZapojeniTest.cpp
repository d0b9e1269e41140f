// The wiring of the subsystems: the run of a host call prepares the plug-in's own catalog (step 3 of Spust).
#include <gtest/gtest.h>

#include <QDialog>
#include <QTableView>
#include <algorithm>

#include "HostTestPomocne.h"
#include "QtApp.h"
#include "plgHlasky.h"
#include "plgKatalog.h"
#include "plgSpust.h"
#include "plgZapojeni.h"
#include "ui/ObModal.h"

TEST(ZapojeniKatalogu, SpustPreparesThePluginsCatalogInTheUsersLanguage) {
  TestApp();
  ZapojPlugin();
  host::ScriptedDatabase db;
  host::HostState s;
  s.browse = 871;
  s.command = -2;  // the about box: no version checks before it
  host_test::TSpojeni spojeni(db, s);
  // A catalog object of its own, filled as the plug-in's is, so that its first preparation is this test's.
  TplgKatalog k;
  NaplnKatalogVorkan(k);
  auto spust = [&](bool radek, int jazyk) {
    host::DatabaseEnvironment env;
    env.hasLanguages = radek;
    env.language = jazyk;
    db.setEnvironment(env);
    // The about box closes at once; the run ends after the catalog preparation.
    obui::ScopedModalDriver zavri([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_NO_THROW(Spust(spojeni.H(), k));
  };

  spust(true, 4);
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

TEST(ZapojeniKatalogu, TheAboutBoxShowsTheInstalledStateEvenWithoutAnInstalledVersion) {
  TestApp();
  ZapojPlugin();
  struct Pripad {
    const char* nazev;
    const char* verze;  // nullptr: no row
    bool zmenyOK;
    const char* zobrazena;
  } pripady[] = {
      {"no_row", nullptr, false, "<neinstalováno>"},
      {"installed", "020020170914", true, "2.0.2017.0914 (OK)"},
      {"newer_and_incomplete", "020120180101", false, "2.1.2018.0101 (ERROR)"},
  };
  for (const Pripad& p : pripady) {
    SCOPED_TRACE(p.nazev);
    host::SimDatabase db;
    if (p.verze) db.setPluginInfo("PlugVorkan62UniKaprolint", p.verze, p.zmenyOK);
    host::HostState s;
    s.browse = 871;
    s.command = -2;
    host_test::TSpojeni spojeni(db, s);
    QString formular, hodnota;
    obui::ScopedModalDriver ovladac([&](QDialog& d) {
      formular = d.objectName();
      auto* seznam = d.findChild<QTableView*>("LV_Info");
      for (int r = 0; seznam && r < seznam->model()->rowCount(); ++r)
        if (seznam->model()->index(r, 0).data().toString() == "Instalovaná verze")
          hodnota = seznam->model()->index(r, 1).data().toString();
      return int(QDialog::Accepted);
    });
    // Even a newer database does not refuse the about box: it comes before the gate.
    EXPECT_NO_THROW(Spust(spojeni.H()));
    EXPECT_EQ(formular, "TfrmAbout");
    EXPECT_EQ(hodnota.toStdString(), p.zobrazena);
  }
}
