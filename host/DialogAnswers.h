// How orbeno-host answers a plug-in dialog from the answers file: field values typed in, then a button.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "Answers.h"

class QDialog;

namespace host {

//! Puts the values into the dialog's fields found by object name (edits and choices take texts, number
//! edits numbers, check boxes true or false); returns an error text for a field it cannot fill, else "".
std::string fillDialogFields(QDialog& dialog, const nlohmann::json& fields);
//! Answers the dialog with the next answer for it (printed with the dialog), else with the default
//! (headless: printed and cancelled).
int answerDialog(Answers& answers, QDialog& dialog);

}  // namespace host
