/*
 * Compares texts read from the database with texts from the definitions, and pairs two lists by
 * position. Expressions are reduced to a common form before a comparison that ignores case, while
 * column types and constraint names are put together or split as plain strings. The merge knows
 * nothing of the entries: it hands indexes to the caller's callbacks and reports each index of
 * either list exactly once. No state is kept between calls.
 */
#include "plgPorovnani.h"

#include <cstring>

#include "plgFormat.h"
#include "plgText.h"

namespace {
//! Drops the style argument of every CONVERT whose style is 0, written "0" or "(0)", so that the forms
//! servers store (",0)", ",(0))" and none at all) read alike; a style other than 0 stays.
std::string bezStyluConvert(std::string s) {
  for (std::size_t p = Velka(s).find("CONVERT"); p != std::string::npos;
       p = Velka(s).find("CONVERT", p + 1)) {
    std::size_t z = p + 7;
    while (z < s.size() && s[z] == ' ') ++z;
    if (z >= s.size() || s[z] != '(') continue;
    // The top-level commas of the call and its closing parenthesis.
    int hloubka = 0;
    std::size_t carek = 0, posledniCarka = std::string::npos, konec = std::string::npos;
    for (std::size_t i = z; i < s.size() && konec == std::string::npos; ++i) {
      if (s[i] == '(')
        ++hloubka;
      else if (s[i] == ')' && --hloubka == 0)
        konec = i;
      else if (s[i] == ',' && hloubka == 1) {
        ++carek;
        posledniCarka = i;
      }
    }
    // Three arguments mean exactly two commas at depth 1. In CONVERT(DECIMAL(19,6),x,0) the comma
    // inside the type sits at depth 2 and is not counted.
    if (konec == std::string::npos || carek != 2) continue;
    std::string styl;
    for (std::size_t i = posledniCarka + 1; i < konec; ++i)
      if (s[i] != ' ' && s[i] != '(' && s[i] != ')') styl += s[i];
    // The comma goes with the style and the closing parenthesis stays: CONVERT(INT,x,(0)) becomes
    // CONVERT(INT,x). The search resumes one place past this CONVERT, so calls nested in its
    // arguments are reached too.
    if (styl == "0") s.erase(posledniCarka, konec - posledniCarka);
  }
  return s;
}

}  // namespace

bool VyrazyShodne(const std::string& databaze, const std::string& definice, int verzeServeru) {
  // The major version is the top byte: 0x09000000 gives 9.
  const int major = (static_cast<unsigned>(verzeServeru) >> 24) & 0xFF;
  if (major < 9) return StejneBezVelikosti(databaze, definice);
  return StejneBezVelikosti(BezZnaku(bezStyluConvert(databaze), " ()[]"),
                            BezZnaku(bezStyluConvert(definice), " ()[]"));
}

std::string TextTypuSloupce(const std::string& typ, const std::string& identita, const std::string& delka,
                            const std::string& presnost, const std::string& meritko, bool null) {
  std::string s = Velka(typ);
  if (s.find("CHAR") != std::string::npos || s.find("BINARY") != std::string::npos)
    s = Format("%s(%s)", {s, delka});
  else if (s == "NUMERIC")
    s = Format("%s(%s,%s)", {s, presnost, meritko});
  if (!identita.empty()) s += " " + identita;
  return Format(null ? "%s NULL" : "%s NOT NULL", {s});
}

// PK__Tab__A__B yields PK, Tab and "A,B". Without a second "__" the whole rest is the table and
// the columns stay empty.
TJmenoOmezeni RozeberJmenoOmezeni(const std::string& jmeno) {
  TJmenoOmezeni j;
  j.Prefix = jmeno.substr(0, 2);
  std::string zbytek = jmeno.size() > 4 ? jmeno.substr(4) : std::string();
  std::size_t p = zbytek.find("__");
  j.Tabulka = zbytek.substr(0, p);
  if (p != std::string::npos) j.Atributy = NahradVse(zbytek.substr(p + 2), "__", ",");
  return j;
}

void SlucSerazene(std::size_t pocetL, std::size_t pocetD,
                  const std::function<bool(std::size_t, std::size_t)>& shoda,
                  const std::function<void(std::size_t, std::size_t)>& spoj,
                  const std::function<void(std::size_t)>& chybi,
                  const std::function<void(std::size_t)>& prebyva) {
  std::size_t i = 0, j = 0;
  while (i < pocetL && j < pocetD) {
    if (shoda(i, j)) {
      spoj(i, j);
      ++i;
      ++j;
      continue;
    }
    // With definitions A, B, C and only C in the database, k stops at 2: 0 and 1 are missing, and
    // 2 pairs with 0.
    std::size_t k = i + 1;
    while (k < pocetL && !shoda(k, j)) ++k;
    if (k < pocetL) {
      for (std::size_t x = i; x < k; ++x) chybi(x);
      spoj(k, j);
      i = k + 1;
      ++j;
      continue;
    }
    k = j + 1;
    while (k < pocetD && !shoda(i, k)) ++k;
    if (k < pocetD) {
      for (std::size_t x = j; x < k; ++x) prebyva(x);
      spoj(i, k);
      j = k + 1;
      ++i;
      continue;
    }
    // Neither entry has a partner further on, so both are settled and both lists advance.
    chybi(i++);
    prebyva(j++);
  }
  for (; i < pocetL; ++i) chybi(i);
  for (; j < pocetD; ++j) prebyva(j);
}
