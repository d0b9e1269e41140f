// What the running process was started with.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace os {

//! The parameters the process was started with, without the program itself.
std::vector<std::string> processArguments();
//! Splits a command line kept as zero-terminated items (the program first) into its parameters,
//! dropping the program.
std::vector<std::string> splitArguments(std::string_view zeroSeparated);

}  // namespace os
