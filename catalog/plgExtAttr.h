// External attribute records: extra columns of host tables.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "plgHlasky.h"
#include "plgLegislativa.h"
#include "plgTable.h"

//! Editor kind of an external attribute in the host.
enum TplgTypExtAtr : std::uint8_t {
  eaChyba,
  eaUserDef,
  eaNormal,
  eaMemo,
  eaComboBox,
  eaBrowse,
  eaDateTime,
  eaTime,
  eaFile,
  eaDirectory,
  eaCalcEdit,
};

//! One external attribute (index 0 of the catalog is an empty placeholder); fields in catalog order.
struct TplgExterniAtribut {
  //! Host table (or view) that gets the column.
  std::string JmenoTabulky{};
  //! Column name; begins with exactly one "_".
  std::string JmenoSys{};
  //! Public name and its message.
  std::string JmenoVerejne{};
  TplgTxt JmenoVerejneTxt = 0;
  //! Short public name and its message.
  std::string JmenoVerejneZkr{};
  TplgTxt JmenoVerejneZkrTxt = 0;
  //! Data type.
  TplgTypAtributu Typ = taBlbe;
  //! Length of the length-carrying types.
  std::uint16_t Delka = 0;
  //! Shown to users.
  bool Verejny = false;
  //! Editable by users (vDefault: the host's default).
  TplgBool Editovatelny = vDefault;
  //! Column width.
  std::uint8_t SirkaSloupce = 0;
  //! Display mask.
  std::string MaskaDisplay{};
  //! Sum in overview, percentage bar, value is a colour, printable, state attribute, copied with the record.
  bool Sumovat = false;
  bool ProcentniPruh = false;
  bool Barva = false;
  bool Tisknout = false;
  bool StavAtr = false;
  bool Kopirovat = false;
  //! Value conversion and its message.
  std::string Konverze{};
  TplgTxt KonverzeTxt = 0;
  //! Note and its message.
  std::string Poznamka{};
  TplgTxt PoznamkaTxt = 0;
  //! Tooltip and its message.
  std::string Bublina{};
  TplgTxt BublinaTxt = 0;
  //! Editor kind.
  TplgTypExtAtr TypExtAtr = eaChyba;
  //! Host overview to pick from (eaBrowse).
  std::int32_t ExtEd_BrowseID = 0;
  //! System name of a plug-in overview to pick from, resolved at installation.
  std::string ExtEd_BrowseDPSN{};
  //! SQL expression (eaUserDef), filling script (eaComboBox), or "Table.Column" returned by the pick
  //! (eaBrowse).
  std::string ExtEd_Atr{};
  //! Direct editing in the overview.
  bool ExtEd_PrimaEditace = false;
  //! Filter condition of the pick overview; ":ID" is the edited row's ID.
  std::string ExtEd_Podminka{};
  //! Tab in the host's editor of external attributes and its message.
  std::string ExtEd_Zalozka{};
  TplgTxt ExtEd_ZalozkaTxt = 0;
  //! Order within the tab.
  std::int32_t ExtEd_Poradi = 0;
  //! Legislation set; empty = all.
  TplgMnozinaLegislativa Legislativa{};
};

//! Self-check of the external attributes (index 0 the placeholder).
void SelfCheckExtAtributu(const std::vector<TplgExterniAtribut>& atributy);
