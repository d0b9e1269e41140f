// The host substitute's own windows: an error message with its emphasised part, and the pick window over a
// browse's rows with a search typed.
#include <QLineEdit>
#include <QMessageBox>
#include <memory>

#include "HostWindows.h"
#include "SnimkyPomocne.h"

namespace snimky {

void SnimkyHostitele() {
  std::unique_ptr<QWidget> chyba(host::detail::makeMessageBox(
      host::detail::Box::Error,
      "Záznam je blokován jiným uživatelem - \001nelze smazat\001!\rPaleta 7 (sklad 001)"));
  chyba->show();
  Uloz(*chyba, "HostChyba");

  host::ResultSet sklady;
  sklady.columns = {"Cislo", "Nazev", "Sklad"};
  for (auto [cislo, nazev, sklad] : {std::tuple{"A-01-01", "Regál A, patro 1", "001"},
                                     {"A-01-02", "Regál A, patro 2", "001"},
                                     {"A-02-01", "Regál A2, patro 1", "001"},
                                     {"B-01-01", "Regál B, patro 1", "001"},
                                     {"EXP-01", "Expediční rampa 1", "002"}})
    sklady.rows.push_back(
        {com::Variant::fromUtf8(cislo), com::Variant::fromUtf8(nazev), com::Variant::fromUtf8(sklad)});
  std::unique_ptr<QWidget> vyber(
      host::detail::makePickWindow("Umístění", sklady, false, "Cislo", "A-0", std::nullopt, nullptr));
  vyber->show();
  Uloz(*vyber, "HostVyberZaznamu");
}

}  // namespace snimky
