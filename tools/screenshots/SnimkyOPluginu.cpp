// The pictures of the about box and of the offer of new import files.
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <fstream>

#include "SnimkyPomocne.h"
#include "TfrmAbout.h"
#include "TfrmPlgAutoImport.h"
#include "plgAutoImport.h"

namespace snimky {

namespace {

// This plug-in's configuration with a technical description, a version history and import files.
struct KonfigSnimku : TPluginKonfig {
  void NastavHodnoty() override {
    TPluginKonfig::NastavHodnoty();
    FPluginCopyrightVyrobce = "(c) 2015-2017 Vorkan s.r.o.";
    FPluginAutoImp_FileName_Formulare = "Kaprolint";
    FPluginAutoImp_FileName_Filtry = "Kaprolint";
    FPluginAutoImp_FileName_Opisy = "Kaprolint";
  }
  std::string TechnickyPopisPluginu() const override {
    return "Tabulky:  GTab* (10)\rPřehledy: hvw_GTab* (8)\rProcedury: dbo.GEP_Vorkan_*";
  }
  std::string HistorieVerziPluginu() const override {
    return "2.0.2017.0914  paletizace, nové šarže\r2.0.2016.1201  opožděná realizace";
  }
};

}  // namespace

void SnimkyOPluginu(const TOrbeno& H) {
  auto k = VytvorKonfiguraci<KonfigSnimku>();
  Dotaz(
      "TfrmAbout",
      [](QDialog& d) {
        auto* v = d.findChild<QTableView*>("LV_Info");
        v->selectRow(5);
        v->setFocus();
      },
      [&] {
        TfrmAbout form(*k);
        form.ShowModalEx(H, "020020170914", true);
      });
  // After an installation that did not complete: the installed version in red.
  Dotaz(
      "TfrmAbout_nedokoncena", [](QDialog& d) { d.findChild<QTableView*>("LV_Info")->setFocus(); },
      [&] {
        TfrmAbout form(*k);
        form.ShowModalEx(H, "020020170914", false);
      });

  // Two groups with files newer than what the database remembers; the descriptions have none.
  QTemporaryDir slozka;
  const QString system = slozka.path() + "/SYSTEM";
  QDir().mkpath(system);
  for (const char* jmeno : {"Kaprolint.HFMX", "Kaprolint.HFLX"}) {
    const QString cesta = system + "/" + jmeno;
    std::ofstream(cesta.toStdString()) << "obsah";
    QFile f(cesta);
    if (f.open(QIODevice::ReadWrite))
      f.setFileTime(QDateTime(QDate(2017, 9, 14), QTime(10, 0)), QFileDevice::FileModificationTime);
  }
  TplgAutoImport import(H, 0, slozka.path().toStdString(), *k);
  import.Najdi();
  TfrmPlgAutoImport form(import);
  form.Priprav();
  form.show();
  Vykresli();
  Uloz(form, "TfrmPlgAutoImport");
  form.hide();
}

}  // namespace snimky
