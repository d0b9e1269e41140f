/*
 * Splits a connection string into an ordered list of attributes and joins the list again. The
 * parse method takes quoting braces off and join puts them back where a value needs them, so
 * callers deal with plain values. Both texts come from join, which leaves out the password
 * attributes for the one meant to be shown.
 */
#include "OdbcConnectionString.h"

#include <string.h>
#include <strings.h>

namespace host {

namespace {

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

bool sameKey(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

//! Braces when a value would otherwise end early or lose its blanks at either end.
std::string quoted(const std::string& value) {
  // A semicolon would end the value when it is read again, and parse trims outer blanks from an
  // unbraced value. Inside braces a closing brace is doubled: "a}b;" becomes "{a}}b;}".
  bool needs = value.find_first_of(";{}=") != std::string::npos ||
               (!value.empty() && (value.front() == ' ' || value.back() == ' '));
  if (!needs) return value;
  std::string out = "{";
  for (char c : value) {
    out += c;
    if (c == '}') out += '}';
  }
  return out + "}";
}

std::string join(const std::vector<OdbcConnectionString::Attribute>& attributes, bool withPassword) {
  std::string out;
  for (const auto& a : attributes) {
    if (!withPassword && isPasswordKey(a.key)) continue;
    if (!out.empty()) out += ';';
    out += a.key + "=" + quoted(a.value);
  }
  return out;
}

}  // namespace

bool isPasswordKey(const std::string& key) {
  // Trims because a caller may pass a key that did not come through parse, which has already
  // trimmed its own.
  const std::string k = trim(key);
  return sameKey(k, "PWD") || sameKey(k, "Password");
}

OdbcConnectionString OdbcConnectionString::parse(const std::string& text) {
  OdbcConnectionString out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ';' || text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t eq = text.find('=', i);
    std::size_t semi = text.find(';', i);
    // A semicolon before the next "=" means this attribute has none: in "A;B=1" the search from
    // "A" finds the "=" of "B", and without this test the key would become "A;B".
    if (eq == std::string::npos || (semi != std::string::npos && semi < eq))
      throw std::invalid_argument("the attribute at character " + std::to_string(i + 1) +
                                  " has no '=' (KEY=VALUE;KEY=VALUE...)");
    std::string key = trim(text.substr(i, eq - i));
    if (key.empty())
      throw std::invalid_argument("an attribute at character " + std::to_string(i + 1) + " has no key");
    i = eq + 1;
    while (i < text.size() && text[i] == ' ') ++i;
    std::string value;
    // Braces count only as the first character of the value. Inside them semicolons are ordinary
    // text, so "{A;B}" gives "A;B", and "}}" stands for one brace that does not close the value.
    if (i < text.size() && text[i] == '{') {
      ++i;
      bool closed = false;
      while (i < text.size()) {
        if (text[i] == '}') {
          if (i + 1 < text.size() && text[i + 1] == '}') {
            value += '}';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        value += text[i++];
      }
      // The value itself is never quoted back: it may be a password.
      if (!closed) throw std::invalid_argument("the value of " + key + " opens a brace that is never closed");
      while (i < text.size() && text[i] == ' ') ++i;
      if (i < text.size() && text[i] != ';')
        throw std::invalid_argument("the value of " + key + " goes on after its closing brace");
    } else {
      std::size_t end = text.find(';', i);
      // Without braces the value runs to the next semicolon or the end of the text and may contain
      // "=" or be empty.
      value = trim(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? text.size() : end;
    }
    out.attributes_.push_back({key, value});
  }
  return out;
}

std::optional<std::string> OdbcConnectionString::find(std::initializer_list<const char*> keys) const {
  for (const auto& a : attributes_)
    for (const char* k : keys)
      if (sameKey(a.key, k)) return a.value;
  return std::nullopt;
}

bool OdbcConnectionString::hasPassword() const {
  for (const auto& a : attributes_)
    if (isPasswordKey(a.key)) return true;
  return false;
}

void OdbcConnectionString::set(const std::string& key, const std::string& value) {
  // Replaces the first match only, which is also the one find returns, and keeps the key as it was
  // written and its place in the list.
  for (auto& a : attributes_)
    if (sameKey(a.key, key.c_str())) {
      a.value = value;
      return;
    }
  attributes_.push_back({key, value});
}

std::string OdbcConnectionString::text() const {
  return join(attributes_, true);
}

std::string OdbcConnectionString::withoutPassword() const {
  return join(attributes_, false);
}

void OdbcConnectionString::wipe() {
  // Clearing the list alone would release the memory with the values still in it; explicit_bzero
  // is a call the compiler may not drop.
  for (auto& a : attributes_) explicit_bzero(a.value.data(), a.value.size());
  attributes_.clear();
}

}  // namespace host
