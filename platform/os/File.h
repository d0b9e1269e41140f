// What the file system tells of a file.
#pragma once
#include <chrono>
#include <optional>
#include <string>

namespace os {

//! The local calendar date of the file's last modification; none when the file cannot be read.
std::optional<std::chrono::year_month_day> localModificationDate(const std::string& path);

}  // namespace os
