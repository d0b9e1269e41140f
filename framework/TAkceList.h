// The result list of long actions: one row per processed item with its state icon, the counts of OK,
// warning and error rows, a progress bar, an interrupt/OK button and the export of the rows as text.
#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <exception>
#include <string>
#include <vector>

#include "TAkceListRadky.h"
#include "plgChyba.h"

class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTableView;
class QToolButton;
class TAkceListModel;
class TPanelStavu;

//! A failure that carries the server's error number (the host's own errors where it reports one).
class EPlgChybaSKodem : public EPlgChyba {
 public:
  EPlgChybaSKodem(const std::string& text, int kod) : EPlgChyba(text), Kod(kod) {}
  int Kod;
};

class TAkceList : public QDialog {
  Q_OBJECT
 public:
  //! Creates and shows the list; each caption of `sloupce` may be followed by a width that makes it visible.
  static TAkceList* CreateAkce(const std::string& ACaption,
                               const std::vector<TAkceListRadky::TPolozkaSloupcu>& sloupce, int min, int max,
                               bool* stop_);
  //! Closes and frees the list in the caller's variable at once and clears the variable.
  static void Kill(TAkceList*& AkceList);
  //! Ends the run and lets the user read the list (unless all went well and `GoWhenAllOK`), then frees it.
  static void setModalAndKill(TAkceList*& AkceList, bool GoWhenAllOK);
  //! The row state for an exception: codes 99992 to 99995 OK, 99996 and 99997 warning, any other code or an
  //! exception without one error.
  static int GetTypChyby(const std::exception& E);

  void AddRadek(int Stav, const std::vector<std::string>& dataS);
  void EditLastRadek(int Stav, const std::vector<int>& sloupce, const std::vector<std::string>& dataS);
  //! Interrupts the action; "_" stands for "Přerušeno uživatelem".
  void Prerusit(int aSloupecForMessageStop, const std::string& aMsg);
  std::string GetDataLastRadek(int sloupec) const { return FRadky.GetDataLastRadek(sloupec); }
  int GetStavLastRadek() const { return FRadky.GetStavLastRadek(); }
  bool IsRuning() const { return FRadky.IsRuning(); }
  bool IsRuningOrWarning() const { return FRadky.IsRuningOrWarning(); }
  bool IsOKOrWarning() const { return FRadky.IsOKOrWarning(); }
  int GetStatistiku(int stav) const { return FRadky.GetStatistiku(stav); }
  void Progres(int p);
  void ProgresPlus();
  //! Asks for a file and writes the rows of the chosen states to it.
  void SaveListView(const TVyberStavu& vyber);
  //! Switches the listing of rows on or off.
  void NastavVypisovani(bool zapnuto);
  bool Vypisovani() const { return FVypisovani; }
  //! The count panels' texts, OK, warning and error.
  QString TextPanelu(int i) const;
  const TAkceListRadky& Radky() const { return FRadky; }

  bool* stop = nullptr;
  bool WantClose = false;
  QPointer<QWidget> form;
  QList<QPointer<QWidget>> WindowList;

  QToolButton* tbSave;
  QMenu* menuSave;
  QToolButton* tbVypisovaniVysledku;
  QTableView* ListView1;
  QLabel* LabelVypisIsDead;
  QProgressBar* ProgressBar1;
  QStatusBar* StatusBar1;
  QPushButton* ButtonOK;
  TAkceListModel* Model;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  TAkceList();
  ~TAkceList() override;
  void ButtonOKClick();
  void PoZmene();
  void UkazPosledni();
  void Zavri();

  TAkceListRadky FRadky;
  TPanelStavu* FPanely[3];
  bool FVypisovani = true;
  bool FModalniVysledek = false;
  bool FPozastaveno = false;
  QElapsedTimer FOdZpracovani;
};
