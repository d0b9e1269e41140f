// The tree of the script review as the form shows it, built from a batch without any window: the root with
// the plug-in's name, tables with their objects and change lines, groups of registrations and programmable
// objects with their items, each with its symbol, and the change lines that can be unchecked.
#pragma once
#include <string>
#include <vector>

#include "plgRevize.h"

//! The symbol of a node of the review tree.
enum TSymbolRevize {
  srDatabaze,   //!< the root
  srTabulka,    //!< a table
  srAtribut,    //!< a column, constraint or index of a table
  srTrigger,    //!< a trigger ("$TRIGGER$")
  srZmena,      //!< a change line
  srPrava,      //!< a rights line ("$PRAVA$")
  srInfo,       //!< a group ("$INFO$")
  srPrehled,    //!< a browse ("$VIEW$")
  srSystem,     //!< actions, relations, external attributes, the own script ("$AKCE$", "$VZTAH$", "$EXATR$",
                //!< "$VLASTNI$")
  srSoudek,     //!< folders ("$SOUDEK$")
  srText,       //!< messages and the tool group ("$HLASKY$")
  srProcedura,  //!< a programmable object (no marker)
};

//! One node; nodes are listed parents first, each after its parent.
struct TUzelRevize {
  std::string Text;
  TSymbolRevize Symbol = srZmena;
  //! Index of the parent node; -1 for the root.
  int Rodic = -1;
  bool Tucne = false;
  //! The change line behind a checkable node (its statements); null for other nodes.
  const TZmena* Zmena = nullptr;
  //! Rows whose values the change would destroy or convert; 0 when it loses nothing.
  int Ztrata = 0;
  //! True for the root and the group nodes, which the form shows expanded.
  bool Rozbalit = false;
};

//! The review tree of the batch: the root with `jmenoSys`, then the table tree, then the group list.
std::vector<TUzelRevize> StromRevize(const TRevize& revize, const std::string& jmenoSys);

//! A change line's text without the data-loss note the synchronizer appends, and the row count of that note.
std::string TextBezZtraty(const std::string& text, int* ztrata = nullptr);

//! What the statements of a batch do to database objects, counted by their first word.
struct TPocetObjektu {
  int Vytvoreno = 0, Zmeneno = 0, Odstraneno = 0, Ostatni = 0;
};
//! Counts one statement by its first word after comments and the wrapper of database switching: CREATE,
//! ALTER (and renaming), DROP, anything else (registrations, rights, data).
void Zapocitej(TPocetObjektu& pocet, const std::string& prikaz);

//! What an installation did, for its closing summary.
struct TSouhrnInstalace {
  int Kroky = 0;
  int Prikazy = 0;
  //! Statements left out because their change lines were unchecked.
  int Neoznacene = 0;
  //! What the statements of the reviews of changes did to database objects.
  TPocetObjektu Objekty;
  //! Statements of the registrations every installation writes again, counted apart from the changes.
  int Registrace = 0;
};
//! "Kroků: %d, příkazů: %d, nezaškrtnutých: %d; vytvořeno: %d, změněno: %d, odstraněno: %d, ostatních: %d;
//! registrací: %d; %s s" with the seconds to one decimal place.
std::string TextSouhrnu(const TSouhrnInstalace& souhrn, double sekundy);

//! The statement that stopped a review's run: its place from 1 among the statements that ran, their number,
//! and its text; Poradi 0 when no statement failed.
struct TChybnyPrikaz {
  int Poradi = 0;
  int Pocet = 0;
  std::string Text;
};
//! The closing lines of an installation that did not complete: message 171 with the step that stopped it,
//! then message 172 with the review's statement that failed, else the error that ended the installation
//! (`chyba`), else message 173 (the step's changes were not confirmed), and message 174, what to do;
//! message 175 alone when the installation did not start.
std::vector<std::string> ZaverNeuspechu(bool spustena, const std::string& krok, const TChybnyPrikaz& prikaz,
                                        const std::string& chyba = {});
