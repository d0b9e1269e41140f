// The change collector of one installation phase: the script in its four zones and the two change trees
// (tables and programmable objects) that the review form shows. The synchronizers record into it; the phase
// (Tx) holds it together with the column comparison and ends it with the review.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plgOrbeno.h"

struct TKontextInstalace;
class TSynchronizaceTabulek;

//! Where a statement goes in the script.
enum TPridat : int {
  prPredKoncem = 0,  //!< before the tail, in the order of discovery: additions and changes
  prZaZacatkem = 1,  //!< right after the head: dropping constraints, regular columns and triggers
  prNaKonec = 2,     //!< appended, the tail grows: computed columns, triggers
  prNaZacatek =
      3,          //!< at the beginning after the dependants' drops, the head grows: dropping computed columns
  prZavisle = 4,  //!< first of all, in the order of discovery: dropping what stands in the way of a
                  //!< column's drop or re-creation (indexes, constraints, computed columns); a column's
                  //!< change runs in one unit with what it drops and creates again
};

//! One statement of a change line with its place in the script.
struct TPrikazZony {
  std::string Prikaz;
  TPridat Pridat;
};

//! A change line with the statements it stands for (none for an informational line).
struct TZmena {
  TZmena(std::string text = {}, std::vector<std::string> prikazy = {}, std::string ukazka = {})
      : Text(std::move(text)), Prikazy(std::move(prikazy)), Ukazka(std::move(ukazka)) {}
  std::string Text;
  std::vector<std::string> Prikazy;
  //! What the database holds, for the review's show-SQL view of an informational line. It is the server's
  //! text and never part of a statement that runs.
  std::string Ukazka;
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

//! The collector: change lines in the two trees and their statements placed in the script's zones. Only a
//! phase (Tx) makes one, since it holds the column comparison that the later steps consult.
class TSberZmen {
 public:
  virtual ~TSberZmen() = default;
  // The column comparison of the phase refers back to its collector.
  TSberZmen(const TSberZmen&) = delete;
  TSberZmen& operator=(const TSberZmen&) = delete;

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
  //! Records an informational line that shows what the database holds (`ukazka`, the server's own text):
  //! the review shows it, nothing of it runs.
  void PridejUkazkuDoSL_Tab(const std::string& tabulka, const std::string& objekt, const std::string& zmena,
                            const std::string& ukazka);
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

  // ---- The installation the phase belongs to. ----

  //! The installation's context; null for a collector made with the host only.
  TKontextInstalace* Kontext() const { return FKontext; }
  void SetKontext(TKontextInstalace& k) { FKontext = &k; }
  //! The database the host is connected to, and the one whose objects the current step reads.
  void SetAktDB(const std::string& databaze) { FAktDB = databaze; }
  void SetTestDB(const std::string& databaze) { FTestDB = databaze; }
  //! True when the installation spans several databases: statements are then wrapped by `Obal`.
  void SetPrepinat(bool prepinat) { FPrepinat = prepinat; }
  //! Runs `akce` with the connection in the current database, and returns to the database under test.
  void VAktualniDatabazi(const std::function<void()>& akce) const;
  //! True in a silent installation: a statement that would destroy values is then not run.
  bool Ticha() const { return FTicha; }

  //! Remembers a DEFAULT constraint added together with its new column, so that the defaults step does not
  //! add it a second time.
  void ZaznamenejPridavanyDefault(const std::string& jmeno) { PridavaneDefaultySL.push_back(jmeno); }
  bool PridavanyDefault(const std::string& jmeno) const;

  //! The column comparison of the phase: the current table, and the objects that columns' changes drop and
  //! create again, which the constraint and index steps then leave alone.
  virtual const TSynchronizaceTabulek& SynchronizaceTabulek() const = 0;
  virtual TSynchronizaceTabulek& SynchronizaceTabulek() = 0;

 protected:
  explicit TSberZmen(const TOrbeno& H);
  //! A collector of an installation phase: host, catalog and databases come from the context.
  explicit TSberZmen(TKontextInstalace& k);

 private:
  //! Places one statement; `poradi` counts the statements of one list placed in the same zone before it.
  void Umisti(const std::string& s, TPridat pridat, int poradi);
  TZmena& Zmena(const TMistoZmeny& m);
  void PridejPrikazy(TZmena& z, const std::vector<TPrikazZony>& prikazy);

  TKontextInstalace* FKontext = nullptr;
  TOrbeno FOrbeno;
  std::string FAktDB;
  std::string FTestDB;
  bool FPrepinat = false;
  bool FTicha = false;
  //! DEFAULT constraints already added together with their new column.
  std::vector<std::string> PridavaneDefaultySL;

  std::vector<std::string> FXSL;
  std::vector<TZmenyTabulky> FSL_Tab;
  std::vector<TZmenySkupiny> FSL_UProc;
  int FIndexZacatek = 0;
  int FIndexKonec = 0;
  int FIndexZavisle = 0;
};

//! "USE [name]" with closing brackets inside the name doubled.
std::string PrikazUse(const std::string& databaze);
