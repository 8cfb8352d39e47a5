#pragma once
#include <QObject>
#include <QTimer>

namespace forms {

// DoEvents: lets the event loop run pending events (input, timers, painting). A loop that
// calls it per row yields at most once every kDoEventsIntervalMs: more often, painting the
// window costs more than the rows. Yield::Now always yields (a caller that waits for a
// queued event). Handlers that must not run twice at once (a save, a load) hold a
// ReentryGuard while they run.
enum class Yield { Throttled, Now };
inline constexpr int kDoEventsIntervalMs = 30;
void DoEvents(Yield yield = Yield::Throttled);

// ReentryGuard guard(saving_); if (!guard) return;  // already running: this call does nothing
class ReentryGuard {
 public:
  explicit ReentryGuard(bool& running) : running_(running), entered_(!running) {
    if (entered_) running_ = true;
  }
  ~ReentryGuard() {
    if (entered_) running_ = false;
  }
  ReentryGuard(const ReentryGuard&) = delete;
  ReentryGuard& operator=(const ReentryGuard&) = delete;
  explicit operator bool() const { return entered_; }

 private:
  bool& running_;
  bool entered_;
};

// Screen.MousePointer: 0 the default, 11 the hourglass.
enum MousePointerConstants : int { vbDefault = 0, vbArrow = 1, vbHourglass = 11 };
void SetMousePointer(int pointer);
int MousePointer();

// The hourglass for as long as it lives, the previous pointer afterwards.
class Hourglass {
 public:
  Hourglass();
  ~Hourglass();
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  int previous_;
};

// The timer control: Timer() every Interval milliseconds while Enabled (100 unless set).
// A Timer handler still running (inside DoEvents) is not entered again.
class Timer : public QObject {
  Q_OBJECT

 public:
  explicit Timer(QObject* parent = nullptr, int interval = 100);
  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

 signals:
  void Tick();

 private:
  void Restart();
  QTimer timer_;
  int interval_;
  bool enabled_ = false;
  bool running_ = false;
};

}  // namespace forms
