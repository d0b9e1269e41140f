// The host registrations of an installation: browses with their views, folders and commands, external
// attributes and actions, relations, folder order, message texts, the tool group and the configuration's own
// script, as idempotent statements collected in group and item lists for review (steps 2 and 10).
#pragma once
#include <span>
#include <string>
#include <vector>

#include "plgKonfig.h"
#include "plgKontext.h"
#include "plgRevize.h"

//! The repair of command rows that an earlier registration cut short left behind: a row of the plug-in's
//! group without its GUID (a duplicate menu item) goes, one without its author or creation date gets them.
std::vector<std::string> OpravaNeuplnychPrikazu(const TPluginKonfigBase& c);

//! The two parallel lists of a registration run: the script, run in order, and the review tree's lines.
class TSeznamRegistraci {
 public:
  //! A group: "/* title */" in the script, "*** title ***$INFO$" in the tree.
  void Skupina(const std::string& titulek);
  //! An item: "/* text */", a carriage return and the statement in the script; the text followed by the
  //! marker ("$VIEW$", "$AKCE$" ...) in the tree.
  //! `oprava`: statements that run first in the item's unit.
  void Polozka(const std::string& text, const std::string& znacka, const std::string& prikaz,
               const std::vector<std::string>& oprava = {});

  const std::vector<std::string>& Skript() const { return FSkript; }
  const std::vector<std::string>& Strom() const { return FStrom; }
  bool Prazdny() const { return FSkript.empty(); }
  //! The batch for the review: each group with its items as change lines carrying their statements.
  TRevize Revize(const std::string& text) const;

 private:
  std::vector<std::string> FSkript;
  std::vector<std::string> FStrom;
  std::vector<TZmenySkupiny> FSkupiny;
};

// ---- Values shared by the templates. ----

//! "%s+%s+SUSER_SNAME()+%s" with the literals of the system name, " (" and ")".
std::string AutorRegistrace(const TPluginKonfigBase& c);
//! The first 30 characters of the public name.
std::string SkupinaRegistrace(const TPluginKonfigBase& c);
//! A catalog text with its message index: the message's GUID without braces when it has one, else the text.
std::string TextRegistrace(std::span<const TplgHlaska> hlasky, const std::string& text, TplgTxt txt);

// ---- Step 2: external attributes. ----

//! The group of external attributes (when the catalog has any) with one item per attribute that passes the
//! legislation filter; remembers in `k.FDPSN_ExtAttrs` the attributes that pick from a plug-in browse.
void PridejExterniAtributy(TKontextInstalace& k, const TPluginKonfigBase& c, TSeznamRegistraci& s);
//! Installation step 2: the list reviewed with message 38 and run; false when the review was declined.
bool KrokExterniAtributy(TKontextInstalace& k, IRevizeSkriptu& revize, const TPluginKonfigBase& c);

// ---- Step 10: browses, actions and the rest. ----

//! The encoded column definitions of a browse over its main table (DefAttrs).
std::string DefiniceAtributuPrehledu(const TplgKatalog& kat, const TplgVychoziNastaveniBrowse& b);
//! The browse group: one item per browse that passes the legislation filter with its main table.
void PridejPrehledy(TKontextInstalace& k, const TPluginKonfigBase& c, TSeznamRegistraci& s);
//! The browse numbers of the attributes remembered by step 2.
void PridejOdlozenaCislaPrehledu(TKontextInstalace& k, TSeznamRegistraci& s);
//! The external actions on host browses.
void PridejExterniAkce(TKontextInstalace& k, const TPluginKonfigBase& c, TSeznamRegistraci& s);
//! The relations between tables and views.
void PridejVazby(TKontextInstalace& k, const TPluginKonfigBase& c, TSeznamRegistraci& s);
//! The order of the plug-in's folders among the host's.
void PridejPoradiSoudku(TKontextInstalace& k, TSeznamRegistraci& s);

//! One row of the message registration.
struct TRadekHlasky {
  std::string GUID;  //!< without braces
  int Jazyk = 0;
  std::string Hlaska;
  std::string Skupina;
};
//! The language codes tried for message texts, in order.
const std::vector<int>& JazykyHlasek();
//! The rows of every message with a GUID in every language whose texts are available; the language
//! selection is restored to the pair applied before when it was touched.
std::vector<TRadekHlasky> RadkyHlasek(TKontextInstalace& k, const TPluginKonfigBase& c);
//! The MERGE statements of the rows, 30 rows each.
std::vector<std::string> PrikazyHlasek(const std::vector<TRadekHlasky>& radky);
//! The message group (when any row exists), the tool group and the configuration's own script.
void PridejHlaskySkupinuAVlastniSkript(TKontextInstalace& k, const TPluginKonfigBase& c,
                                       TSeznamRegistraci& s);

//! The whole list of step 10 in its order.
TSeznamRegistraci SeznamRegistraci(TKontextInstalace& k, const TPluginKonfigBase& c);
//! Installation step 10: the list reviewed with message 38 and run; false when the review was declined.
bool KrokRegistrace(TKontextInstalace& k, IRevizeSkriptu& revize, const TPluginKonfigBase& c);
