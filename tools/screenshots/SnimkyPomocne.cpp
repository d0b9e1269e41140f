/*
 * Grabs forms into PNG files and counts the ones that cannot be saved. Dotaz sets a driver for
 * modal forms before it runs the caller's action, so the form which that action opens is shown,
 * filled and photographed without a user.
 */
#include "SnimkyPomocne.h"

#include <QDir>
#include <QThread>
#include <cstdio>

#include "ui/ObEvents.h"
#include "ui/ObModal.h"

namespace snimky {

namespace {
QString gSlozka;
int gChyby = 0;
}  // namespace

void NastavSlozku(const QString& slozka) {
  gSlozka = slozka;
  QDir().mkpath(gSlozka);
}

int PocetChyb() {
  return gChyby;
}

void Vykresli() {
  // Ten rounds with 20 ms pauses, about 200 ms together, so that events raised by earlier ones are
  // handled too.
  for (int i = 0; i < 10; ++i) {
    obui::processPendingEvents();
    QThread::msleep(20);
  }
}

void Uloz(QWidget& w, const QString& jmeno) {
  w.raise();
  w.activateWindow();
  Vykresli();
  const QString cesta = QDir(gSlozka).filePath(jmeno + ".png");
  if (!w.grab().save(cesta)) {
    std::fprintf(stderr, "cannot save %s\n", cesta.toUtf8().constData());
    ++gChyby;
    return;
  }
  std::printf("%s\n", cesta.toUtf8().constData());
}

void Dotaz(const QString& jmeno, const std::function<void(QDialog&)>& vypln,
           const std::function<void()>& go) {
  obui::ScopedModalDriver r([&](QDialog& d) {
    d.show();
    vypln(d);
    Uloz(d, jmeno);
    return int(QDialog::Rejected);
  });
  go();
}

}  // namespace snimky
