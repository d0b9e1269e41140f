// Lookup binding of edit fields to the host's code lists: a key held in a record field or a local value,
// the controls that show the referenced record, typed text resolved to a key, the host's pick dialog and
// the refusal of blocked or disabled records. The logic is free of any widget toolkit; controls are
// reached through TContrN.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "THGlob.h"
#include "com/Variant.h"
#include "plgOrbeno.h"
#include "plgZaznam.h"

using com::Variant;

//! One control as a binding sees it: its text, its focus and whether it may be changed.
class TContrN {
 public:
  virtual ~TContrN() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void Focus() = 0;
  virtual bool IsRO() const { return false; }
};

//! Normalises typed text before it is looked up; the settings serve the kinds that pad to a host length.
std::string Zarovnej(const std::string& text, TZarovnani zarovnani, const THGlob& glob);

//! The key holder of a binding: a field of the in-memory record, or a local value.
class TLocalField {
 public:
  TLocalField() = default;
  TLocalField(TplgQuery& zaznam, std::string jmeno) : FZaznam(&zaznam), FJmeno(std::move(jmeno)) {}

  bool isDB() const { return FZaznam != nullptr; }
  const std::string& Jmeno() const { return FJmeno; }
  bool isNull() const;
  void clear() { SetAsVariant(Variant::null()); }
  Variant GetAsVariant() const;
  void SetAsVariant(const Variant& v);
  long long GetAsInteger() const { return GetAsVariant().toInt64(); }
  void SetAsInteger(long long v) { SetAsVariant(Variant(static_cast<std::int64_t>(v))); }
  std::string GetAsString() const { return isNull() ? "" : GetAsVariant().toUtf8(); }
  void SetAsString(const std::string& v) { SetAsVariant(Variant::fromUtf8(v)); }
  double GetAsFloat() const { return GetAsVariant().toDouble(); }
  void SetAsFloat(double v) { SetAsVariant(Variant(v)); }
  bool isRO() const { return FJenCteni; }
  void NastavJenCteni(bool ro) { FJenCteni = ro; }

 private:
  TplgQuery* FZaznam = nullptr;
  std::string FJmeno;
  Variant FHodnota = Variant::null();
  bool FJenCteni = false;
};

//! Outcome of the blocking check of one key.
enum TVysledekBlokace { vbOK = 0, vbBlokovano = 1, vbZakazano = 2 };

//! The blocking check of the host code lists that have one: the rows' texts, flags and warnings for the
//! key, the messages through the host, and "Přesto vybrat ?" for a blocked record when that is allowed.
//! True when the record may be chosen; a table without a check always passes.
bool OverBlokaci(const TOrbeno& H, const std::string& tabulka, const std::string& klic, bool klicInt,
                 const Variant& hodnota, bool povolitBlokovane = true);

class TObjNapoj {
 public:
  TObjNapoj(const TOrbeno& H, std::shared_ptr<TLocalField> pole) : Orbeno(H), fieldID(std::move(pole)) {}
  virtual ~TObjNapoj() = default;

  //! Fills the controls from the key (with the run-time filters when asked).
  virtual void napln(bool sFiltrem) = 0;
  //! Writes the controls' state to the key.
  virtual void update(bool sProcZmena) = 0;
  //! True when the key is set, or when it is Null and nothing was typed.
  virtual bool dataOK() = 0;
  virtual bool IsRO() const { return fieldID->isRO(); }

  TOrbeno Orbeno;
  bool napojovatko = true;
  std::string FwhereSys;
  std::string FtitulekPrenos;
  std::shared_ptr<TLocalField> fieldID;
  int browse = 0;
  std::function<std::string()> GetWhereSys;
  std::function<std::string()> DoplnujiciUQWhereSys;
  std::function<std::string()> GetTitulekPrenos;
  std::function<void()> procZmena;
  //! Moves the focus on after a successful pick.
  std::function<void()> nextControl;
  bool FFiltrovatNaLike = false;
  std::string HlavniTabulka;
  //! A blocked record may still be chosen after "Přesto vybrat ?".
  bool PovolitBlokovane = true;
};

class TObjNapojStandard : public TObjNapoj {
 public:
  using TObjNapoj::TObjNapoj;

  TObjNapojStandard& AddCombo(TContrN* aCombo, const std::string& aSysNazev, TZarovnani aZarovnani);
  TObjNapojStandard& AddROEdit(TContrN* aEdit, const std::string& aSysNazev);
  TObjNapojStandard& AddLabel(TContrN* aLabel, const std::string& aSysNazev);
  TObjNapojStandard& SetCombo1AsRada(const std::string& aRada_Tabulka, int aRada_Browse,
                                     const std::string& aRada_WhereSys, const std::string& aRada_SysNazev,
                                     std::function<std::string()> aRada_GetWhereSys = {});

  void napln(bool sFiltrem) override;
  void update(bool sProcZmena) override;
  bool dataOK() override;

  //! The user changed the text of combo i: the key no longer holds.
  void ZmenaTextu(int i);
  //! The user leaves combo i: typed text of a combo without a key is resolved.
  void UkonceniComba(int i);
  //! The button of combo i: the host's pick dialog.
  void Vyber(int i);

  bool KeyIsInt = true;
  std::string SysNazevKey;
  struct TPolozka {
    TContrN* Control = nullptr;
    std::string SysNazev;
    TZarovnani Zarovnani = zrNic;
  };
  std::vector<TPolozka> Comba, Edity, Labely;
  std::function<std::string()> GetSoftWhereProPrenos;
  int Rada_Browse = 0;
  std::string Rada_WhereSys, Rada_HlavniTabulka, Rada_SysNazev;
  std::function<std::string()> Rada_GetWhereSys;
  //! The host settings that the normalisation reads (the library's cache unless a test gives others).
  const THGlob* Glob = nullptr;

 private:
  std::string Filtry(bool sFiltrem) const;
  std::string LiteralKlice(const Variant& v) const;
  void Zobraz(const TObQuery& q, int prvniSloupec);
  void Vymaz();
  bool FDialogOtevren = false;
};

//! A number edit bound to a number field, without a code list.
class TObjectFloat : public TObjNapoj {
 public:
  TObjectFloat(const TOrbeno& H, std::shared_ptr<TLocalField> pole, TContrN* cislo);
  //! Shows the number with a full stop (empty for Null).
  void napln(bool sFiltrem) override;
  //! Writes the typed number to the field; a blank text clears it; a text that is no number leaves it.
  void update(bool sProcZmena) override;
  //! True when the text is blank or a number; otherwise the edit gets the focus.
  bool dataOK() override;

  TContrN* Cislo;
};

//! One member of the `napoj_` family: the code list and the columns its binding shows.
struct TPopisNapoje {
  const char* Clen;                   //!< the name after "napoj_"
  const char* Tabulka;                //!< the host table
  const char* Klic;                   //!< the key column
  bool KlicInt;                       //!< the key is an integer ID
  std::vector<const char*> Sloupce;   //!< the shown columns, each a combo
  const char* RadaTabulka = nullptr;  //!< the table the first combo picks its series from, if any
};

//! Every member of the family, in the order of the family's table.
const std::vector<TPopisNapoje>& PopisyNapoju();
//! The member of this name, or null.
const TPopisNapoje* PopisNapoje(const std::string& clen);

//! The bindings of one form.
class TNapoj {
 public:
  explicit TNapoj(const TOrbeno& H) : Orbeno(H) {}

  //! A binding of the member `clen` to a field of the record (DB) with its combos, in column order.
  TObjNapojStandard& napojDB(const std::string& clen, TplgQuery& zaznam, const std::string& field_Name,
                             int browse, const std::string& whereSys, const std::string& titulekPrenos,
                             const std::vector<TContrN*>& comba, std::function<void()> procZmena = {});
  //! The same bound to a local value (Fr).
  TObjNapojStandard& napojFr(const std::string& clen, std::shared_ptr<TLocalField> pole, int browse,
                             const std::string& whereSys, const std::string& titulekPrenos,
                             const std::vector<TContrN*>& comba);

#define PLG_NAPOJ(N, ...)                                                                                 \
  TObjNapojStandard& napoj_##N##DB(TplgQuery& zaznam, const std::string& field_Name, int browse,          \
                                   const std::string& whereSys, const std::string& titulekPrenos,         \
                                   const std::vector<TContrN*>& comba,                                    \
                                   std::function<void()> procZmena = {}) {                                \
    return napojDB(#N, zaznam, field_Name, browse, whereSys, titulekPrenos, comba, std::move(procZmena)); \
  }                                                                                                       \
  TObjNapojStandard& napoj_##N##Fr(std::shared_ptr<TLocalField> pole, int browse,                         \
                                   const std::string& whereSys, const std::string& titulekPrenos,         \
                                   const std::vector<TContrN*>& comba) {                                  \
    return napojFr(#N, std::move(pole), browse, whereSys, titulekPrenos, comba);                          \
  }
#include "plgNapojClenove.inc"
#undef PLG_NAPOJ
  //! The local form of Postup_text keeps its historical name.
  TObjNapojStandard& napoj_PostupFr_textFr(std::shared_ptr<TLocalField> pole, int browse,
                                           const std::string& whereSys, const std::string& titulekPrenos,
                                           const std::vector<TContrN*>& comba) {
    return napojFr("Postup_text", std::move(pole), browse, whereSys, titulekPrenos, comba);
  }

  //! A number binding of a field of the record.
  TObjectFloat& napoj_floatDB(TContrN* Cislo, TplgQuery& zaznam, const std::string& field_Name,
                              std::function<void()> procZmena = {});

  //! Updates every binding's key (number bindings only when asked) and fills its controls again.
  void UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem);
  void UpdateAll(bool UpdatovatFloatField, bool WithProcZmena);
  //! The same for the binding of one field name, or of one key holder.
  void UpdateAtr(const std::string& atr, bool WithProcZmena);
  void UpdateField(const TLocalField& LField, bool WithProcZmena);
  void UpdateAndNaplnAtr(const std::string& atr, bool WithProcZmena, bool naplnSFiltrem);
  void UpdateAndNaplnField(const TLocalField& LField, bool WithProcZmena, bool naplnSFiltrem);
  //! Every binding's dataOK in order; at the first false the host shows "Údaje nejsou korektně zadány.".
  bool AllDataOK();
  //! The binding of a field name, or of a key holder; null when there is none.
  TObjNapoj* GetObjNapojeniAtr(const std::string& atr) const;
  TObjNapoj* GetObjNapojeniField(const TLocalField& LField) const;
  TObjNapoj& Add(std::unique_ptr<TObjNapoj> n);
  void ClearSeznam() {
    seznam.clear();
  }
  std::size_t Pocet() const {
    return seznam.size();
  }

  TOrbeno Orbeno;
  std::vector<std::unique_ptr<TObjNapoj>> seznam;
};
