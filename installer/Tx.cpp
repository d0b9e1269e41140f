#include "Tx.h"

#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "plgKontext.h"
#include "plgPorovnani.h"
#include "plgRevize.h"

std::string PrikazUse(const std::string& databaze) {
  std::string jmeno;
  for (char c : databaze) {
    jmeno += c;
    if (c == ']') jmeno += ']';
  }
  return Format("USE %s", {"[" + jmeno + "]"});
}

std::string Tx::Obal(const std::string& prikaz) const {
  if (!FPrepinat) return prikaz;
  return Format("%s\rEXEC(%s)", {PrikazUse(FTestDB), SqlNStr(prikaz)});
}

void Tx::Umisti(const std::string& s, TPridat pridat, int poradi) {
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

void Tx::PridejPrikazy(TZmena& z, const std::vector<TPrikazZony>& prikazy) {
  int poradi[5] = {0, 0, 0, 0, 0};
  for (const TPrikazZony& p : prikazy) {
    if (p.Prikaz.empty()) continue;
    const std::string s = Obal(p.Prikaz);
    z.Prikazy.push_back(s);
    Umisti(s, p.Pridat, poradi[p.Pridat]++);
  }
}

Tx::TMistoZmeny Tx::PridejSekvenciDoSL_Tab(const std::string& tabulka, const std::string& objekt,
                                           const std::string& zmena,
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

TZmena& Tx::Zmena(const TMistoZmeny& m) {
  return FSL_Tab.at(m.Tabulka).Objekty.at(m.Objekt).Zmeny.at(m.Zmena);
}

void Tx::PridejKeZmene(const TMistoZmeny& misto, const std::vector<TPrikazZony>& prikazy) {
  PridejPrikazy(Zmena(misto), prikazy);
}

void Tx::PridejDoSL_Tab(const std::string& tabulka, const std::string& objekt, const std::string& zmena,
                        const std::string& prikaz, TPridat pridat) {
  PridejSekvenciDoSL_Tab(tabulka, objekt, zmena, {{prikaz, pridat}});
}

namespace {
std::string klicObjektu(const std::string& tabulka, const std::string& jmeno) {
  return Velka(tabulka + "." + jmeno);
}
bool obsahuje(const std::vector<std::string>& v, const std::string& klic) {
  return std::find(v.begin(), v.end(), klic) != v.end();
}
}  // namespace

bool Tx::OdstranenSekvenci(const std::string& tabulka, const std::string& jmeno) const {
  return obsahuje(FOdstranene, klicObjektu(tabulka, jmeno));
}
bool Tx::ObnovenZKatalogu(const std::string& tabulka, const std::string& jmeno) const {
  return obsahuje(FObnoveneZKatalogu, klicObjektu(tabulka, jmeno));
}
bool Tx::ObnovenJakBylo(const std::string& tabulka, const std::string& jmeno) const {
  return obsahuje(FObnoveneJakByly, klicObjektu(tabulka, jmeno));
}

void Tx::PridejDoSL_UProc(const std::string& skupina, const std::string& zmena, const std::string& prikaz) {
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

Tx::Tx(TKontextInstalace& k)
    : FKontext(&k), FAktDB(k.FAktDB), FTestDB(k.FTestDB), FTicha(k.Ticha), FOrbeno(k.H) {}

bool Tx::Konec(IRevizeSkriptu& revize) {
  if (FXSL.empty()) return true;
  TRevize r = RevizeZTx(*this);
  return ProverASpust(FOrbeno, revize, r);
}
