// Loading shared libraries at run time, looking up their exports, and finding the file of a module.
#pragma once
#include <filesystem>
#include <string>

namespace os {

//! Loads a shared library with its symbols bound at once and kept to itself; null when it cannot be
//! loaded, with the system's reason in `error`.
void* openLibrary(const std::string& path, std::string& error);
//! The address of an export of the library; null when it has none of that name, with the system's
//! reason in `error`.
void* librarySymbol(void* library, const char* name, std::string& error);
//! Unloads a library that `openLibrary` loaded; null is ignored.
void closeLibrary(void* library);

//! The absolute path of the module (shared library or program) whose code or data holds the address;
//! empty when the system cannot tell.
std::filesystem::path modulePath(const void* address);

}  // namespace os
