// The registration store: what registering an in-process server writes, kept in a plain JSON file.
#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Api.h"
#include "Guid.h"

namespace com {

struct ClassRegistration {
  Guid classId;
  std::string modulePath;
  std::string progId;
  std::string className;
  std::string threadingModel = "Apartment";
};

//! A store that cannot be read or written; a corrupt store is reported, never rewritten.
class OBCOM_API RegistryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OBCOM_API Registry {
 public:
  //! The file from ORBENO_REGISTRY, else orbeno/registry.json in the user's config folder.
  static std::filesystem::path defaultPath();
  explicit Registry(std::filesystem::path path = defaultPath());

  const std::filesystem::path& path() const { return path_; }
  //! Adds or replaces the entry of the class and its ProgID.
  void registerClass(const ClassRegistration& reg);
  //! Removes exactly the class's entry and its ProgID; false when it was not there.
  bool unregisterClass(const Guid& classId);
  std::optional<ClassRegistration> findByClassId(const Guid& classId) const;
  std::optional<ClassRegistration> findByProgId(const std::string& progId) const;
  std::vector<ClassRegistration> all() const;

 private:
  std::filesystem::path path_;
};

}  // namespace com
