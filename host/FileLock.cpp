#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace host {

namespace {
bool sameFile(int fd, const std::string& path) {
  struct stat open = {};
  struct stat named = {};
  return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}
}  // namespace

FileLock FileLock::lock(const std::string& lockPath, std::chrono::milliseconds wait, bool exclusive) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    // Read-only is enough for flock, so that every user who may write the state may lock it too. Only the
    // writer makes the file; a reader finds none when no writer is there.
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (exclusive ? O_CREAT : 0), 0644);
    if (fd < 0 && errno == ENOENT && !exclusive) return FileLock();
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot lock " + lockPath);
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) {
      // The holder before us removes the file before it lets go; a lock on a removed file guards nothing, so
      // look again (a reader most likely finds none).
      if (sameFile(fd, lockPath)) {
        FileLock lock;
        lock.path_ = lockPath;
        lock.fd_ = fd;
        lock.owner_ = exclusive;
        return lock;
      }
      ::close(fd);
      continue;
    }
    int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK && error != EINTR)
      throw std::system_error(error, std::generic_category(), "cannot lock " + lockPath);
    if (std::chrono::steady_clock::now() >= deadline) throw LockTimeout(lockPath + " is held by another run");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FileLock FileLock::acquire(const std::string& lockPath, std::chrono::milliseconds wait) {
  return lock(lockPath, wait, true);
}

FileLock FileLock::share(const std::string& lockPath, std::chrono::milliseconds wait) {
  return lock(lockPath, wait, false);
}

FileLock::FileLock(FileLock&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), owner_(other.owner_) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    owner_ = other.owner_;
    other.fd_ = -1;
  }
  return *this;
}

FileLock::~FileLock() {
  release();
}

void FileLock::release() {
  if (fd_ < 0) return;
  if (owner_) ::unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
}

}  // namespace host
