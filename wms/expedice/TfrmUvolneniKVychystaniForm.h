// The release of an issue document for picking: the dispatch date and time and the dispatch ramp.
#pragma once
#include <memory>
#include <string>

#include "TfrmPlgPredek_Vorkan.h"
#include "plgNapoj.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class TEditContrN;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;
class QToolButton;

class TfrmUvolneniKVychystaniForm : public TfrmPlgPredek_Vorkan {
  Q_OBJECT
 public:
  //! The ramps offered are the dispatch ramps of the warehouse `aSklad`.
  TfrmUvolneniKVychystaniForm(TOrbeno aOrbeno, const std::string& aSklad);

  //! Shows the dialog; on OK the date-time (date of the date picker, time of the time picker) and the
  //! chosen ramp's location ID are written back and the answer is true.
  ~TfrmUvolneniKVychystaniForm() override;

  static bool go(const TOrbeno& aOrbeno, const std::string& aSklad, com::DateTime& aDatumACasVychystani,
                 long long& aIDUmisteniExpRampy);

  //! The chosen ramp; Null until one is chosen.
  std::shared_ptr<TLocalField> IDUmisteni;

  QTabWidget* PageControl1;
  QLabel* lblDatum;
  QDateEdit* dtpDatum;
  QTimeEdit* dtpCas;
  QGroupBox* gbRampa;
  QLabel* lblKod;
  QLineEdit* cbKod;
  QToolButton* btKod;
  QLabel* lblNazev;
  QLineEdit* cbNazev;
  QToolButton* btNazev;
  QPushButton* bOK;
  QPushButton* bStorno;

  //! The date-time the pickers show.
  com::DateTime DatumACas() const;

 private:
  void bOKClick();
  std::unique_ptr<TEditContrN> FKod, FNazev;
  TObjNapojStandard* FRampa = nullptr;
};
