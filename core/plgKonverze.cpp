#include "plgKonverze.h"

#include <QComboBox>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <utility>
#include <vector>

#include "plgChyba.h"
#include "plgFormat.h"
#include "plgHlasky.h"
#include "plgText.h"

namespace {

// One "value=display" pair per line; a line without "=" stands for both.
std::vector<std::pair<std::string, std::string>> Dvojice(const std::string& konverze) {
  std::vector<std::pair<std::string, std::string>> r;
  std::size_t pos = 0;
  while (pos <= konverze.size()) {
    std::size_t konec = konverze.find_first_of("\r\n", pos);
    if (konec == std::string::npos) konec = konverze.size();
    const std::string radek = konverze.substr(pos, konec - pos);
    if (!radek.empty()) {
      const std::size_t rovno = radek.find('=');
      if (rovno == std::string::npos)
        r.emplace_back(radek, radek);
      else
        r.emplace_back(radek.substr(0, rovno), radek.substr(rovno + 1));
    }
    if (konec < konverze.size() && konverze[konec] == '\r' && konec + 1 < konverze.size() &&
        konverze[konec + 1] == '\n')
      ++konec;
    pos = konec + 1;
  }
  return r;
}

}  // namespace

std::string KonverzeZobraz(const std::string& konverze, const Variant& hodnota) {
  const auto dvojice = Dvojice(konverze);
  const std::string hledana = hodnota.isNullOrEmpty() ? "NULL" : hodnota.toUtf8();
  for (const auto& [v, z] : dvojice)
    if (StejneBezVelikostiUnicode(v, hledana)) return z;
  return hodnota.isNullOrEmpty() ? Hlaska(7) : hledana;
}

std::string KonverzeObrat(const std::string& konverze) {
  std::string r;
  for (const auto& [v, z] : Dvojice(konverze)) r += (r.empty() ? "" : "\r\n") + z + "=" + v;
  return r;
}

void NaplnSeznamZKonverze(QComboBox* seznam, const std::string& konverze, bool setridit,
                          bool hodnotyJakoCisla, const std::optional<std::string>& aktualniText) {
  if (!seznam) return;
  auto dvojice = Dvojice(konverze);
  if (setridit)
    std::stable_sort(dvojice.begin(), dvojice.end(), [](const auto& a, const auto& b) {
      return QString::fromStdString(a.second).compare(QString::fromStdString(b.second), Qt::CaseInsensitive) <
             0;
    });
  seznam->clear();
  for (const auto& [v, z] : dvojice) {
    QVariant data = QString::fromStdString(v);
    if (hodnotyJakoCisla) {
      bool ok = false;
      const int cislo = QString::fromStdString(v).trimmed().toInt(&ok);
      if (!ok) throw EPlgChyba(Format("Hodnota \001%s\001 seznamu \001%s\001 není celé číslo!", {v, z}));
      data = cislo;
    }
    seznam->addItem(QString::fromStdString(z), data);
  }
  if (aktualniText) seznam->setCurrentIndex(seznam->findText(QString::fromStdString(*aktualniText)));
}
