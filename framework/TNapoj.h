// The lookup binder of a form: owns the form's bindings of edit fields to host code lists, refills them
// and checks them before a dialog or an editor is confirmed.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "plgOrbeno.h"

class TLocalField;

//! One binding of edit controls to a key value; the code-list bindings derive from it.
class TObjNapoj {
 public:
  TObjNapoj(const TOrbeno& H, std::shared_ptr<TLocalField> pole) : Orbeno(H), fieldID(std::move(pole)) {}
  virtual ~TObjNapoj() = default;
  //! Fills the controls from the key (with the bindings' filters when asked).
  virtual void napln(bool sFiltrem) = 0;
  //! Writes the controls' state to the key, calling the change procedure when asked.
  virtual void update(bool sProcZmena) = 0;
  //! True when the controls hold a valid reference (or nothing at all).
  virtual bool dataOK() = 0;

  TOrbeno Orbeno;
  //! True for code-list bindings, false for plain number bindings.
  bool napojovatko = true;
  std::shared_ptr<TLocalField> fieldID;
};

//! The bindings of one form.
class TNapoj {
 public:
  explicit TNapoj(const TOrbeno& H) : Orbeno(H) {}

  //! Adds a binding; the binder owns it.
  TObjNapoj& Add(std::unique_ptr<TObjNapoj> n);
  void ClearSeznam() { seznam.clear(); }
  std::size_t Pocet() const { return seznam.size(); }
  //! For every binding `update` (number bindings only when asked) and then `napln`.
  void UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem);
  //! Every binding's `dataOK` in order; at the first false the host says "Údaje nejsou korektně zadány.".
  bool AllDataOK();

  TOrbeno Orbeno;
  std::vector<std::unique_ptr<TObjNapoj>> seznam;
};
