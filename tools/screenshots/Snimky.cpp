// Shows each form of the plug-in in a real window with sample contents and saves a picture of it:
// formy-snimky FOLDER.
#include <QApplication>
#include <cstdio>

#include "HostSession.h"
#include "ScriptedDatabase.h"
#include "SnimkyPomocne.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: formy-snimky FOLDER\n");
    return 2;
  }
  snimky::NastavSlozku(QString::fromLocal8Bit(argv[1]));

  host::ScriptedDatabase db;
  host::Transcript transcript;
  host::Answers answers;
  auto session = host::HostSession::create({}, db, transcript, answers);
  const TOrbeno H(session.get());

  snimky::SnimkyRamce(H);
  snimky::SnimkyPrijmu(H);
  snimky::SnimkyEditoru(H);
  snimky::SnimkyPrekladu(H);
  snimky::SnimkyRealizace(H);
  snimky::SnimkySkladu(H);
  snimky::SnimkyOPluginu(H);
  snimky::SnimkyInstalace(H);
  snimky::SnimkyHostitele();
  return snimky::PocetChyb() == 0 ? 0 : 1;
}
