#include "plgPluginObject.h"

#include <atomic>

#include "com/ErrorInfo.h"
#include "plgKonfig.h"
#include "plgOPluginu.h"
#include "plgOrbeno.h"
#include "plgSpust.h"

namespace {
std::atomic<long> g_objekty{0};
std::atomic<long> g_zamky{0};
}  // namespace

long PocetZivychObjektu() {
  return g_objekty + g_zamky;
}

TPluginObject::TPluginObject() {
  ++g_objekty;
}
TPluginObject::~TPluginObject() {
  --g_objekty;
}

com::HRESULT TPluginObject::QueryInterface(const com::Guid& iid, void** out) {
  if (!out) return com::E_POINTER;
  if (iid == com::IID_IUnknown || iid == orbeno::IID_IObPlugin2 || iid == orbeno::IID_IObPlugin3) {
    *out = static_cast<orbeno::IObPlugin3*>(this);
    AddRef();
    return com::S_OK;
  }
  *out = nullptr;
  return com::E_NOINTERFACE;
}

com::HRESULT TPluginObject::Spust(orbeno::IOrbeno* host) {
  if (!host) return com::Fail("no host interface", com::E_POINTER);
  FOrbeno = host;
  struct Konec {
    orbeno::IOrbeno*& f;
    ~Konec() { f = nullptr; }
  } konec{FOrbeno};
  try {
    ::Spust(TOrbeno(host));
    return com::S_OK;
  } catch (const std::exception& e) {
    return com::Fail(e.what(), com::DISP_E_EXCEPTION);
  } catch (...) {
    return com::Fail("unknown failure", com::E_UNEXPECTED);
  }
}

com::HRESULT TPluginObject::PartnerIdentification(com::WideString* text) {
  if (!text) return com::E_POINTER;
  *text = com::toWide(Konfigurace().PartnerIdentification());
  return com::S_OK;
}

com::HRESULT TPluginObject::VerzeJadra(float* version) {
  if (!version) return com::E_POINTER;
  *version = VerzeJadraPluginu;
  return com::S_OK;
}

com::HRESULT TPluginFactory::QueryInterface(const com::Guid& iid, void** out) {
  if (!out) return com::E_POINTER;
  if (iid == com::IID_IUnknown || iid == com::IID_IClassFactory) {
    *out = static_cast<com::IClassFactory*>(this);
    AddRef();
    return com::S_OK;
  }
  *out = nullptr;
  return com::E_NOINTERFACE;
}

com::HRESULT TPluginFactory::CreateInstance(com::IUnknown* outer, const com::Guid& iid, void** out) {
  if (!out) return com::E_POINTER;
  *out = nullptr;
  if (outer) return com::CLASS_E_NOAGGREGATION;
  auto* o = new TPluginObject();
  com::HRESULT hr = o->QueryInterface(iid, out);
  o->Release();
  return hr;
}

com::HRESULT TPluginFactory::LockServer(bool lock) {
  if (lock)
    ++g_zamky;
  else
    --g_zamky;
  return com::S_OK;
}
