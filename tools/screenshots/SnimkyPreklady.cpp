// The picture of the translation form after a download of two languages.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "SnimkyPomocne.h"
#include "TfrmPreklady.h"
#include "plgHlasky.h"

namespace snimky {

void SnimkyPrekladu(const TOrbeno& H) {
  Dotaz(
      "TfrmPreklady",
      [](QDialog& d) {
        // The cast to a reference throws std::bad_cast if some other form opens, so a wrong form
        // is not filled.
        auto& f = dynamic_cast<TfrmPreklady&>(d);
        f.EditHeslo->setText("tajneheslo");
        f.ceCesta->setText("/home/sklad/jazyky");
        // Three lines per language: name, archive with its size, and an empty string that
        // appendPlainText turns into a blank separating line.
        for (const char* r :
             {"Deutsch (3)", "/home/sklad/jazyky/PlugVorkan62UniKaprolintLng3.zip (48213 bytes)", "",
              "English (5)", "/home/sklad/jazyky/PlugVorkan62UniKaprolintLng5.zip (47968 bytes)", ""})
          f.MemoVysledek->appendPlainText(r);
        // Nothing is downloaded here, so the closing state is set by hand.
        f.bOK->hide();
        f.bStorno->setText(QString::fromStdString(Hlaska(15)));
      },
      [&] { TfrmPreklady::go(H, sphDoDLL); });
}

}  // namespace snimky
