#include "FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>

namespace com {

namespace {

//! Creates a new file of a unique name beside `target`; O_EXCL never opens an existing name, O_NOFOLLOW never
//! a symbolic link. The mode is 0666 less the umask, as for any new file.
int createBeside(const std::string& target, std::string& name) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%ld.%08x", static_cast<long>(::getpid()), random());
    name = target + suffix;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

void replaceFile(const std::filesystem::path& path, const std::string& content) {
  const std::string target = path.string();
  auto failure = [&](int error) {
    return std::system_error(error, std::generic_category(), "cannot write " + target);
  };
  std::string tmp;
  int fd = createBeside(target, tmp);
  if (fd < 0) throw failure(errno);
  int error = 0;
  for (std::size_t done = 0; !error && done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n >= 0)
      done += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      error = errno;
  }
  // The file it replaces keeps its mode.
  struct stat old = {};
  if (!error && ::stat(target.c_str(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
  if (!error && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (!error && ::rename(tmp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(tmp.c_str());
    throw failure(error);
  }
  // The rename itself lasts once the folder is on the disk too.
  std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace com
