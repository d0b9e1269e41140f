// An exclusive lock that one process holds on a file for a whole run, kept in a lock file beside it; and the
// shared lock of a reader that waits for such a holder without making a lock file of its own.
#pragma once
#include <chrono>
#include <stdexcept>
#include <string>

namespace host {

//! Another holder kept the lock for longer than the caller would wait.
class LockTimeout : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class FileLock {
 public:
  FileLock() = default;
  //! Locks `lockPath` (created when missing, a symbolic link there refused), waiting at most `wait` for
  //! another holder. Throws LockTimeout when the wait ends, std::system_error when the file cannot be used.
  static FileLock acquire(const std::string& lockPath, std::chrono::milliseconds wait);
  //! Waits at most `wait` until no holder of the exclusive lock `lockPath` remains, and keeps a shared lock
  //! on it while the caller reads: a lock file that exists is locked shared (never created, never removed), a
  //! missing one means nobody writes (held() is false then). Works in a folder the caller cannot write.
  //! Throws LockTimeout when the wait ends, std::system_error when the lock file cannot be used.
  static FileLock share(const std::string& lockPath, std::chrono::milliseconds wait);
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  //! Removes the lock file (an exclusive holder's) and releases the lock.
  ~FileLock();

  bool held() const { return fd_ >= 0; }

 private:
  //! acquire (exclusive) or share, waiting at most `wait`.
  static FileLock lock(const std::string& lockPath, std::chrono::milliseconds wait, bool exclusive);
  void release();
  std::string path_;
  int fd_ = -1;
  //! The lock file is ours to remove: an exclusive holder made it.
  bool owner_ = false;
};

}  // namespace host
