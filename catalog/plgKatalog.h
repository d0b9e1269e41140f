// The catalog object: every definition catalog of a plug-in with its look-ups, its self-check and its
// preparation. The plug-in's globals are one instance (`Katalog()`); tests build small ones of their own.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "plgBrowse.h"
#include "plgExtAkce.h"
#include "plgExtAttr.h"
#include "plgExtTrigger.h"
#include "plgFunkce.h"
#include "plgHlasky.h"
#include "plgJazyky.h"
#include "plgSoudky.h"
#include "plgTable.h"
#include "plgUProc.h"
#include "plgVazby.h"
#include "plgZmeny.h"

class TOrbeno;

//! An attribute of a sorted attribute list: its system name and its record.
using TplgPolozkaAtributu = std::pair<std::string, const TplgAtributTabulky*>;

class TplgKatalog {
 public:
  //! An empty catalog with the prefix, identifier and version of this plug-in's configuration.
  TplgKatalog();

  // ---- Content: vectors indexed by identifier; index 0 is the placeholder. ----

  //! Tables by TplgTabulka; a missing entry is a definition error.
  std::vector<std::optional<TplgTabulkaDef>> Tabulky;
  //! Overviews by TplgBrowse.
  std::vector<TplgVychoziNastaveniBrowse> Browse;
  //! Folders by TplgSoudek.
  std::vector<TplgSoudekDef> Soudky;
  //! Numbered catalogs: index 0 is an empty placeholder, then 1, 2, ...
  std::vector<TplgExtAkceDef> ExtAkce;
  std::vector<TplgExterniAtribut> ExtAttr;
  std::vector<TplgExterniTrigger> ExtTrigger;
  std::vector<TplgVztahDef> Vazby;
  std::vector<TplgZmenovySkript> Zmeny;
  std::vector<TplgUlozenaProcedura> UProc;
  std::vector<TplgUzivatelskaFunkce> Funkce;
  //! The message table checked by the self-check (the core's table unless a test gives another).
  std::span<const TplgHlaska> Hlasky;
  //! Templates of the standard column kinds (the standard ones unless a test gives others).
  std::array<TplgUzivatelskeAtributyDef, plgPocetUzivatelskychTypu> Sablony;

  // ---- Settings. ----

  //! Table prefix and plug-in identifier of the configuration ("GTab" and empty here).
  std::string PrefixTabulek;
  std::string IdentifikatorPluginu;
  //! The library's own version; no change script may apply from a later one.
  std::int64_t VerzePluginu;
  //! The language state switched when the user's languages change (the process's one by default).
  TplgJazyky* JazykoveObjekty;

  // ---- Look-ups. ----

  //! The table's definition, or null.
  const TplgTabulkaDef* DefiniceTabulky(TplgTabulka t) const;
  TplgTabulkaDef* DefiniceTabulky(TplgTabulka t);
  //! The table's system name; empty for an unknown table.
  std::string JmenoTabulky(TplgTabulka t) const;
  //! The identifier of the table with this system name (trimmed, any case); tZadna when none.
  TplgTabulka TabulkaZeJmena(const std::string& jmenoSys) const;
  //! The attribute of the table with this name (any case), or null.
  const TplgAtributTabulky* NajdiAtribut(TplgTabulka t, const std::string& jmeno) const;
  //! The attribute named by "Table.Attribute" (any case), or null.
  const TplgAtributTabulky* NajdiAtributPuvodu(const std::string& puvod) const;
  //! The table's attributes sorted by system name; empty for an unknown table.
  std::vector<TplgPolozkaAtributu> SeznamAtributu(TplgTabulka t) const;
  //! The overview's record, or null.
  const TplgVychoziNastaveniBrowse* DefiniceBrowse(TplgBrowse b) const;
  //! The overview of this view (trimmed, any case); bZadny when none.
  TplgBrowse BrowseZeJmenaView(const std::string& jmenoView) const;
  //! The folder's record, or null.
  const TplgSoudekDef* DefiniceSoudku(TplgSoudek s) const;
  //! Numbered catalogs: the record at index i, or null when i is negative or past the last index.
  const TplgExtAkceDef* DefiniceExtAkce(int i) const;
  const TplgExterniAtribut* DefiniceExtAtributu(int i) const;
  const TplgExterniTrigger* DefiniceExtTriggeru(int i) const;
  const TplgVztahDef* DefiniceVazby(int i) const;
  const TplgZmenovySkript* DefiniceZmenovehoSkriptu(int i) const;
  const TplgUlozenaProcedura* DefiniceUlozeneProcedury(int i) const;
  const TplgUzivatelskaFunkce* DefiniceUzivatelskeFunkce(int i) const;

  // ---- Preparation. ----

  //! Self-check (once), structure (once), the user's languages and translations (when they change),
  //! the legislation code (once). Definition errors go to ChybaBuildu; host errors throw.
  void PripravDefinice(const TOrbeno& H);
  //! The self-check of every catalog (once; later calls do nothing).
  void SelfCheck();
  //! Inheritance, template filling and attribute checks (once; later calls do nothing).
  void PripravStrukturu();
  //! Applies the translations of tables, attributes, overviews, relations and external attributes
  //! in the current language; host names of attributes with OrbenoAttr come from H.
  void Preloz(const TOrbeno& H);

  bool BylSelfCheck() const { return FBylSelfCheck; }
  bool JeStrukturaPripravena() const { return FStrukturaPripravena; }
  //! The pair of user languages applied last; none before the first preparation.
  std::optional<TplgParJazyku> PosledniJazyky() const { return FPosledniJazyky; }
  //! The host's legislation code (TabHGlob.Legislativa); none until read.
  std::optional<int> Legislativa() const { return FLegislativa; }

 private:
  bool FBylSelfCheck = false;
  bool FStrukturaPripravena = false;
  std::optional<TplgParJazyku> FPosledniJazyky;
  std::optional<int> FLegislativa;
  // Translatable texts as the definitions give them, kept so that each translation starts afresh.
  std::vector<std::optional<TplgTabulkaDef>> FPuvodniTabulky;
  std::vector<TplgVychoziNastaveniBrowse> FPuvodniBrowse;
  std::vector<TplgExterniAtribut> FPuvodniExtAttr;
  std::vector<TplgVztahDef> FPuvodniVazby;
};

//! Fills the catalog with this plug-in's definitions; written with the concrete definitions
//! (catalog/plgDef*Vorkan.cpp).
void NaplnKatalogVorkan(TplgKatalog& k);

//! The plug-in's one catalog, filled by NaplnKatalogVorkan on first use.
TplgKatalog& Katalog();
