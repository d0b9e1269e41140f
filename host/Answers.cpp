#include "Answers.h"

#include "JsonValues.h"

namespace host {

using nlohmann::json;

namespace {
const char* const kQueued[] = {"Dotaz", "DotazTriVolby", "VyberZaznam", "VyberZaznamy", "ImportSouboru", "Tisk"};
const char* const kMapped[] = {"NazevAtributu", "KonverzeAtributu", "TextOrbenou"};
}  // namespace

Answers Answers::fromFile(const std::string& path) { return fromJson(readJsonFile(path), path); }

Answers Answers::fromJson(const json& j, const std::string& source) {
  if (!j.is_object()) throw FileError(source + ": expected a JSON object");
  Answers a;
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (const char* q : kQueued)
      if (key == q) {
        known = true;
        if (!value.is_array()) throw FileError(source + ": \"" + key + "\" must be an array of answers");
        for (const auto& v : value) a.queues_[key].push_back(v);
      }
    for (const char* m : kMapped)
      if (key == m) {
        known = true;
        if (!value.is_object()) throw FileError(source + ": \"" + key + "\" must be an object of texts");
        for (const auto& [k, v] : value.items()) {
          if (!v.is_string()) throw FileError(source + ": \"" + key + "\"." + k + " must be a text");
          a.maps_[key][k] = v.get<std::string>();
        }
      }
    if (key == "dialogs") {
      known = true;
      if (!value.is_object()) throw FileError(source + ": \"dialogs\" must be an object");
      for (const auto& [k, v] : value.items()) {
        if (!v.is_array()) throw FileError(source + ": \"dialogs\"." + k + " must be an array of answers");
        for (const auto& x : v) {
          if (!x.is_string()) throw FileError(source + ": \"dialogs\"." + k + " holds an answer that is not a text");
          a.dialogs_[k].push_back(x.get<std::string>());
        }
      }
    }
    if (!known) throw FileError(source + ": unknown key \"" + key + "\"");
  }
  return a;
}

std::optional<json> Answers::next(const std::string& op) {
  auto it = queues_.find(op);
  if (it == queues_.end() || it->second.empty()) return std::nullopt;
  json v = it->second.front();
  it->second.pop_front();
  return v;
}

std::optional<std::string> Answers::lookup(const std::string& op, const std::string& key) const {
  auto it = maps_.find(op);
  if (it == maps_.end()) return std::nullopt;
  auto k = it->second.find(key);
  if (k == it->second.end()) return std::nullopt;
  return k->second;
}

std::optional<std::string> Answers::nextDialog(const std::string& objectName, const std::string& caption) {
  for (const std::string& key : {objectName, caption}) {
    auto it = dialogs_.find(key);
    if (key.empty() || it == dialogs_.end() || it->second.empty()) continue;
    std::string v = it->second.front();
    it->second.pop_front();
    return v;
  }
  return std::nullopt;
}

}  // namespace host
