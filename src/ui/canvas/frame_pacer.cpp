// The frame pacer; see frame_pacer.h.
#include "ui/canvas/frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/canvas/frame_trace.h"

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

// A larger figure counts at once, a smaller one little by little.
nanoseconds FramePacer::Follow(nanoseconds estimate, nanoseconds sample) {
  return std::max(sample, estimate - (estimate - sample) / 8);
}

nanoseconds FramePacer::NextStart() const {
  // No more than a quarter of the interval is set aside, whatever stalled
  // (a dialog opened from a frame, a swapped-out page).
  return lastFrame_ + interval_ - std::min(cost_ + late_, interval_ / 4);
}

void FramePacer::Changed() {
  if (pending_) return;  // the frame already waiting shows this change too
  const nanoseconds now = clock_();
  due_ = NextStart();
  if (now >= due_) {
    Show();
    return;
  }
  pending_ = true;
  Arm(now);
}

void FramePacer::ShowNow() { Show(); }

void FramePacer::Poll() {
  if (!pending_) return;
  const nanoseconds now = clock_();
  if (now + kEarly < due_) {
    Arm(now);
    return;
  }
  // The timer fires late now and then (whole milliseconds, a busy loop):
  // the next frames start that much earlier.
  late_ = Follow(late_, std::max(now - due_, nanoseconds(0)));
  Show();
}

void FramePacer::Show() {
  pending_ = false;
  timer_.stop();
  const nanoseconds start = clock_();
  FrameTrace::Note('Y');
  show_();
  // Paint and flush now: left to the event loop, the repaint waits behind
  // the input that came in meanwhile, and those events would miss this frame
  // (painted from the state taken before them) and wait a whole interval.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  lastFrame_ = clock_();
  cost_ = Follow(cost_, std::min(lastFrame_ - start, interval_ / 4));
}

void FramePacer::Arm(nanoseconds now) {
  const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due_ - now);
  timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

}  // namespace lesson::ui
