// The one handler for errors of the build (catalog and configuration): box "Chyba", then the end of the
// process.
#pragma once
#include <functional>
#include <string>

using TChybaBuilduHandler = std::function<void(const std::string& text)>;

//! Reports a build error through the installed handler; when the handler returns, the process ends.
[[noreturn]] void ChybaBuildu(const std::string& text);
//! Replaces the handler (tests make it throw); returns the previous one.
TChybaBuilduHandler NastavChybaBuilduHandler(TChybaBuilduHandler handler);
//! The standard handler: a message box captioned "Chyba" where a display exists, else stderr.
void StandardniChybaBuildu(const std::string& text);
