// This build's screen against another build's, state by state: both run the
// same steps on a private X server, and each state's shot of the whole
// window is compared pixel for pixel. The other build is named by
// LESSON_COMPARE_PROGRAM (an earlier build, to show that a change of how the
// window paints changed nothing on it); without it the test is skipped.
//   LESSON_COMPARE_PROGRAM=/path/to/heikousen ctest -R SameScreen --output-on-failure
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controls/controls.h"
#include "harness/lesson.h"
#include "harness/process.h"
#include "harness/xserver.h"

namespace e2e {
namespace {

using lesson::Ctl;

// Screens large enough for the factor, so the window is drawn at exactly it.
struct ScreenCase {
  const char* what;
  QSize screen;
  std::vector<std::string> env;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

using Shots = std::vector<std::pair<std::string, QImage>>;

// The steps, and a shot of the window after each.
Shots RunSteps(const std::string& program, const ScreenCase& c) {
  TempDir dir("lesson-e2e-same");
  XServer x(dir.path(), c.screen);
  LessonStart start;
  start.program = program;
  start.env = c.env;
  start.window = QSize();  // whatever size the screen takes
  start.scale = 0;
  Lesson app(x, dir.path(), dir.path() + "/no-cups.sock", start);
  Shots shots;
  // Strokes of the pen and the eraser go straight across or down: which of
  // a glide's moves the program takes one by one, and which together, varies
  // from run to run, and a straight stroke covers the same pixels either way.
  // Every event sent so far handled, then the screen once it is still.
  // Settle reads a check box at 1:1 only; scaled, a pause does instead.
  const auto settle = [&] {
    if (app.scale() == 1.0) {
      EXPECT_TRUE(app.Settle());
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
  };
  const auto shot = [&](const char* state) {
    settle();
    shots.emplace_back(state, app.WaitStable());
  };
  // Away from every control, so no button is shown under the pointer.
  const auto away = [&] { app.MoveClient(819, 400); };
  const auto click = [&](Ctl id) {
    const lesson::ControlLayout& k = lesson::LayoutOf(id);
    app.ClickClient(k.left + k.width / 2, k.top + k.height / 2);
    away();
  };

  shot("initial");
  app.DragCanvas({300, 350}, {420, 330});
  away();
  shot("C dragged");
  app.DragCanvas({600, 150}, {660, 150});
  away();
  shot("A dragged");
  app.DragCanvas({500, 500}, {420, 500});
  away();
  shot("B dragged");
  click(Ctl::MeasuresBox);
  shot("measures shown");
  click(Ctl::GridButton);
  shot("grid on");
  click(Ctl::MemoButton);
  app.DragCanvas({80, 560}, {260, 560});
  away();
  shot("a memo stroke");
  click(lesson::PenOption(5));
  app.DragCanvas({80, 600}, {260, 600});
  away();
  shot("a thick stroke");
  click(lesson::PenOption(7));
  settle();
  app.MoveCanvas(150, 580);
  shots.emplace_back("the eraser circle", app.WaitStable());
  app.DragCanvas({120, 580}, {200, 580});
  shot("erased");
  click(Ctl::MemoButton);
  click(Ctl::LineToolButton);
  app.DragCanvas({100, 100}, {300, 220});
  away();
  shot("a straight line");
  click(lesson::LineColourOption(2));
  app.DragCanvas({650, 400}, {760, 600});
  away();
  shot("another straight line");
  click(Ctl::LineToolButton);
  click(lesson::ConstructionBox(0));
  shot("a construction");
  // The keys need the focus on the drawing area, which a click on a check
  // box (Settle) would take: these two are shot once the screen is still.
  x.Focus(app.window());
  app.ClickClient(10 + 760, 50 + 330);  // on the canvas, off the figure: the focus
  x.Key("c");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  shots.emplace_back("C chosen by key", app.WaitStable());
  for (int i = 0; i < 5; ++i) x.Key("Right");
  for (int i = 0; i < 3; ++i) x.Key("Up");
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  shots.emplace_back("C moved by keys", app.WaitStable());
  // The name, then whatever the missing printer makes the program say.
  const lesson::ControlLayout& print = lesson::LayoutOf(Ctl::PrintButton);
  app.ClickClient(print.left + print.width / 2, print.top + print.height / 2);
  away();
  if (auto dialog = app.WaitForOtherWindow()) {
    x.Focus(dialog->id);
    x.TypeUtf8("Taro Yamada");
    x.Key("Return");
  }
  for (int i = 0; i < 10 && !WaitUntil([&] { return app.OtherWindows().empty(); }, std::chrono::seconds(1)); ++i)
    for (const TopWindow& w : app.OtherWindows()) {
      x.Focus(w.id);
      x.Key("Escape");
    }
  x.Focus(app.window());
  shot("the name label");
  click(Ctl::ResetButton);
  shot("reset");
  return shots;
}

class SameScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SameScreenTest, EveryStateShowsTheSamePixelsAsTheOtherBuild) {
  const char* other = std::getenv("LESSON_COMPARE_PROGRAM");
  if (other == nullptr || *other == '\0') GTEST_SKIP() << "LESSON_COMPARE_PROGRAM names no other build";
  const ScreenCase& c = GetParam();
  const Shots mine = RunSteps("", c);
  const Shots theirs = RunSteps(other, c);
  ASSERT_EQ(mine.size(), theirs.size());
  for (std::size_t i = 0; i < mine.size(); ++i) {
    const QImage a = mine[i].second.convertToFormat(QImage::Format_RGB32);
    const QImage b = theirs[i].second.convertToFormat(QImage::Format_RGB32);
    long differ = -1;
    if (a.size() == b.size()) {
      differ = 0;
      for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    }
    std::cout << c.what << "  " << mine[i].first << ": " << differ << " pixels differ (" << a.width() << " x "
              << a.height() << ")\n";
    EXPECT_EQ(differ, 0) << mine[i].first;
    if (differ != 0) {
      const std::string name = std::string("SameScreen-") + c.what + "-" + std::to_string(i);
      SaveArtefact(a, name + "-this");
      SaveArtefact(b, name + "-other");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, SameScreenTest,
                         ::testing::Values(ScreenCase{"OneToOne", {1280, 1024}, {}},
                                           ScreenCase{"Reduced", {800, 600}, {}},
                                           ScreenCase{"Scale125", {1920, 1080}, {"QT_SCALE_FACTOR=1.25"}},
                                           ScreenCase{"Scale150", {1920, 1200}, {"QT_SCALE_FACTOR=1.5"}},
                                           ScreenCase{"Scale200", {2560, 1600}, {"QT_SCALE_FACTOR=2"}},
                                           // A screen the window is fitted to: a factor of 1.49.
                                           ScreenCase{"Fitted149", {1920, 1080}, {"QT_SCALE_FACTOR=1.5"}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace e2e
