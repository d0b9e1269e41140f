/*
 * Converts column definitions to and from a text in which values are told apart only by their
 * position. Zakoduj and Dekoduj must handle the fields in the same order, so a new or moved field
 * needs the same change in both, along with the value counts in Dekoduj. ZakodujDefinice joins
 * several encoded texts and relies on the line-break encoding to keep CR free as its separator.
 */
#include "plgDefiniceAtributu.h"

#include <charconv>

namespace {

constexpr char kOddelovac = '\001';
constexpr char kKonecRadku = '\002';

// CR LF and a lone CR both become U+0002, so that a definition stays on one line of the host's list.
std::string ZakodujRadky(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      r += kKonecRadku;
      // Takes the LF of a CR LF pair together with its CR, so the pair gives one U+0002; a lone LF
      // is copied unchanged.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      r += s[i];
    }
  }
  return r;
}

// Writes CR LF for each U+0002, so a lone CR that was encoded comes back as CR LF.
std::string DekodujRadky(const std::string& s) {
  std::string r;
  r.reserve(s.size() + 8);
  for (char c : s) {
    if (c == kKonecRadku)
      r += "\r\n";
    else
      r += c;
  }
  return r;
}

std::string B(bool b) {
  return b ? "1" : "0";
}

// The whole text must be a number that fits an int: "12" gives 12, while "12x", " 12", an empty
// text and an overflowing value give 0.
int CeleCislo(const std::string& s) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

}  // namespace

std::string T_OP_DefiniceAtributu::Zakoduj() const {
  const std::string hodnoty[] = {JmenoSys,
                                 VerejnyNazev,
                                 VerejnyNazevZkr,
                                 std::to_string(Sirka),
                                 Maska,
                                 B(Verejny),
                                 B(Sumovat),
                                 B(ProTisk),
                                 std::to_string(ZobrazeniPoradi),
                                 B(Klic),
                                 B(Vyzadovany),
                                 ZakodujRadky(Konverze),
                                 OrbenoAttr,
                                 std::to_string(SysFiltr),
                                 std::to_string(TrideniPoradi),
                                 std::to_string(TrideniTyp),
                                 B(JeToObrazek),
                                 B(ProcPruh),
                                 B(Barva),
                                 B(Stav),
                                 Skupina,
                                 ZakodujRadky(Bublina),
                                 B(JeToRTF)};
  std::string r;
  for (const std::string& h : hodnoty) {
    if (&h != &hodnoty[0]) r += kOddelovac;
    r += h;
  }
  return r;
}

void T_OP_DefiniceAtributu::Dekoduj(const std::string& text) {
  std::vector<std::string> h;
  std::size_t z = 0;
  // The last value runs to the end of the text, separators included.
  while (true) {
    // Once 22 values are cut off, the search stops and the rest becomes value 23.
    std::size_t k = h.size() < 22 ? text.find(kOddelovac, z) : std::string::npos;
    h.push_back(text.substr(z, k == std::string::npos ? std::string::npos : k - z));
    if (k == std::string::npos) break;
    z = k + 1;
  }
  // Pads a short text so that the indexes below exist. Missing values override the member
  // defaults: an empty text gives Verejny false and ZobrazeniPoradi 0, not true and 1024.
  h.resize(23);
  auto b = [&](int i) { return h[i] == "1"; };
  auto n = [&](int i) { return CeleCislo(h[i]); };
  JmenoSys = h[0];
  VerejnyNazev = h[1];
  VerejnyNazevZkr = h[2];
  Sirka = n(3);
  Maska = h[4];
  Verejny = b(5);
  Sumovat = b(6);
  ProTisk = b(7);
  ZobrazeniPoradi = n(8);
  Klic = b(9);
  Vyzadovany = b(10);
  Konverze = DekodujRadky(h[11]);
  OrbenoAttr = h[12];
  SysFiltr = n(13);
  TrideniPoradi = n(14);
  TrideniTyp = n(15);
  JeToObrazek = b(16);
  ProcPruh = b(17);
  Barva = b(18);
  Stav = b(19);
  Skupina = h[20];
  Bublina = DekodujRadky(h[21]);
  JeToRTF = b(22);
}

std::string ZakodujDefinice(const std::vector<T_OP_DefiniceAtributu>& definice) {
  std::string r;
  for (std::size_t i = 0; i < definice.size(); ++i) {
    if (i) r += '\r';
    r += definice[i].Zakoduj();
  }
  return r;
}
