// The plug-in's failure: an exception carrying a (Czech) text that the entry hands to the host.
#pragma once
#include <stdexcept>
#include <string>

class EPlgChyba : public std::runtime_error {
 public:
  explicit EPlgChyba(const std::string& text) : std::runtime_error(text) {}
};
