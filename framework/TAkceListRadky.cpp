/*
 * Splits the values of a result row into grid lines, keeps the counts by state and turns the lines
 * into padded text for a file. Only the last row can change: it is read back into whole values,
 * its lines are cut off the end and AddRadek appends it again, so new lines always pass through
 * that one method. The listener hears of each removal and insertion before and after it happens.
 */
#include "TAkceListRadky.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

#include "plgChyba.h"
#include "plgText.h"

namespace {

constexpr const char* kOddelovacSkrytych = " | ";

bool Prazdny(const std::string& s) {
  return Orizni(s).empty();
}

// Lines as a text list reads them: CR LF, CR and LF each end a line; a last line break adds no empty line.
std::vector<std::string> NaRadky(const std::string& s) {
  // For example "a\r\nb\n\nc" gives "a", "b", "" and "c".
  std::vector<std::string> out;
  std::string radek;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r' || c == '\n') {
      out.push_back(std::move(radek));
      // A moved-from string has no specified content, so it is emptied before reuse.
      radek.clear();
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      radek += c;
    }
  }
  if (!radek.empty()) out.push_back(std::move(radek));
  return out;
}

// Characters, not bytes, of a UTF-8 text.
std::size_t Znaku(const std::string& s) {
  // Bytes of the form 10xxxxxx continue a character and are not counted: "č" is two bytes but one
  // character.
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

// {"A", 100, "B"} gives a visible A of width 100 and a hidden B; a width before the first caption
// is dropped. Set the columns before adding rows, because a line gets its number of texts from the
// columns present when it is added.
void TAkceListRadky::NastavSloupce(const std::vector<TPolozkaSloupcu>& sloupce) {
  FSloupce.clear();
  for (const auto& p : sloupce) {
    if (const auto* caption = std::get_if<std::string>(&p)) {
      FSloupce.push_back({*caption, 0, 2});
    } else if (!FSloupce.empty()) {
      FSloupce.back().Width = std::get<int>(p);
      FSloupce.back().Tag = 0;
    }
  }
}

void TAkceListRadky::Pocitej(int stav, int o) {
  if (stav >= FStOk && stav <= FStError) FPocty[stav] += o;
}

// A visible value "x\ny" beside a hidden column makes two grid lines: "x" with the row's state and
// "y" with FStNic, both repeating the hidden text. Columns without a value stay empty.
void TAkceListRadky::AddRadek(int Stav, const std::vector<std::string>& dataS) {
  const std::size_t n = std::min(dataS.size(), FSloupce.size());
  std::vector<std::vector<std::string>> hodnoty(n);
  // A row with nothing but blank values still takes one line, which carries its state.
  std::size_t pocetRadku = 1;
  for (std::size_t s = 0; s < n; ++s) {
    if (FSloupce[s].Tag == 2) {
      hodnoty[s] = {ReplaceLineBreaks(dataS[s], kOddelovacSkrytych)};
      continue;
    }
    hodnoty[s] = NaRadky(dataS[s]);
    // Blank lines after the last one with text take no grid line.
    std::size_t pouzite = hodnoty[s].size();
    while (pouzite > 0 && Prazdny(hodnoty[s][pouzite - 1])) --pouzite;
    pocetRadku = std::max(pocetRadku, pouzite);
  }
  const std::size_t prvni = FRadky.size();
  // The range is inclusive: two lines added to five are announced as 5 to 6.
  if (FPosluchac) FPosluchac->PredVlozenim(prvni, prvni + pocetRadku - 1);
  for (std::size_t r = 0; r < pocetRadku; ++r) {
    TRadekMrizky radek;
    radek.Stav = r == 0 ? Stav : FStNic;
    radek.Texty.resize(FSloupce.size());
    for (std::size_t s = 0; s < n; ++s) {
      if (FSloupce[s].Tag == 2)
        radek.Texty[s] = hodnoty[s][0];
      else if (r < hodnoty[s].size())
        radek.Texty[s] = hodnoty[s][r];
    }
    FRadky.push_back(std::move(radek));
  }
  // The last row's start and the counts are set before the listener is told, so it can already
  // query them in PoVlozeni.
  FZacatekPosledniho = prvni;
  FMaPosledni = true;
  Pocitej(Stav, 1);
  if (FPosluchac) FPosluchac->PoVlozeni();
}

// Needs a last row. A hidden column repeats its text on every line, so the first line is enough; a
// visible one is joined with CR LF, which NaRadky splits into the same lines again.
std::string TAkceListRadky::SoucasnaHodnota(std::size_t sloupec) const {
  if (FSloupce[sloupec].Tag == 2) return FRadky[FZacatekPosledniho].Texty[sloupec];
  std::string out;
  for (std::size_t r = FZacatekPosledniho; r < FRadky.size(); ++r) {
    if (r > FZacatekPosledniho) out += "\r\n";
    out += FRadky[r].Texty[sloupec];
  }
  return out;
}

void TAkceListRadky::Odeber(std::size_t od) {
  // An empty range is not announced to the listener.
  if (od >= FRadky.size()) return;
  if (FPosluchac) FPosluchac->PredOdebranim(od, FRadky.size() - 1);
  FRadky.erase(FRadky.begin() + static_cast<std::ptrdiff_t>(od), FRadky.end());
  if (FPosluchac) FPosluchac->PoOdebrani();
}

// A column takes its value from dataS if there is one. Without it, a listed column keeps its
// current value, and an unlisted one keeps it only while the row is running. Setting column 1 to
// "c" turns a running row ("a", "b") into ("a", "c"), but after a finished row it appends ("",
// "c").
void TAkceListRadky::EditLastRadek(int Stav, const std::vector<int>& sloupce,
                                   const std::vector<std::string>& dataS) {
  if (!FMaPosledni) return;
  const bool bezi = IsRuning();
  std::vector<std::string> hodnoty(FSloupce.size());
  for (std::size_t s = 0; s < FSloupce.size(); ++s) {
    bool uveden = false;
    bool maHodnotu = false;
    for (std::size_t i = 0; i < sloupce.size(); ++i) {
      if (sloupce[i] != static_cast<int>(s)) continue;
      uveden = true;
      // If a column is listed twice, its first value wins.
      if (i < dataS.size()) {
        hodnoty[s] = dataS[i];
        maHodnotu = true;
        break;
      }
    }
    if (!maHodnotu && (bezi || uveden)) hodnoty[s] = SoucasnaHodnota(s);
  }
  if (bezi) {
    // The running row's lines go, and the row comes back at the end with its new state and values.
    Pocitej(FRadky[FZacatekPosledniho].Stav, -1);
    // The old values were collected above, since they are gone after this. FZacatekPosledniho now
    // points past the end until AddRadek sets it again.
    Odeber(FZacatekPosledniho);
  }
  AddRadek(Stav, hodnoty);
}

void TAkceListRadky::ZmenPosledniRadek(int sloupec, const std::string& text) {
  if (!FMaPosledni || sloupec < 0 || static_cast<std::size_t>(sloupec) >= FSloupce.size()) return;
  const int stav = FRadky[FZacatekPosledniho].Stav;
  std::vector<std::string> hodnoty(FSloupce.size());
  for (std::size_t s = 0; s < FSloupce.size(); ++s)
    hodnoty[s] = static_cast<int>(s) == sloupec ? text : SoucasnaHodnota(s);
  // AddRadek counts the row again, so the statistics end up unchanged.
  Pocitej(stav, -1);
  Odeber(FZacatekPosledniho);
  AddRadek(stav, hodnoty);
}

std::string TAkceListRadky::GetDataLastRadek(int sloupec) const {
  if (!FMaPosledni || sloupec < 0 || static_cast<std::size_t>(sloupec) >= FSloupce.size()) return {};
  std::string out;
  for (std::size_t r = FZacatekPosledniho; r < FRadky.size(); ++r) {
    const std::string& t = FRadky[r].Texty[static_cast<std::size_t>(sloupec)];
    if (Prazdny(t)) continue;
    if (!out.empty()) out += "\r";
    out += t;
  }
  return out;
}

int TAkceListRadky::GetStavLastRadek() const {
  return FMaPosledni ? FRadky[FZacatekPosledniho].Stav : FStNic;
}

bool TAkceListRadky::IsRuning() const {
  const int s = GetStavLastRadek();
  // GetStavLastRadek returns FStNic without a row too, so FMaPosledni is what tells an empty list
  // from a running row.
  return FMaPosledni && (s == FStNic || s == FStRuning);
}

bool TAkceListRadky::IsRuningOrWarning() const {
  const int s = GetStavLastRadek();
  return FMaPosledni && (s == FStNic || s == FStRuning || s == FStWarning);
}

bool TAkceListRadky::IsOKOrWarning() const {
  const int s = GetStavLastRadek();
  return FMaPosledni && (s == FStOk || s == FStWarning);
}

int TAkceListRadky::GetStatistiku(int stav) const {
  return stav >= FStOk && stav <= FStError ? FPocty[stav] : 0;
}

bool TVyberStavu::Obsahuje(int stav) const {
  return Vse || std::find(Stavy.begin(), Stavy.end(), stav) != Stavy.end();
}

// Collects all cells first, because the padding needs the longest text of each column.
std::vector<std::string> SaveListViewRadky(const TAkceListRadky& radky, const TVyberStavu& vyber) {
  std::vector<std::size_t> sloupce;
  for (std::size_t s = 0; s < radky.Sloupce().size(); ++s)
    if (radky.Sloupce()[s].Width > 0) sloupce.push_back(s);

  std::vector<std::vector<std::string>> bunky;
  std::vector<std::string> hlavicka{" "};
  for (std::size_t s : sloupce) hlavicka.push_back(radky.Sloupce()[s].Caption);
  bunky.push_back(std::move(hlavicka));

  // A line with FStNic takes the state of the nearest line above that has one, so the continuation
  // lines of a chosen row are exported with it.
  int stavRadku = FStNic;
  bool maRadek = false;
  for (std::size_t i = 0; i < radky.PocetRadku(); ++i) {
    const TRadekMrizky& r = radky.Radek(i);
    if (r.Stav != FStNic) {
      stavRadku = r.Stav;
      maRadek = true;
    }
    if (!vyber.Vse && (!maRadek || !vyber.Obsahuje(stavRadku))) continue;
    std::vector<std::string> radek;
    switch (r.Stav) {
      case FStOk:
        radek.push_back("OK");
        break;
      case FStWarning:
        radek.push_back("Wr");
        break;
      case FStError:
        radek.push_back("Err");
        break;
      default:
        radek.push_back(" ");
    }
    for (std::size_t s : sloupce) radek.push_back(r.Texty[s]);
    bunky.push_back(std::move(radek));
  }

  // Index 0 is the state column, so the visible columns start at 1.
  std::vector<std::size_t> sirky(sloupce.size() + 1, 0);
  for (const auto& r : bunky)
    for (std::size_t s = 0; s < r.size(); ++s) sirky[s] = std::max(sirky[s], Znaku(r[s]));
  std::vector<std::string> out;
  out.reserve(bunky.size());
  for (const auto& r : bunky) {
    std::string radek;
    // In a column whose longest text has 5 characters, a text of 2 gets 5 blanks and ends at width
    // 7.
    for (std::size_t s = 0; s < r.size(); ++s) radek += r[s] + std::string(sirky[s] + 2 - Znaku(r[s]), ' ');
    out.push_back(std::move(radek));
  }
  return out;
}

int AnsiKodovaStranka(int znakovaSada) {
  switch (znakovaSada) {
    case 0:
    case 1:
      return 1252;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 163:
      return 1258;
    case 204:
      return 1251;
    case 222:
      return 874;
    default:
      return 1250;
  }
}

// The whole text is converted in memory before the file is opened, so an unavailable code page
// leaves an existing file untouched.
void ZapisAnsiSoubor(const std::string& cesta, const std::vector<std::string>& radky, int kodovaStranka) {
  const std::string cil = "CP" + std::to_string(kodovaStranka) + "//TRANSLIT";
  iconv_t cd = iconv_open(cil.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw EPlgChyba("Kódová stránka " + std::to_string(kodovaStranka) + " není k dispozici.");
  // Closes the converter on every way out, exceptions included.
  std::unique_ptr<void, int (*)(iconv_t)> zavri(cd, iconv_close);
  std::string obsah;
  for (const auto& r : radky) {
    std::string vstup = r + "\r\n";
    char* in = vstup.data();
    std::size_t zbyva = vstup.size();
    while (zbyva > 0) {
      char buf[4096];
      char* out = buf;
      std::size_t misto = sizeof buf;
      const std::size_t v = iconv(cd, &in, &zbyva, &out, &misto);
      // What was converted is kept even when iconv stops early; E2BIG only means that buf is full,
      // and the loop goes on from the advanced input.
      obsah.append(buf, static_cast<std::size_t>(out - buf));
      if (v == static_cast<std::size_t>(-1) && errno != E2BIG) {
        // A character the code page cannot hold at all: a question mark stands for it.
        obsah += '?';
        // Skips the whole character, its first byte and the continuation bytes, so three bytes
        // give one question mark and the loop always advances.
        do {
          ++in;
          --zbyva;
        } while (zbyva > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
      }
    }
  }
  // Binary mode keeps the CR LF pairs as they were built.
  std::FILE* f = std::fopen(cesta.c_str(), "wb");
  if (!f) throw EPlgChyba("Soubor " + cesta + " nelze vytvořit.");
  const bool ok = std::fwrite(obsah.data(), 1, obsah.size(), f) == obsah.size();
  // Closing comes first in the test, so the file is closed even after a short write; it also
  // reports failures of buffered data.
  if (std::fclose(f) != 0 || !ok) throw EPlgChyba("Soubor " + cesta + " nelze zapsat.");
}
