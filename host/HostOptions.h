// The command line of orbeno-host.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Database.h"
#include "HostSession.h"

namespace host {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct HostOptions {
  std::string command;  //!< info, register, unregister, install, about, configuration, translations, run
  std::string plugin;   //!< path or ProgID; empty: the module beside orbeno-host
  std::string database = "sim";
  std::string answers;
  std::string transcript;
  bool silent = false;
  std::optional<bool> toWeb;  //!< translations: --to-web (true) or --to-libraries (false)
  DatabaseEnvironment env;
  HostState state;
  bool browseGiven = false;
  bool commandGiven = false;
};

//! The usage text printed for --help and after a usage error.
extern const char* const kUsage;

//! Parses argv; throws UsageError with a clear text.
HostOptions parseOptions(const std::vector<std::string>& args);

}  // namespace host
