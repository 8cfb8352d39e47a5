#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "platform/forms/Runtime.h"

using forms::DoEvents;
using forms::Yield;

namespace {

bool Delivered(Yield yield) {
  bool ran = false;
  QMetaObject::invokeMethod(
      qApp, [&] { ran = true; }, Qt::QueuedConnection);
  DoEvents(yield);
  const bool now = ran;
  if (!now) QCoreApplication::processEvents();  // leave nothing queued for the next case
  return now;
}

}  // namespace

// A loop that calls DoEvents per row yields once per interval, not once per row; an event
// waits at most the interval; Yield::Now always yields.
TEST(DoEvents, YieldsAtMostOncePerInterval) {
  DoEvents(Yield::Now);
  EXPECT_FALSE(Delivered(Yield::Throttled));
  QThread::msleep(forms::kDoEventsIntervalMs + 5);
  EXPECT_TRUE(Delivered(Yield::Throttled));
  EXPECT_FALSE(Delivered(Yield::Throttled));
  EXPECT_TRUE(Delivered(Yield::Now));

  int yields = 0;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 6 * forms::kDoEventsIntervalMs) yields += Delivered(Yield::Throttled);
  EXPECT_GE(yields, 3);
  EXPECT_LE(yields, 7);
}
