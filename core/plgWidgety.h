// The Czech message dialog, the read-only state of edit controls, progress bars drawn at once, and the
// repaint of every window.
#pragma once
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
