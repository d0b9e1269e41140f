// The change collector of one installation phase: the script in its four zones and the two change trees
// (tables and programmable objects) that the review form shows.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "plgKatalog.h"
#include "plgOrbeno.h"
#include "plgSchema.h"

struct TKontextInstalace;
class IRevizeSkriptu;

//! Where a statement goes in the script.
enum TPridat : int {
  prPredKoncem = 0,  //!< before the tail, in the order of discovery: additions and changes
  prZaZacatkem = 1,  //!< right after the head: dropping constraints, regular columns and triggers
  prNaKonec = 2,     //!< appended, the tail grows: computed columns, triggers
  prNaZacatek =
      3,          //!< at the beginning after the dependants' drops, the head grows: dropping computed columns
  prZavisle = 4,  //!< first of all, in the order of discovery: dropping what stands in the way of a
                  //!< column's change or drop (indexes, constraints, computed columns)
};

//! One statement of a change line with its place in the script.
struct TPrikazZony {
  std::string Prikaz;
  TPridat Pridat;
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
  //! Records a change line that stands for several statements, each placed by its own `Pridat`; statements of
  //! one zone keep the order of the list. Returns the line's place, for statements that follow later.
  struct TMistoZmeny {
    std::size_t Tabulka, Objekt, Zmena;
  };
  TMistoZmeny PridejSekvenciDoSL_Tab(const std::string& tabulka, const std::string& objekt,
                                     const std::string& zmena, const std::vector<TPrikazZony>& prikazy);
  //! Adds statements to a line recorded before.
  void PridejKeZmene(const TMistoZmeny& misto, const std::vector<TPrikazZony>& prikazy);
  //! Records a change of a programmable object; its statement is appended at the very end.
  void PridejDoSL_UProc(const std::string& skupina, const std::string& zmena, const std::string& prikaz);

  //! The statement as it runs: in its database when the installation spans several.
  std::string Obal(const std::string& prikaz) const;

  const std::vector<std::string>& XSL() const { return FXSL; }
  const std::vector<TZmenyTabulky>& SL_Tab() const { return FSL_Tab; }
  const std::vector<TZmenySkupiny>& SL_UProc() const { return FSL_UProc; }
  int IndexZacatek() const { return FIndexZacatek; }
  int IndexZavisle() const { return FIndexZavisle; }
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

  void KontrolujUlozeneProcedury(const std::vector<TObjektVDB>& databaze,
                                 const std::vector<TObjektVDB>& zdroj);
  void KontrolujUzivatelskeFunkce(const std::vector<TObjektVDB>& databaze,
                                  const std::vector<TObjektVDB>& zdroj);
  void KontrolujTriggers(const std::vector<TObjektVDB>& databaze);

  //! Ends the phase: true when nothing was collected, else shows the review and runs the script when
  //! confirmed.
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
  //! True in a silent installation: a statement that would destroy values is then not run.
  bool FTicha = false;

  //! True when a column's change or drop already drops the object (table and name, without regard to case),
  //! and when it creates it again from the catalog; the constraint and index steps leave such objects alone.
  bool OdstranenSekvenci(const std::string& tabulka, const std::string& jmeno) const;
  bool ObnovenZKatalogu(const std::string& tabulka, const std::string& jmeno) const;
  bool ObnovenJakBylo(const std::string& tabulka, const std::string& jmeno) const;

 private:
  //! Places one statement; `poradi` counts the statements of one list placed in the same zone before it.
  void Umisti(const std::string& s, TPridat pridat, int poradi);
  TZmena& Zmena(const TMistoZmeny& m);
  void PridejPrikazy(TZmena& z, const std::vector<TPrikazZony>& prikazy);

  // ---- Columns that cannot change while indexes or constraints use them. ----
  struct TSekvence {
    std::vector<std::string> Pred, Po, PoCiziKlice;
  };
  //! The indexes and constraints of the table that use the column and are not dropped yet.
  std::vector<TZavislyObjekt> Zavisle(const std::string& tabulka, const std::string& sloupec);
  //! Drops of the objects that use columns of `tabulka`, and the statements that create them again afterwards
  //! when `obnovit`: from the catalog where it defines them; other indexes, and foreign keys of tables the
  //! catalog does not manage, as they were; the rest stays dropped. A computed column among them takes what
  //! uses it along.
  TSekvence Sekvence(const std::string& tabulka, const std::vector<TZavislyObjekt>& objekty, bool obnovit);
  //! How many rows would lose their values; 0 when the change loses nothing.
  int RadkySHodnotami(const std::string& tabulka, const std::string& podminka);
  //! Statements that create objects again once the table's columns are complete.
  struct TOdlozene {
    TMistoZmeny Misto;
    std::vector<std::string> Prikazy;
  };
  std::vector<TOdlozene> FOdlozene, FOdlozeneCiziKlice;
  std::vector<std::pair<std::string, std::vector<TZavislyObjekt>>> FZavislosti;
  std::vector<std::string> FOdstranene, FObnoveneZKatalogu, FObnoveneJakByly;
  //! Computed columns that a change of a column they use drops (and adds again when the catalog has them).
  std::vector<std::string> FSloupceVSekvenci;

  TOrbeno FOrbeno;
  std::vector<std::string> FXSL;
  std::vector<TZmenyTabulky> FSL_Tab;
  std::vector<TZmenySkupiny> FSL_UProc;
  int FIndexZacatek = 0;
  int FIndexKonec = 0;
  int FIndexZavisle = 0;
};

//! "USE [name]" with closing brackets inside the name doubled.
std::string PrikazUse(const std::string& databaze);
