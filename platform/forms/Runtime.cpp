#include "platform/forms/Runtime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/forms/StaticControls.h"

namespace forms {

namespace {

int& pointerStore() {
  static int pointer = vbDefault;
  return pointer;
}

}  // namespace

// Timed from the end of the last yield, so that the work between two yields is at least the
// interval however long the events took.
void DoEvents(Yield yield) {
  static QElapsedTimer sinceLast;
  if (yield == Yield::Throttled && sinceLast.isValid() && sinceLast.elapsed() < kDoEventsIntervalMs)
    return;
  Label::ShowPendingCaptions();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  sinceLast.start();
}

void SetMousePointer(int pointer) {
  const int before = pointerStore();
  pointerStore() = pointer;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || before == pointer) return;
  if (before != vbDefault) QApplication::restoreOverrideCursor();
  if (pointer == vbHourglass)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else if (pointer != vbDefault)
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

int MousePointer() { return pointerStore(); }

Hourglass::Hourglass() : previous_(MousePointer()) { SetMousePointer(vbHourglass); }
Hourglass::~Hourglass() { SetMousePointer(previous_); }

Timer::Timer(QObject* parent, int interval) : QObject(parent), interval_(interval) {
  connect(&timer_, &QTimer::timeout, this, [this] {
    ReentryGuard guard(running_);
    if (guard) emit Tick();
  });
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  Restart();
}

void Timer::SetEnabled(bool on) {
  enabled_ = on;
  Restart();
}

// Interval 0 stops the timer, as on the original.
void Timer::Restart() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);
  else
    timer_.stop();
}

}  // namespace forms
