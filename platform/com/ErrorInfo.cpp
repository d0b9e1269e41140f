/*
 * Keeps one optional failure text per thread, so concurrent calls don't mix their messages.
 */
#include "ErrorInfo.h"

#include <cstdio>

namespace com {

namespace {
thread_local std::optional<std::string> t_errorInfo;
}

void SetErrorInfo(const std::string& text) {
  t_errorInfo = text;
}

std::optional<std::string> GetErrorInfo() {
  auto r = std::move(t_errorInfo);
  // A moved-from optional still holds a value; without the reset the next call would report an
  // error again.
  t_errorInfo.reset();
  return r;
}

void ClearErrorInfo() {
  t_errorInfo.reset();
}

std::string FailureText(HRESULT hr) {
  if (auto text = GetErrorInfo()) return *text;
  char buf[64];
  std::snprintf(buf, sizeof buf, "operation failed (status 0x%08X)", static_cast<unsigned>(hr));
  return buf;
}

}  // namespace com
