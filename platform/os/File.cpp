#include "os/File.h"

#include <sys/stat.h>

#include <ctime>

namespace os {

std::optional<std::chrono::year_month_day> localModificationDate(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  std::tm local{};
  if (!::localtime_r(&st.st_mtim.tv_sec, &local)) return std::nullopt;
  return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                     std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                     std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

}  // namespace os
