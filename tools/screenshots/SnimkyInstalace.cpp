// The pictures of the installation: the installation dialog before it starts and during a step, and the
// script review with its tree, the check boxes of Alt+C, and its run.
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include "HostSession.h"
#include "SnimkyPomocne.h"
#include "TfrmInstalace.h"
#include "TsqAlterForm.h"
#include "plgKatalog.h"

namespace snimky {

namespace {

TRevize ukazkovaDavka() {
  TRevize r;
  r.Tabulky = {{"GTabPozadNaVychystani",
                {{"Poznamka",
                  {{"Atribut tohoto názvu v tabulce chybí",
                    {"ALTER TABLE GTabPozadNaVychystani ADD Poznamka NVARCHAR(255) NULL"}}}},
                 {"StaryKod",
                  {{"Atribut tohoto názvu v tabulce přebývá – hodnoty má řádků: 14",
                    {"ALTER TABLE GTabPozadNaVychystani DROP COLUMN StaryKod"}}}},
                 {"Mnozstvi",
                  {{"NUMERIC(19,6) NULL -> NUMERIC(19,6) NOT NULL",
                    {"ALTER TABLE GTabPozadNaVychystani ALTER COLUMN Mnozstvi NUMERIC(19,6) NOT NULL"}}}},
                 {"IX__GTabPozadNaVychystani__IDDokZbo",
                  {{"Index v databázi chybí",
                    {" CREATE NONCLUSTERED INDEX IX__GTabPozadNaVychystani__IDDokZbo ON "
                     "GTabPozadNaVychystani (IDDokZbo)"}}}},
                 {"$TRIGGER$et_GTabPozadNaVychystani",
                  {{"Trigger v databázi se změnil",
                    {"ALTER TRIGGER et_GTabPozadNaVychystani ON GTabPozadNaVychystani"}}}}}},
               {"GTabLogWMS",
                {{"CK__GTabLogWMS__Stav",
                  {{"Omezení tohoto názvu se v databázi změnilo",
                    {"ALTER TABLE GTabLogWMS DROP CONSTRAINT CK__GTabLogWMS__Stav"}}}}}}};
  r.Skupiny = {{"DBO.DUV_VYPOCETPOZADNAVYCHYSTANI",
                {{"Uložená procedura tohoto názvu v databázi chybí",
                  {"CREATE PROCEDURE dbo.duv_VypocetPozadNaVychystani AS SET NOCOUNT ON"}},
                 {"$PRAVA$Nastavení práv k nové uložené proceduře",
                  {"GRANT ALL ON DBO.DUV_VYPOCETPOZADNAVYCHYSTANI TO PUBLIC"}}}}};
  for (const auto& t : r.Tabulky)
    for (const auto& o : t.Objekty)
      for (const auto& z : o.Zmeny) r.Skript.insert(r.Skript.end(), z.Prikazy.begin(), z.Prikazy.end());
  for (const auto& g : r.Skupiny)
    for (const auto& z : g.Zmeny) r.Skript.insert(r.Skript.end(), z.Prikazy.begin(), z.Prikazy.end());
  return r;
}

}  // namespace

void SnimkyInstalace(const TOrbeno& H) {
  TplgKatalog katalog;
  {
    TfrmInstalace d(H, katalog, false);
    d.show();
    Uloz(d, "TfrmInstalace");
    d.Instalace().Prubeh("Kontrola indexů", 9, 13);
    Uloz(d, "TfrmInstalace_krok");
  }
  {
    TRevize r = ukazkovaDavka();
    TsqAlterForm f(nullptr, H, r, false);
    f.show();
    Uloz(f, "TsqAlterForm");
    f.ZobrazZaskrtavani();
    f.Uzel(5)->setCheckState(0, Qt::Unchecked);
    f.tvZmeny->setCurrentItem(f.Uzel(5));
    Uloz(f, "TsqAlterForm_zaskrtavani");
  }
  {
    TRevize r = ukazkovaDavka();
    TsqAlterForm f(nullptr, H, r, false);
    f.show();
    // The run photographed at its fourth statement.
    auto* host = dynamic_cast<host::HostSession*>(H.get());
    int n = 0;
    if (host)
      host->setStatementObserver([&](const std::string&) {
        // The form shows a statement at most every 20 ms: the third takes a while, so the fourth shows.
        if (++n == 3) QThread::msleep(25);
        if (n == 4) Uloz(f, "TsqAlterForm_provadeni");
      });
    f.bProvest->click();
    if (host) host->setStatementObserver(nullptr);
  }
}

}  // namespace snimky
