#include "plgRevizeStrom.h"

#include <cctype>

#include "com/WideString.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgText.h"

namespace {

bool konciNa(const std::string& s, const std::string& konec) {
  return s.size() >= konec.size() && s.compare(s.size() - konec.size(), konec.size(), konec) == 0;
}
bool zacinaNa(const std::string& s, const std::string& zacatek) {
  return s.compare(0, zacatek.size(), zacatek) == 0;
}

struct TZnacka {
  const char* Znacka;
  TSymbolRevize Symbol;
};
// $INFO$, $PRAVA$ and $TRIGGER$ are not listed, because StromRevize handles them itself.
const TZnacka kZnacky[] = {{"$VIEW$", srPrehled}, {"$AKCE$", srSystem},    {"$VZTAH$", srSystem},
                           {"$EXATR$", srSystem}, {"$VLASTNI$", srSystem}, {"$SOUDEK$", srSoudek},
                           {"$HLASKY$", srText}};

//! Takes the marker off the end of an item text; false when it has none.
bool sejmiZnacku(std::string& text, TSymbolRevize& symbol) {
  for (const TZnacka& z : kZnacky)
    if (konciNa(text, z.Znacka)) {
      text.erase(text.size() - std::string(z.Znacka).size());
      symbol = z.Symbol;
      return true;
    }
  return false;
}

const char* const kZtrata = " – ";

}  // namespace

std::string TextBezZtraty(const std::string& text, int* ztrata) {
  if (ztrata) *ztrata = 0;
  // The count as the column comparison writes it: " – " and message 182 around its number.
  const std::string vzor = Hlaska(182);
  const std::size_t d = vzor.find("%d");
  if (d == std::string::npos) return text;
  const std::string pred = kZtrata + vzor.substr(0, d), za = vzor.substr(d + 2);
  if (!konciNa(text, za)) return text;
  const std::string bez = text.substr(0, text.size() - za.size());
  const std::size_t p = bez.rfind(pred);
  if (p == std::string::npos) return text;
  const std::string cislo = bez.substr(p + pred.size());
  if (cislo.empty() || cislo.size() > 9) return text;
  for (char c : cislo)
    if (!std::isdigit(static_cast<unsigned char>(c))) return text;
  if (ztrata) *ztrata = std::stoi(cislo);
  return bez.substr(0, p);
}

// Nodes keep pointers to the change lines inside revize, so it must outlive the list and its
// vectors must not change meanwhile. Parents are indexes because the list may move in memory as it
// grows.
std::vector<TUzelRevize> StromRevize(const TRevize& revize, const std::string& jmenoSys) {
  std::vector<TUzelRevize> u;
  u.push_back(TUzelRevize{jmenoSys, srDatabaze, -1, true, nullptr, 0, true});
  auto radek = [&u](const TZmena& z, int rodic) {
    TUzelRevize n;
    n.Rodic = rodic;
    n.Zmena = &z;
    n.Text = z.Text;
    if (zacinaNa(n.Text, "$PRAVA$")) {
      n.Text.erase(0, 7);
      n.Symbol = srPrava;
    } else if (!sejmiZnacku(n.Text, n.Symbol)) {
      n.Symbol = srZmena;
    }
    n.Text = TextBezZtraty(n.Text, &n.Ztrata);
    u.push_back(n);
  };
  for (const TZmenyTabulky& t : revize.Tabulky) {
    const int tabulka = static_cast<int>(u.size());
    u.push_back(TUzelRevize{t.Tabulka, srTabulka, 0});
    for (const TZmenyObjektu& o : t.Objekty) {
      const int objekt = static_cast<int>(u.size());
      if (zacinaNa(o.Objekt, "$TRIGGER$"))
        u.push_back(TUzelRevize{o.Objekt.substr(9), srTrigger, tabulka});
      else
        u.push_back(TUzelRevize{o.Objekt, srAtribut, tabulka});
      for (const TZmena& z : o.Zmeny) radek(z, objekt);
    }
  }
  // A group marked $INFO$ becomes the parent of the groups after it, until the next such group;
  // those before the first one hang under the root at index 0.
  int skupina = 0;
  for (const TZmenySkupiny& g : revize.Skupiny) {
    TUzelRevize n;
    n.Text = g.Skupina;
    if (konciNa(n.Text, "$INFO$")) {
      n.Text.erase(n.Text.size() - 6);
      n.Symbol = srInfo;
      n.Rodic = 0;
      n.Rozbalit = true;
      skupina = static_cast<int>(u.size());
      u.push_back(n);
      for (const TZmena& z : g.Zmeny) radek(z, skupina);
      continue;
    }
    if (!sejmiZnacku(n.Text, n.Symbol)) n.Symbol = srProcedura;
    n.Rodic = skupina;
    const int objekt = static_cast<int>(u.size());
    u.push_back(n);
    for (const TZmena& z : g.Zmeny) radek(z, objekt);
  }
  return u;
}

void Zapocitej(TPocetObjektu& pocet, const std::string& prikaz) {
  std::string s = prikaz;
  // A statement run in another database is "USE [db]\rEXEC(N'...')": its own text counts.
  if (zacinaNa(s, "USE [")) {
    // The marker is 7 characters long, so the count goes on with the first character of the inner
    // statement.
    const std::size_t e = s.find("EXEC(N'");
    if (e != std::string::npos) s = s.substr(e + 7);
  }
  std::size_t i = 0;
  // Blanks and leading comments are skipped in turn, as several may follow each other; an unclosed
  // comment leaves nothing to count.
  for (;;) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (s.compare(i, 2, "/*") == 0) {
      const std::size_t e = s.find("*/", i + 2);
      if (e == std::string::npos) return;
      i = e + 2;
      continue;
    }
    if (s.compare(i, 2, "--") == 0) {
      const std::size_t e = s.find('\n', i);
      if (e == std::string::npos) return;
      i = e + 1;
      continue;
    }
    break;
  }
  if (i >= s.size()) return;  // a comment alone does nothing
  std::size_t k = i;
  while (k < s.size() && std::isalpha(static_cast<unsigned char>(s[k]))) ++k;
  std::string slovo = s.substr(i, k - i);
  for (char& c : slovo) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // An ALTER counts as a removal only if it contains " DROP " and no " ADD ": "ALTER TABLE T DROP
  // COLUMN X" is one, while a statement with both words is a change. Words without a branch of
  // their own, such as DECLARE, go to Ostatni.
  if (slovo == "CREATE")
    ++pocet.Vytvoreno;
  else if (slovo == "ALTER")
    ++(s.find(" DROP ", k) != std::string::npos && s.find(" ADD ", k) == std::string::npos ? pocet.Odstraneno
                                                                                           : pocet.Zmeneno);
  else if (slovo == "DROP")
    ++pocet.Odstraneno;
  else if (slovo == "EXEC" && s.find("sp_rename", k) != std::string::npos)
    ++pocet.Zmeneno;
  else
    ++pocet.Ostatni;
}

std::string TextSouhrnu(const TSouhrnInstalace& s, double sekundy) {
  // Rounding to whole tenths first lets the carry reach the seconds: 59.96 becomes 600 tenths and
  // is written as "60.0".
  const long desetiny = static_cast<long>(sekundy * 10 + 0.5);
  const std::string cas = std::to_string(desetiny / 10) + "." + std::to_string(desetiny % 10);
  return Format(
      "Kroků: %d, příkazů: %d, nezaškrtnutých: %d; vytvořeno: %d, změněno: %d, odstraněno: %d, "
      "ostatních: %d; registrací: %d; %s s",
      {s.Kroky, s.Prikazy, s.Neoznacene, s.Objekty.Vytvoreno, s.Objekty.Zmeneno, s.Objekty.Odstraneno,
       s.Objekty.Ostatni, s.Registrace, cas});
}

std::vector<std::string> ZaverNeuspechu(bool spustena, const std::string& krok, const TChybnyPrikaz& prikaz,
                                        const std::string& chyba) {
  if (!spustena) return {Hlaska(175)};
  std::vector<std::string> radky{Format(Hlaska(171), {krok})};
  if (prikaz.Poradi > 0) {
    // The statement's first line that says something; a long one is cut to what a line of the dialog holds.
    std::string prvni;
    for (std::size_t z = 0; z < prikaz.Text.size();) {
      std::size_t k = prikaz.Text.find_first_of("\r\n", z);
      if (k == std::string::npos) k = prikaz.Text.size();
      prvni = Orizni(prikaz.Text.substr(z, k - z));
      if (!prvni.empty()) break;
      z = k + 1;
    }
    if (com::utf8Length(prvni) > 100) prvni = std::string(com::utf8Prefix(prvni, 97)) + "...";
    radky.push_back(Format(Hlaska(172), {prikaz.Poradi, prikaz.Pocet, prvni}));
  } else if (!chyba.empty()) {
    radky.push_back(chyba);
  } else {
    radky.push_back(Hlaska(173));
  }
  radky.push_back(Hlaska(174));
  return radky;
}
