// A password as the host holds it: one buffer of its own, never copied or reallocated, wiped when it goes;
// taken out of the process environment before anything else can see it; and core dumps off while held.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace host {

class Secret {
 public:
  //! Room for `capacity` bytes, kept out of swap where the system allows it.
  explicit Secret(std::size_t capacity = 4096);
  ~Secret();
  Secret(Secret&& other) noexcept;
  Secret& operator=(Secret&& other) noexcept;
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;

  //! Adds a byte; false when the buffer is full (nothing is reallocated, so no copy is left behind).
  bool append(char c);
  std::string_view view() const { return {data_, size_}; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  //! Overwrites the bytes and empties it.
  void wipe();

 private:
  //! Wipes and frees the buffer.
  void release();
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

//! The environment variable that may hold the database password.
inline constexpr const char* kPasswordVariable = "ORBENO_DB_PASSWORD";

//! Takes the password out of ORBENO_DB_PASSWORD: its value is copied into a Secret, the environment's own
//! text is overwritten where it lies and the variable removed, so that no child started later, nor a look at
//! the process's environment, finds it. Core dumps are switched off first. nullopt when it is not set.
std::optional<Secret> takePasswordFromEnvironment();

//! Switches core dumps off for the rest of the process (prctl(PR_SET_DUMPABLE, 0) and RLIMIT_CORE 0), so that
//! memory that held a password reaches no core file, and other processes of the user cannot read it.
void keepSecretsFromDumps();

}  // namespace host
