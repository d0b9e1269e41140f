// One column definition of a registered overview and its text encoding.
#pragma once
#include <string>
#include <vector>

//! A column of an overview as the host stores it; fields in encoding order (TYPE_NAME and PRECISION
//! are not encoded).
class T_OP_DefiniceAtributu {
 public:
  std::string JmenoSys{};
  std::string VerejnyNazev{};
  std::string VerejnyNazevZkr{};
  int Sirka = 0;
  std::string Maska{};
  bool Verejny = true;
  bool Sumovat = false;
  bool ProTisk = true;
  int ZobrazeniPoradi = 1024;
  bool Klic = false;
  bool Vyzadovany = false;
  std::string Konverze{};
  std::string OrbenoAttr{};
  int SysFiltr = 0;
  int TrideniPoradi = 0;
  int TrideniTyp = 0;
  bool JeToObrazek = false;
  bool ProcPruh = false;
  bool Barva = false;
  bool Stav = false;
  std::string Skupina{};
  std::string Bublina{};
  bool JeToRTF = false;
  std::string TYPE_NAME{};
  int PRECISION = 0;

  //! The 23 values separated by U+0001; in Konverze and Bublina CR LF and CR become U+0002.
  std::string Zakoduj() const;
  //! Reads a text written by Zakoduj (missing values read as empty, invalid numbers as 0).
  void Dekoduj(const std::string& text);
};

//! Several encoded definitions joined by a single CR.
std::string ZakodujDefinice(const std::vector<T_OP_DefiniceAtributu>& definice);
