// Action sets of browses: the registered actions with their registration text, the standard New, Edit and
// Delete over a plug-in table with the in-memory record, and the look-up of action set classes by name.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plgKatalog.h"
#include "plgOrbeno.h"
#include "plgTridy.h"
#include "plgZaznam.h"

//! When the command parameters are written into the host's command table.
enum TKdyZapsatParametry { kzpNikdy, kzpInsert, kzpInsertUpdate };

//! One registered action.
struct TplgAkctionContainer {
  std::string NazevSys;
  std::string Nazev;
  TplgTxt NazevTxt = 0;
  std::function<void()> Akce;
  //! Braced; the key of the action.
  std::string GUID;
  //! Key code plus 0x4000 for Ctrl, 0x2000 for Shift, 0x8000 for Alt.
  int HotKey = 0;
  bool Verejna = false;
  std::string NazevPodmenu;
  TplgTxt NazevPodmenuTxt = 0;
  TKdyZapsatParametry KdyZapsatParametry = kzpNikdy;
  std::string Parametry;
  bool PridatOddelovacMenu = false;
  std::string Napoveda;
  TplgTxt NapovedaTxt = 0;
};

//! What an action set is created with: for a plug-in browse (`Browse`) or, with `ExtAkce`, for a host browse.
struct TplgVytvoreniAkci {
  TOrbeno Orbeno;
  const TplgKatalog* Katalog = nullptr;
  TplgBrowse Browse = bZadny;
  const TplgExtAkceDef* ExtAkce = nullptr;
  std::string EditorClass{};
  //! The name under which the class was created (the catalog's class name).
  std::string JmenoTridy{};
};

//! What `Create` makes a set with: for a plug-in browse and its editor class.
TplgVytvoreniAkci Create(const TOrbeno& aOrbeno, const TplgKatalog& k, TplgBrowse aBrowse,
                         const std::string& aPlgEditorClass);
//! What `CreateTab` makes a set with: for a host browse with an external action definition, whose editor
//! class it takes, and no plug-in browse.
TplgVytvoreniAkci CreateTab(const TOrbeno& AOrbeno, const TplgKatalog& k, const TplgExtAkceDef& AExtAkceDef);

//! The registered actions of a set, their run by GUID and their registration text.
class TplgAkcePrehleduBase {
 public:
  virtual ~TplgAkcePrehleduBase() = default;

  //! With the reserved GUID the registration text of the set's actions; otherwise runs the action of that
  //! GUID (the first registered wins) and returns an empty text; an unknown GUID does nothing.
  std::string SpustAkci(const std::string& GUIDAkce);
  //! Registers an action whose caption, submenu and help come from messages.
  void PridejAkciTxt(const std::string& nazevSys, TplgTxt nazevTxt, bool verejna, TplgTxt napovedaTxt,
                     bool oddelovac, const std::string& parametry, TKdyZapsatParametry kdy, int hotKey,
                     TplgTxt podmenuTxt, const std::string& guid, std::function<void()> akce);
  //! Registers an action with literal texts.
  void PridejAkci(const std::string& nazevSys, const std::string& nazev, bool verejna,
                  const std::string& parametry, TKdyZapsatParametry kdy, int hotKey,
                  const std::string& podmenu, const std::string& guid, std::function<void()> akce);

  const std::vector<std::unique_ptr<TplgAkctionContainer>>& SeznamAkci() const { return FSeznamAkci; }
  //! The TabExtKom statements of every action, in the set's order. Each action's GUID is checked (well
  //! formed, not met before) against the installation run's list, or against a list of this text alone.
  std::string RegistracniText(TplgGUIDyAkciInstalace* beh = nullptr) const;
  const std::string& JmenoTridy() const { return FJmenoTridy; }

 protected:
  std::vector<std::unique_ptr<TplgAkctionContainer>> FSeznamAkci;
  std::string FJmenoTridy;

 private:
  void Pridej(std::unique_ptr<TplgAkctionContainer> a);
};

//! The value a translatable catalog text is registered with: its message's GUID without braces when the
//! message has one, else the text.
std::string PrelozitelnyText(const std::string& text, TplgTxt txt);

//! The editor the standard actions open on the record; true for OK. `zmena` tells whether the user changed
//! anything. The standard one is the editor form of the browse (plgEditOtevreni.h).
using TplgOtevriEditor =
    std::function<bool(const TplgTabulkaDef& tabulka, TplgQuery& zaznam, bool jenCteni, bool& zmena)>;

class TplgAkcePrehledu : public TplgAkcePrehleduBase {
 public:
  //! For a plug-in browse (`Create`), or with an external action definition for a host browse (`CreateTab`).
  explicit TplgAkcePrehledu(const TplgVytvoreniAkci& v);
  ~TplgAkcePrehledu() override;
  TplgAkcePrehledu(const TplgAkcePrehledu&) = delete;
  TplgAkcePrehledu& operator=(const TplgAkcePrehledu&) = delete;

  //! A new record got its initial values; a derived set may fill fields or cancel it.
  virtual void OnNovaVeta(std::vector<TplgPole>& AFields, bool& Prerusit, bool PrvniPruchod);
  virtual void ActionNew();
  virtual void ActionEdit();
  virtual void ActionDelete();
  //! SQL run in the same transaction after the INSERT or the UPDATE; empty by default.
  virtual std::string AfterInsertSkript();
  virtual std::string AfterUpdateSkript();

  //! True when the field was changed since the record was loaded.
  bool FieldWasChanged(const TplgPole& F) const { return F.Zmeneno; }
  //! The first free number of an attribute between the bounds, or -1.
  long long NajdiPrvniVolny(const std::string& ATabulka, const std::string& AAtribut,
                            const std::string& AWHERE, int AMin, int AMax, bool APlnitMezery);
  //! The ID of the header record of a detail browse; false (and a host message) without an owner.
  bool GetIDHlavicky(Variant& IDHlavicky);
  //! Writes the header's ID into the field.
  bool NastavIDHlavickyDoRadku(TplgPole& FieldNaRadku);

  const TOrbeno& Orbeno() const { return FOrbeno; }
  TplgBrowse Browse() const { return FBrowse; }
  const TplgExtAkceDef* ExtAkce() const { return FExtAkce; }
  const std::optional<long long>& LastID() const { return FLastID; }
  //! The record while a standard action runs (its editor is open); null otherwise.
  const TplgQuery* ZaznamEditoru() const { return FEditorOtevren ? &FMemDataSet : nullptr; }
  //! Replaces the editor the standard actions open (tests); the standard one is the browse's editor form.
  void NastavEditor(TplgOtevriEditor editor) { FOtevriEditor = std::move(editor); }
  //! The editor form class of the browse; empty when it names none.
  const std::string& EditorClass() const { return FPlgEditorClass; }

  //! Edit: loads the record of the host's current row into the in-memory record and locks it (a record
  //! locked by another user is loaded in that mode). False without a row; what failed throws.
  bool NactiZaznamRadku();
  //! Edit: ends the record loaded last, once: with `ulozit` its changes are written (`zmena`: the editor
  //! reports a change), otherwise the lock this action took is released.
  void UkonciZaznam(bool ulozit, bool zmena);
  //! Writes the record the editor holds while the editor is still open, once: New's INSERT (or the UPDATE
  //! of the pre-inserted row), Edit's changes. Nothing when no standard action's editor is open on
  //! `zaznam`. What the server refuses throws and leaves the record, its lock and a pre-inserted row as
  //! they were, so that the editor stays open and a Cancel then releases them.
  void UlozZaznamEditoru(const TplgQuery& zaznam, bool zmena);
  //! The delete script of the main table with "%s" in place of the ID; `sTestemZamku` adds the lock test.
  std::string SkriptSmazani(bool sTestemZamku) const;

 protected:
  //! Preconditions of the standard actions: a plug-in view, an existing main table that is in the database.
  bool MuzeStandardniAkci() const;
  //! The table has a column BlokovaniEditoru.
  bool MaBlokovani() const;
  //! The table's identity is 64 bits wide.
  bool MaIdentitu64() const;
  //! Writes the new record (INSERT) and returns its ID.
  long long VlozZaznam();
  //! Writes the changes of the existing record; the ID when something was written.
  std::optional<long long> UlozZmeny(long long id, bool zmenaEditoru);
  //! The current row's ID from the host, checked as a whole number; none without a row.
  std::optional<long long> AktualniID() const;

  TOrbeno FOrbeno;
  const TplgKatalog& FKatalog;
  TplgBrowse FBrowse = bZadny;
  const TplgExtAkceDef* FExtAkce = nullptr;
  TplgTabulka FTabulka = tZadna;
  std::vector<TplgPolozkaAtributu> FSetrideneAtributy;
  TplgQuery FMemDataSet;
  std::optional<long long> FLastID;
  std::string FPlgEditorClass;
  TplgOtevriEditor FOtevriEditor;
  bool FEditorOtevren = false;
  //! The ID of the record an edit has loaded and not yet ended.
  std::optional<long long> FIDZaznamu;
  //! The edited record's lock was taken by this action (and is released unless the record is saved).
  bool FZamekAkce = false;
  //! New: the ID of the row written before the editor opened, deleted again unless the record is saved.
  std::optional<long long> FPredvlozene;
  //! New: the editor has written the record.
  bool FNovyUlozen = false;

 private:
  const TplgTabulkaDef* Tabulka() const { return FKatalog.DefiniceTabulky(FTabulka); }
};

//! The maker's intermediate action set that the warehouse sets derive from.
class TplgAkcePrehledu_Vorkan : public TplgAkcePrehledu {
 public:
  using TplgAkcePrehledu::TplgAkcePrehledu;
};

//! The framework class for action sets of host-side overviews; an external action must not use it.
class TplgAkceOrbenoPrehledu : public TplgAkcePrehledu {
 public:
  using TplgAkcePrehledu::TplgAkcePrehledu;
};

//! Registers an action set class under its catalog name in the process's class registry.
template <class T>
void RegistrujAkce(const std::string& jmeno) {
  RegistrTrid().Registruj<TplgAkcePrehledu, const TplgVytvoreniAkci&>(
      jmeno, std::function<std::unique_ptr<TplgAkcePrehledu>(const TplgVytvoreniAkci&)>(
                 [](const TplgVytvoreniAkci& v) { return std::make_unique<T>(v); }));
}
//! Registers the framework's own classes (idempotent).
void RegistrujAkceFrameworku();

//! Step 10 of a host call for a browse command: creates the action set of the browse, runs the command of
//! the GUID and destroys the set, also on failure. Throws message 60 for an empty GUID.
void SpustPrikazPrehledu(const TOrbeno& H, const TplgKatalog& k, const std::string& guid);
