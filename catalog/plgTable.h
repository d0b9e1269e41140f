// Table records of the catalog: tables, their attributes, attribute types, standard column kinds and
// constraints, with the look-ups over them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plgHlasky.h"
#include "plgLegislativa.h"

//! Identifier of a table of the plug-in; the plug-in's own enumeration supplies the values from 1 on.
using TplgTabulka = int;
//! "No table".
inline constexpr TplgTabulka tZadna = 0;

//! Data type of an attribute; taBlbe (0) is "not given".
enum TplgTypAtributu : std::uint8_t {
  taBlbe,
  taInt,
  taIdentity,
  taInt64,
  taIdentity64,
  taSmallInt,
  taByte,
  taBoolean,
  taVarChar,
  taChar,
  taText,
  taNVarChar,
  taNChar,
  taNText,
  taBinary,
  taImage,
  taDateTime,
  taNumeric_4_2,
  taNumeric_5_2,
  taNumeric_7_2,
  taNumeric_9_2,
  taNumeric_15_0,
  taNumeric_19_2,
  taNumeric_19_6,
  taNumeric_20_6,
  taNumeric_28_0,
  taFloat,
};
inline constexpr int plgPocetTypuAtributu = taFloat + 1;

//! Subtype of a type record.
enum TplgPodtypAtributu : std::uint8_t { ptaZadny, ptaIdentity };

//! One record of the type table.
struct TplgDefiniceTypu {
  //! Equals the record's index in the type table.
  TplgTypAtributu SelfIdent;
  //! SQL type name; empty for taBlbe.
  const char* T;
  //! ptaIdentity for the identity types.
  TplgPodtypAtributu X;
  //! Precision and scale of the numeric types.
  std::uint8_t P, S;
};

//! The type table, indexed by TplgTypAtributu.
extern const std::array<TplgDefiniceTypu, plgPocetTypuAtributu> TplgDefTypu;

//! Type class: 1 whole numbers and boolean, 2 decimal, 3 text, 4 date-time, 5 binary, 0 none.
int TridaTypu(TplgTypAtributu typ);
//! True for the types that carry a length (taVarChar, taChar, taNVarChar, taNChar, taBinary).
bool TypMaDelku(TplgTypAtributu typ);

//! Nullability of an attribute; nNic is "not given" and becomes nNOTNULL.
enum TplgNULL : std::uint8_t { nNic, nNOTNULL, nNULL };
//! The DDL text: "!chyba!", "NOT NULL", "NULL".
const char* TextNULL(TplgNULL n);

//! Single-column key of an attribute.
enum TplgPK_UQ : std::uint8_t { puNic, puPrimaryKey, puUnique };

//! A three-valued flag; vDefault becomes vFalse in preparation.
enum TplgBool : std::uint8_t { vDefault, vFalse, vTrue };

//! Standard column kinds whose templates fill the empty fields of an attribute.
enum TplgUzivatelskyTypAtributu : std::uint8_t {
  plg_utaZadny,
  plg_utaSystemoveCislo,
  plg_utaSystemoveCislo64,
  plg_utaAutor,
  plg_utaDatPorizeni,
  plg_utaZmenil,
  plg_utaDatZmeny,
  plg_utaBlokovaniEditoru,
  plg_utaGUID,
  plg_utaSazbaDPH,
  plg_utaCena,
  plg_utaMena,
  plg_utaTextChyby,
  plg_utaImpSoubor,
  plg_utaSkupZbo,
  plg_utaRegCis,
};
inline constexpr int plgPocetUzivatelskychTypu = plg_utaRegCis + 1;

//! Attribute property flags (`TplgAtributTabulky::DalsiVlastnosti`).
inline constexpr std::uint8_t plgAtrNeniVTabulce = 1;  //!< not a stored column; may begin with "_"
inline constexpr std::uint8_t plgAtrObrazek = 2;       //!< the column holds a picture
inline constexpr std::uint8_t plgAtrProcPruh = 4;      //!< shown as a percentage bar
inline constexpr std::uint8_t plgAtrBarva = 8;         //!< the value is a colour

//! Table property flags (`TplgTabulkaDef::DalsiVlastnosti`).
inline constexpr std::uint8_t plgTabBezID = 1;       //!< the table need not have an ID attribute
inline constexpr std::uint8_t plgTabNeniVDB = 2;     //!< not a database table (describes a view's columns)
inline constexpr std::uint8_t plgTabBezUnicode = 4;  //!< left out of the conversion to Unicode types
inline constexpr std::uint8_t plgTabDedKlice = 8;    //!< inherited attributes keep key, foreign key and check
inline constexpr std::uint8_t plgTabZapisAzPoPotvrzeni =
    16;  //!< a new record is written only when the editor is confirmed

//! One attribute (column) of a table; fields in catalog order. `NULL_` is the nullability (NULL is a
//! reserved macro name in C++).
struct TplgAtributTabulky {
  //! Column name.
  std::string JmenoSys{};
  //! Public name (column caption) and its message.
  std::string JmenoVerejne{};
  TplgTxt JmenoVerejneTxt = 0;
  //! Short public name and its message.
  std::string JmenoVerejneZkr{};
  TplgTxt JmenoVerejneZkrTxt = 0;
  //! Data type; taBlbe = filled from UTyp.
  TplgTypAtributu Typ = taBlbe;
  //! Standard column kind whose template fills the empty fields.
  TplgUzivatelskyTypAtributu UTyp = plg_utaZadny;
  //! Length of the length-carrying types.
  std::uint16_t Delka = 0;
  //! SQL expression of a computed column; empty = stored column.
  std::string Pocitany{};
  //! Nullability.
  TplgNULL NULL_ = nNic;
  //! Single-column primary or unique key.
  TplgPK_UQ PK_UQ = puNic;
  //! Referenced table and column, "TabStrom(Cislo)".
  std::string ForeignKey{};
  //! SQL default expression.
  std::string ServerDEFAULT{};
  //! Check expression (from a kind template: a format with one "%s" for the column name).
  std::string CHECK{};
  //! Required in the editor.
  TplgBool Vyzadovany = vDefault;
  //! Shown to users.
  TplgBool Verejny = vDefault;
  //! Value conversion, "value=text" lines separated by CR, and its message.
  std::string Konverze{};
  TplgTxt KonverzeTxt = 0;
  //! Column width in the overview, characters.
  std::uint8_t SirkaSloupce = 0;
  //! Display mask.
  std::string MaskaDisplay{};
  //! Show a sum in the overview.
  bool Sumovat = false;
  //! Tooltip and its message.
  std::string Hint{};
  TplgTxt HintTxt = 0;
  //! Attribute property flags (plgAtr...).
  std::uint8_t DalsiVlastnosti = 0;
  //! Host attribute "Table.Column" whose public name and conversion serve when the record gives none.
  std::string OrbenoAttr{};
};

//! A standard column kind with its template attribute.
struct TplgUzivatelskeAtributyDef {
  //! Equals the record's index.
  TplgUzivatelskyTypAtributu SelfIdent;
  //! The template.
  TplgAtributTabulky Atribut{};
};

//! The templates of the standard column kinds, indexed by TplgUzivatelskyTypAtributu.
const std::array<TplgUzivatelskeAtributyDef, plgPocetUzivatelskychTypu>& UzivatelskeAtributyDef();

//! Type of an explicit constraint or index.
enum TplgConstraint : std::uint8_t {
  coChyba,
  coPrimaryKey,
  coUnique,
  coCheck,
  coForeignKey,
  coDefault,
  coIndex,
  coIndexClustered,
};
inline constexpr int plgPocetTypuConstraint = coIndexClustered + 1;
//! Name prefixes by constraint type: "!chyba!", "PK", "UQ", "CK", "FK", "DF", "IX", "IC".
extern const std::array<const char*, plgPocetTypuConstraint> TplgPrefixConstraint;

//! An explicit constraint or index of a table.
struct TplgConstraintTabulky {
  //! Name; empty = generated.
  std::string JmenoSys{};
  //! Type.
  TplgConstraint Typ = coChyba;
  //! Comma list of columns for key and index types.
  std::string Atributy{};
  //! Expression of a check or default.
  std::string Vyraz{};
  //! Foreign key: own columns, referenced table, referenced columns.
  std::string VlastniAtributy{};
  std::string CiziTabulka{};
  std::string CiziAtributy{};
};

//! One table of the catalog; fields in catalog order (the counts are the sizes of the vectors).
struct TplgTabulkaDef {
  //! Equals the record's identifier.
  TplgTabulka SelfIdent = tZadna;
  //! System (SQL) name.
  std::string JmenoSys{};
  //! Public name and its message.
  std::string Jmeno{};
  TplgTxt JmenoTxt = 0;
  //! Legislation codes for which the table applies; empty = all.
  TplgMnozinaLegislativa Legislativa{};
  //! Database of the table; empty = the host's current database.
  std::string Databaze{};
  //! Ancestor whose attributes are inherited; tZadna = none.
  TplgTabulka Predek = tZadna;
  //! Attribute names of the ancestor, one per line, that are not inherited.
  std::string VyjmuteAttrPredka{};
  //! The table's attributes in column order (after preparation: own, then inherited).
  std::vector<TplgAtributTabulky> Atributy{};
  //! Explicit constraints and indexes.
  std::vector<TplgConstraintTabulky> Constraints{};
  //! Table property flags (plgTab...).
  std::uint8_t DalsiVlastnosti = 0;
  //! Primary-key text.
  std::string PrimarniKlic{};
  //! T-SQL run before a row is deleted; @ID is the row's ID.
  std::string TriggerBeforeDelete{};
  //! T-SQL run once right after the table is created.
  std::string AfterCreateTable{};
  //! Full text of the table's own trigger(s).
  std::string DefiniceTriggeru{};
  //! Set by the installer once it has completed the constraint list.
  bool BylInitConstraints = false;

  //! Number of entries in Atributy.
  int PocetAtributu() const { return static_cast<int>(Atributy.size()); }
  //! Number of entries in Constraints.
  int PocetConstraints() const { return static_cast<int>(Constraints.size()); }
};

//! Before the attribute-derived entries are added: the explicit list holds no coDefault (fatal otherwise).
void KontrolaExplicitnichConstraints(const TplgTabulkaDef& tabulka);
//! The completed constraint list (explicit entries first, names not yet generated): names, prefixes
//! and the fields each type needs (fatal otherwise).
void KontrolaConstraints(const TplgTabulkaDef& tabulka, const std::vector<TplgConstraintTabulky>& seznam);
//! The name of a table's own trigger must not begin with "ET_" (fatal otherwise).
void KontrolaJmenaTriggeruTabulky(const std::string& jmeno);

//! Self-check of the table registry: entries, self-identifiers, system names, prefix, uniqueness.
void SelfCheckTabulek(const std::vector<std::optional<TplgTabulkaDef>>& tabulky,
                      const std::string& prefixTabulek, const std::string& identifikatorPluginu);
