/*
 * Holds one result set in memory and lets COM callers read it through a cursor. The cursor is a
 * plain row index that runs from -1 to the row count, so both ends are positions without a row.
 * Reading by name first resolves the column index and then uses the same range-checked read as
 * reading by number.
 */
#include "HostQuery.h"

#include <strings.h>

#include "com/ErrorInfo.h"

namespace host {

com::ComPtr<orbeno::IObQuery> HostQuery::create(ResultSet rs) {
  return com::ComPtr<orbeno::IObQuery>::adopt(new HostQuery(std::move(rs)));
}

com::HRESULT HostQuery::QueryInterface(const com::Guid& iid, void** out) {
  if (!out) return com::E_POINTER;
  if (iid == com::IID_IUnknown || iid == orbeno::IID_IObQuery) {
    *out = static_cast<orbeno::IObQuery*>(this);
    AddRef();
    return com::S_OK;
  }
  *out = nullptr;
  return com::E_NOINTERFACE;
}

// Case is ignored and the first match wins, so with columns ID and id a lookup by name reaches
// only the first.
int HostQuery::find(const std::string& name) const {
  for (std::size_t i = 0; i < rs_.columns.size(); ++i)
    if (strcasecmp(rs_.columns[i].c_str(), name.c_str()) == 0) return static_cast<int>(i);
  return -1;
}

com::HRESULT HostQuery::Hodnota(std::int32_t column, com::Variant* value) {
  if (!value) return com::E_POINTER;
  // An empty set starts at position 0 with size 0, so reading it fails here as well.
  if (pos_ < 0 || pos_ >= static_cast<long>(rs_.rows.size()))
    return com::Fail("the result set has no current row");
  if (column < 0 || column >= static_cast<std::int32_t>(rs_.columns.size()))
    return com::Fail("the result set has no column " + std::to_string(column), com::E_INVALIDARG);
  *value = rs_.rows[static_cast<std::size_t>(pos_)][static_cast<std::size_t>(column)];
  return com::S_OK;
}

com::HRESULT HostQuery::HodnotaJmenem(const com::WideString& name, com::Variant* value) {
  int c = find(com::toUtf8(name));
  if (c < 0) return com::Fail("Field '" + com::toUtf8(name) + "' not found", com::E_INVALIDARG);
  return Hodnota(c, value);
}

com::HRESULT HostQuery::Konec(bool* atEnd) {
  if (!atEnd) return com::E_POINTER;
  *atEnd = pos_ >= static_cast<long>(rs_.rows.size());
  return com::S_OK;
}

// Moving past the last row still succeeds; the position stops at the row count, so one Predchozi
// leads back to the last row.
com::HRESULT HostQuery::Dalsi() {
  if (pos_ < static_cast<long>(rs_.rows.size())) ++pos_;
  return com::S_OK;
}

com::HRESULT HostQuery::PocetRadku(std::int32_t* count) {
  if (!count) return com::E_POINTER;
  *count = static_cast<std::int32_t>(rs_.rows.size());
  return com::S_OK;
}

com::HRESULT HostQuery::Predchozi() {
  if (pos_ >= 0) --pos_;
  return com::S_OK;
}

// A missing column is reported as -1 with S_OK, whereas HodnotaJmenem fails for it.
com::HRESULT HostQuery::NajdiSloupec(const com::WideString& name, std::int32_t* column) {
  if (!column) return com::E_POINTER;
  *column = find(com::toUtf8(name));
  return com::S_OK;
}

// Standing on the first row is not yet the start: this turns true once Predchozi has stepped to
// -1, or when there are no rows.
com::HRESULT HostQuery::Zacatek(bool* atStart) {
  if (!atStart) return com::E_POINTER;
  *atStart = pos_ < 0 || rs_.rows.empty();
  return com::S_OK;
}

}  // namespace host
