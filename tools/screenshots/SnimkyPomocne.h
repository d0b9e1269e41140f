// What the pictures of the forms share: the folder they go to, saving a window, and photographing a modal
// form while it is open. Each area of forms has its own file with one function that main calls.
#pragma once
#include <QDialog>
#include <QString>
#include <QWidget>
#include <functional>

#include "plgOrbeno.h"

namespace snimky {

//! Lets the window system draw what is pending.
void Vykresli();
//! Saves the window as FOLDER/<jmeno>.png and lists it; a failure is counted.
void Uloz(QWidget& w, const QString& jmeno);
//! Runs `go`, which opens a modal form; while it is open `vypln` prepares it, then it is photographed and
//! cancelled.
void Dotaz(const QString& jmeno, const std::function<void(QDialog&)>& vypln, const std::function<void()>& go);

void NastavSlozku(const QString& slozka);
int PocetChyb();

// The areas.
void SnimkyRamce(const TOrbeno& H);
void SnimkyPrijmu(const TOrbeno& H);
void SnimkyEditoru(const TOrbeno& H);
void SnimkyPrekladu(const TOrbeno& H);
void SnimkyRealizace(const TOrbeno& H);
void SnimkySkladu(const TOrbeno&);
void SnimkyOPluginu(const TOrbeno& H);
void SnimkyInstalace(const TOrbeno& H);
void SnimkyHostitele();

}  // namespace snimky
