// The seam through which the plug-in's record editor form can be answered without a person: tests and the
// host's answers file give the values a user would type, and OK or Cancel. When nobody answers, the form
// is shown as every modal dialog is (ObModal.h).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#ifndef OBUI_API
#define OBUI_API __attribute__((visibility("default")))
#endif

namespace obui {

//! The property that names the record field a data control of the editor edits (a text). The answers file
//! types into a field by that name, as a person types into the control bound to it.
inline constexpr const char* fieldProperty = "obPole";

//! One field of the record as the editor shows it: its name and displayed text (none for Null).
struct EditorField {
  std::string name;
  std::optional<std::string> text;
};

//! The record the editor is opened on.
struct EditorRequest {
  std::string table;  //!< the table the record belongs to
  bool newRecord = false;
  bool readOnly = false;  //!< locked by another user: nothing can be changed
  std::vector<EditorField> fields;
};

//! What the user did: OK with the texts typed into fields (in order), or Cancel.
struct EditorAnswer {
  bool ok = false;
  std::vector<std::pair<std::string, std::string>> typed;
};

//! Answers the editor, or gives no answer (none), so that the form is shown to the user.
using EditorDriver = std::function<std::optional<EditorAnswer>(const EditorRequest&)>;

//! The installed driver's answer; none without a driver or when the driver has no answer.
OBUI_API std::optional<EditorAnswer> answerEditor(const EditorRequest& request);
//! Installs a driver; returns the previous one.
OBUI_API EditorDriver setEditorDriver(EditorDriver driver);

//! Installs a driver for the lifetime of the object: the host substitute answers with it for a run, a test
//! for one case.
class OBUI_API ScopedEditorDriver {
 public:
  explicit ScopedEditorDriver(EditorDriver driver) : previous_(setEditorDriver(std::move(driver))) {}
  ~ScopedEditorDriver() { setEditorDriver(std::move(previous_)); }
  ScopedEditorDriver(const ScopedEditorDriver&) = delete;
  ScopedEditorDriver& operator=(const ScopedEditorDriver&) = delete;

 private:
  EditorDriver previous_;
};

}  // namespace obui
