// The installation dialog: the plug-in's name and version, the gauge over the steps, and the start of the
// installation that the installation driver runs; it ends the host application afterwards so that the new
// version is loaded.
#pragma once
#include <QElapsedTimer>
#include <exception>
#include <string>
#include <vector>

#include "TfrmPlgPredek.h"
#include "TsqAlterForm.h"
#include "plgInstalace.h"
#include "plgRevizeStrom.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TfrmInstalace : public TfrmPlgPredek {
  Q_OBJECT
 public:
  TfrmInstalace(const TOrbeno& H, TplgKatalog& katalog, bool ticha,
                TPluginKonfigBase& konfigurace = Konfigurace(), QWidget* aOwner = nullptr);

  //! Registers the steps, shows the dialog modally (silent: it starts by itself) and returns its modal
  //! result: Accepted when the installation completed. An error that ended the installation propagates.
  int ShowModalEx();
  //! The start button: the installation.
  void bOKClick();
  //! Cancel, Escape: refused while running.
  void reject() override;

  TInstalace& Instalace() { return FInstalace; }
  //! True while the installation runs; closing is refused meanwhile.
  bool Pracuji() const { return FPracuji; }
  //! True when every step and the configuration's own step succeeded.
  bool Dokonceno() const { return FDokonceno; }
  //! The host's text of the statement that stopped a review; empty when none did.
  const std::string& ChybaRevize() const { return FRevize.Chyba(); }
  //! True once the installation was started (the start button, or silent mode by itself).
  bool Spusteno() const { return FSpusteno; }
  //! The closing lines of an installation that did not complete (see ZaverNeuspechu); empty after one that
  //! completed.
  std::vector<std::string> Zaver() const;
  const TSouhrnInstalace& Souhrn() const { return FSouhrn; }
  //! The family that replaces "MS Sans Serif": "Microsoft Sans Serif" when installed, else "Tahoma".
  static QString NahradniPismo();

  QLabel* lHorni;
  QLabel* lKrok;
  QLabel* lSouhrn;
  //! The closing lines of an installation that did not complete; hidden until then.
  QLabel* lZaver;
  QLabel* imgLogo;
  QProgressBar* pbKroky;
  QPushButton* bOK;
  QPushButton* bStorno;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void NastavVzhled(TPluginKonfigBase& konfigurace);

  TOrbeno FOrbeno;
  bool FTicha;
  TSouhrnInstalace FSouhrn;
  TRevizeFormularem FRevize;
  TInstalace FInstalace;
  bool FPracuji = false;
  bool FDokonceno = false;
  bool FSpusteno = false;
  bool FByloOnActivate = false;
  //! The installation ended on a display: the summary waits for the user to close the dialog ("Zavřít").
  bool FCeka = false;
  std::exception_ptr FVyjimka;
  //! The text of the error that ended the installation at once; empty when none did.
  std::string FTextVyjimky;
  QElapsedTimer FCas;
};

//! Ends the host application, as message 35 announces: its main window is closed.
void UkonciHostitele();
