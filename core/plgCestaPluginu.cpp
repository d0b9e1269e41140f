#include "plgCestaPluginu.h"

#include "os/Library.h"

std::string CestaPluginu() {
  // The address of this very function lies in the module that holds the plug-in.
  return os::modulePath(reinterpret_cast<const void*>(&CestaPluginu)).string();
}
