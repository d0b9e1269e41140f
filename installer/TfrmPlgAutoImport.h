// The offer of new import files at the end of an installation: one check box per group with a new file.
#pragma once
#include <exception>

#include "TfrmPlgPredek.h"
#include "plgAutoImport.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmPlgAutoImport : public TfrmPlgPredek {
  Q_OBJECT
 public:
  //! The form over the new files the import has found.
  explicit TfrmPlgAutoImport(TplgAutoImport& import, QWidget* aOwner = nullptr);

  //! Shows the form modally when a group has a new file; OK processes the check boxes. Returns the result.
  int ShowModalEx();

  QLabel* lInfo;
  QCheckBox* chbTiskForm;
  QCheckBox* chbFiltry;
  QCheckBox* chbOpisy;
  QPushButton* bOK;
  QPushButton* bStorno;

 protected:
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void bOKClick();
  TplgAutoImport& FImport;
  std::exception_ptr FChyba;
};
