#include "PluginModule.h"

#include <dlfcn.h>

#include <vector>

#include "com/ErrorInfo.h"
#include "com/Registry.h"

namespace host {

const char* const kPluginExports[6] = {"DllGetClassObject",        "DllCanUnloadNow",
                                       "DllRegisterServer",        "DllUnregisterServer",
                                       "PluginGetSysAndClassName", "PluginReadyForSilentInstall"};

namespace {
// "plugin.so" and "./plugin" count as paths; "Vendor.Plugin" does not.
bool looksLikePath(const std::string& s) {
  return s.find('/') != std::string::npos || (s.size() > 3 && s.substr(s.size() - 3) == ".so");
}
}  // namespace

PluginModule::PluginModule(const std::string& pathOrProgId) {
  // The existence test also accepts a bare file name without the suffix, so a file in the current
  // directory wins over a ProgID of the same name.
  if (looksLikePath(pathOrProgId) || std::filesystem::exists(pathOrProgId)) {
    path_ = pathOrProgId;
  } else {
    std::optional<com::ClassRegistration> reg;
    try {
      reg = com::Registry().findByProgId(pathOrProgId);
    } catch (const com::RegistryError& e) {
      throw ModuleError(e.what());
    }
    if (!reg)
      throw ModuleError("the ProgID " + pathOrProgId + " is not registered in " +
                        com::Registry::defaultPath().string());
    path_ = reg->modulePath;
  }
  if (!std::filesystem::exists(path_))
    throw ModuleError("plug-in module " + path_.string() + " does not exist");
  // The absolute path contains a slash, which keeps dlopen from searching the library directories
  // for a bare name. RTLD_NOW makes unresolved symbols fail here instead of at a later call.
  handle_ = dlopen(std::filesystem::absolute(path_).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw ModuleError("plug-in module " + path_.string() + " cannot be loaded: " + dlerror());
  // PluginReadyForSilentInstall is optional; a module without it loads, and exportsPresent reports
  // it as false.
  for (const char* name : kPluginExports)
    if (name != std::string("PluginReadyForSilentInstall") && !symbol(name))
      throw ModuleError("plug-in module " + path_.string() + " lacks the export " + name);
}

PluginModule::~PluginModule() {
  if (handle_) dlclose(handle_);
}

void* PluginModule::symbol(const char* name) const {
  return dlsym(handle_, name);
}

std::vector<std::pair<std::string, bool>> PluginModule::exportsPresent() const {
  std::vector<std::pair<std::string, bool>> out;
  for (const char* name : kPluginExports) out.emplace_back(name, symbol(name) != nullptr);
  return out;
}

std::string PluginModule::sysAndClassName(int* length) const {
  auto fn = reinterpret_cast<orbeno::PluginGetSysAndClassNameFn>(symbol("PluginGetSysAndClassName"));
  // The caller asks for the length first, then for the text.
  int n = fn(nullptr);
  if (length) *length = n;
  // One byte more than the reported length leaves room for a terminator: a length of 5 gives a
  // buffer of 6 and a returned string of 5.
  std::vector<char> buf(static_cast<std::size_t>(n) + 1, '\0');
  fn(buf.data());
  return std::string(buf.data(), static_cast<std::size_t>(n));
}

com::HRESULT PluginModule::registerServer() const {
  return reinterpret_cast<orbeno::DllRegisterServerFn>(symbol("DllRegisterServer"))();
}
com::HRESULT PluginModule::unregisterServer() const {
  return reinterpret_cast<orbeno::DllUnregisterServerFn>(symbol("DllUnregisterServer"))();
}

// The object's code lives in the loaded module, so release the returned pointer before this
// PluginModule is destroyed and closes the library.
com::ComPtr<orbeno::IObPlugin3> PluginModule::createPlugin(const com::Guid& classId) const {
  auto get = reinterpret_cast<orbeno::DllGetClassObjectFn>(symbol("DllGetClassObject"));
  com::ComPtr<com::IClassFactory> factory;
  com::HRESULT hr = get(&classId, &com::IID_IClassFactory, factory.putVoid());
  if (com::Failed(hr))
    throw ModuleError("the module has no class " + classId.toString() + ": " + com::FailureText(hr));
  com::ComPtr<orbeno::IObPlugin3> plugin;
  hr = factory->CreateInstance(nullptr, orbeno::IID_IObPlugin3, plugin.putVoid());
  if (com::Failed(hr))
    throw ModuleError("the class factory refused the plug-in object: " + com::FailureText(hr));
  return plugin;
}

}  // namespace host
