// The change collector of one installation phase: the script in its four zones and the two change trees
// (tables and programmable objects) that the review form shows.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "plgOrbeno.h"

//! Where a statement goes in the script.
enum TPridat : int {
  prPredKoncem = 0,    //!< before the tail, in the order of discovery: additions and changes
  prZaZacatkem = 1,    //!< right after the head: dropping constraints, regular columns and triggers
  prNaKonec = 2,       //!< appended, the tail grows: computed columns, triggers
  prNaZacatek = 3,     //!< at the very beginning, the head grows: dropping computed columns
};

//! A change line with the statements it stands for (none for an informational line).
struct TZmena {
  std::string Text;
  std::vector<std::string> Prikazy;
};
//! An object (column, constraint, index, trigger ...) of a table with its change lines.
struct TZmenyObjektu {
  std::string Objekt;
  std::vector<TZmena> Zmeny;
};
struct TZmenyTabulky {
  std::string Tabulka;
  std::vector<TZmenyObjektu> Objekty;
};
//! A programmable object (or group) with its change lines.
struct TZmenySkupiny {
  std::string Skupina;
  std::vector<TZmena> Zmeny;
};

class Tx {
 public:
  explicit Tx(const TOrbeno& H) : FOrbeno(H) {}

  //! Records a change of a table's object and places its statement by `Pridat`; an empty statement is an
  //! informational line and goes into the tree only.
  void PridejDoSL_Tab(const std::string& tabulka, const std::string& objekt, const std::string& zmena,
                      const std::string& prikaz, TPridat pridat);
  //! Records a change of a programmable object; its statement is appended at the very end.
  void PridejDoSL_UProc(const std::string& skupina, const std::string& zmena, const std::string& prikaz);

  //! The statement as it runs: in its database when the installation spans several.
  std::string Obal(const std::string& prikaz) const;

  const std::vector<std::string>& XSL() const { return FXSL; }
  const std::vector<TZmenyTabulky>& SL_Tab() const { return FSL_Tab; }
  const std::vector<TZmenySkupiny>& SL_UProc() const { return FSL_UProc; }
  int IndexZacatek() const { return FIndexZacatek; }
  int IndexKonec() const { return FIndexKonec; }
  const TOrbeno& Orbeno() const { return FOrbeno; }

  std::string FAktDB;
  std::string FTestDB;
  bool FPrepinat = false;
  //! DEFAULT constraints already added together with their new column.
  std::vector<std::string> PridavaneDefaultySL;

 private:
  TOrbeno FOrbeno;
  std::vector<std::string> FXSL;
  std::vector<TZmenyTabulky> FSL_Tab;
  std::vector<TZmenySkupiny> FSL_UProc;
  int FIndexZacatek = 0;
  int FIndexKonec = 0;
};

//! "USE [name]" with closing brackets inside the name doubled.
std::string PrikazUse(const std::string& databaze);
