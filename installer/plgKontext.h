// What an installation step knows while it runs: the host, the catalog, the databases, the legislation,
// and the installable tables of the database under test.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plgKatalog.h"
#include "plgOrbeno.h"
#include "plgTextRegistraceTridy.h"

//! An external attribute that picks from a plug-in browse named by its system name: the browse's number is
//! known only once the browses are registered.
struct TplgDPSNExtAttr {
  std::string Tabulka;
  std::string Atribut;
  std::string DPSN;
};

//! The registration text of the action set class `trida` (TabExtKom statements of its actions), for the
//! plug-in browse `browse` or, with `extAkce`, for a host browse; every action GUID goes through `guidy`.
//! None when the plug-in has no class of that name.
using TRegistracniTextAkci = std::function<std::optional<std::string>(
    const TOrbeno& H, const TplgKatalog& k, const std::string& trida, TplgBrowse browse,
    const TplgExtAkceDef* extAkce, TplgGUIDyAkciInstalace& guidy)>;

struct TKontextInstalace {
  TOrbeno H;
  TplgKatalog& K;
  //! The database the host is connected to ("SELECT DB_NAME()").
  std::string FAktDB;
  //! The database whose objects the current step reads.
  std::string FTestDB;
  //! The host's legislation code (TabHGlob.Legislativa).
  int Legislativa = 0;
  //! The SQL Server version as the host reports it (major in the top byte).
  int VerzeServeru = 0;
  //! Unicode literals of the installable tables of the database under test, comma-separated.
  std::string FTabWhere;
  //! True in a silent installation: no one reviews the statements before they run.
  bool Ticha = false;
  //! The same tables with their identifiers.
  std::vector<std::pair<std::string, TplgTabulka>> FSLTabs;
  //! The external attributes of step 2 whose pick browse step 10 fills in.
  std::vector<TplgDPSNExtAttr> FDPSN_ExtAttrs;
  //! The action GUIDs written during this installation run.
  TplgGUIDyAkciInstalace GUIDyAkci;
  //! The registration text of an action set: the class registry's, unless a test gives another.
  TRegistracniTextAkci RegistracniTextAkci = RegistracniTextTridy;
  //! What the registrations could not write (action sets this build lacks), for the journal once the
  //! step's statements ran.
  std::vector<std::string> PoznamkyRegistrace;

  TKontextInstalace(const TOrbeno& h, TplgKatalog& k) : H(h), K(k) {}
};

//! True when the set is empty or holds the legislation code.
bool PlatiLegislativa(const TplgMnozinaLegislativa& mnozina, int legislativa);
//! The database of a definition: its own, or the current one when it names none.
const std::string& DatabazeDefinice(const std::string& databaze, const TKontextInstalace& k);
//! True when the table is created and compared in the database under test; `proUnicode` also leaves out
//! the tables excluded from the conversion to Unicode types.
bool TabulkaSeInstaluje(const TplgTabulkaDef* tabulka, const TKontextInstalace& k, bool proUnicode = false);
//! Fills FSLTabs and FTabWhere with the installable tables of the database under test.
void NactiInstalovaneTabulky(TKontextInstalace& k);

//! One row of a long text as the readers' queries deliver it: two halves, each with a "|" appended so that
//! trailing blanks survive the transfer; the guard is dropped and the halves joined.
std::string SpojPulky(const Variant& prvni, const Variant& druha);
//! Processes pending window messages, so that long reads keep the dialog responsive.
void ZpracujUdalosti();
