// Answers for the host's questions and the plug-in's dialogs, from the --answers file.
#pragma once
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace host {

/// The file is one JSON object:
///   "Dotaz", "DotazTriVolby", "VyberZaznam", "VyberZaznamy", "ImportSouboru", "Tisk", "Editor": arrays of
///   answers, used in order (see HostSession for each operation's answer and its default), each one the host
///   could give: Dotaz 0, 1 or 2; DotazTriVolby and Tisk whole numbers of 32 bits; VyberZaznam
///   {"value": v} or {} (no choice); VyberZaznamy texts; ImportSouboru true or false;
///   "NazevAtributu", "KonverzeAtributu" ("Table.Attribute"), "TextOrbenou" (a number): objects from
///   argument to text;
///   "Editor": the plug-in's record editor, each {"ok": true, "fields": {"Name": "typed text", ...}} (OK
///   after typing the texts into the named fields) or {"ok": false} (Cancel); unanswered: Cancel;
///   "dialogs": an object from a dialog's object name or caption to an array of answers, each
///   "accept", "reject" or a button's text, or an object {"fields": {NAME: value, ...}, "button": text}
///   whose values are typed into the dialog's fields (by object name: a text for an edit or a choice, a
///   number for a number edit, true or false for a check box, a list of texts for a list: the entries
///   selected) before the button is pressed; a script review's answer may also list "uncheck": the captions
///   (or unique prefixes) of the lines to leave out. An answer with fields may leave out the button: it
///   presses none. A dialog that an answer left open takes the next answer queued for it, as a person goes
///   on working in it; with none left it is closed with cancel.
//! One answer for a dialog: the values to put into its fields, the lines to uncheck, then the button to
//! press.
struct DialogAnswer {
  DialogAnswer() = default;
  DialogAnswer(nlohmann::json fields_, std::string button_, std::vector<std::string> uncheck_ = {})
      : fields(std::move(fields_)), button(std::move(button_)), uncheck(std::move(uncheck_)) {}

  nlohmann::json fields = nlohmann::json::object();
  std::string button;
  std::vector<std::string> uncheck;
  //! The button must close the dialog for the answer to be done (an editor's OK saves the record); a dialog
  //! that stays open after it did not take the answer.
  bool mustClose = false;
};

class Answers {
 public:
  Answers() = default;
  static Answers fromFile(const std::string& path);
  static Answers fromJson(const nlohmann::json& j, const std::string& source = "answers");

  //! The next queued answer of an operation, if any.
  std::optional<nlohmann::json> next(const std::string& op);
  //! The text an operation answers for an argument, if any.
  std::optional<std::string> lookup(const std::string& op, const std::string& key) const;
  //! The next answer for a dialog, by object name first, then by caption.
  std::optional<std::string> nextDialog(const std::string& objectName, const std::string& caption);
  //! The same with the field values of the answer.
  std::optional<DialogAnswer> nextDialogAnswer(const std::string& objectName, const std::string& caption);

  //! Queues an answer; throws std::invalid_argument for one the host could not give.
  void push(const std::string& op, nlohmann::json answer);
  void pushDialog(const std::string& key, const std::string& answer) {
    dialogs_[key].push_back({nlohmann::json::object(), answer});
  }
  void pushDialog(const std::string& key, DialogAnswer answer) { dialogs_[key].push_back(std::move(answer)); }

  //! Keeps the answer of the record editor that is about to be shown, for the editor form itself.
  void holdEditorAnswer(DialogAnswer answer);
  //! The answer kept for the record editor, once; none when nothing is kept.
  std::optional<DialogAnswer> takeEditorAnswer();

 private:
  std::map<std::string, std::deque<nlohmann::json>> queues_;
  std::map<std::string, std::map<std::string, std::string>> maps_;
  std::map<std::string, std::deque<DialogAnswer>> dialogs_;
  std::optional<DialogAnswer> heldEditor_;
};

}  // namespace host
