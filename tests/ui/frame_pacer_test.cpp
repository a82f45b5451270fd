// When the pacer shows the model: on a clock the test drives, so each case
// says exactly which state is on the screen at which moment; and once on the
// real clock and event loop, that a waiting move is shown in the end.
#include <gtest/gtest.h>

#include <QPaintEvent>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <limits>
#include <vector>

#include "ui/canvas/frame_pacer.h"

namespace lesson::ui {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

constexpr nanoseconds kInterval(16'666'667);  // 60 Hz

// A model whose state is the number of events it has taken, and a screen
// that records which state each frame showed, and when.
struct Scene {
  struct Frame {
    nanoseconds at;
    int state;
  };
  nanoseconds now{1'000'000'000};
  int state = 0;
  // How long painting and flushing a frame takes; the frame is on the
  // screen at its end. And how late the pacer's timer fires.
  nanoseconds frameCost{0};
  nanoseconds timerLate{0};
  std::vector<Frame> frames;
  FramePacer pacer{[this] {
                     frames.push_back({now, state});
                     now += frameCost;
                   },
                   [this] { return now; }};

  int Shown() const { return frames.empty() ? -1 : frames.back().state; }
  void Move() {
    ++state;
    pacer.Changed();
  }
  // A click: paced as a move is.
  void Click() {
    ++state;
    pacer.Changed();
  }
  // A press or release on the drawing area: shown at once.
  void Press() {
    ++state;
    pacer.ShowNow();
  }
  // Time passes; the pacer's timer fires when a frame falls due on the way.
  void Wait(nanoseconds d) {
    const nanoseconds end = now + d;
    while (pacer.pending() && pacer.due() + timerLate <= end) {
      now = std::max(now, pacer.due() + timerLate);
      pacer.Poll();
    }
    now = std::max(now, end);  // a frame that ran past the end took that time
  }
};

// A press, then `moves` moves `pace` apart, then a pause; when each event came.
std::vector<nanoseconds> Drag(Scene& s, nanoseconds pace, int moves) {
  s.Press();
  std::vector<nanoseconds> arrived{s.frames.back().at};
  for (int i = 0; i < moves; ++i) {
    s.Wait(pace);
    arrived.push_back(s.now);
    s.Move();
  }
  s.Wait(3 * kInterval);
  return arrived;
}

// Frames come at most once per refresh (once per move where the moves are
// slower), and from frame `settled` on every event is on the screen, its
// frame painted and flushed, within one refresh of its arrival.
void ExpectPacedAndPrompt(const Scene& s, const std::vector<nanoseconds>& arrived, nanoseconds pace,
                          std::size_t settled = 0) {
  for (std::size_t i = 1; i < s.frames.size(); ++i) {
    const nanoseconds gap = s.frames[i].at - s.frames[i - 1].at;
    EXPECT_GE(gap, std::min(pace, kInterval)) << "frames " << i - 1 << " and " << i;
  }
  // State k (k events taken) first shows in the first frame of a state >= k.
  std::size_t f = 0;
  for (int k = 1; k <= s.state; ++k) {
    while (s.frames[f].state < k) ++f;
    if (f < settled) continue;
    EXPECT_LE(s.frames[f].at + s.frameCost - arrived[static_cast<std::size_t>(k - 1)], kInterval) << "event " << k;
    EXPECT_GE(s.frames[f].at, arrived[static_cast<std::size_t>(k - 1)]);
  }
}

TEST(FramePacer, AMoveAfterAnIdleFrameIsShownAtOnceAndTheNextWaitsForTheRefresh) {
  Scene s;
  s.Move();
  EXPECT_EQ(s.Shown(), 1);  // at once
  const nanoseconds first = s.now;
  s.Wait(2ms);
  s.Move();
  EXPECT_EQ(s.Shown(), 1);  // too soon after the last frame
  ASSERT_TRUE(s.pacer.pending());
  EXPECT_EQ(s.pacer.due(), first + kInterval);
  s.pacer.Poll();  // a timer that fires early shows nothing
  EXPECT_EQ(s.Shown(), 1);
  s.Wait(5ms);
  s.Move();  // joins the waiting frame
  EXPECT_EQ(s.Shown(), 1);
  s.Wait(kInterval);
  EXPECT_EQ(s.Shown(), 3);
  EXPECT_EQ(s.frames.back().at, first + kInterval);
  EXPECT_FALSE(s.pacer.pending());

  // After an idle frame a move is shown at once again.
  s.Wait(kInterval);
  s.Move();
  EXPECT_EQ(s.Shown(), 4);
}

TEST(FramePacer, PressesAndReleasesAreShownAtOnceWithTheMovesBeforeThem) {
  Scene s;
  s.Press();
  EXPECT_EQ(s.Shown(), 1);
  s.Wait(1ms);
  s.Move();
  s.Wait(1ms);
  s.Move();
  EXPECT_EQ(s.Shown(), 1);
  s.Press();  // a release, say, 2 ms after the press
  EXPECT_EQ(s.Shown(), 4);
  EXPECT_FALSE(s.pacer.pending());  // nothing left waiting
  const std::size_t frames = s.frames.size();
  s.Wait(2 * kInterval);
  EXPECT_EQ(s.frames.size(), frames);  // and no frame comes later for it
  s.Press();
  s.Press();  // a press and release in a row are both shown, each at once
  EXPECT_EQ(s.frames.size(), frames + 2);
  EXPECT_EQ(s.Shown(), 6);
}

// A lone click after an idle refresh is shown at once; one right behind it
// waits for the next refresh and is shown then, and so is a click behind a
// waiting move.
TEST(FramePacer, AClickIsShownAtOnceWhenTheScreenIsIdleElseWithTheNextRefresh) {
  Scene s;
  s.Click();
  EXPECT_EQ(s.Shown(), 1);  // at once
  const nanoseconds first = s.now;
  s.Wait(1ms);
  s.Click();
  EXPECT_EQ(s.Shown(), 1);
  ASSERT_TRUE(s.pacer.pending());
  EXPECT_EQ(s.pacer.due(), first + kInterval);
  s.Wait(kInterval);
  EXPECT_EQ(s.Shown(), 2);
  EXPECT_EQ(s.frames.back().at, first + kInterval);
  const nanoseconds second = s.frames.back().at;
  s.Wait(3ms);
  s.Move();
  s.Wait(1ms);
  s.Click();
  EXPECT_EQ(s.Shown(), 2);
  s.Wait(kInterval);
  EXPECT_EQ(s.Shown(), 4);
  EXPECT_EQ(s.frames.back().at, second + kInterval);
  EXPECT_FALSE(s.pacer.pending());
  const std::size_t frames = s.frames.size();
  s.Wait(2 * kInterval);
  EXPECT_EQ(s.frames.size(), frames);  // and no frame comes later for it
  s.Click();
  EXPECT_EQ(s.frames.size(), frames + 1);
  EXPECT_EQ(s.Shown(), 5);
}

// A burst of clicks 1 ms apart, each taken when the window is free (a frame
// of the grid over the whole canvas takes longer than that): frames come at
// most once per refresh, however many clicks, and the state after the last
// click is on the screen within one refresh of it, not after a backlog of
// one frame per click.
TEST(FramePacer, ABurstOfClicksIsShownOncePerRefreshAndItsLastClickWithinOneRefresh) {
  const nanoseconds costs[] = {0us, 300us, 1500us, 2ms};
  for (const nanoseconds cost : costs) {
    SCOPED_TRACE(::testing::Message() << "frames of " << cost.count() / 1000 << " us");
    Scene s;
    s.frameCost = cost;
    constexpr int kClicks = 1000;
    const nanoseconds start = s.now;
    std::vector<nanoseconds> taken;
    for (int i = 0; i < kClicks; ++i) {
      const nanoseconds arrival = start + i * 1ms;
      if (s.now < arrival) s.Wait(arrival - s.now);
      taken.push_back(s.now);  // at its arrival, or when the frame before it is out
      s.Click();
    }
    const nanoseconds last = start + (kClicks - 1) * 1ms;
    s.Wait(3 * kInterval);
    ASSERT_EQ(s.Shown(), kClicks);
    ASSERT_FALSE(s.pacer.pending());
    for (std::size_t i = 1; i < s.frames.size(); ++i)
      ASSERT_GE(s.frames[i].at - s.frames[i - 1].at, kInterval) << "frames " << i - 1 << " and " << i;
    EXPECT_LE(s.frames.size(), static_cast<std::size_t>((last - start) / kInterval) + 2);
    // The last state is out within a refresh of the last click (and of the
    // frame it may have had to wait for), and so is every click's.
    EXPECT_LE(s.frames.back().at + cost - last, kInterval + cost);
    ExpectPacedAndPrompt(s, taken, 1ms);
  }
}

// Steady drags at several paces, then a pause: frames come at most once per
// refresh, every move is on the screen within one refresh of its arrival, and
// the last position is what stays shown.
TEST(FramePacer, ADragIsShownOncePerRefreshAndNoMoveWaitsLongerThanOne) {
  const nanoseconds paces[] = {500us, 2ms, 8ms, kInterval, 25ms, 40ms};
  for (const nanoseconds pace : paces) {
    SCOPED_TRACE(::testing::Message() << "moves " << pace.count() / 1000 << " us apart");
    Scene s;
    const std::vector<nanoseconds> arrived = Drag(s, pace, 300);
    ASSERT_EQ(s.Shown(), s.state);
    ASSERT_FALSE(s.pacer.pending());
    ExpectPacedAndPrompt(s, arrived, pace);
  }
}

// A frame takes time to paint and flush, and the timer may fire late: a move
// that came just after a frame must still be on the screen within one
// refresh, so the next frame starts that much earlier, and the frames still
// reach the screen one refresh apart.
TEST(FramePacer, FramesStartEarlierByWhatTheyTakeSoEachMoveIsOnTheScreenWithinOneRefresh) {
  struct Case {
    nanoseconds cost, late;
  };
  const Case cases[] = {{500us, 0us}, {2ms, 0us}, {3ms, 0us}, {1ms, 1300us}};
  const nanoseconds paces[] = {2ms, 8ms, 25ms};
  for (const Case& c : cases) {
    for (const nanoseconds pace : paces) {
      SCOPED_TRACE(::testing::Message() << "frames of " << c.cost.count() / 1000 << " us, timer "
                                        << c.late.count() / 1000 << " us late, moves " << pace.count() / 1000
                                        << " us apart");
      Scene s;
      s.frameCost = c.cost;
      s.timerLate = c.late;
      const std::vector<nanoseconds> arrived = Drag(s, pace, 200);
      ASSERT_EQ(s.Shown(), s.state);
      EXPECT_EQ(s.pacer.frameCost(), c.cost);
      // From the third frame on the pacer knows how late its timer fires.
      ExpectPacedAndPrompt(s, arrived, pace, 3);
    }
  }
}

TEST(FramePacer, TheRefreshRateOfTheScreenSetsTheIntervalAndSixtyHertzWhenUnknown) {
  struct Case {
    double hz;
    nanoseconds interval;
  };
  const Case cases[] = {
      {60, kInterval},
      {120, nanoseconds(8'333'333)},
      {144, nanoseconds(6'944'444)},
      {0, kInterval},  // what a virtual screen may report
      {-1, kInterval},
      {std::numeric_limits<double>::quiet_NaN(), kInterval},
      {1e9, kInterval},
  };
  for (const Case& c : cases) {
    Scene s;
    s.pacer.SetRefreshRate(c.hz);
    SCOPED_TRACE(c.hz);
    EXPECT_EQ(s.pacer.interval(), c.interval);
    // The first move waits for the refresh interval set, no longer.
    s.Move();
    const nanoseconds first = s.now;
    s.Wait(1ms);
    s.Move();
    EXPECT_EQ(s.pacer.due(), first + c.interval);
  }
}

TEST(FramePacer, OnTheRealClockAWaitingMoveIsShownWithoutAnyFurtherEvent) {
  int state = 0, shown = -1;
  FramePacer pacer([&] { shown = state; });
  ++state;
  pacer.Changed();
  EXPECT_EQ(shown, 1);
  ++state;
  pacer.Changed();
  ++state;
  pacer.Changed();
  // Unless the machine stalled for a refresh between them, the last two wait.
  if (pacer.pending()) {
    EXPECT_EQ(shown, 1);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown == 3; }, 5000));
  EXPECT_FALSE(pacer.pending());
}

// A frame is painted when the pacer shows it, not after whatever input the
// event loop holds: painted later, it would still show the state taken
// before that input, and the moves in it would wait a whole further frame.
TEST(FramePacer, AFrameIsPaintedWhenItIsShownNotAfterTheQueuedInput) {
  struct Screen : QWidget {
    int painted = 0;
    void paintEvent(QPaintEvent*) override { ++painted; }
  } screen;
  screen.resize(40, 30);
  screen.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
  QTest::qWait(50);
  const int before = screen.painted;
  FramePacer pacer([&] { screen.update(); });
  pacer.ShowNow();
  EXPECT_EQ(screen.painted, before + 1);  // no event loop turn in between
  pacer.Changed();                        // shown at once only if a refresh passed; either way painted when shown
  if (!pacer.pending()) {
    EXPECT_EQ(screen.painted, before + 2);
  }
}

}  // namespace
}  // namespace lesson::ui
