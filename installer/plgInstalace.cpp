#include "plgInstalace.h"

#include <fstream>
#include <iterator>

#include "plgChyba.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgKroky.h"
#include "plgNabidkaImportu.h"
#include "plgPorovnani.h"
#include "plgRegistrace.h"
#include "plgSqlLiteraly.h"
#include "plgVerze.h"
#include "plgVerzeVDB.h"

namespace {

//! Step 2, the external attributes.
bool krokExterniAtributy(TInstalace& i) {
  return KrokExterniAtributy(i.Kontext(), i.Revize(), i.KonfiguracePluginu());
}

//! Step 10, browses, actions, relations, folders, messages, tool group and the configuration's own script.
bool krokRegistrace(TInstalace& i) {
  return KrokRegistrace(i.Kontext(), i.Revize(), i.KonfiguracePluginu());
}

//! The automatic import of print forms, filters and descriptions that ends an installation.
void automatickyImport(TInstalace& i) {
  AutomatickyImport(i.Kontext().H, i.Kontext().Legislativa, i.Ticha());
}

//! A step of a phase: it records its differences in the phase's collector and always goes on.
TAkceKroku krokFaze(void (*krok)(TKontextInstalace&, TSberZmen&)) {
  return [krok](TInstalace& i) {
    krok(i.Kontext(), *i.LokT());
    return true;
  };
}

void pridejJednou(std::vector<std::string>& seznam, const std::string& db) {
  for (const std::string& s : seznam)
    if (StejneBezVelikosti(s, db)) return;
  seznam.push_back(db);
}

}  // namespace

TInstalace::TInstalace(const TOrbeno& H, TplgKatalog& katalog, IRevizeSkriptu& revize, bool ticha,
                       TPluginKonfigBase& konfigurace)
    : FKontext(H, katalog), FRevize(revize), FKonfigurace(konfigurace), FTicha(ticha) {
  FKontext.Ticha = ticha;
}

void TInstalace::PridejKrok(std::string nazev, TAkceKroku akce) {
  if (FKroky.size() >= PocetKroku) throw EPlgChyba("Chybny pocet kroku !!");
  FKroky.push_back(TplgKrokKontroly{std::move(nazev), std::move(akce)});
}

void TInstalace::RegistrujKroky() {
  PridejKrok(Hlaska(20),
             [](TInstalace& i) { return ProvedZmenoveSkripty(i.Kontext(), i.Revize(), i.FAktVerze); });
  PridejKrok(Hlaska(111), krokExterniAtributy);
  PridejKrok(Hlaska(21), [](TInstalace& i) { return KrokChybejiciTabulky(i.Kontext(), i.Revize()); });
  PridejKrok(Hlaska(22), krokFaze(KrokSloupce));
  PridejKrok(Hlaska(23), krokFaze(KrokKlice));
  PridejKrok(Hlaska(24), krokFaze(KrokDefaultyAChecky));
  PridejKrok(Hlaska(25), krokFaze(KrokCiziKlice));
  PridejKrok(Hlaska(27), krokFaze(KrokTriggery));
  PridejKrok(Hlaska(28), krokFaze(KrokIndexy));
  PridejKrok(Hlaska(29), krokRegistrace);
  PridejKrok(Hlaska(26), krokFaze(KrokUlozeneProcedury));
  PridejKrok(Hlaska(133), krokFaze(KrokUzivatelskeFunkce));
}

bool TInstalace::Proved() {
  TObQuery q = FKontext.H.OtevriSQL("SELECT Legislativa FROM TabHGlob");
  if (!q.Konec() && !q.Hodnota(0).isNullOrEmpty())
    FKontext.Legislativa = static_cast<int>(q.Hodnota(0).toInt64());
  FKontext.VerzeServeru = FKontext.H.VerzeServeru();
  return bOKClick();
}

void TInstalace::Ukaz(const std::string& text) {
  FText = text;
  if (Prubeh) Prubeh(FText, FPozice, FMaximum);
}

void TInstalace::Posun() {
  ++FPozice;
  if (Prubeh) Prubeh(FText, FPozice, FMaximum);
}

void TInstalace::ZapisVysledek(const char* vysledek) {
  ZapisDoZurnalu(FKontext.H, 0, 77, Format("%s %s - %s", {Hlaska(96), vysledek, TextVerze(5)}));
}

void TInstalace::CtiDatabaze() {
  TObQuery q = FKontext.H.OtevriSQL("SELECT DB_NAME()");
  FKontext.FAktDB = q.Konec() ? std::string() : q.Hodnota(0).toUtf8();
  FKontext.FTestDB = FKontext.FAktDB;
  const TplgKatalog& kat = FKontext.K;
  const int leg = FKontext.Legislativa;
  FDatabaze.clear();
  for (std::size_t t = 1; t < kat.Tabulky.size(); ++t)
    if (const TplgTabulkaDef* d = kat.DefiniceTabulky(static_cast<TplgTabulka>(t));
        d && PlatiLegislativa(d->Legislativa, leg))
      pridejJednou(FDatabaze, DatabazeDefinice(d->Databaze, FKontext));
  for (int i = 1; const TplgUlozenaProcedura* p = kat.DefiniceUlozeneProcedury(i); ++i)
    if (PlatiLegislativa(p->Legislativa, leg))
      pridejJednou(FDatabaze, DatabazeDefinice(p->Databaze, FKontext));
  for (int i = 1; const TplgUzivatelskaFunkce* f = kat.DefiniceUzivatelskeFunkce(i); ++i)
    if (PlatiLegislativa(f->Legislativa, leg))
      pridejJednou(FDatabaze, DatabazeDefinice(f->Databaze, FKontext));
  for (int i = 1; const TplgExterniTrigger* e = kat.DefiniceExtTriggeru(i); ++i)
    if (PlatiLegislativa(e->Legislativa, leg)) pridejJednou(FDatabaze, FKontext.FAktDB);
  // A catalog without any object still runs each phase step once, in the current database.
  if (FDatabaze.empty()) FDatabaze.push_back(FKontext.FAktDB);
  FPrepinat = !(FDatabaze.size() == 1 && StejneBezVelikosti(FDatabaze.front(), FKontext.FAktDB));
}

bool TInstalace::SpustKrok(int krok) {
  const TplgKrokKontroly& k = FKroky.at(krok - 1);
  Ukaz(k.nazev);
  Posun();
  FKontext.H.SpustSQL(Format("/* %s */", {k.nazev}));
  ++FProvedeneKroky;
  if (!k.akce(*this)) {
    FKrokChyby = k.nazev;
    ZapisVysledek("ERROR");
    return false;
  }
  ZpracujUdalosti();
  return true;
}

bool TInstalace::SpustFazi(int start, int konec) {
  Tx tx(FKontext);
  tx.SetAktDB(FKontext.FAktDB);
  tx.SetPrepinat(FPrepinat);
  FLokT = &tx;
  // The connection goes back to the current database however the phase ends.
  struct Navrat {
    TInstalace& i;
    ~Navrat() {
      i.FLokT = nullptr;
      i.FKontext.FTestDB = i.FKontext.FAktDB;
      if (!i.FPrepinat) return;
      try {
        i.FKontext.H.SpustSQL(PrikazUse(i.FKontext.FAktDB));
      } catch (...) {
        // A failure of the phase itself is the one to report; this one must not replace it.
      }
    }
  } navrat{*this};
  for (int krok = start; krok <= konec; ++krok) {
    for (const std::string& db : FDatabaze) {
      if (FPrepinat) {
        FKontext.FTestDB = db;
        FKontext.H.SpustSQL(PrikazUse(db));
      } else {
        FKontext.FTestDB = FKontext.FAktDB;
      }
      tx.SetTestDB(FKontext.FTestDB);
      if (!SpustKrok(krok)) return false;
    }
  }
  if (!tx.Konec(FRevize)) {
    // The phase's changes are reviewed after its last step: the review stands for all of its steps.
    FKrokChyby = FKroky.at(start - 1).nazev + " – " + FKroky.at(konec - 1).nazev;
    ZapisVysledek("ERROR");
    return false;
  }
  return true;
}

bool TInstalace::bOKClick() {
  if (FKroky.size() != PocetKroku) throw EPlgChyba("Chybny pocet kroku !!");
  FPracuji = true;
  struct Konec {
    bool& pracuji;
    ~Konec() { pracuji = false; }
  } konec{FPracuji};
  const TOrbeno& H = FKontext.H;

  // The action GUIDs are checked over the whole run: each may be written once.
  FKontext.GUIDyAkci = TplgGUIDyAkciInstalace();
  FKontext.FDPSN_ExtAttrs.clear();
  RozvinConstraints(FKontext.K);
  FAktVerze = CtiVerziVDatabazi(H).Verze;
  H.SpustSQL(SkriptZapisVerze(FAktVerze, false));
  CtiDatabaze();
  FMaximum = static_cast<int>(FDatabaze.size() - 1) *
                 (FKrokKonecTx1 + FKrokKonecTx2 - FKrokStartTx1 - FKrokStartTx2 + 2) +
             13;
  Ukaz(FText);

  if (!SpustKrok(1) || !SpustKrok(2)) return false;
  if (!SpustFazi(FKrokStartTx1, FKrokKonecTx1)) return false;
  if (!SpustKrok(10)) return false;
  if (!SpustFazi(FKrokStartTx2, FKrokKonecTx2)) return false;

  Ukaz(Hlaska(138));
  if (!FKonfigurace.VlastniInstalacniProcedura(H)) {
    FKrokChyby = Hlaska(138);
    return false;
  }

  Ukaz(Hlaska(34));
  H.SpustSQL(SkriptZapisVerze(TextVerze(6), true));
  ZapisVysledek("OK");

  Ukaz(Hlaska(30));
  Posun();
  automatickyImport(*this);

  Ukaz(Format("===  %s  ===", {Hlaska(139)}));
  if (!FTicha) {
    // The announcement stays; ending the host process is left to the host, which loads the new version when
    // it starts again (the host substitute must go on after the call).
    H.Informace(Format(Hlaska(35), {"Orbeno"}));
  } else if (FKonfigurace.FPluginJeVyzadovanRestartOrbenou) {
    H.SpustSQL(
        "IF OBJECT_ID(N'tempdb..#RestartPlease', N'U')IS NULL CREATE TABLE #RestartPlease(ID INT NOT NULL)");
  }
  return true;
}
