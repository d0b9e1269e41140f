// The Czech message dialog, the read-only state of edit controls, progress bars drawn at once, the
// repaint of every window, and the pace at which a long run shows its progress.
#pragma once
#include <QElapsedTimer>
#include <string>

class QProgressBar;
class QWidget;

//! Kind of a message dialog; its caption ends with the kind's Czech word.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
//! Buttons of a message dialog, combined with "|".
enum TMsgDlgBtn : unsigned {
  mbYes = 1,
  mbNo = 2,
  mbOK = 4,
  mbCancel = 8,
  mbAbort = 16,
  mbRetry = 32,
  mbIgnore = 64
};
using TMsgDlgButtons = unsigned;
//! The modal result of a dialog.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7
};

//! A modal message box with Czech caption and button texts; returns the TModalResult of the button.
int ShowMessageDialog(const std::string& zprava, TMsgDlgType typ, TMsgDlgButtons tlacitka);
//! Read-only for edits (with the read-only colour), disabled for buttons, date pickers and the rest.
void SetControlReadOnly(QWidget* control, bool readOnly);
//! Moves the bar to the position (clamped) so that it is drawn at once.
void SetProgressPosition(QProgressBar* bar, int pozice);
//! Repaints every visible top-level window of the application.
void RepaintAllForms();
//! Moves the bar to the position without drawing it at once: it is drawn when pending events go through.
void PosunBezPrekresleni(QProgressBar* bar, int pozice);

//! Whether a person can see the widget: it is shown, on a display (not the offscreen platform), and its
//! window paints.
bool JeVidet(const QWidget* w);
//! A window that runs where nobody can see it (without a display): it is shown as ever, with its events
//! and its widgets' state, but never painted, neither on showing nor on any change.
void NeukazovatNikomu(QWidget* okno);

//! The pace of a long run's updates: a progress bar or a text that changes at every item is shown anew,
//! and pending events go through, at most every `ms` milliseconds rather than at every item.
class TTempoObnovy {
 public:
  explicit TTempoObnovy(int ms = 20) : FMs(ms) {}
  //! True at the first call and whenever the last true one is at least the interval ago.
  bool Ted();

 private:
  int FMs;
  QElapsedTimer FOd;
};
