// A frame embedded in a record editor's sheet: a part of the editor with its own controls that the editor
// attaches on creation, opens and closes with its queries, asks on OK and Storno, and releases at the end.
#pragma once
#include <QWidget>

class TfrmPlgEditor;

class TplgEditFrame : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  //! The editor takes the frame on its creation; the frame initialises itself for it.
  virtual void Pripoj(TfrmPlgEditor* aEditor) { FEditor = aEditor; }
  //! The editor lets the frame go when it is destroyed.
  virtual void Uvolni() { FEditor = nullptr; }
  //! The editor's record was opened (also after moving to another row).
  virtual void Otevri() {}
  //! The editor's record is being closed.
  virtual void Zavri() {}
  //! True when the record may be saved.
  virtual bool Validace() { return true; }
  //! True when the editor may be cancelled.
  virtual bool ValidaceCancel() { return true; }

  TfrmPlgEditor* Editor() const { return FEditor; }

 protected:
  TfrmPlgEditor* FEditor = nullptr;
};
