/*
 * Turns a batch into one plain-text question and lets the host's answer decide. Potvrd returns at
 * once in silent mode; otherwise TextDotazuRevize writes the heading, the change trees indented by
 * level and the closing message, with bezZnacek taking the markers off. Odskrtnute is not touched,
 * so single lines cannot be unchecked here.
 */
#include "plgRevizeHostitel.h"

#include "plgHlasky.h"

namespace {

bool konciNa(const std::string& s, const std::string& konec) {
  return s.size() >= konec.size() && s.compare(s.size() - konec.size(), konec.size(), konec) == 0;
}

//! The tree's markers choose symbols in the form; a person reading the question does not need them.
std::string bezZnacek(std::string s) {
  // These two markers stand at the start of a text, those in the next loop at its end.
  for (const char* z : {"$TRIGGER$", "$PRAVA$"})
    if (s.rfind(z, 0) == 0) s.erase(0, std::string(z).size());
  for (const char* z :
       {"$INFO$", "$VIEW$", "$AKCE$", "$VZTAH$", "$EXATR$", "$VLASTNI$", "$SOUDEK$", "$HLASKY$"})
    if (konciNa(s, z)) s.erase(s.size() - std::string(z).size());
  return s;
}

}  // namespace

std::string TextDotazuRevize(const TRevize& revize) {
  std::string text = revize.Text.empty() ? Hlaska(36) : revize.Text;
  std::string strom;
  for (const TZmenyTabulky& t : revize.Tabulky) {
    strom += "\r" + t.Tabulka;
    for (const TZmenyObjektu& o : t.Objekty) {
      strom += "\r  " + bezZnacek(o.Objekt);
      for (const TZmena& z : o.Zmeny) strom += "\r    " + bezZnacek(z.Text);
    }
  }
  for (const TZmenySkupiny& g : revize.Skupiny) {
    strom += "\r" + bezZnacek(g.Skupina);
    for (const TZmena& z : g.Zmeny) strom += "\r  " + bezZnacek(z.Text);
  }
  if (!strom.empty()) text += "\r" + strom;
  return text + "\r\r" + Hlaska(40);
}

bool TRevizeHostitel::Potvrd(TRevize& revize) {
  if (FTicha) return true;
  return FOrbeno.Dotaz(TextDotazuRevize(revize), orbeno::dtAnoNe) == orbeno::doAno;
}
