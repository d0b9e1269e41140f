// Replacing a file's content as a whole: a reader sees the old content or the new one, never a part.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "Api.h"

namespace com {

//! Writes `content` to a new file of a unique name beside `path` (created exclusively, so a planted link is
//! never followed), flushes it to the disk and renames it onto `path`. The new file keeps the mode of the
//! file it replaces (a new one gets 0666 less the umask). On failure the temporary file is removed and
//! std::system_error carries the cause ("cannot write PATH: cause").
OBCOM_API void replaceFile(const std::filesystem::path& path, const std::string& content);

}  // namespace com
