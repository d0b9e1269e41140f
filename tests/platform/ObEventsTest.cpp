// Pending window messages during long work.
#include <gtest/gtest.h>

#include <QMetaObject>

#include "QtApp.h"
#include "ui/ObEvents.h"

TEST(ObEvents, RunsWhatWaitsInTheQueueAndNothingMore) {
  TestApp();
  int calls = 0;
  // A queued call runs only when events are processed, even on the same thread, so the counter is
  // still 0 here.
  QMetaObject::invokeMethod(
      qApp, [&] { ++calls; }, Qt::QueuedConnection);
  EXPECT_EQ(calls, 0);
  obui::processPendingEvents();
  EXPECT_EQ(calls, 1);
  obui::processPendingEvents();
  EXPECT_EQ(calls, 1);
}
