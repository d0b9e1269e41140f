// The change collector of one installation phase: the script in its four zones and the two change trees
// (tables and programmable objects) that the review form shows.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "plgKatalog.h"
#include "plgOrbeno.h"

struct TKontextInstalace;
class IRevizeSkriptu;
struct TPomConstraint;
struct TPomConstraintFK;
struct TIndexKontrola;
struct TObjektVDB;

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
  //! A collector of an installation phase: host, catalog and databases come from the context.
  explicit Tx(TKontextInstalace& k);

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

  // ---- Tables (steps 4 to 7 and 9). ----

  //! Flushes the attributes of the previous table that the database lacks and starts the next (tZadna: none).
  void SetTabulka(TplgTabulka tabulka);
  //! Compares one database column with the current table's definition.
  void Kontrola(const std::string& sloupec, const std::string& typ, bool identita, bool null,
                const std::string& delka, const std::string& presnost, const std::string& meritko,
                const std::string& pocitany, bool jePocitany);
  //! Steps 5, 6, 7 and 9 with the reader's database lists.
  void KontrolujOmezeni_PK_UQ(const std::vector<TPomConstraint>& databaze);
  void KontrolujDefaultyChecky(const std::vector<TPomConstraint>& databaze);
  void KontrolujOmezeni_FK(const std::vector<TPomConstraintFK>& databaze);
  void KontrolujIndex(const std::vector<TIndexKontrola>& databaze);

  // ---- Programmable objects (steps 8, 11 and 12). ----

  void KontrolujUlozeneProcedury(const std::vector<TObjektVDB>& databaze, const std::vector<TObjektVDB>& zdroj);
  void KontrolujUzivatelskeFunkce(const std::vector<TObjektVDB>& databaze, const std::vector<TObjektVDB>& zdroj);
  void KontrolujTriggers(const std::vector<TObjektVDB>& databaze);

  //! Ends the phase: true when nothing was collected, else shows the review and runs the script when confirmed.
  bool Konec(IRevizeSkriptu& revize);

  TKontextInstalace* FKontext = nullptr;
  //! Identifier of the table whose columns are compared, and the attributes met in the database.
  TplgTabulka FTabulka = tZadna;
  std::vector<bool> FPole;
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
