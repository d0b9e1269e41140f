// Replacing a file's content as a whole: a reader sees the old content or the new one, never a part.
#pragma once
#include <filesystem>
#include <string>
#include <system_error>

#include "Api.h"

namespace com {

//! What replaceFile does when `path` is a symbolic link.
enum class Links {
  //! The link itself is replaced by the new file.
  Replace,
  //! The file the link names is replaced where it lives, and the link stays (as a shell's > writes).
  Follow,
};

//! Writes `content` to a new file of a unique name beside `path` (created exclusively, so a planted link is
//! never followed), flushes it to the disk and renames it onto `path`. The new file keeps the mode of the
//! file it replaces (a new one gets 0666 less the umask). A `path` that is a device or a pipe is written
//! into, never renamed over. On failure the temporary file is removed and std::system_error carries the
//! cause ("cannot write PATH: cause"), also for a device that refuses the content (a full disk).
OBCOM_API void replaceFile(const std::filesystem::path& path, const std::string& content,
                           Links links = Links::Replace);

//! Where replaceFile with Links::Follow writes `path`: the file its links lead to (when they lead to one that
//! exists or to a folder that does), else `path`.
OBCOM_API std::filesystem::path replacedPath(const std::filesystem::path& path);

}  // namespace com
