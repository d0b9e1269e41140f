// The base of the plug-in's dialogs: no inherited size limit, centred in the work area of its monitor,
// and minimizing the host application instead of itself.
#pragma once
#include <QDialog>

class TfrmPlgPredek : public QDialog {
  Q_OBJECT
 public:
  //! Design client size 312 x 213; the design's maximum of 800 wide and 600 high is removed on preparation.
  explicit TfrmPlgPredek(QWidget* aOwner = nullptr);

  //! Runs the creation steps once, after the derived dialog has set itself up (before the first showing).
  void Priprav();
  //! Left and top that centre a form of this size in the work area (division truncating toward zero).
  static QPoint StredVOblasti(const QRect& oblast, const QSize& velikost);

 protected:
  //! The creation steps of the form; derived forms call the base first.
  virtual void FormCreate();
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;
  //! Centres the form in the work area of its monitor (of the primary screen when it has none yet).
  void Vycentruj();

 private:
  bool FPripraveno = false;
};
