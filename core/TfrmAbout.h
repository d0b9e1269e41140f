// The about box: the plug-in's identity and versions in a list, its logo, and the optional pages of the
// technical description and the version history.
#pragma once
#include <QDialog>
#include <QImage>
#include <vector>

#include "plgKonfig.h"
#include "plgOPluginu.h"
#include "plgOrbeno.h"

class QAction;
class QKeyEvent;
class QLabel;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

class TfrmAbout : public QDialog {
  Q_OBJECT
 public:
  //! The form of a configuration; the logo is the installation dialog's picture (the configuration's logo,
  //! else the default one when none is given).
  explicit TfrmAbout(const TPluginKonfigBase& konfigurace, QWidget* aOwner = nullptr, QImage logo = {});

  //! Fills the form for the host's versions and the installed version, and shows it modally.
  int ShowModalEx(const TOrbeno& H, const std::string& instalovana, bool zmenyOK);
  //! Fills the list, the caption and the memos; hides the pages whose text is empty.
  void Napln(const TOrbeno& H, const std::string& instalovana, bool zmenyOK);
  //! Copies the list to the clipboard: caption, tab and value per row, rows joined by "\r\n".
  void bCopyClick();
  //! The rows the list shows.
  const std::vector<TRadekInfo>& Radky() const { return FRadky; }

  QTabWidget* PageControlMain;
  QWidget* tsInfo;
  QWidget* tsLogo;
  QWidget* tsTechPopis;
  QWidget* tsHistorieVerzi;
  QLabel* PaintBoxInfo;
  QTableView* LV_Info;
  QPushButton* bCopy;
  QLabel* ImageLogoAbout;
  QPlainTextEdit* MemoTechPopis;
  QPlainTextEdit* MemoHistorieVerzi;
  QPushButton* bOK;
  QAction* A_Zalozka1;
  QAction* A_Zalozka2;
  QAction* A_Zalozka3;
  QAction* A_Zalozka4;

 protected:
  bool eventFilter(QObject* objekt, QEvent* udalost) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void NaplnSeznam();
  void LV_InfoDblClick(const QModelIndex& index);
  void A_ZalozkaExecute(int tag);

  const TPluginKonfigBase& FKonfigurace;
  QStandardItemModel* FModel;
  std::vector<TRadekInfo> FRadky;
};

//! The picture of the installation dialog and the about box when the configuration has no logo.
QImage VychoziLogoPluginu();
