// Pending window messages during long work.
#include <gtest/gtest.h>

#include <QMetaObject>

#include "QtApp.h"
#include "ui/ObEvents.h"

TEST(ObEvents, RunsWhatWaitsInTheQueueAndNothingMore) {
  TestApp();
  int spusteno = 0;
  QMetaObject::invokeMethod(
      qApp, [&] { ++spusteno; }, Qt::QueuedConnection);
  EXPECT_EQ(spusteno, 0);
  obui::processPendingEvents();
  EXPECT_EQ(spusteno, 1);
  obui::processPendingEvents();
  EXPECT_EQ(spusteno, 1);
}
