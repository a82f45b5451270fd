// How much one pointer event costs the core, against one copy of the whole
// raster measured in the same run. Every event case settles the painting and
// takes the raster rectangles written, the part of the change record the
// core has always kept. The cases named *_WithRecord take the whole record
// instead (TakeChanges: the controls, the title, the overlay objects and the
// rectangles), as the window does after each event. Before the lesson kept
// that record, the window itself compared every control and overlay object
// with its last copy, and the written tiles with its own copy of the raster,
// after each event: work outside the core, which no core case measured.
//
// At the end a table gives the median CPU time of each case and its ratio to
// the median of the copy.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "support/arrange.h"

namespace {

using lesson::Ctl;
using lesson::Lesson;
using lesson::MouseButton;

constexpr const char* kBaseline = "BM_CopyWholeRaster";

// After an event: the deferred painting done and the raster's rectangles
// taken (CanvasOf settles first).
void TakeRasterChanges(Lesson& form) {
  auto rects = lesson::support::CanvasOf(form).raster.TakeDamage();
  benchmark::DoNotOptimize(rects.data());
}
// After an event: the whole record, as the window asks for it.
void TakeAllChanges(Lesson& form) {
  auto changes = form.TakeChanges();
  benchmark::DoNotOptimize(changes.raster.data());
}
using Taker = void (*)(Lesson&);

// The baseline: one pass over the canvas.
void BM_CopyWholeRaster(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(lesson::fig::kCanvasWidth) * lesson::fig::kCanvasHeight;
  std::vector<std::uint8_t> from(size, 15), to(size, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), size);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_CopyWholeRaster);

// A left press on C, ready to drag it; "nonClear" as asked.
void StartDragOfC(Lesson& form, bool nonClear) {
  form.Load();
  if (nonClear) form.Click(Ctl::NonClearBox);
  form.Press(MouseButton::Left, form.figure().c.x, form.figure().c.y);
  form.TakeChanges();
}

// One accepted step of C from the initial figure: alternate +1 / -1 px so
// the figure stays where it starts.
void DragOfC(benchmark::State& state, bool nonClear, Taker take) {
  Lesson form;
  StartDragOfC(form, nonClear);
  const double x0 = form.figure().c.x, y0 = form.figure().c.y;
  bool out = false;
  for (auto _ : state) {
    out = !out;
    form.Move(out ? x0 + 1 : x0, y0);
    take(form);
  }
  if (form.figure().c.x != x0 && form.figure().c.x != x0 + 1) state.SkipWithError("a drag step was refused");
}
// The same, but sweeping C 150 px right and back one pixel a step, so that
// every step puts C where the last few steps did not.
void DragSweepOfC(benchmark::State& state, Taker take) {
  Lesson form;
  StartDragOfC(form, false);
  const double x0 = form.figure().c.x, y0 = form.figure().c.y;
  int step = 0;
  for (auto _ : state) {
    const int phase = step++ % 300;
    form.Move(x0 + (phase < 150 ? phase + 1 : 299 - phase), y0);
    take(form);
  }
}
void BM_DragStepC_Sweep(benchmark::State& state) { DragSweepOfC(state, TakeRasterChanges); }
BENCHMARK(BM_DragStepC_Sweep);

void BM_DragStepC(benchmark::State& state) { DragOfC(state, false, TakeRasterChanges); }
void BM_DragStepC_NonClear(benchmark::State& state) { DragOfC(state, true, TakeRasterChanges); }
BENCHMARK(BM_DragStepC);
BENCHMARK(BM_DragStepC_NonClear);

// A right press: clear and redraw the marks.
void BM_RightPress(benchmark::State& state) {
  Lesson form;
  form.Load();
  form.TakeChanges();
  for (auto _ : state) {
    form.Press(MouseButton::Right, 400, 300);
    TakeRasterChanges(form);
  }
}
BENCHMARK(BM_RightPress);

void BM_InitScreen(benchmark::State& state) {
  Lesson form;
  form.Load();
  form.TakeChanges();
  for (auto _ : state) {
    form.InitialScreen();
    TakeRasterChanges(form);
  }
}
BENCHMARK(BM_InitScreen);

// One move of the thick red memo pen (6 px): a short diagonal segment, back
// and forth, as a hand writes.
void MemoSegment6(benchmark::State& state, Taker take) {
  Lesson form;
  form.Load();
  form.Click(Ctl::MemoButton);
  form.Click(lesson::PenOption(4));
  if (form.tools().penWidth != 6) state.SkipWithError("the thick pen is not 6 px");
  form.Press(MouseButton::Left, 200, 250);
  form.TakeChanges();
  bool out = false;
  for (auto _ : state) {
    out = !out;
    form.Move(out ? 205 : 200, out ? 254 : 250);
    take(form);
  }
}
void BM_MemoSegment6(benchmark::State& state) { MemoSegment6(state, TakeRasterChanges); }
BENCHMARK(BM_MemoSegment6);

// The same events with the whole change record taken after each.
void BM_DragStepC_Sweep_WithRecord(benchmark::State& state) { DragSweepOfC(state, TakeAllChanges); }
void BM_DragStepC_WithRecord(benchmark::State& state) { DragOfC(state, false, TakeAllChanges); }
void BM_MemoSegment6_WithRecord(benchmark::State& state) { MemoSegment6(state, TakeAllChanges); }
BENCHMARK(BM_DragStepC_Sweep_WithRecord);
BENCHMARK(BM_DragStepC_WithRecord);
BENCHMARK(BM_MemoSegment6_WithRecord);

// The record alone when nothing changed: what every event pays for it at least.
void BM_Part_TakeChangesOfNothing(benchmark::State& state) {
  Lesson form;
  form.Load();
  form.TakeChanges();
  for (auto _ : state) TakeAllChanges(form);
}
BENCHMARK(BM_Part_TakeChangesOfNothing);

// The parts of a drag step, to see where its time goes.
void BM_Part_DrawAngleMarks(benchmark::State& state) {
  Lesson form;
  form.Load();
  for (auto _ : state) form.DrawAngleMarks();
  form.TakeChanges();
}
BENCHMARK(BM_Part_DrawAngleMarks);

void BM_Part_ClearAfterMarks(benchmark::State& state) {
  Lesson form;
  form.Load();
  for (auto _ : state) {
    state.PauseTiming();
    form.DrawAngleMarks();
    state.ResumeTiming();
    lesson::support::CanvasOf(form).raster.Clear();
  }
}
BENCHMARK(BM_Part_ClearAfterMarks);

// Prints the usual console output, then one table: median CPU time per case
// and its ratio to the median of the baseline.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so a saved log stays plain text.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_None) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string name = run.run_name.function_name;
      if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
      // Per iteration, in nanoseconds whatever the display unit.
      samples_[name].push_back(run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations));
    }
  }

  void PrintRatios() const {
    const auto base = samples_.find(kBaseline);
    if (base == samples_.end()) {
      std::printf("\nno baseline (%s) in this run: no ratios\n", kBaseline);
      return;
    }
    const double baseline = Median(base->second);
    std::printf("\nmedian CPU time per iteration, and ratio to one copy of the whole raster (%zu repetitions)\n",
                base->second.size());
    for (const std::string& name : order_) {
      const double m = Median(samples_.at(name));
      std::printf("ratio %-26s %10.2f us  %6.3f x copy\n", name.c_str(), m / 1000.0, m / baseline);
    }
  }

 private:
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }

  std::vector<std::string> order_;
  std::map<std::string, std::vector<double>> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  // Medians of several repetitions unless the caller says otherwise.
  std::vector<char*> args(argv, argv + argc);
  static char repetitions[] = "--benchmark_repetitions=9";
  const bool given = std::any_of(args.begin(), args.end(),
                                 [](const char* a) { return std::strncmp(a, "--benchmark_repetitions", 23) == 0; });
  if (!given) args.push_back(repetitions);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
