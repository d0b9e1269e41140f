// The one seam through which every modal dialog of host and plug-in is shown.
#pragma once
#include <functional>
#include <string>

class QDialog;
class QWidget;

#define OBUI_API __attribute__((visibility("default")))

namespace obui {

//! Runs a modal dialog and returns its result (QDialog::Accepted, Rejected or a button code).
using ModalDriver = std::function<int(QDialog& dialog)>;

//! Shows the dialog through the installed driver.
OBUI_API int execModal(QDialog& dialog);
//! Installs a driver (tests, the host's answers, silent mode); returns the previous one.
OBUI_API ModalDriver setModalDriver(ModalDriver driver);
//! The built-in behaviour: exec on a display; headless, print the dialog and cancel it.
OBUI_API int defaultModalDriver(QDialog& dialog);
//! Caption, texts, lists and buttons of a dialog, as a headless run prints them. A secret edit shows a mask
//! instead of its text.
OBUI_API std::string describeDialog(const QDialog& dialog);
//! True for an edit whose text is never to be printed: a password edit (its echo mode hides the text), or
//! one marked with the property "secret" (so it stays hidden when the user chose to see it).
OBUI_API bool isSecretEdit(const QWidget* widget);
//! What is printed instead of a secret text, whatever its length.
inline constexpr const char* secretMask = "********";
//! True when windows can be shown to a person (not the offscreen or minimal platform).
OBUI_API bool hasDisplay();

//! Installs a driver for the lifetime of the object (tests).
class OBUI_API ScopedModalDriver {
 public:
  explicit ScopedModalDriver(ModalDriver driver) : previous_(setModalDriver(std::move(driver))) {}
  ~ScopedModalDriver() { setModalDriver(std::move(previous_)); }
  ScopedModalDriver(const ScopedModalDriver&) = delete;
  ScopedModalDriver& operator=(const ScopedModalDriver&) = delete;

 private:
  ModalDriver previous_;
};

}  // namespace obui
