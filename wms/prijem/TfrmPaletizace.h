// The palletization dialog of a receipt item: the receipt's pallets beside the contents of the chosen one.
#pragma once
#include <memory>
#include <vector>

#include "Paletizace.h"
#include "TfrmPlgPredek_Vorkan.h"

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;

class TfrmPaletizace : public TfrmPlgPredek_Vorkan {
  Q_OBJECT
 public:
  TfrmPaletizace(TOrbeno aOrbeno, long long idPolozky, bool realizovano, bool zobrazitHlasku);
  ~TfrmPaletizace() override;

  //! Shows the palletization of the host's current item modally; always true.
  static bool go(const TOrbeno& aOrbeno, bool realizovano, bool zobrazitHlasku);

  QLabel* lHlaska;
  QSplitter* Splitter1;
  QLabel* lPalety;
  QListWidget* lbPalety;
  QLabel* lObsah;
  QListWidget* lbObsah;
  QPushButton* bNovy;
  QPushButton* bZrusit;
  QPushButton* bTisk;
  QPushButton* bPridat;
  QPushButton* bOdebrat;
  QPushButton* bOK;
  QAction* aNovy;
  QAction* aZrusit;
  QAction* aTisk;
  QAction* aPridat;
  QAction* aOdebrat;

  const prijem::TPaletizace& Model() const { return *FModel; }
  //! The content list of the pallet list's selection, read again (every click or key in the pallet list).
  void lbPaletyClick();

 private:
  void ZobrazPalety();
  void ZobrazObsah();
  std::vector<int> Vybrane(QListWidget* l) const;
  void aNovyExecute();
  void aZrusitExecute();
  void aTiskExecute();
  void aPridatExecute();
  void aOdebratExecute();

  std::unique_ptr<prijem::TPaletizace> FModel;
};
