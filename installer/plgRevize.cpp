#include "plgRevize.h"

#include <algorithm>

#include "plgKontext.h"

TRevize RevizeZTx(const TSberZmen& tx, const std::string& text) {
  TRevize r;
  r.Text = text;
  r.Tabulky = tx.SL_Tab();
  r.Skupiny = tx.SL_UProc();
  r.Skript = tx.XSL();
  return r;
}

std::vector<std::string> SkriptKeSpusteni(const TRevize& revize) {
  std::vector<std::string> skript = revize.Skript;
  // A line may stand for several statements (a change and what it depends on); all of them stay out.
  for (const TZmena* z : revize.Odskrtnute) {
    if (!z) continue;
    for (const std::string& prikaz : z->Prikazy) {
      auto it = std::find(skript.begin(), skript.end(), prikaz);
      if (it != skript.end()) skript.erase(it);
    }
  }
  return skript;
}

bool ProverASpust(const TOrbeno& H, IRevizeSkriptu& revize, TRevize& davka) {
  return revize.Proved(H, davka);
}

bool IRevizeSkriptu::Proved(const TOrbeno& H, TRevize& davka) {
  if (!Potvrd(davka)) return false;
  for (const std::string& prikaz : SkriptKeSpusteni(davka)) {
    ZpracujUdalosti();
    H.SpustSQL(prikaz);
  }
  return true;
}
