// The warehouse editors' base: host code formats, the lookup binder, controls read-only for a record that
// cannot be changed, and the lookups checked on OK.
#pragma once
#include <memory>

#include "TfrmPlgEditor.h"
#include "plgNapoj.h"

class TfrmPlgEditor_Vorkan : public TfrmPlgEditor {
  Q_OBJECT
 public:
  using TfrmPlgEditor::TfrmPlgEditor;
  ~TfrmPlgEditor_Vorkan() override;

  //! The record is locked by another user or cannot be changed.
  bool isReadOnly() const;
  //! A new record that has not been changed.
  bool NovaVetaAndNeBylaZmena() const;

  std::unique_ptr<TNapoj> napojovatko;

 protected:
  void FormCreate() override;
  void FormDestroy() override;
  void OpenAllQueries() override;
  bool Validace() override;
  //! Enables or disables controls of an editable record; nothing by default.
  virtual void setForm() {}
};
