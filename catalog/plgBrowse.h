// Browse records: the plug-in's overviews over its views, with their action set, editor and folder.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "plgHlasky.h"
#include "plgLegislativa.h"
#include "plgSoudky.h"
#include "plgTable.h"

//! Identifier of a plug-in overview; the plug-in's own enumeration supplies the values from 1 on.
using TplgBrowse = int;
//! "No overview".
inline constexpr TplgBrowse bZadny = 0;

//! One overview; fields in catalog order. Class references are names in the class registry
//! (plgTridy.h); an empty name is "none".
struct TplgVychoziNastaveniBrowse {
  //! Equals the record's index.
  TplgBrowse SelfIdent = bZadny;
  //! Public name ("*" = the public name of the main table) and its message.
  std::string Jmeno{};
  TplgTxt JmenoTxt = 0;
  //! Main table: its attributes define the overview's columns.
  TplgTabulka HlavniTabulka = tZadna;
  //! System name of the view (and of the overview).
  std::string JmenoView{};
  //! SELECT text of the view.
  std::string DefiniceView{};
  //! The view is not (re)created in the database.
  bool Neni_v_DB = false;
  //! Host table that stores notes and attachments of the rows.
  std::string BlobTableName{};
  //! Visible columns, one per line, in display order; "*" = all public columns.
  std::string SELECT{};
  //! Sort columns, one per line, optionally ending in " DESC" or " ASC".
  std::string ORDERBY{};
  //! Name of the action set attached to the overview; empty = none.
  std::string DMAkceClass{};
  //! Name of the editor form for New and Edit; empty = none.
  std::string EditorClass{};
  //! Folder in the host's tree; sdNeniVidet = none.
  TplgSoudek Soudek = sdNeniVidet;
  //! Parent overview (shown under it, in its folder).
  TplgBrowse Predek = bZadny;
  //! Legislation set; empty = all.
  TplgMnozinaLegislativa Legislativa{};
  //! Helper text and its message.
  std::string Pomocnicek{};
  TplgTxt PomocnicekTxt = 0;
  //! Columns serving as the system filter column of each kind (system filter numbers 1 to 7).
  std::string AttrFor_sqlSklad{};
  std::string AttrFor_sqlSbornik{};
  std::string AttrFor_sqlPokladna{};
  std::string AttrFor_sqlIDObdobi{};
  std::string AttrFor_sqlIDMzdObd{};
  std::string AttrFor_sqlKategorieKJ{};
  std::string AttrFor_sqlRadaUctenek{};
  //! GUIDs of the New, Edit and Delete commands; empty = not offered.
  std::string GUID_ActionNew{};
  std::string GUID_ActionEdit{};
  std::string GUID_ActionDelete{};
};

//! The one list of command GUIDs of a self-check run, shared by overviews and external actions.
class TplgSeznamGUID {
 public:
  //! Checks a given GUID of the field `pole` of the record `vlastnik` in the unit `unita` (the record
  //! needs an action class; the GUID must be new and braced) and remembers it; an empty GUID passes.
  void Over(const std::string& guid, const std::string& pole, bool maTridu, const std::string& unita,
            const std::string& vlastnik);

 private:
  std::set<std::string> FGuidy;
};

//! Self-check of the overviews: self-identifiers, view names, texts, parents, command GUIDs.
void SelfCheckBrowse(const std::vector<TplgVychoziNastaveniBrowse>& browse,
                     const std::vector<TplgSoudekDef>& soudky, const std::string& identifikatorPluginu,
                     TplgSeznamGUID& guidy);
