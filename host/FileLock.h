// An exclusive lock that one process holds on a file for a whole run, kept in a lock file beside it.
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
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  //! Removes the lock file and releases the lock.
  ~FileLock();

  bool held() const { return fd_ >= 0; }

 private:
  void release();
  std::string path_;
  int fd_ = -1;
};

}  // namespace host
