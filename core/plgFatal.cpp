/*
 * Sends a fatal text to the installed handler, or to a box or stderr when none is set, then ends
 * the process.
 */
#include "plgFatal.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "ui/ObModal.h"

namespace {
TChybaBuilduHandler& handler() {
  static TChybaBuilduHandler h;
  return h;
}
}  // namespace

void StandardniChybaBuildu(const std::string& text) {
  if (qApp && obui::hasDisplay()) {
    QMessageBox box(QMessageBox::Critical, "Chyba", QString::fromStdString(text), QMessageBox::Ok);
    box.setObjectName("ChybaBuildu");
    obui::execModal(box);
  } else {
    std::fprintf(stderr, "Chyba\n%s\n", text.c_str());
  }
}

[[noreturn]] void ChybaBuildu(const std::string& text) {
  if (handler())
    handler()(text);
  else
    StandardniChybaBuildu(text);
  // _Exit runs no destructors and may leave streams unflushed, so output is flushed first; a
  // handler that throws never gets here.
  std::fflush(nullptr);
  std::_Exit(3);
}

TChybaBuilduHandler NastavChybaBuilduHandler(TChybaBuilduHandler h) {
  TChybaBuilduHandler previous = std::move(handler());
  handler() = std::move(h);
  return previous;
}
