// Where the password of an ODBC connection comes from: ORBENO_DB_PASSWORD, else the terminal without echo.
#pragma once
#include <optional>
#include <string>

#include "OdbcConnectionString.h"

namespace host {

//! ORBENO_DB_PASSWORD when it is set; else, when the connection names a user (UID, or `login`) and the
//! process has a terminal, the answer to a prompt there; else none (the driver connects without one).
std::optional<std::string> connectionPassword(const OdbcConnectionString& connection,
                                              const std::optional<std::string>& login);

//! Writes `prompt` to the terminal `fd`, reads one line with echo switched off and restores the terminal.
//! nullopt when `fd` is no terminal or the input ends before a line.
std::optional<std::string> askPassword(int fd, const std::string& prompt);

}  // namespace host
