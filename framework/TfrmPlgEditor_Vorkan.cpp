/*
 * Extends the base record editor with a lookup binder and a read-only pass over the data controls.
 * FormCreate builds the binder, OpenAllQueries opens the record, sets the controls and then fills
 * the lookups, and Validace asks the binder once the base has agreed. The base step runs first in
 * each of these overrides.
 */
#include "TfrmPlgEditor_Vorkan.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

#include "THGlob.h"
#include "plgWidgety.h"

TfrmPlgEditor_Vorkan::~TfrmPlgEditor_Vorkan() = default;

void TfrmPlgEditor_Vorkan::FormCreate() {
  TfrmPlgEditor::FormCreate();
  HGlob().NactiHGlob(FOrbeno);
  napojovatko = std::make_unique<TNapoj>(FOrbeno);
}

void TfrmPlgEditor_Vorkan::FormDestroy() {
  TfrmPlgEditor::FormDestroy();
}

bool TfrmPlgEditor_Vorkan::isReadOnly() const {
  return Blokovano() || !LzeMenit();
}

bool TfrmPlgEditor_Vorkan::NovaVetaAndNeBylaZmena() const {
  return FDataSourceEdit.Rezim() == TRezimZaznamu::rzNovy && !BylaZmena();
}

void TfrmPlgEditor_Vorkan::OpenAllQueries() {
  TfrmPlgEditor::OpenAllQueries();
  const bool jenCteni = isReadOnly();
  for (QWidget* w : PageControlEdit->findChildren<QWidget*>()) {
    // Only the data controls; the sheets and their containers stay enabled so that they can be browsed.
    if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractButton*>(w) && !qobject_cast<QComboBox*>(w) &&
        !qobject_cast<QPlainTextEdit*>(w) && !qobject_cast<QTextEdit*>(w) &&
        !qobject_cast<QAbstractSpinBox*>(w))
      continue;
    SetControlReadOnly(w, jenCteni);
  }
  // Runs after the loop has set the data controls; called earlier, whatever an override chose for
  // a control would be overwritten by the loop.
  if (!jenCteni) setForm();
  if (napojovatko) napojovatko->UpdateAndNaplnAll(true, false, false);
}

bool TfrmPlgEditor_Vorkan::Validace() {
  const bool ok = TfrmPlgEditor::Validace();
  return ok && (!napojovatko || napojovatko->AllDataOK());
}
