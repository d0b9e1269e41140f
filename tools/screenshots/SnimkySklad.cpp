// The pictures of the warehouse dialogs for labels and dispatch: a new box from stock and the release of an
// issue for picking.
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include "SnimkyPomocne.h"
#include "expedice/TfrmUvolneniKVychystaniForm.h"
#include "stitky/TfrmNovaManJed.h"

namespace snimky {

void SnimkySkladu(const TOrbeno& H) {
  Dotaz(
      "TfrmNovaManJed",
      [](QDialog& d) {
        d.findChild<QLineEdit*>("cbSarze")->setText("Š-2024-117");
        auto* m = d.findChild<QLineEdit*>("edtMnozstvi");
        m->setText("12,5");
        m->setFocus();
      },
      [&] {
        std::string nazev;
        double mnozstvi = 0;
        TfrmNovaManJed::go(H, 1201, nazev, mnozstvi);
      });
  Dotaz(
      "TfrmUvolneniKVychystaniForm",
      [](QDialog& d) {
        d.findChild<QDateEdit*>("dtpDatum")->setDate(QDate(2024, 11, 18));
        d.findChild<QTimeEdit*>("dtpCas")->setTime(QTime(14, 30, 0));
        d.findChild<QLineEdit*>("cbKod")->setText("EXP-01");
        d.findChild<QLineEdit*>("cbNazev")->setText("Expediční rampa 1");
      },
      [&] {
        com::DateTime kdy;
        long long rampa = 0;
        TfrmUvolneniKVychystaniForm::go(H, "001", kdy, rampa);
      });
}

}  // namespace snimky
