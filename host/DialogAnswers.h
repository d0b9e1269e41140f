// How orbeno-host answers a plug-in dialog from the answers file: field values typed in, then a button.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Answers.h"
#include "Transcript.h"
#include "ui/ObEditor.h"

class QDialog;

namespace host {

//! Puts the values into the dialog's fields found by object name (edits and choices take texts, number
//! edits numbers, check boxes true or false); returns an error text for a field it cannot fill, else "".
std::string fillDialogFields(QDialog& dialog, const nlohmann::json& fields);
//! Answers the dialog with the next answer for it (printed with the dialog), else with the default
//! (headless: printed and cancelled). The fields are typed into as a person types (key by key, then the field
//! is left), a script review's named lines are unchecked, and the button is pressed.
int answerDialog(Answers& answers, QDialog& dialog);
//! What answers of the run did not do since the last call: one text for each editor that an "Editor" answer's
//! OK left open (its own checks refused what was typed), which the host then closed with cancel.
std::vector<std::string> takeAnswersNotTaken();
//! The record editor's "Editor" answer: recorded in the transcript and kept for the editor form, which is
//! then shown through the modal seam and answered by `answerDialog` (typed fields, then OK or Storno), so
//! that the form's own bindings and checks apply as they do on screen. Always returns none (the form is to be
//! shown).
std::optional<obui::EditorAnswer> holdEditorAnswer(Answers& answers, Transcript& transcript,
                                                   const obui::EditorRequest& request);

}  // namespace host
