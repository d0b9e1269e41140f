// The text of the plug-in's failure that a piece of code raises, for tests that compare it.
#pragma once
#include <functional>
#include <string>

#include "plgChyba.h"

//! The text of the EPlgChyba that `f` throws; "(no exception)" when it throws none.
inline std::string TextChyby(const std::function<void()>& f) {
  try {
    f();
  } catch (const EPlgChyba& e) {
    return e.what();
  }
  return "(no exception)";
}
