// The frame pacer; see frame_pacer.h.
#include "ui/frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/frame_trace.h"

namespace lesson::ui {

namespace {

using std::chrono::nanoseconds;

nanoseconds SteadyNow() {
  return std::chrono::duration_cast<nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

// A timer of whole milliseconds may fire up to one early: a frame that close
// to its time is shown then rather than waiting a whole further turn.
constexpr nanoseconds kEarly = std::chrono::milliseconds(1);

}  // namespace

FramePacer::FramePacer(std::function<void()> show, Clock clock, QObject* parent)
    : QObject(parent), show_(std::move(show)), clock_(clock ? std::move(clock) : Clock(SteadyNow)) {
  SetRefreshRate(kDefaultRefreshHz);
  // Long enough ago that the first event is shown at once.
  lastFrame_ = clock_() - 2 * interval_;
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
}

void FramePacer::SetRefreshRate(double hz) {
  if (!std::isfinite(hz) || hz < 10 || hz > 1000) hz = kDefaultRefreshHz;
  interval_ = nanoseconds(static_cast<long long>(std::llround(1e9 / hz)));
}

void FramePacer::Watch(QWindow* window) {
  if (window == nullptr) return;
  FollowScreen(window->screen());
  connect(window, &QWindow::screenChanged, this, [this](QScreen* s) { FollowScreen(s); });
}

void FramePacer::FollowScreen(QScreen* screen) {
  disconnect(screenRate_);
  if (screen == nullptr) {
    SetRefreshRate(kDefaultRefreshHz);
    return;
  }
  SetRefreshRate(screen->refreshRate());
  screenRate_ = connect(screen, &QScreen::refreshRateChanged, this, [this](qreal hz) { SetRefreshRate(hz); });
}

void FramePacer::Moved() {
  if (pending_) return;  // the frame already waiting shows this move too
  const nanoseconds now = clock_();
  if (now - lastFrame_ >= interval_) {
    Show(now);
    return;
  }
  pending_ = true;
  due_ = lastFrame_ + interval_;
  Arm(now);
}

void FramePacer::ShowNow() { Show(clock_()); }

void FramePacer::Poll() {
  if (!pending_) return;
  const nanoseconds now = clock_();
  if (now + kEarly < due_) {
    Arm(now);
    return;
  }
  // On the cadence, even when the timer came late: the next frame is then
  // due sooner, and no move waits longer than an interval.
  Show(now >= due_ + interval_ ? now : due_);
}

void FramePacer::Show(nanoseconds frameTime) {
  pending_ = false;
  timer_.stop();
  lastFrame_ = frameTime;
  FrameTrace::Note('Y');
  show_();
  // Paint and flush now: left to the event loop, the repaint waits behind
  // the input that came in meanwhile, and those moves would miss this frame
  // (painted from the state taken before them) and wait a whole interval.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void FramePacer::Arm(nanoseconds now) {
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due_ - now);
  timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

}  // namespace lesson::ui
