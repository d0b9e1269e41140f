// The pictures of the record editor: the editor that New and Edit open on a record of a browse, with
// previous and next over the browse's rows, and the same record locked by another user.
#include <QLineEdit>
#include <QLocale>
#include <memory>

#include "HostSession.h"
#include "ScriptedDatabase.h"
#include "SnimkyPomocne.h"
#include "TfrmPlgEditor.h"
#include "plgAkce.h"
#include "plgEditOtevreni.h"
#include "plgKatalog.h"

namespace snimky {

namespace {

TplgTabulkaDef UkazkovaTabulka() {
  TplgTabulkaDef t;
  t.JmenoSys = "GTabKonfiguraceUniKaprolint";
  t.Jmeno = "Konfigurace pluginu";
  t.Atributy = {
      {.JmenoSys = "ID", .Typ = taInt},
      {.JmenoSys = "Kategorie1Rad",
       .JmenoVerejne = "Kategorie nové krabice (1. řád)",
       .Typ = taNVarChar,
       .Delka = 3},
      {.JmenoSys = "Kategorie2Rad",
       .JmenoVerejne = "Kategorie nové palety (2. řád)",
       .Typ = taNVarChar,
       .Delka = 3},
      {.JmenoSys = "TiskFormManJed", .JmenoVerejne = "Tisk. form. manipulační jednotky", .Typ = taInt},
      {.JmenoSys = "TiskFormBal", .JmenoVerejne = "Tisk. form. balení", .Typ = taInt},
      {.JmenoSys = "SkladyVC", .JmenoVerejne = "Sklady pro gen. štítků", .Typ = taNVarChar, .Delka = 255},
      {.JmenoSys = "BlokovaniEditoru", .Typ = taSmallInt},
  };
  return t;
}

void Vypln(TplgQuery& z) {
  const char* hodnoty[][2] = {
      {"ID", "0"},           {"Kategorie1Rad", "K1"},  {"Kategorie2Rad", "P2"}, {"TiskFormManJed", "12"},
      {"TiskFormBal", "14"}, {"SkladyVC", ",001,002,"}};
  for (const auto& [jmeno, text] : hodnoty) z.NastavText(z.PoleJmenem(jmeno), text);
  z.VynulujZmeny();
}

}  // namespace

void SnimkyEditoru(const TOrbeno& H) {
  // A browse of three rows standing on the middle one, so that previous and next both lead somewhere.
  host::ScriptedDatabase db;
  host::Transcript transcript;
  host::Answers answers;
  host::HostState stav;
  stav.browse = 100001;
  stav.view = "hvw_GTabKonfiguraceUniKaprolint";
  stav.currentId = com::Variant(std::int64_t(2));
  stav.rows = {1, 2, 3};
  db.answer("SELECT NazevSys FROM TabObecnyPrehled WHERE Cislo=1",
            {host::ResultSet{{"NazevSys"}, {{com::Variant::fromUtf8("hvw_GTabKonfiguraceUniKaprolint")}}}});
  auto session = host::HostSession::create(stav, db, transcript, answers);
  const TOrbeno prehled(session.get());

  const TplgTabulkaDef tabulka = UkazkovaTabulka();
  TplgKatalog katalog;
  TplgAkcePrehledu akce(TplgVytvoreniAkci{.Orbeno = prehled, .Katalog = &katalog});
  // The same record locked by another user, opened where the browse has only that row.
  struct {
    const char* jmeno;
    TRezimZaznamu rezim;
    const TOrbeno& hostitel;
    TplgAkcePrehledu* akce;
  } obrazky[] = {{"TfrmPlgEditor_Vorkan", TRezimZaznamu::rzExistujici, prehled, &akce},
                 {"TfrmPlgEditor_Vorkan_jen_cteni", TRezimZaznamu::rzBlokovanyJinym, H, nullptr}};
  for (const auto& s : obrazky) {
    TplgQuery zaznam;
    zaznam.VytvorPole(tabulka);
    zaznam.VlozRadek(s.rezim);
    Vypln(zaznam);
    std::unique_ptr<TfrmPlgEditor> f = VytvorEditor("", {nullptr, s.hostitel, s.akce, &zaznam}, tabulka);
    f->show();
    if (auto* e = f->findChild<QLineEdit*>("Kategorie1Rad")) e->setFocus();
    Uloz(*f, s.jmeno);
    f->FUkoncitBezDotazu = true;
    f->reject();
  }

  // A record of quantities and dates in the user's format (Czech), with a date that cannot be one marked.
  const QLocale pred;
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
  TplgTabulkaDef pole;
  pole.JmenoSys = "GTabPozadNaVychystani";
  pole.Jmeno = "Požadavky na vychystání";
  pole.Atributy = {
      {.JmenoSys = "ID", .Typ = taInt},
      {.JmenoSys = "Mnozstvi", .JmenoVerejne = "Množství", .Typ = taNumeric_19_6, .MaskaDisplay = "#,##0.00"},
      {.JmenoSys = "Pocet", .JmenoVerejne = "Počet balení", .Typ = taInt},
      {.JmenoSys = "DatumPozadavku", .JmenoVerejne = "Datum požadavku", .Typ = taDateTime},
      {.JmenoSys = "DatumVychystani", .JmenoVerejne = "Vychystat do", .Typ = taDateTime},
  };
  TplgQuery zaznam;
  zaznam.VytvorPole(pole);
  zaznam.VlozRadek(TRezimZaznamu::rzExistujici);
  const char* hodnoty[][2] = {{"ID", "5"},
                              {"Mnozstvi", "1234.5"},
                              {"Pocet", "12"},
                              {"DatumPozadavku", "2027-01-15 13:45:00"},
                              {"DatumVychystani", "2027-01-20"}};
  for (const auto& [jmeno, text] : hodnoty) zaznam.NastavText(zaznam.PoleJmenem(jmeno), text);
  zaznam.VynulujZmeny();
  std::unique_ptr<TfrmPlgEditor> f = VytvorEditor("", {nullptr, H, nullptr, &zaznam}, pole);
  f->show();
  if (auto* e = f->findChild<QLineEdit*>("DatumVychystani")) {
    e->setFocus();
    e->setText("32.1.2027");
    emit e->editingFinished();
  }
  Uloz(*f, "TfrmPlgEditor_Vorkan_chybne_datum");
  f->FUkoncitBezDotazu = true;
  f->reject();
  QLocale::setDefault(pred);
}

}  // namespace snimky
