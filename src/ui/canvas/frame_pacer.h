// When the window shows what the model holds. Every event changes the model
// at once; showing it costs a frame (the widgets brought up to date, then a
// repaint), and input may come far more often than a display can show it: a
// drag's moves, a key's repeats, a burst of clicks. So:
//   - a pointer move, a key's step or a click is shown at once when the
//     screen is idle (no frame for about a refresh interval of the display),
//     else with the next refresh, never later than one interval after it,
//     together with whatever else came meanwhile: a burst costs one frame per
//     refresh, and its last state is on the screen within one refresh of its
//     last event;
//   - whatever else the drawing area takes (a press, a release, a key that
//     chooses a point, the keys let up, whose words a screen reader says of
//     what the screen shows) is shown at once;
//   - the last state is always shown.
// The model takes each event as it comes, whenever its frame is shown.
//
// A frame is on the screen when it has been painted and flushed, which takes
// time of its own: a waiting event is shown when the frame before it has been
// out for an interval less what a frame takes (the most of the last few,
// decaying), so a steady drag gets one frame per refresh, flushed one
// interval after the one before it, and an event that came just after a
// frame is on the screen one interval later, not one interval plus a frame.
// How late the timer has fired of late is set aside the same way.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

class QScreen;
class QWindow;

namespace lesson::ui {

class FramePacer : public QObject {
 public:
  using Clock = std::function<std::chrono::nanoseconds()>;
  static constexpr double kDefaultRefreshHz = 60;

  // show brings the screen up to date with the model; clock is a monotonic
  // clock (the steady clock when empty; tests pass their own).
  explicit FramePacer(std::function<void()> show, Clock clock = {}, QObject* parent = nullptr);

  // The display's refresh rate; 60 Hz when it is not known (0, or not a
  // plausible rate).
  void SetRefreshRate(double hz);
  // Follows the refresh rate of the screen the window is on.
  void Watch(QWindow* window);
  std::chrono::nanoseconds interval() const { return interval_; }
  // What a frame is expected to take, from showing to flushed.
  std::chrono::nanoseconds frameCost() const { return cost_; }

  // A move, step or click changed the model: shown at once when the screen
  // is idle, else with the next refresh.
  void Changed();
  // A press or release changed it: shown now, with whatever was waiting.
  void ShowNow();

  // A change waits to be shown, and when that will be by the clock.
  bool pending() const { return pending_; }
  std::chrono::nanoseconds due() const { return due_; }
  // Shows what waits if its time has come; the pacer's timer calls it, and
  // so may a caller that drives the clock itself.
  void Poll();

 private:
  void Show();
  void Arm(std::chrono::nanoseconds now);
  // When a change that waits now is to be shown.
  std::chrono::nanoseconds NextStart() const;
  static std::chrono::nanoseconds Follow(std::chrono::nanoseconds estimate, std::chrono::nanoseconds sample);
  void FollowScreen(QScreen* screen);

  std::function<void()> show_;
  Clock clock_;
  std::chrono::nanoseconds interval_;
  std::chrono::nanoseconds lastFrame_;  // when the last frame was flushed
  std::chrono::nanoseconds cost_{0};
  std::chrono::nanoseconds late_{0};  // of the timer, past the frame's time
  std::chrono::nanoseconds due_{0};
  bool pending_ = false;
  QTimer timer_;
  QMetaObject::Connection screenRate_;
};

}  // namespace lesson::ui
