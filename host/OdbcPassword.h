// Where the password of an ODBC connection comes from when the environment gave none: the terminal,
// without echo.
#pragma once
#include <optional>
#include <string>

#include "OdbcConnectionString.h"
#include "Secret.h"

namespace host {

//! When the connection names a user (UID, or `login`) and the process has a terminal, the answer to a
//! prompt there; else none (the driver connects without one). Core dumps are off before it is asked.
std::optional<Secret> askConnectionPassword(const OdbcConnectionString& connection,
                                            const std::optional<std::string>& login);

//! Writes `prompt` to the terminal `fd`, reads one line with echo switched off and restores the terminal.
//! nullopt when `fd` is no terminal, the input ends before a line or the line does not fit the Secret.
std::optional<Secret> askPassword(int fd, const std::string& prompt);

}  // namespace host
