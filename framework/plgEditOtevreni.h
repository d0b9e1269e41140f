// How the standard actions open a record editor: the editor form classes that catalogs name, the editor
// laid out from the table's fields for a browse without a class of its own, and the showing of the form
// through the editor seam (answered by tests and the host's answers file) or as a modal window.
#pragma once
#include <memory>
#include <string>

#include "plgOrbeno.h"
#include "plgTridy.h"
#include "plgZaznam.h"

class QWidget;
class TfrmPlgEditor;
class TplgAkcePrehledu;

//! What an editor form is created with.
struct TplgVytvoreniEditoru {
  QWidget* Owner = nullptr;
  TOrbeno Orbeno;
  TplgAkcePrehledu* Akce = nullptr;
  TplgQuery* Zaznam = nullptr;
};

//! Registers an editor form class under the name a catalog gives it.
template <class T>
void RegistrujEditor(const std::string& jmeno) {
  RegistrTrid().Registruj<TfrmPlgEditor, const TplgVytvoreniEditoru&>(
      jmeno, std::function<std::unique_ptr<TfrmPlgEditor>(const TplgVytvoreniEditoru&)>(
                 [](const TplgVytvoreniEditoru& v) {
                   return std::make_unique<T>(v.Owner, v.Orbeno, v.Akce, *v.Zaznam);
                 }));
}

//! The editor of the class `trida` when it is registered as one; otherwise the warehouse editors' base
//! with one labelled control per field of the table that a user edits, captioned with the table's name.
std::unique_ptr<TfrmPlgEditor> VytvorEditor(const std::string& trida, const TplgVytvoreniEditoru& v,
                                            const TplgTabulkaDef& tabulka);
//! Shows the opened form: an answer of the editor seam types its texts and presses OK or Storno; without
//! one the form is a modal window. Whatever answered it, the form's closing rules decide the result, and
//! a form that they keep open is closed without asking. Returns the form's result.
int ZobrazEditor(TfrmPlgEditor& f, const std::string& tabulka);
//! The standard actions' editor: the form of the action set's editor class on the record; true for OK.
bool OtevriEditorPrehledu(TplgAkcePrehledu& akce, const TplgTabulkaDef& tabulka, TplgQuery& zaznam,
                          bool& zmena);
