// The rows of a result list, without any window: columns of two kinds, rows of one or more grid lines,
// the last row, the counts by state, and the export as padded text.
#pragma once
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

//! Row states; they are also the image indices of the state icons (FStNic draws none).
inline constexpr int FStNic = -1;
inline constexpr int FStOk = 0;
inline constexpr int FStWarning = 1;
inline constexpr int FStError = 2;
inline constexpr int FStRuning = 3;

//! A column: visible (Tag 0, its width) or hidden (Tag 2, width 0; keeps the whole value on every line).
struct TSloupecAkce {
  std::string Caption;
  int Width = 0;
  int Tag = 2;
};

//! One line of the grid: the state icon it draws and one text per column.
struct TRadekMrizky {
  int Stav = FStNic;
  std::vector<std::string> Texty;
};

//! Told before and after lines are removed from the end or appended, so a view can follow.
class TAkceListPosluchac {
 public:
  virtual ~TAkceListPosluchac() = default;
  virtual void PredOdebranim(std::size_t prvni, std::size_t posledni) = 0;
  virtual void PoOdebrani() = 0;
  virtual void PredVlozenim(std::size_t prvni, std::size_t posledni) = 0;
  virtual void PoVlozeni() = 0;
};

class TAkceListRadky {
 public:
  //! A column caption, or the width of the column just before it (which makes that column visible).
  using TPolozkaSloupcu = std::variant<std::string, int>;

  void NastavSloupce(const std::vector<TPolozkaSloupcu>& sloupce);
  const std::vector<TSloupecAkce>& Sloupce() const { return FSloupce; }
  void NastavPosluchace(TAkceListPosluchac* p) { FPosluchac = p; }

  //! Appends a row in state `Stav`, one value per column in column order (extra values are ignored).
  void AddRadek(int Stav, const std::vector<std::string>& dataS);
  //! Sets the state and the listed columns of the last row: a running row is replaced, any other is
  //! followed by the new row. Nothing happens without a row.
  void EditLastRadek(int Stav, const std::vector<int>& sloupce, const std::vector<std::string>& dataS);
  //! Gives one column of the last row a new text; the row keeps its place and its state.
  void ZmenPosledniRadek(int sloupec, const std::string& text);

  //! The last row's value in a column: the non-blank texts of its lines joined by "\r".
  std::string GetDataLastRadek(int sloupec) const;
  int GetStavLastRadek() const;
  bool IsRuning() const;
  bool IsRuningOrWarning() const;
  bool IsOKOrWarning() const;
  //! Count of rows in state OK, warning or error; 0 for other states.
  int GetStatistiku(int stav) const;

  std::size_t PocetRadku() const { return FRadky.size(); }
  const TRadekMrizky& Radek(std::size_t i) const { return FRadky[i]; }
  //! The first grid line of the last row (meaningless without a row).
  std::size_t ZacatekPoslednihoRadku() const { return FZacatekPosledniho; }

 private:
  void Odeber(std::size_t od);
  std::string SoucasnaHodnota(std::size_t sloupec) const;
  void Pocitej(int stav, int o);

  std::vector<TSloupecAkce> FSloupce;
  std::vector<TRadekMrizky> FRadky;
  std::size_t FZacatekPosledniho = 0;
  bool FMaPosledni = false;
  int FPocty[3] = {0, 0, 0};
  TAkceListPosluchac* FPosluchac = nullptr;
};

//! Which rows an export writes: all of them, or those whose row is in one of the chosen states.
struct TVyberStavu {
  bool Vse = false;
  std::vector<int> Stavy;
  bool Obsahuje(int stav) const;
};

//! The export's lines: a state column ("OK", "Wr", "Err", else a blank) and every visible column, each
//! cell padded with blanks to its column's longest text plus two; a header line first.
std::vector<std::string> SaveListViewRadky(const TAkceListRadky& radky, const TVyberStavu& vyber);
//! Writes the lines, each ended by CR LF, in the given Windows code page; throws EPlgChyba on failure.
void ZapisAnsiSoubor(const std::string& cesta, const std::vector<std::string>& radky, int kodovaStranka);
//! The Windows code page of a font character set (238 central European: 1250); 1250 for an unknown one.
int AnsiKodovaStranka(int znakovaSada);
