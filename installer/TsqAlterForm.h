// The script review form: the batch as a tree of changes for the person to confirm, the check boxes that
// leave single change lines out, the backup offer, and the run of the confirmed statements with its progress.
#pragma once
#include <QPixmap>
#include <string>
#include <vector>

#include "TfrmPlgPredek.h"
#include "plgOrbeno.h"
#include "plgRevize.h"
#include "plgRevizeStrom.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStackedLayout;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

class TsqAlterForm : public TfrmPlgPredek {
  Q_OBJECT
 public:
  //! A review of `davka`; `souhrn`, when given, counts what ran. Silent: the form runs the script by itself.
  TsqAlterForm(QWidget* aOwner, const TOrbeno& H, TRevize& davka, bool ticha,
               TSouhrnInstalace* souhrn = nullptr);

  //! Shows the form modally (silent: runs by itself); Accepted when the whole script ran.
  int Ukaz();

  //! Alt+C: shows the check boxes of the change lines and "Odznač vše".
  void ZobrazZaskrtavani();
  //! "Odznač vše": unchecks every change line.
  void OdznacVse();
  //! The backup button: the host's function 138 for the current database.
  void bZalohovaniClick();
  //! The show-SQL command on the current node.
  void UkazSQL();
  //! The execute button.
  void bProvestClick();
  //! Cancel, Escape: refused while running.
  void reject() override;

  //! True while the statements run; closing is refused meanwhile.
  bool Bezi() const { return FBezi; }
  //! The host's text of the statement that stopped the run; empty when none did.
  const std::string& Chyba() const { return FChyba; }
  //! The statement that stopped the run (its place from 1 among those that ran, their number, its text).
  const TChybnyPrikaz& ChybnyPrikaz() const { return FChybnyPrikaz; }
  //! The tree node of a node of the model, in the model's order.
  QTreeWidgetItem* Uzel(std::size_t i) const { return FPolozky.at(i); }
  const std::vector<TUzelRevize>& Model() const { return FModel; }

  QLabel* lHorni;
  QLabel* lOtazka;
  QLabel* lZaloha;
  QLabel* lVerze;
  //! How to leave single lines out (Alt+C, Ctrl+D).
  QLabel* lNapoveda;
  QTreeWidget* tvZmeny;
  QWidget* pZaloha;
  QProgressBar* pbPrubeh;
  QPlainTextEdit* mPrikaz;
  QPushButton* bZalohovani;
  QPushButton* bOdznacVse;
  QPushButton* bProvest;
  QPushButton* bStorno;
  QAction* aUkazSQL;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // The parts of the form, made in this order by the constructor.
  void VytvorStrom();
  void NaplnStrom(const TRevize& davka);
  void VytvorZalohuAPrubeh();
  void VytvorTlacitka();
  void Rozvrhni();
  void Propoj();
  void PovolUkazSQL();

  TOrbeno FOrbeno;
  TRevize& FDavka;
  bool FTicha;
  TSouhrnInstalace* FSouhrn;
  QStackedLayout* FPrekryv;
  std::vector<TUzelRevize> FModel;
  std::vector<QTreeWidgetItem*> FPolozky;
  //! The database-change symbol painted at 16, 1, drawn at the first paint.
  QPixmap FSymbolDatabaze;
  bool FZaskrtavani = false;
  bool FBezi = false;
  bool FByloOnActivate = false;
  std::string FChyba;
  TChybnyPrikaz FChybnyPrikaz;
};

//! The review of the installer's batches in the review form.
class TRevizeFormularem : public IRevizeSkriptu {
 public:
  TRevizeFormularem(QWidget* vlastnik, const TOrbeno& H, bool ticha, TSouhrnInstalace* souhrn = nullptr)
      : FVlastnik(vlastnik), FOrbeno(H), FTicha(ticha), FSouhrn(souhrn) {}
  //! Shows the batch in the form, which runs it; true when it ran completely.
  bool Proved(const TOrbeno& H, TRevize& davka) override;
  //! The form decides and runs in one: confirming alone runs the batch as `Proved` does.
  bool Potvrd(TRevize& davka) override { return Proved(FOrbeno, davka); }
  //! The host's text of the statement that stopped the last batch; empty when none did.
  const std::string& Chyba() const { return FChyba; }
  //! The statement that stopped the last batch; Poradi 0 when none did.
  const TChybnyPrikaz& ChybnyPrikaz() const { return FChybnyPrikaz; }

 private:
  QWidget* FVlastnik;
  TOrbeno FOrbeno;
  bool FTicha;
  TSouhrnInstalace* FSouhrn;
  std::string FChyba;
  TChybnyPrikaz FChybnyPrikaz;
};
