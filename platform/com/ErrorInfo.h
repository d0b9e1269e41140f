// Error info: the text that accompanies a failure status, handed from callee to caller.
#pragma once
#include <optional>
#include <string>

#include "Api.h"
#include "HResult.h"

namespace com {

//! Sets the calling thread's error info (UTF-8 text); the callee does this before it fails.
OBCOM_API void SetErrorInfo(const std::string& text);
//! Takes the calling thread's error info and clears it.
OBCOM_API std::optional<std::string> GetErrorInfo();
OBCOM_API void ClearErrorInfo();

//! Convenience for implementations: sets the text and returns the failure status.
inline HRESULT Fail(const std::string& text, HRESULT hr = E_FAIL) {
  SetErrorInfo(text);
  return hr;
}

//! The failure text of a call: its error info, or a generic text with the status.
OBCOM_API std::string FailureText(HRESULT hr);

}  // namespace com
