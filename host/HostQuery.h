// IObQuery over one result set held by the host substitute.
#pragma once
#include "Database.h"
#include "com/Unknown.h"
#include "orbeno/IOrbeno.h"

namespace host {

class HostQuery final : public com::RefCounted<orbeno::IObQuery> {
 public:
  //! A cursor positioned on the first row (at the end when there is none).
  static com::ComPtr<orbeno::IObQuery> create(ResultSet rs);

  com::HRESULT QueryInterface(const com::Guid& iid, void** out) override;
  com::HRESULT Hodnota(std::int32_t column, com::Variant* value) override;
  com::HRESULT HodnotaJmenem(const com::WideString& name, com::Variant* value) override;
  com::HRESULT Konec(bool* atEnd) override;
  com::HRESULT Dalsi() override;
  com::HRESULT PocetRadku(std::int32_t* count) override;
  com::HRESULT Predchozi() override;
  com::HRESULT NajdiSloupec(const com::WideString& name, std::int32_t* column) override;
  com::HRESULT Zacatek(bool* atStart) override;

 private:
  explicit HostQuery(ResultSet rs) : rs_(std::move(rs)) {}
  int find(const std::string& name) const;
  ResultSet rs_;
  //! -1 before the first row, rows.size() after the last.
  long pos_ = 0;
};

}  // namespace host
