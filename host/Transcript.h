// The JSON Lines transcript: one object per host operation the plug-in called, then the run's status.
#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace host {

class Transcript {
 public:
  Transcript() = default;
  //! Writes every entry to the file as it is recorded (and keeps it in memory).
  explicit Transcript(const std::string& path);

  //! {"op": op, "args": args, "result": result} — "result" only where the host answered.
  void record(const std::string& op, nlohmann::json args,
              std::optional<nlohmann::json> result = std::nullopt);
  //! The last line: {"status": "ok"|"failure", "text": ...}.
  void finish(bool ok, const std::string& text);

  const std::vector<nlohmann::json>& entries() const { return entries_; }
  //! Empty while every line reached the file; else why the first that did not (the lines after it are lost).
  const std::string& writeError() const { return writeError_; }
  const std::string& path() const { return path_; }
  //! The entries of one operation, in order.
  std::vector<nlohmann::json> ofOp(const std::string& op) const;

 private:
  void write(const nlohmann::json& j);
  std::vector<nlohmann::json> entries_;
  std::optional<std::ofstream> file_;
  std::string path_;
  std::string writeError_;
};

}  // namespace host
