// The module's exported functions: the in-process server entry points and the host's two plug-in queries.
#include <cstring>

#include "com/ErrorInfo.h"
#include "com/Registry.h"
#include "orbeno/IOrbeno.h"
#include "os/Library.h"
#include "plgKonfig.h"
#include "plgPluginObject.h"
#include "plgZapojeni.h"

// Exposes the plug-in to COM and to the host through C functions. Loading the module runs a static
// object that reads the configuration and connects the subsystems, so the exports find both ready.
// The registration pair turns exceptions into a status with error info, since callers across a C
// interface expect a status.
#define PLG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The configuration is validated, and the subsystems connected, when the module is loaded.
struct NaceteniModulu {
  NaceteniModulu() {
    Konfigurace();
    ZapojPlugin();
  }
} g_naceteni;

std::string CestaModulu() {
  // The function's own address lies in this module, which makes the lookup find this library and
  // not the host's executable.
  return os::modulePath(reinterpret_cast<const void*>(&CestaModulu)).string();
}

}  // namespace

PLG_EXPORT com::HRESULT DllGetClassObject(const com::Guid* classId, const com::Guid* iid, void** out) {
  if (!classId || !iid || !out) return com::E_POINTER;
  *out = nullptr;
  if (*classId != Konfigurace().FPluginClass_ID) return com::CLASS_E_CLASSNOTAVAILABLE;
  auto* f = new TPluginFactory();
  com::HRESULT hr = f->QueryInterface(*iid, out);
  // Gives up the creator's reference: after a successful query the caller's reference keeps the
  // factory alive, after a failed one nothing does.
  f->Release();
  return hr;
}

PLG_EXPORT com::HRESULT DllCanUnloadNow() {
  return PocetZivychObjektu() == 0 ? com::S_OK : com::S_FALSE;
}

PLG_EXPORT com::HRESULT DllRegisterServer() {
  try {
    const TPluginKonfigBase& k = Konfigurace();
    com::ClassRegistration reg;
    reg.classId = k.FPluginClass_ID;
    reg.modulePath = CestaModulu();
    reg.progId = k.SystemoveJmenoATrida();
    reg.className = k.FPluginClassName;
    reg.threadingModel = "Apartment";
    com::Registry().registerClass(reg);
    return com::S_OK;
  } catch (const std::exception& e) {
    return com::Fail(e.what(), com::SELFREG_E_CLASS);
  }
}

PLG_EXPORT com::HRESULT DllUnregisterServer() {
  try {
    com::Registry().unregisterClass(Konfigurace().FPluginClass_ID);
    return com::S_OK;
  } catch (const std::exception& e) {
    return com::Fail(e.what(), com::SELFREG_E_CLASS);
  }
}

PLG_EXPORT std::int32_t PluginGetSysAndClassName(char* buffer) {
  const std::string s = Konfigurace().SystemoveJmenoATrida();
  if (buffer) {
    // Copies the terminating zero too, while the result leaves it out: a name of 10 bytes needs a
    // buffer of 11 and returns 10. A null buffer just asks for the length.
    std::memcpy(buffer, s.c_str(), s.size() + 1);
  }
  return static_cast<std::int32_t>(s.size());
}

PLG_EXPORT void PluginReadyForSilentInstall() {}
