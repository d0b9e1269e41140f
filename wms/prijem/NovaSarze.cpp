#include "NovaSarze.h"

#include <cmath>

#include "plgFormat.h"
#include "plgSqlLiteraly.h"
#include "plgText.h"

namespace prijem {

namespace {

// Quantities of the host have six decimals; a product such as 3 x 0.1 must not exceed 0.3 by its last bit.
double NaSestMist(double x) {
  return std::round(x * 1e6) / 1e6;
}

// The number after the last "/", when everything after it is digits.
std::optional<long long> CisloZaLomitkem(const std::string& nazev) {
  const std::size_t i = nazev.rfind('/');
  if (i == std::string::npos || i + 1 == nazev.size() || nazev.size() - i - 1 > 18) return std::nullopt;
  long long r = 0;
  for (std::size_t j = i + 1; j < nazev.size(); ++j) {
    if (nazev[j] < '0' || nazev[j] > '9') return std::nullopt;
    r = r * 10 + (nazev[j] - '0');
  }
  return r;
}

// Whether `nazev` begins with `zacatek` without regard to letter case, as the server compares batch names:
// its first characters, as many as `zacatek` has, are the same text letter case aside.
bool ZacinaBezVelikosti(const std::string& nazev, const std::string& zacatek) {
  std::size_t znaku = 0;
  for (unsigned char c : zacatek) znaku += (c & 0xC0) != 0x80;
  std::size_t konec = 0;
  for (; konec < nazev.size(); ++konec) {
    if ((static_cast<unsigned char>(nazev[konec]) & 0xC0) == 0x80) continue;
    if (znaku == 0) break;
    --znaku;
  }
  return znaku == 0 && StejneBezVelikostiUnicode(std::string_view(nazev).substr(0, konec), zacatek);
}

}  // namespace

std::string KontrolaNoveSarze(const TNovaSarzeVstup& v, const std::optional<double>& zbyva) {
  if (Orizni(v.CisloSarze).empty()) return "Šarže musí být zadána.";
  if (!v.PocetVBaleni || *v.PocetVBaleni <= 0) return "Počet musí být kladný.";
  if (!v.Mnozstvi || !std::isfinite(*v.Mnozstvi) || *v.Mnozstvi <= 0) return "Množství musí být kladné.";
  if (zbyva && NaSestMist(double(*v.PocetVBaleni) * *v.Mnozstvi) > NaSestMist(*zbyva))
    return Format("Množství je příliš vysoké. Maximální množství je %s.", {MnozstviTextem(*zbyva)});
  return "";
}

std::string UnikatniNazevSarze(const std::string& nazev, const std::vector<TSarzeZbozi>& sarze) {
  bool pouzita = false;
  for (const TSarzeZbozi& s : sarze) pouzita = pouzita || s.Stejna;
  if (!pouzita) return nazev;
  std::optional<long long> nejvyssi;
  for (const TSarzeZbozi& s : sarze) {
    if (s.Stejna || !ZacinaBezVelikosti(s.Nazev, nazev) || s.Nazev.find('/') == std::string::npos) continue;
    if (const auto c = CisloZaLomitkem(s.Nazev); c && (!nejvyssi || *c > *nejvyssi)) nejvyssi = c;
  }
  return nazev + "/" + std::to_string(nejvyssi ? *nejvyssi + 1 : 1);
}

std::string MnozstviTextem(double mnozstvi) {
  std::string t = SqlFloat(NaSestMist(mnozstvi), "%.6f");
  if (t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.') t.pop_back();
  }
  return t == "-0" ? "0" : t;
}

}  // namespace prijem
