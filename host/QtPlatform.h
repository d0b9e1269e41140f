// What orbeno-host settles with Qt around its application: the platform (a display that answers, else off
// screen), the platform's chatter kept off the user's terminal, and Qt's own dialogs in the user's language.
#pragma once
#include <ostream>
#include <string>

class QTranslator;

namespace host {

//! Before the QApplication exists: without QT_QPA_PLATFORM, runs off screen when there is no display or when
//! the X display named by DISPLAY does not answer (a notice on `notices` says so); a Wayland display is taken
//! as it is.
void prepareQtPlatform(std::ostream& notices);

//! Whether the X display `display` (":0", "host:1.0", "unix:2") accepts a connection now.
bool xDisplayAnswers(const std::string& display);

//! Keeps the platform's own notes to developers ("This plugin does not support propagateSizeHints()" and
//! the like) off the terminal; every other Qt message is printed as before.
void quietQtPlatformChatter();

//! Whether a Qt message is platform chatter that the user has no use for.
bool isQtPlatformChatter(const std::string& message);

//! Loads Qt's translations of its own dialogs (file dialogs, folder choice, standard buttons) for the
//! host language number `language` (0 and 1 Czech, 4 Slovak; others keep Qt's English); the translator
//! installed (owned by the application), or null when none was loaded.
QTranslator* loadQtTranslations(int language);

}  // namespace host
