// The translation form: downloads the plug-in's language libraries from the translation portal into a
// folder, or sends the plug-in's own messages to the portal.
#pragma once
#include "TfrmPlgPredek_Vorkan.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

//! Direction of the transfer.
enum TplgSmerPrenosuHlasek { sphNaWeb = 0, sphDoDLL = 1 };

class TfrmPreklady : public TfrmPlgPredek_Vorkan {
  Q_OBJECT
 public:
  TfrmPreklady(QWidget* AOwner, TOrbeno aOrbeno);

  //! Stores the host interface and the direction, shows the folder only for sphDoDLL, shows the form
  //! modally and returns its modal result.
  int ShowModalEx(const TOrbeno& aOrbeno, TplgSmerPrenosuHlasek aSmer);
  //! Creates the form without owner, shows it with ShowModalEx and frees it. When the form was closed after
  //! a transfer that failed (and none succeeded after it), fails with that transfer's text, so that the
  //! command does not end as if it had done its work.
  static int go(const TOrbeno& aOrbeno, TplgSmerPrenosuHlasek aSmer);

  //! The OK button: checks the input, then transfers in the form's direction.
  void bOKClick();
  //! The folder edit's button: a folder-selection dialog, starting at the folder typed.
  void ceCestaButtonClick();

  QFrame* PanelHeslo;
  QLabel* lbHeslo;
  QLineEdit* EditHeslo;
  QCheckBox* chbZobrazitHeslo;
  QFrame* PanelCesta;
  QLabel* lbCesta;
  QLineEdit* ceCesta;
  QAction* ceCestaButton;  //!< the browse button inside the folder edit
  QFrame* PanelVysledek;
  QLabel* lbVysledek;
  QPlainTextEdit* MemoVysledek;
  QFrame* PanelButtons;
  QPushButton* bOK;
  QPushButton* bStorno;

  TOrbeno FOrbeno;
  TplgSmerPrenosuHlasek FSmerPrenosu = sphDoDLL;
  //! The text of the last transfer, when it failed; empty when none failed or one succeeded after it.
  std::string FChybaPrenosu;

 private:
  void Stahni(const std::string& slozka);
  void PridejRadek(const std::string& radek);
};
