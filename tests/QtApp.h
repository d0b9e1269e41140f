// Makes sure a QApplication exists for tests that create widgets (offscreen without a display).
#pragma once
#include <QApplication>
#include <cstdlib>

inline QApplication& TestApp() {
  static int argc = 1;
  static char name[] = "tests";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
                                 ? qobject_cast<QApplication*>(QCoreApplication::instance())
                                 : new QApplication(argc, argv);
  return *app;
}

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>

//! Counts the paint events that reach the widgets of the windows of one object name while it lives.
struct TMalbyOken : QObject {
  explicit TMalbyOken(QString okno) : Okno(std::move(okno)) { TestApp().installEventFilter(this); }
  ~TMalbyOken() override { TestApp().removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      if (auto* w = qobject_cast<QWidget*>(o); w && w->window()->objectName() == Okno) ++Pocet;
    return false;
  }
  QString Okno;
  int Pocet = 0;
};
