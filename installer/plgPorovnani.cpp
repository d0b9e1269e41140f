#include "plgPorovnani.h"

#include <cstring>

#include "plgFormat.h"

namespace {
std::string bezZnaku(const std::string& s, const char* znaky) {
  std::string out;
  for (char c : s)
    if (!std::strchr(znaky, c)) out += c;
  return out;
}
std::string nahradVse(std::string s, const std::string& co, const std::string& cim) {
  for (std::size_t p = 0; (p = s.find(co, p)) != std::string::npos;) {
    s.replace(p, co.size(), cim);
    p += cim.size();
  }
  return s;
}
}  // namespace

bool VyrazyShodne(const std::string& databaze, const std::string& definice, int verzeServeru) {
  const int major = (static_cast<unsigned>(verzeServeru) >> 24) & 0xFF;
  if (major < 9) return StejneBezVelikosti(databaze, definice);
  std::string db = nahradVse(nahradVse(databaze, ",(0))", ""), ",0)", "");
  return StejneBezVelikosti(bezZnaku(db, " ()[]"), bezZnaku(definice, " ()[]"));
}

std::string TextTypuSloupce(const std::string& typ, const std::string& identita, const std::string& delka,
                            const std::string& presnost, const std::string& meritko, bool null) {
  std::string s = Velka(typ);
  if (s.find("CHAR") != std::string::npos || s.find("BINARY") != std::string::npos) s = Format("%s(%s)", {s, delka});
  else if (s == "NUMERIC") s = Format("%s(%s,%s)", {s, presnost, meritko});
  if (!identita.empty()) s += " " + identita;
  return Format(null ? "%s NULL" : "%s NOT NULL", {s});
}

TJmenoOmezeni RozeberJmenoOmezeni(const std::string& jmeno) {
  TJmenoOmezeni j;
  j.Prefix = jmeno.substr(0, 2);
  std::string zbytek = jmeno.size() > 4 ? jmeno.substr(4) : std::string();
  std::size_t p = zbytek.find("__");
  j.Tabulka = zbytek.substr(0, p);
  if (p != std::string::npos) j.Atributy = nahradVse(zbytek.substr(p + 2), "__", ",");
  return j;
}

void SlucSerazene(std::size_t pocetL, std::size_t pocetD, const std::function<bool(std::size_t, std::size_t)>& shoda,
                  const std::function<void(std::size_t, std::size_t)>& spoj,
                  const std::function<void(std::size_t)>& chybi, const std::function<void(std::size_t)>& prebyva) {
  std::size_t i = 0, j = 0;
  while (i < pocetL && j < pocetD) {
    if (shoda(i, j)) {
      spoj(i, j);
      ++i;
      ++j;
      continue;
    }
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
    chybi(i++);
    prebyva(j++);
  }
  for (; i < pocetL; ++i) chybi(i);
  for (; j < pocetD; ++j) prebyva(j);
}
