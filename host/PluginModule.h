// Loads a plug-in module through its exports only, as the host does.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "com/Unknown.h"
#include "orbeno/IOrbeno.h"

namespace host {

//! The module cannot be used: missing, foreign, or without the exports. The host exits with 2.
class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PluginModule {
 public:
  //! `pathOrProgId`: a file path, or a ProgID looked up in the registration store.
  explicit PluginModule(const std::string& pathOrProgId);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  const std::filesystem::path& path() const { return path_; }
  //! The text of PluginGetSysAndClassName and the length it returned.
  std::string sysAndClassName(int* length = nullptr) const;
  //! Names of the six exports and whether each is present.
  std::vector<std::pair<std::string, bool>> exportsPresent() const;
  com::HRESULT registerServer() const;
  com::HRESULT unregisterServer() const;
  //! The plug-in object of the class: class factory, then CreateInstance for IObPlugin3.
  com::ComPtr<orbeno::IObPlugin3> createPlugin(const com::Guid& classId) const;

 private:
  void* symbol(const char* name) const;
  std::filesystem::path path_;
  void* handle_ = nullptr;
};

//! The names of the exported functions every plug-in module has.
extern const char* const kPluginExports[6];

}  // namespace host
