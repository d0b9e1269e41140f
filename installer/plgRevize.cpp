#include "plgRevize.h"

#include <algorithm>

#include "plgKontext.h"

TRevize RevizeZTx(const Tx& tx, const std::string& text) {
  TRevize r;
  r.Text = text;
  r.Tabulky = tx.SL_Tab();
  r.Skupiny = tx.SL_UProc();
  r.Skript = tx.XSL();
  return r;
}

std::vector<std::string> SkriptKeSpusteni(const TRevize& revize) {
  std::vector<std::string> skript = revize.Skript;
  for (const TZmena* z : revize.Odskrtnute) {
    if (!z) continue;
    for (const std::string& p : z->Prikazy) {
      auto it = std::find(skript.begin(), skript.end(), p);
      if (it != skript.end()) skript.erase(it);
    }
  }
  return skript;
}

bool ProverASpust(const TOrbeno& H, IRevizeSkriptu& revize, TRevize& davka) {
  if (!revize.Potvrd(davka)) return false;
  for (const std::string& prikaz : SkriptKeSpusteni(davka)) {
    ZpracujUdalosti();
    H.SpustSQL(prikaz);
  }
  return true;
}
