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
//! The item data role by which a row of a result list tells its state for the print (Qt::UserRole + 1):
//! 0 ok, 1 warning, 2 error, 3 running; the window shows it as the row's icon.
inline constexpr int rowStateRole = 0x0100 + 1;
//! The name of a row state in the print: "ok", "warning", "error", "running"; empty for any other.
OBUI_API const char* rowStateName(int state);
//! The property by which a widget that draws a total tells it to the print ("error: 2").
inline constexpr const char* totalProperty = "obSouhrn";
//! True when windows can be shown to a person (not the offscreen or minimal platform).
OBUI_API bool hasDisplay();

//! Installs a driver for the lifetime of the object: the host substitute answers with it for a run, a test
//! for one case.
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
