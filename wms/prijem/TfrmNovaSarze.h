// The new-batch dialog of a receipt item: batch name, supplier's batch, number of boxes and quantity per box.
#pragma once
#include <optional>
#include <string>

#include "NovaSarze.h"
#include "TfrmPlgPredek_Vorkan.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TfrmNovaSarze : public TfrmPlgPredek_Vorkan {
  Q_OBJECT
 public:
  //! `mj` is shown beside the quantity; `zbyva` limits the total (none: no limit).
  TfrmNovaSarze(TOrbeno aOrbeno, const std::string& mj, std::optional<double> zbyva);

  //! Asks for a new batch of the host's current item; true when confirmed with values that pass the checks,
  //! which are then written back.
  static bool go(const TOrbeno& aOrbeno, std::string& aCisloSarze, std::string& aSarzeDodavatele,
                 long long& aPocetVBaleni, double& aMnozstvi);

  QTabWidget* PageControl1;
  QWidget* tsKrabice;
  QLabel* lCisloSarze;
  QLineEdit* eCisloSarze;
  QLabel* lSarzeDodavatele;
  QLineEdit* eSarzeDodavatele;
  QLabel* lPocetVBaleni;
  QLineEdit* ePocetVBaleni;
  QLabel* lMnozstvi;
  QLineEdit* eMnozstvi;
  QLabel* lMJ;
  QPushButton* bOK;
  QPushButton* bStorno;

  //! Shows the values (numbers in the user's locale).
  void NastavHodnoty(const std::string& cislo, const std::string& dodavatel, long long pocet,
                     double mnozstvi);
  //! The entered values, numbers read in the user's locale (empty when they are not numbers).
  prijem::TNovaSarzeVstup Vstup() const;

 private:
  void bOKClick();
  std::optional<double> FZbyva;
};
