// The progress window of long actions: one or two texts, up to two bars and an interrupt button; the
// action owns the interrupt flag and polls it.
#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <string>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TAkce : public QDialog {
  Q_OBJECT
 public:
  //! Text only (kind 0, bar range 0 to 100).
  static TAkce* CShow0(const std::string& aLabel1, bool* aStop);
  //! One bar (kind 1) with the range aMin to aMax.
  static TAkce* CShow1(const std::string& aLabel1, int aMin, int aMax, bool* aStop, bool aWaitOnEnd,
                       bool aZobrazForLabel1_NzN);
  //! Two bars and two texts (kind 2); the first bar gets the range and waits on its end.
  static TAkce* CShow2(const std::string& aLabel1, const std::string& aLabel2, int aMin, int aMax,
                       bool* aStop, bool aZobrazForLabel1_NzN);
  //! Closes and frees the window in the caller's variable and clears it; nothing for an empty variable.
  static void Kill(TAkce*& akce);

  //! An empty text keeps the current one.
  void SetProgres1(int min1, int max1, const std::string& txt);
  void SetProgres2(int min2, int max2, const std::string& txt);
  void Progres1(int p, const std::string& txt);
  void Progres2(int p, const std::string& txt);
  //! Sets the first text as given.
  void ProgresTxt(const std::string& txt);
  int GetProges1() const;
  int GetProges2() const;
  //! Pause and resume the first bar when it runs endless (marquee).
  void ClockStop();
  void ClockGo();
  //! The first text as shown: with the step counter " (n/m)" while the bar is below its maximum.
  static QString TextSPocitadlem(const QString& text, bool zobrazit, int pozice, int maximum);

  int FTyp = 0;
  bool* FStop = nullptr;
  bool FWantClose = false;
  QPointer<QWidget> FForm;
  bool FWaitOnEnd = false;
  bool FZobrazForLabel1_NzN = false;
  QList<QPointer<QWidget>> FWindowList;
  QString FTextOfLabel1;

  QFrame* Panel1;
  QLabel* ImageIQ;
  QLabel* Label1;
  QProgressBar* ProgressBar1;
  QLabel* Label2;
  QProgressBar* ProgressBar2;
  QPushButton* Button1;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  TAkce();
  static TAkce* Vytvor(int typ, const std::string& l1, const std::string& l2, int min, int max, bool* stop,
                       bool waitOnEnd, bool zobraz);
  void Rozvrhni();
  void ObnovText1();
  void Button1Click();
  void Dokonci();
  bool FHodiny = false;
  bool FHodinyStoji = false;
};
