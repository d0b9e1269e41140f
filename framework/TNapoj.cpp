/*
 * Runs a form's bindings in the order they were added, writing a binding's controls to its key
 * before refilling them, and ends the check at the first invalid one.
 */
#include "TNapoj.h"

TObjNapoj& TNapoj::Add(std::unique_ptr<TObjNapoj> n) {
  seznam.push_back(std::move(n));
  return *seznam.back();
}

void TNapoj::UpdateAndNaplnAll(bool UpdatovatFloatField, bool WithProcZmena, bool naplnSFiltrem) {
  for (auto& n : seznam) {
    if (n->napojovatko || UpdatovatFloatField) n->update(WithProcZmena);
    n->napln(naplnSFiltrem);
  }
}

bool TNapoj::AllDataOK() {
  for (auto& n : seznam)
    if (!n->dataOK()) {
      if (Orbeno) Orbeno.Informace("Údaje nejsou korektně zadány.");
      return false;
    }
  return true;
}
