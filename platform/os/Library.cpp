/*
 * Wraps the dynamic loader, turning its pending error into a string for the caller, and finds a
 * module's file from an address inside it.
 */
#include "Library.h"

#include <dlfcn.h>

#include <string_view>
#include <system_error>

namespace os {

namespace {
std::string lastError() {
  // dlerror gives null when nothing is pending, and a std::string must not be built from null.
  const char* e = dlerror();
  return e ? e : "";
}
}  // namespace

void* openLibrary(const std::string& path, std::string& error) {
  // Clears an error left by an earlier call, so that lastError reports this one.
  dlerror();
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) error = lastError();
  return h;
}

void* librarySymbol(void* library, const char* name, std::string& error) {
  dlerror();
  void* f = dlsym(library, name);
  if (!f) error = lastError();
  return f;
}

void closeLibrary(void* library) {
  if (library) dlclose(library);
}

std::filesystem::path modulePath(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) && info.dli_fname &&
      std::string_view(info.dli_fname).find('/') != std::string_view::npos)
    return std::filesystem::absolute(info.dli_fname).lexically_normal();
  // The main program may be named without its folder; the process knows its own file.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

}  // namespace os
