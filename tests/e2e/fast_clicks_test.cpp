// Clicks far faster than any pupil's double tap: every click the program
// receives is taken. A burst of 1,000 or 2,000 clicks 1 ms apart on a mode
// button, "方眼" or a check box leaves it as it started (an even count) and
// one click more the other way, once the program has handled them all; also
// when the burst comes right behind a drag of C whose last frame is still to
// be shown. At 1 ms apart most second presses fall within the double-click
// interval, so Qt turns them into double clicks: those are clicks too.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "harness/lesson.h"

namespace e2e {
namespace {

constexpr QPoint kLine{232 + 28, 8 + 16};           // "直線", client coordinates
constexpr QPoint kMemo{464 + 28, 8 + 16};           // "メモ"
constexpr QPoint kInitialScreen{824 + 40, 8 + 16};  // "初期画面"
constexpr QPoint kGrid{840 + 32, 64 + 16};          // "方眼"
constexpr QPoint kNonClear{839, 556};               // the box of "nonClear"

enum class Target { Grid, Memo, Line, CheckBox };

struct Burst {
  const char* what;
  Target target;
  int clicks;  // even
  bool behind_a_drag;
};

void PrintTo(const Burst& b, std::ostream* os) { *os << b.what; }

QPoint PlaceOf(Target t) {
  switch (t) {
    case Target::Grid: return kGrid;
    case Target::Memo: return kMemo;
    case Target::Line: return kLine;
    case Target::CheckBox: return kNonClear;
  }
  return {};
}

bool GridShown(const QImage& s) {
  return CountIn(s, CanvasBox(120, 55, 11, 11), [](QRgb c) { return Is(c, 192, 192, 192, 40); }) > 0;
}

// Waits until the program has handled every click sent so far: a control
// other than the target is clicked twice, and each click shows. A burst is
// shown once per refresh, its last state soon after its last click; the
// deadline is only there for a stalled program.
bool Settle(Lesson& app, Target target) {
  const bool by_grid = target == Target::CheckBox;
  const QPoint other = by_grid ? kGrid : kNonClear;
  const auto shown = [&](const QImage& s) { return by_grid ? GridShown(s) : app.NonClearChecked(s); };
  const bool was = shown(app.Shot());
  for (const bool want : {!was, was}) {
    app.ClickClient(other.x(), other.y());
    if (!app.WaitFor([&](const QImage& s) { return shown(s) == want; }, nullptr, "settle", std::chrono::seconds(60)))
      return false;
  }
  return true;
}

// Does the window show the target switched on? The grid by its lines, the
// box by its checkmark, the modes by what a stroke across empty canvas
// leaves (a red memo stroke, a black straight line, or nothing).
bool ShownOn(Lesson& app, Target target) {
  switch (target) {
    case Target::Grid: return GridShown(app.WaitStable());
    case Target::CheckBox: return app.NonClearChecked(app.WaitStable());
    case Target::Memo:
    case Target::Line: {
      app.DragCanvas({110, 420}, {230, 420});
      if (!Settle(app, target)) return false;
      return CountIn(app.WaitStable(), CanvasBox(150, 417, 40, 7),
                     [&](QRgb c) { return target == Target::Memo ? IsRed(c) : IsDark(c); }) > 10;
    }
  }
  return false;
}

class FastClicksTest : public ::testing::TestWithParam<Burst> {
 protected:
  // One program for every burst: each starts from the initial screen.
  static void SetUpTestSuite() {
    dir_ = new TempDir("lesson-e2e-clicks");
    x_ = new XServer(dir_->path());
    lesson_ = new Lesson(*x_, dir_->path(), dir_->path() + "/no-cups.sock");
  }
  static void TearDownTestSuite() {
    delete lesson_;
    delete x_;
    delete dir_;
    lesson_ = nullptr;
    x_ = nullptr;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(lesson_, nullptr);
    lesson_->ClickClient(kInitialScreen.x(), kInitialScreen.y());
    if (lesson_->NonClearChecked(lesson_->WaitStable())) lesson_->ClickClient(kNonClear.x(), kNonClear.y());
    ASSERT_TRUE(lesson_->Settle());
    ASSERT_FALSE(lesson_->NonClearChecked(lesson_->Shot()));
  }
  void TearDown() override {
    if (HasFailure() && lesson_ != nullptr) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      SaveArtefact(lesson_->Shot(), std::string(info->test_suite_name()) + "." + info->name() + "-end");
    }
  }
  static TempDir* dir_;
  static XServer* x_;
  static Lesson* lesson_;
};

TempDir* FastClicksTest::dir_ = nullptr;
XServer* FastClicksTest::x_ = nullptr;
Lesson* FastClicksTest::lesson_ = nullptr;

TEST_P(FastClicksTest, EveryClickIsTaken) {
  const Burst& b = GetParam();
  Lesson& app = *lesson_;
  XServer& x = app.x();
  const QPoint at = PlaceOf(b.target);
  if (b.behind_a_drag) {
    // C dragged on; the clicks come while the frame of its last moves waits
    // for the display's next refresh.
    app.PressCanvas(300, 350);
    app.GlideCanvas(420, 300, 2);
    app.ReleaseCanvas();
  }
  const QPoint p = app.ScreenPoint(QPointF(at));
  x.MoveTo(p.x(), p.y());
  // One more than the burst: switched on once all are taken.
  for (int i = 0; i < b.clicks + 1; ++i) {
    x.Press(1);
    x.Release(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(Settle(app, b.target)) << "the window stopped taking clicks";
  EXPECT_TRUE(ShownOn(app, b.target)) << b.clicks + 1 << " clicks did not leave it switched on";
  // One more: as it started.
  app.ClickClient(at.x(), at.y());
  ASSERT_TRUE(Settle(app, b.target));
  // The stroke drawn to look is wiped before looking again.
  if (b.target == Target::Memo || b.target == Target::Line) {
    app.ClickClient(kInitialScreen.x(), kInitialScreen.y());
    ASSERT_TRUE(Settle(app, b.target));
  }
  EXPECT_FALSE(ShownOn(app, b.target)) << b.clicks + 2 << " clicks did not leave it as it started";
}

INSTANTIATE_TEST_SUITE_P(Bursts, FastClicksTest,
                         ::testing::Values(Burst{"Grid1000", Target::Grid, 1000, false},
                                           Burst{"Grid2000", Target::Grid, 2000, false},
                                           Burst{"Memo1000", Target::Memo, 1000, false},
                                           Burst{"Memo2000", Target::Memo, 2000, false},
                                           Burst{"Line1000", Target::Line, 1000, false},
                                           Burst{"CheckBox1000", Target::CheckBox, 1000, false},
                                           Burst{"GridBehindADrag", Target::Grid, 1000, true},
                                           Burst{"MemoBehindADrag", Target::Memo, 2000, true},
                                           Burst{"CheckBoxBehindADrag", Target::CheckBox, 2000, true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace e2e
