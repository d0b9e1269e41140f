#include "HostMain.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "PluginModule.h"

namespace host {

int hostMain(int argc, char** argv) {
  std::string plugin = "PlugVorkan62UniKaprolint.so";
  std::string command;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--plugin" && i + 1 < argc) plugin = argv[++i];
    else command = a;
  }
  try {
    PluginModule module(plugin);
    if (command == "info") {
      int n = 0;
      std::cout << module.sysAndClassName(&n) << "\n" << n << "\n";
      return 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "orbeno-host: " << e.what() << "\n";
    return 2;
  }
  return 2;
}

}  // namespace host
