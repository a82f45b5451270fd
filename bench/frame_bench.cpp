// What one frame of a drag costs the core: the window asks for the changes
// once per display refresh, after the steps that came since (8 at 2 ms
// between moves and 60 Hz, 2 at 8 ms). The steps are taken outside the
// timing; timed is the frame's own work, settling what the steps left for
// the frame (the marks) and the record of what changed. The "WithSteps"
// case times the steps too, the core's whole share of a frame. Ratios to
// the raster copy are in the table at the end (core_bench.cpp).
#include <benchmark/benchmark.h>

#include "lesson/lesson.h"

namespace {

using lesson::Ctl;
using lesson::Lesson;
using lesson::MouseButton;

// C swept 100 px right and back one pixel a step, as bench/e2e drags it.
class Drag {
 public:
  explicit Drag(bool nonClear) {
    lesson_.Load();
    if (nonClear) lesson_.Click(Ctl::NonClearBox);
    x0_ = lesson_.figure().c.x;
    y0_ = lesson_.figure().c.y;
    lesson_.Press(MouseButton::Left, x0_, y0_);
    lesson_.TakeChanges();
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      const int phase = step_++ % 200;
      lesson_.Move(x0_ + (phase < 100 ? phase + 1 : 199 - phase), y0_);
    }
  }
  Lesson& lesson() { return lesson_; }
  double startX() const { return x0_; }

 private:
  Lesson lesson_;
  double x0_ = 0, y0_ = 0;
  int step_ = 0;
};

void Frame(benchmark::State& state, int steps, bool nonClear, bool timeSteps) {
  Drag drag(nonClear);
  drag.Steps(1);
  if (drag.lesson().figure().c.x == drag.startX()) state.SkipWithError("the drag did not move C");
  drag.lesson().TakeChanges();
  std::size_t rects = 0, pixels = 0;
  for (auto _ : state) {
    if (!timeSteps) state.PauseTiming();
    drag.Steps(steps);
    if (!timeSteps) state.ResumeTiming();
    const lesson::Changes changes = drag.lesson().TakeChanges();
    rects += changes.raster.size();
    for (const lesson::PixelRect& r : changes.raster) pixels += static_cast<std::size_t>(r.width) * r.height;
    benchmark::DoNotOptimize(changes.raster.data());
  }
  // What the shell then converts and repaints at most, per frame.
  state.counters["raster_rects"] = benchmark::Counter(static_cast<double>(rects), benchmark::Counter::kAvgIterations);
  state.counters["raster_px"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
}

void BM_Frame_Drag8(benchmark::State& state) { Frame(state, 8, false, false); }
void BM_Frame_Drag2(benchmark::State& state) { Frame(state, 2, false, false); }
void BM_Frame_Drag8_NonClear(benchmark::State& state) { Frame(state, 8, true, false); }
void BM_Frame_Drag8_WithSteps(benchmark::State& state) { Frame(state, 8, false, true); }
BENCHMARK(BM_Frame_Drag8);
BENCHMARK(BM_Frame_Drag2);
BENCHMARK(BM_Frame_Drag8_NonClear);
BENCHMARK(BM_Frame_Drag8_WithSteps);

}  // namespace
