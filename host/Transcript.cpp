#include "Transcript.h"

#include <cerrno>
#include <cstring>

#include "JsonValues.h"

namespace host {

Transcript::Transcript(const std::string& path) : path_(path) {
  file_.emplace(path, std::ios::binary | std::ios::trunc);
  if (!*file_) throw FileError(path + ": the transcript cannot be written");
}

void Transcript::write(const nlohmann::json& j) {
  entries_.push_back(j);
  if (file_ && writeError_.empty()) {
    errno = 0;
    *file_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    file_->flush();
    if (!*file_) writeError_ = errno ? std::strerror(errno) : "the file refused the line";
  }
}

void Transcript::record(const std::string& op, nlohmann::json args, std::optional<nlohmann::json> result) {
  nlohmann::json j{{"op", op}, {"args", std::move(args)}};
  if (result) j["result"] = std::move(*result);
  write(j);
}

void Transcript::finish(bool ok, const std::string& text) {
  write(nlohmann::json{{"status", ok ? "ok" : "failure"}, {"text", text}});
}

// The status entry has no "op", hence the test before the lookup.
std::vector<nlohmann::json> Transcript::ofOp(const std::string& op) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : entries_)
    if (e.contains("op") && e["op"] == op) out.push_back(e);
  return out;
}

}  // namespace host
