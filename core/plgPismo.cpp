#include "plgPismo.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include "plgText.h"

std::string NahradPismo(const std::string& pismo, const std::vector<std::string>& nainstalovana) {
  if (!StejneBezVelikostiUnicode(pismo, "MS Sans Serif")) return pismo;
  for (const char* nahrada : {"Microsoft Sans Serif", "Tahoma"})
    for (const std::string& rodina : nainstalovana)
      if (StejneBezVelikostiUnicode(rodina, nahrada)) return nahrada;
  return pismo;
}

std::string NahradPismo(const std::string& pismo) {
  // The font list needs the application; without one nothing is known to be installed.
  if (!StejneBezVelikostiUnicode(pismo, "MS Sans Serif") || !qApp) return pismo;
  std::vector<std::string> nainstalovana;
  for (const QString& rodina : QFontDatabase::families()) nainstalovana.push_back(rodina.toStdString());
  return NahradPismo(pismo, nainstalovana);
}
