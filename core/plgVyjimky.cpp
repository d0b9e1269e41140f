#include "plgVyjimky.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>

#include "plgAplikace.h"
#include "plgHlasky.h"
#include "plgOrbeno.h"
#include "ui/ObModal.h"

namespace {

// The application's standard display of an exception, for when the host cannot show it.
void StandardniZobrazeni(std::string text) {
  // Only the host highlights the parts delimited by characters of code 1; here they would be noise.
  text.erase(std::remove(text.begin(), text.end(), '\001'), text.end());
  if (qApp) {
    QMessageBox box(QMessageBox::Critical, "Chyba", QString::fromStdString(text), QMessageBox::Ok,
                    Aplikace().HlavniOkno);
    box.setObjectName("Vyjimka");
    obui::execModal(box);
  } else {
    std::fprintf(stderr, "Chyba\n%s\n", text.c_str());
  }
}

}  // namespace

void ZobrazVyjimku(const TOrbeno& H, const std::string& text) {
  UvolniZamekObrazovky();
  const std::string zprava = HlaskaZCisla(text);
  if (H) {
    try {
      H.Chyba(zprava);
      return;
    } catch (const std::exception&) {
      // falls through to the application's own display
    }
  }
  StandardniZobrazeni(zprava);
}

void ZobrazVyjimku(const TOrbeno& H, const std::exception& e) {
  ZobrazVyjimku(H, std::string(e.what()));
}

void ObsluzUdalost(const TOrbeno& H, const std::function<void()>& udalost) {
  try {
    udalost();
  } catch (const std::exception& e) {
    ZobrazVyjimku(H, e);
  }
}
