#include "Registry.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "FileReplace.h"

namespace com {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json load(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return json{{"classes", json::object()}, {"progids", json::object()}};
  if (fs::is_directory(path, ec))
    throw RegistryError("registration store " + path.string() + " is a folder, not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RegistryError("registration store " + path.string() + " cannot be read");
  std::stringstream buf;
  buf << in.rdbuf();
  json j;
  try {
    j = json::parse(buf.str());
  } catch (const json::parse_error& e) {
    throw RegistryError("registration store " + path.string() + " is corrupt: " + e.what());
  }
  if (!j.is_object() || (j.contains("classes") && !j["classes"].is_object()) ||
      (j.contains("progids") && !j["progids"].is_object()))
    throw RegistryError("registration store " + path.string() +
                        " is corrupt: expected an object with \"classes\" and \"progids\"");
  if (!j.contains("classes")) j["classes"] = json::object();
  if (!j.contains("progids")) j["progids"] = json::object();
  for (auto& [key, entry] : j["classes"].items()) {
    if (!Guid::parse(key) || !entry.is_object() || !entry.contains("InprocServer32") ||
        !entry["InprocServer32"].is_string())
      throw RegistryError("registration store " + path.string() + " is corrupt at class " + key);
  }
  return j;
}

void save(const fs::path& path, const json& j) {
  std::error_code ec;
  // The error code is ignored because a folder that could not be made lets the write below fail,
  // and that failure is reported.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  try {
    replaceFile(path, j.dump(2) + "\n");
  } catch (const std::system_error& e) {
    throw RegistryError("registration store " + path.string() + " cannot be written: " + e.code().message());
  }
}

ClassRegistration fromJson(const std::string& key, const json& e) {
  ClassRegistration r;
  r.classId = Guid::fromString(key);
  r.modulePath = e.value("InprocServer32", "");
  r.progId = e.value("ProgID", "");
  r.className = e.value("Name", "");
  r.threadingModel = e.value("ThreadingModel", "");
  return r;
}

}  // namespace

fs::path Registry::defaultPath() {
  if (const char* p = std::getenv("ORBENO_REGISTRY"); p && *p) return p;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return fs::path(x) / "orbeno" / "registry.json";
  if (const char* h = std::getenv("HOME"); h && *h)
    return fs::path(h) / ".config" / "orbeno" / "registry.json";
  // Neither a configuration folder nor a home: the current folder, named in full so that a message about it
  // says where the store is.
  return fs::absolute("orbeno-registry.json");
}

Registry::Registry(fs::path path) : path_(std::move(path)) {}

void Registry::registerClass(const ClassRegistration& reg) {
  json j = load(path_);
  const std::string key = reg.classId.toString();
  // A class registered again under another ProgID loses the old one.
  if (j["classes"].contains(key)) {
    std::string old = j["classes"][key].value("ProgID", "");
    if (!old.empty()) j["progids"].erase(old);
  }
  j["classes"][key] = {{"InprocServer32", reg.modulePath},
                       {"ThreadingModel", reg.threadingModel},
                       {"ProgID", reg.progId},
                       {"Name", reg.className}};
  if (!reg.progId.empty()) j["progids"][reg.progId] = key;
  save(path_, j);
}

bool Registry::unregisterClass(const Guid& classId) {
  json j = load(path_);
  const std::string key = classId.toString();
  if (!j["classes"].contains(key)) return false;
  std::string progId = j["classes"][key].value("ProgID", "");
  j["classes"].erase(key);
  // The ProgID goes only if it still leads to this class: when class B was registered later under
  // the ProgID of class A, removing A must leave B's mapping.
  if (!progId.empty() && j["progids"].contains(progId) && j["progids"][progId] == key)
    j["progids"].erase(progId);
  save(path_, j);
  return true;
}

std::optional<ClassRegistration> Registry::findByClassId(const Guid& classId) const {
  json j = load(path_);
  const std::string key = classId.toString();
  if (!j["classes"].contains(key)) return std::nullopt;
  return fromJson(key, j["classes"][key]);
}

std::optional<ClassRegistration> Registry::findByProgId(const std::string& progId) const {
  json j = load(path_);
  if (!j["progids"].contains(progId) || !j["progids"][progId].is_string()) return std::nullopt;
  std::string key = j["progids"][progId];
  auto g = Guid::parse(key);
  if (!g) throw RegistryError("registration store " + path_.string() + " is corrupt at ProgID " + progId);
  // A ProgID whose class entry is gone gives nullopt here, while a key that is no GUID was
  // reported above as corruption.
  return findByClassId(*g);
}

std::vector<ClassRegistration> Registry::all() const {
  json j = load(path_);
  std::vector<ClassRegistration> out;
  for (auto& [key, e] : j["classes"].items()) out.push_back(fromJson(key, e));
  return out;
}

}  // namespace com
