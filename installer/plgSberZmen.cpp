#include "plgSberZmen.h"

#include <algorithm>

#include "plgFormat.h"
#include "plgKontext.h"
#include "plgPorovnani.h"
#include "plgSqlLiteraly.h"

std::string PrikazUse(const std::string& databaze) {
  return Format("USE %s", {SqlJmeno(databaze)});
}

TSberZmen::TSberZmen(const TOrbeno& H) : FOrbeno(H) {}

TSberZmen::TSberZmen(TKontextInstalace& k)
    : FKontext(&k), FOrbeno(k.H), FAktDB(k.FAktDB), FTestDB(k.FTestDB), FTicha(k.Ticha) {}

std::string TSberZmen::Obal(const std::string& prikaz) const {
  if (!FPrepinat) return prikaz;
  return Format(
      "%s\r"
      "EXEC(%s)",
      {PrikazUse(FTestDB), SqlNStr(prikaz)});
}

void TSberZmen::Umisti(const std::string& s, TPridat pridat, int poradi) {
  switch (pridat) {
    case prZavisle:
      FXSL.insert(FXSL.begin() + FIndexZavisle, s);
      ++FIndexZavisle;
      ++FIndexZacatek;
      break;
    case prNaZacatek:
      FXSL.insert(FXSL.begin() + FIndexZavisle + poradi, s);
      ++FIndexZacatek;
      break;
    case prZaZacatkem:
      FXSL.insert(FXSL.begin() + FIndexZacatek + poradi, s);
      break;
    case prPredKoncem:
      FXSL.insert(FXSL.end() - FIndexKonec, s);
      break;
    case prNaKonec:
      FXSL.push_back(s);
      ++FIndexKonec;
      break;
  }
}

void TSberZmen::PridejPrikazy(TZmena& z, const std::vector<TPrikazZony>& prikazy) {
  int poradi[5] = {0, 0, 0, 0, 0};
  for (const TPrikazZony& p : prikazy) {
    if (p.Prikaz.empty()) continue;
    const std::string s = Obal(p.Prikaz);
    z.Prikazy.push_back(s);
    Umisti(s, p.Pridat, poradi[p.Pridat]++);
  }
}

TSberZmen::TMistoZmeny TSberZmen::PridejSekvenciDoSL_Tab(const std::string& tabulka,
                                                         const std::string& objekt, const std::string& zmena,
                                                         const std::vector<TPrikazZony>& prikazy) {
  auto t = std::find_if(FSL_Tab.begin(), FSL_Tab.end(), [&](const auto& x) { return x.Tabulka == tabulka; });
  if (t == FSL_Tab.end()) t = FSL_Tab.insert(FSL_Tab.end(), TZmenyTabulky{tabulka, {}});
  auto o =
      std::find_if(t->Objekty.begin(), t->Objekty.end(), [&](const auto& x) { return x.Objekt == objekt; });
  if (o == t->Objekty.end()) o = t->Objekty.insert(t->Objekty.end(), TZmenyObjektu{objekt, {}});
  o->Zmeny.push_back(TZmena{zmena, {}});
  const TMistoZmeny m{static_cast<std::size_t>(t - FSL_Tab.begin()),
                      static_cast<std::size_t>(o - t->Objekty.begin()), o->Zmeny.size() - 1};
  PridejPrikazy(o->Zmeny.back(), prikazy);
  return m;
}

TZmena& TSberZmen::Zmena(const TMistoZmeny& m) {
  return FSL_Tab.at(m.Tabulka).Objekty.at(m.Objekt).Zmeny.at(m.Zmena);
}

void TSberZmen::PridejKeZmene(const TMistoZmeny& misto, const std::vector<TPrikazZony>& prikazy) {
  PridejPrikazy(Zmena(misto), prikazy);
}

void TSberZmen::PridejDoSL_Tab(const std::string& tabulka, const std::string& objekt,
                               const std::string& zmena, const std::string& prikaz, TPridat pridat) {
  PridejSekvenciDoSL_Tab(tabulka, objekt, zmena, {{prikaz, pridat}});
}

void TSberZmen::PridejUkazkuDoSL_Tab(const std::string& tabulka, const std::string& objekt,
                                     const std::string& zmena, const std::string& ukazka) {
  const TMistoZmeny m = PridejSekvenciDoSL_Tab(tabulka, objekt, zmena, {});
  Zmena(m).Ukazka = ukazka;
}

void TSberZmen::PridejDoSL_UProc(const std::string& skupina, const std::string& zmena,
                                 const std::string& prikaz) {
  TZmena z{zmena, {}};
  if (!prikaz.empty()) {
    const std::string s = Obal(prikaz);
    z.Prikazy.push_back(s);
    FXSL.push_back(s);
  }
  auto g =
      std::find_if(FSL_UProc.begin(), FSL_UProc.end(), [&](const auto& x) { return x.Skupina == skupina; });
  if (g == FSL_UProc.end()) g = FSL_UProc.insert(FSL_UProc.end(), TZmenySkupiny{skupina, {}});
  g->Zmeny.push_back(std::move(z));
}

void TSberZmen::VAktualniDatabazi(const std::function<void()>& akce) const {
  const bool jinde = FPrepinat && !StejneBezVelikosti(FTestDB, FAktDB);
  if (jinde) FOrbeno.SpustSQL(PrikazUse(FAktDB));
  akce();
  if (jinde) FOrbeno.SpustSQL(PrikazUse(FTestDB));
}

bool TSberZmen::PridavanyDefault(const std::string& jmeno) const {
  return std::find(PridavaneDefaultySL.begin(), PridavaneDefaultySL.end(), jmeno) !=
         PridavaneDefaultySL.end();
}
