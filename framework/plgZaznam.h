// The one-row in-memory record of the standard actions: typed fields made from a table's attributes,
// conversion texts, changed flags, and the SQL literal of each field.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "com/Variant.h"
#include "plgTable.h"

using com::Variant;

//! Kind of a field of the record.
enum class TDruhPole {
  dpInt32,
  dpInt64,
  dpSmallInt,
  dpByte,
  dpBoolean,
  dpText8,
  dpMemo8,
  dpTextW,
  dpMemoW,
  dpBinary,
  dpDateTime,
  dpFloat,
};

//! Mode of the record: a new record, an existing one, or an existing one locked by another user.
enum class TRezimZaznamu { rzNovy, rzExistujici, rzBlokovanyJinym };

//! One field of the record.
struct TplgPole {
  //! The attribute's system name.
  std::string Jmeno;
  //! Table name + "." + attribute name.
  std::string Puvod;
  TDruhPole Druh = TDruhPole::dpInt32;
  //! Length of the length-carrying texts; 0 otherwise.
  int Delka = 0;
  //! Display mask of the floating-point fields.
  std::string MaskaDisplay;
  //! 6 for the numeric kinds, 0 otherwise.
  int Presnost = 0;
  //! Display values of a boolean, "A;N".
  std::string ZobrazeniBool;
  //! The attribute definition; never null for fields made from a table.
  const TplgAtributTabulky* Atribut = nullptr;
  Variant Hodnota = Variant::null();
  //! Changed since the record was loaded or last posted.
  bool Zmeneno = false;
};

//! The field kind of an attribute type.
TDruhPole DruhPoleAtributu(TplgTypAtributu typ);
//! True for an attribute that is a stored column: not computed, not binary, not marked as not physical.
bool JeUlozenyAtribut(const TplgAtributTabulky& a);

class TplgQuery {
 public:
  //! One field per stored column of the table, in attribute order.
  void VytvorPole(const TplgTabulkaDef& tabulka);

  const std::vector<TplgPole>& Pole() const { return FPole; }
  std::vector<TplgPole>& Pole() { return FPole; }
  //! The field of this name (any case), or null.
  TplgPole* NajdiPole(const std::string& jmeno);
  const TplgPole* NajdiPole(const std::string& jmeno) const;
  //! The field of this name; throws EPlgChyba when there is none.
  TplgPole& PoleJmenem(const std::string& jmeno);

  //! Empties the record and inserts one row in the given mode; every field Null and unchanged.
  void VlozRadek(TRezimZaznamu rezim);
  TRezimZaznamu Rezim() const { return FRezim; }
  void NastavRezim(TRezimZaznamu r) { FRezim = r; }

  //! Sets a value and marks the field changed when the value differs.
  void NastavHodnotu(TplgPole& pole, const Variant& hodnota);
  //! Sets the value without marking the field changed (loading, the lock release).
  static void NactiHodnotu(TplgPole& pole, const Variant& hodnota);
  //! The text the field shows: the display of the conversion text, else the value as text; none for Null.
  std::optional<std::string> Text(const TplgPole& pole) const;
  //! Takes a typed text: a display text of the conversion is stored as its value, "NULL" clears a field with
  //! a conversion text, anything else is stored as typed in the field's kind; throws EPlgChyba for a text
  //! the kind cannot hold.
  void NastavText(TplgPole& pole, const std::string& text);

  //! True when any field was changed since loading or the last post.
  bool Zmenen() const;
  //! Clears every changed flag.
  void VynulujZmeny();

 private:
  std::vector<TplgPole> FPole;
  TRezimZaznamu FRezim = TRezimZaznamu::rzNovy;
};

//! The SQL literal of a field's value: "NULL", quoted 8-bit texts, whole numbers, "1"/"0", "%.6f",
//! the quoted date-time, the hexadecimal binary, `SqlNStr` for Unicode texts.
std::string SqlLiteralPole(const TplgPole& pole);
