/*
 * Reads the kernel's copy of the command line and cuts it at the zero bytes.
 */
#include "Process.h"

#include <fstream>
#include <iterator>

namespace os {

std::vector<std::string> splitArguments(std::string_view zeroSeparated) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < zeroSeparated.size()) {
    std::size_t end = zeroSeparated.find('\0', start);
    if (end == std::string_view::npos) end = zeroSeparated.size();
    items.emplace_back(zeroSeparated.substr(start, end - start));
    // Steps over the separator, so "prog\0-x\0" gives "prog" and "-x" and no empty item after the
    // last zero.
    start = end + 1;
  }
  if (!items.empty()) items.erase(items.begin());
  return items;
}

std::vector<std::string> processArguments() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return splitArguments(all);
}

}  // namespace os
