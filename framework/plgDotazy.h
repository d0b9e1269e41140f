// The three small prompts: one number, one text, one yes/no value.
#pragma once
#include <string>

#include "TCisloEdit.h"
#include "TfrmPlgPredek_Vorkan.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

//! What the prompts share: fixed border, one tab "Parametry", "OK" and "Storno" at the bottom right.
class TfrmDotazPredek : public TfrmPlgPredek_Vorkan {
  Q_OBJECT
 public:
  TfrmDotazPredek(TOrbeno aOrbeno, int sirka, int vyska);

  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QPushButton* bOK;
  QPushButton* bStorno;

 protected:
  //! Caption and tab text.
  void NastavTitulek(const std::string& aCapt);
  //! Shows the prompt modally; true when it was confirmed with OK.
  bool Zobraz();
  //! The prompt's own check of its input when OK is pressed; false keeps the prompt open.
  virtual bool KontrolaVstupu() { return true; }
};

class TfrmDotazCisloForm : public TfrmDotazPredek {
  Q_OBJECT
 public:
  explicit TfrmDotazCisloForm(TOrbeno aOrbeno);
  //! Asks for a number, decimals allowed; `aMnoz` is written back on OK only, and a value the user left
  //! alone is given back exactly as it came.
  static bool go(const TOrbeno& aOrbeno, const std::string& aCapt, const std::string& aPrompt, double& aMnoz);

  QLabel* lbl1;
  TCisloEdit* rxclcdthMnozstvi;
};

class TfrmDotazStringForm : public TfrmDotazPredek {
  Q_OBJECT
 public:
  explicit TfrmDotazStringForm(TOrbeno aOrbeno);
  //! Asks for a text of at most `aMaxSize` characters when that is positive; `aStr` is written back on OK
  //! only.
  static bool go(const TOrbeno& aOrbeno, const std::string& aCapt, const std::string& aPrompt,
                 std::string& aStr, int aMaxSize);

  QLabel* lbl1;
  QLineEdit* Edit1;

 protected:
  //! A text longer than the limit (an initial value may be) is reported and keeps the prompt open.
  bool KontrolaVstupu() override;

 private:
  int FMaxSize = 0;
};

class TfrmDotazBitForm : public TfrmDotazPredek {
  Q_OBJECT
 public:
  explicit TfrmDotazBitForm(TOrbeno aOrbeno);
  //! The window's outer size, frame included.
  static constexpr int kSirka = 320, kVyska = 200;
  //! Asks a yes/no value; the box starts unchecked and its state is written to `aBool` on OK only.
  static bool go(const TOrbeno& aOrbeno, const std::string& aCapt, const std::string& aPrompt, bool& aBool);

  QCheckBox* chkCheck;

 protected:
  void showEvent(QShowEvent* e) override;
};
