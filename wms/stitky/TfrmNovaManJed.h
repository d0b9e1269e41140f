// A new handling unit for goods in stock: the batch of the stock record and the quantity in the box.
#pragma once
#include <memory>
#include <string>

#include "TfrmPlgPredek_Vorkan.h"
#include "plgNapoj.h"

class QLabel;
class TEditContrN;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

class TfrmNovaManJed : public TfrmPlgPredek_Vorkan {
  Q_OBJECT
 public:
  //! The batches offered are those of the stock record `idStavSkladu`.
  TfrmNovaManJed(TOrbeno aOrbeno, long long idStavSkladu);

  //! Asks until the quantity is above 0 ("Množství musí být větší jak 0." and the dialog again with the
  //! entered values) or the user cancels; true with the chosen batch name (may be empty) and the quantity.
  ~TfrmNovaManJed() override;

  static bool go(const TOrbeno& aOrbeno, long long idStavSkladu, std::string& aNazevSarze, double& aMnozstvi);

  //! The chosen batch (`TabVyrCS.ID`); Null for none.
  std::shared_ptr<TLocalField> IDVyrCS;

  QTabWidget* PageControl1;
  QLabel* lblSarze;
  QLineEdit* cbSarze;
  QToolButton* btSarze;
  QLabel* lblMnozstvi;
  QLineEdit* edtMnozstvi;
  QPushButton* bOK;
  QPushButton* bStorno;

 private:
  std::unique_ptr<TEditContrN> FSarze;
  TObjNapojStandard* FNapoj = nullptr;
};
