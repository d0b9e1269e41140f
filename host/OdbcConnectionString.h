// An ODBC connection string as a list of KEY=VALUE attributes, with the password kept out of every text
// shown.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace host {

class OdbcConnectionString {
 public:
  struct Attribute {
    std::string key;    //!< as written
    std::string value;  //!< without the braces that quoted it
  };

  //! Reads "KEY=VALUE;KEY={VALUE};..." (a "}" inside braces is written "}}"); throws std::invalid_argument
  //! for an attribute without "=", an empty key or an unclosed brace, quoting nothing of a value.
  static OdbcConnectionString parse(const std::string& text);

  const std::vector<Attribute>& attributes() const { return attributes_; }
  //! The value of the first attribute whose key matches one of `keys` (without regard to case).
  std::optional<std::string> find(std::initializer_list<const char*> keys) const;
  //! True when the string names a password itself (PWD or Password).
  bool hasPassword() const;
  //! Replaces the attribute (or appends it).
  void set(const std::string& key, const std::string& value);

  //! The whole string to hand to the driver; values that need it are quoted in braces.
  std::string text() const;
  //! The string for transcripts, logs and errors: every password attribute left out.
  std::string withoutPassword() const;
  //! Overwrites every value in memory, for a copy that held a password, and empties the string.
  void wipe();

 private:
  std::vector<Attribute> attributes_;
};

//! True for the keys under which drivers take a password.
bool isPasswordKey(const std::string& key);

}  // namespace host
