// The host's own dialogs as windows, for a run on a display: its messages and questions as message boxes, the
// pick window over a browse's rows, and the notice of a host function the substitute does not have.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Database.h"

class QWidget;

namespace host {

//! What a user is shown when no answer is given and a display is there. Each call shows a modal window and
//! returns what the user chose in it.
class HostWindows {
 public:
  virtual ~HostWindows() = default;
  //! `Informace` and `Chyba`: characters of code 1 delimit the parts shown emphasised.
  virtual void information(const std::string& text) = 0;
  virtual void error(const std::string& text) = 0;
  //! `Dotaz`: orbeno::dtAnoNe or dtAnoNeStorno buttons; the orbeno::DotazOdpoved of the button pressed
  //! (closing the window is Storno where offered, else Ne).
  virtual std::int32_t question(const std::string& text, std::int32_t buttons) = 0;
  //! `DotazTriVolby`: 1 yes, 2 no, 0 cancel (also closing the window).
  virtual std::int32_t threeWay(const std::string& text) = 0;
  //! `VyberZaznam` / `VyberZaznamy`: the rows of the browse; the indexes of the rows chosen (none when the
  //! user closes the window without choosing). `searchColumn` is the column the search field filters by
  //! (empty: the first column), `search` the text it starts with, `current` the row chosen at first.
  virtual std::vector<std::size_t> pick(const std::string& title, const ResultSet& rows, bool many,
                                        const std::string& searchColumn, const std::string& search,
                                        std::optional<std::size_t> current) = 0;
  //! A host function that the substitute only names (the backup, function 138), as a notice.
  virtual void notice(const std::string& title, const std::string& text) = 0;
};

//! The windows in Qt; a QApplication must exist while they are shown.
std::unique_ptr<HostWindows> qtHostWindows();

//! The rich text of a host message: HTML-escaped, the parts between characters of code 1 in bold, line
//! breaks (CR, LF or CR LF) as breaks.
std::string hostMessageHtml(const std::string& text);

namespace detail {
enum class Box { Information, Error, Question, QuestionWithCancel, ThreeWay };
//! The message box of a host message or question, built but not shown, for tests and pictures.
QWidget* makeMessageBox(Box kind, const std::string& text);
//! The pick window, built but not shown, for tests and pictures; `chosen` receives the indexes on OK.
QWidget* makePickWindow(const std::string& title, const ResultSet& rows, bool many,
                        const std::string& searchColumn, const std::string& search,
                        std::optional<std::size_t> current, std::vector<std::size_t>* chosen);
}  // namespace detail

}  // namespace host
