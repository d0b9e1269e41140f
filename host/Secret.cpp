#include "Secret.h"

#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdlib>

namespace host {

Secret::Secret(std::size_t capacity) : data_(new char[capacity]), capacity_(capacity) {
  ::mlock(data_, capacity_);
}

Secret::~Secret() {
  release();
}

void Secret::release() {
  if (!data_) return;
  explicit_bzero(data_, capacity_);
  ::munlock(data_, capacity_);
  delete[] data_;
  data_ = nullptr;
  size_ = capacity_ = 0;
}

Secret::Secret(Secret&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
  other.data_ = nullptr;
  other.size_ = other.capacity_ = 0;
}

Secret& Secret::operator=(Secret&& other) noexcept {
  if (this != &other) {
    release();
    data_ = other.data_;
    size_ = other.size_;
    capacity_ = other.capacity_;
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  return *this;
}

bool Secret::append(char c) {
  if (size_ >= capacity_) return false;
  data_[size_++] = c;
  return true;
}

void Secret::wipe() {
  if (data_) explicit_bzero(data_, capacity_);
  size_ = 0;
}

void keepSecretsFromDumps() {
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

std::optional<Secret> takePasswordFromEnvironment() {
  char* value = std::getenv(kPasswordVariable);
  if (!value) return std::nullopt;
  keepSecretsFromDumps();
  const std::size_t length = strlen(value);
  Secret secret(length + 1);
  for (std::size_t i = 0; i < length; ++i) secret.append(value[i]);
  // getenv gives the environment's own text: overwritten there, it is gone from the process's environment
  // as it started, which the system shows to others, too.
  explicit_bzero(value, length);
  ::unsetenv(kPasswordVariable);
  return secret;
}

}  // namespace host
