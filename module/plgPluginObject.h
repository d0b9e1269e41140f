// The plug-in's COM class: TPluginObject implementing IObPlugin3, and its class factory.
#pragma once
#include "com/Unknown.h"
#include "orbeno/IOrbeno.h"

class TPluginObject final : public com::RefCounted<orbeno::IObPlugin3> {
 public:
  TPluginObject();
  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override;
  com::HRESULT Spust(orbeno::IOrbeno* host) override;
  com::HRESULT PartnerIdentification(com::WideString* text) override;
  com::HRESULT VerzeJadra(float* version) override;

  //! The host interface of the current call.
  orbeno::IOrbeno* FOrbeno = nullptr;

 private:
  ~TPluginObject() override;
};

class TPluginFactory final : public com::RefCounted<com::IClassFactory> {
 public:
  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override;
  com::HRESULT CreateInstance(com::IUnknown* outer, const com::Guid& iid, void** out) override;
  com::HRESULT LockServer(bool lock) override;
};

//! Live objects and server locks; the module may be unloaded when both are zero.
long PocetZivychObjektu();
