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

//! Writes everything or gives the error.
int writeAll(int fd, const std::string& content) {
  for (std::size_t done = 0; done < content.size();) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n >= 0)
      done += static_cast<std::size_t>(n);
    else if (errno != EINTR)
      return errno;
  }
  return 0;
}

}  // namespace

std::filesystem::path replacedPath(const std::filesystem::path& path) {
  std::error_code ec;
  // A chain of links ends in the file (or the place for it) that is written.
  std::filesystem::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, ec))) break;
    std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  std::filesystem::path real = std::filesystem::weakly_canonical(p, ec);
  return ec ? p : real;
}

void replaceFile(const std::filesystem::path& path, const std::string& content, Links links) {
  const std::string target = links == Links::Follow ? replacedPath(path).string() : path.string();
  auto failure = [&](int error) {
    return std::system_error(error, std::generic_category(), "cannot write " + path.string());
  };
  // A device or a pipe takes the content as it comes; renaming over it would replace the device itself.
  struct stat existing = {};
  if (::lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) throw failure(EISDIR);
    int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw failure(errno);
    int error = writeAll(fd, content);
    if (::close(fd) != 0 && !error) error = errno;
    if (error) throw failure(error);
    return;
  }
  std::string tmp;
  int fd = createBeside(target, tmp);
  if (fd < 0) throw failure(errno);
  int error = writeAll(fd, content);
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
  const std::filesystem::path written = target;
  std::filesystem::path folder =
      written.has_parent_path() ? written.parent_path() : std::filesystem::path(".");
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace com
