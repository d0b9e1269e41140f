#include "plgKonfiguraceSklady.h"

#include <algorithm>

namespace konfigurace {

std::vector<std::string> RozeberSkladyVC(const std::string& text) {
  std::vector<std::string> kusy;
  std::size_t od = 0;
  for (;;) {
    const std::size_t carka = text.find(',', od);
    kusy.push_back(text.substr(od, carka == std::string::npos ? std::string::npos : carka - od));
    if (carka == std::string::npos) break;
    od = carka + 1;
  }
  // The piece before the first comma and an empty piece after the last one are not entries.
  std::vector<std::string> sklady;
  for (std::size_t i = 1; i < kusy.size(); ++i) {
    if (i + 1 == kusy.size() && kusy[i].empty()) continue;
    sklady.push_back(kusy[i]);
  }
  return sklady;
}

std::string SestavSkladyVC(const std::vector<std::string>& sklady) {
  std::string text = ",";
  for (const std::string& s : sklady) text += s + ",";
  return text;
}

bool PridejSklad(std::vector<std::string>& sklady, const std::string& sklad) {
  if (std::find(sklady.begin(), sklady.end(), sklad) != sklady.end()) return false;
  sklady.push_back(sklad);
  return true;
}

}  // namespace konfigurace
