#include "Tx.h"

#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "plgKontext.h"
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

void Tx::PridejDoSL_Tab(const std::string& tabulka, const std::string& objekt, const std::string& zmena,
                        const std::string& prikaz, TPridat pridat) {
  TZmena z{zmena, {}};
  if (!prikaz.empty()) {
    const std::string s = Obal(prikaz);
    z.Prikazy.push_back(s);
    switch (pridat) {
      case prNaZacatek:
        FXSL.insert(FXSL.begin(), s);
        ++FIndexZacatek;
        break;
      case prZaZacatkem: FXSL.insert(FXSL.begin() + FIndexZacatek, s); break;
      case prPredKoncem: FXSL.insert(FXSL.end() - FIndexKonec, s); break;
      case prNaKonec:
        FXSL.push_back(s);
        ++FIndexKonec;
        break;
    }
  }
  auto t = std::find_if(FSL_Tab.begin(), FSL_Tab.end(), [&](const auto& x) { return x.Tabulka == tabulka; });
  if (t == FSL_Tab.end()) t = FSL_Tab.insert(FSL_Tab.end(), TZmenyTabulky{tabulka, {}});
  auto o = std::find_if(t->Objekty.begin(), t->Objekty.end(), [&](const auto& x) { return x.Objekt == objekt; });
  if (o == t->Objekty.end()) o = t->Objekty.insert(t->Objekty.end(), TZmenyObjektu{objekt, {}});
  o->Zmeny.push_back(std::move(z));
}

void Tx::PridejDoSL_UProc(const std::string& skupina, const std::string& zmena, const std::string& prikaz) {
  TZmena z{zmena, {}};
  if (!prikaz.empty()) {
    const std::string s = Obal(prikaz);
    z.Prikazy.push_back(s);
    FXSL.push_back(s);
  }
  auto g = std::find_if(FSL_UProc.begin(), FSL_UProc.end(), [&](const auto& x) { return x.Skupina == skupina; });
  if (g == FSL_UProc.end()) g = FSL_UProc.insert(FSL_UProc.end(), TZmenySkupiny{skupina, {}});
  g->Zmeny.push_back(std::move(z));
}

Tx::Tx(TKontextInstalace& k) : FKontext(&k), FAktDB(k.FAktDB), FTestDB(k.FTestDB), FOrbeno(k.H) {}

bool Tx::Konec(IRevizeSkriptu& revize) {
  if (FXSL.empty()) return true;
  TRevize r = RevizeZTx(*this);
  return ProverASpust(FOrbeno, revize, r);
}
