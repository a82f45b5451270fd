// What the window manager and other programs do to the window: minimise and
// restore, cover and uncover, resize. The canvas is persistent and the layout
// fixed, so the client area must come back pixel for pixel: the memo stroke,
// the marks, the straight line, the grid, the construction, the measures and
// every control where they were. Done with the X calls a window manager
// makes (there is none on the private server).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "harness/driver.h"
#include "harness/lesson.h"

namespace e2e {
namespace {

// Client-area points of the controls the cases use (centres of their boxes).
constexpr QPoint kMemo{464 + 28, 8 + 16};      // "メモ"
constexpr QPoint kThickBlue{640 + 28, 8 + 8};  // PenOption(6), the thick blue pen
constexpr QPoint kLine{232 + 28, 8 + 16};      // "直線"
constexpr QPoint kGrid{840 + 32, 64 + 16};     // "方眼"
constexpr QPoint kAngle{832 + 32, 368 + 12};   // "angle"
constexpr QPoint kY{840 + 28, 424 + 12};       // "Ｙ"

class WindowFaultsTest : public ::testing::Test {
 protected:
  WindowFaultsTest()
      : dir_("lesson-faults"),
        x_(dir_.path()),
        app_(x_, dir_.path(), dir_.path() + "/no-cups.sock"),
        drv_(x_.display_name()) {}

  // A screen with something of every kind on it: a thick blue memo stroke in
  // the raster, a straight line, the grid, the construction D, the measures.
  void DrawEverything() {
    app_.ClickClient(kMemo.x(), kMemo.y());
    app_.ClickClient(kThickBlue.x(), kThickBlue.y());
    app_.DragCanvas({120, 260}, {420, 420}, 1, 6);
    app_.ClickClient(kLine.x(), kLine.y());
    app_.DragCanvas({100, 580}, {700, 560}, 1, 10);
    app_.ClickClient(kGrid.x(), kGrid.y());
    app_.ClickClient(kAngle.x(), kAngle.y());
    app_.ClickClient(kY.x(), kY.y());
    app_.MoveClient(600, 680);  // off the canvas: no eraser cursor, no hover
    ASSERT_TRUE(drv_.Ping(app_.window()));
    ASSERT_TRUE(app_.Settle());
    before_ = app_.WaitStable();
    // What the faults must keep, seen on the screen before them.
    ASSERT_GT(CountIn(before_, CanvasBox(160, 280, 20, 14), IsBlue), 30) << "no memo stroke";
    ASSERT_TRUE(IsDark(CanvasPixel(before_, 400, 570))) << "no straight line";
    ASSERT_TRUE(Is(CanvasPixel(before_, 25, 612), 192, 192, 192)) << "no grid";
    ASSERT_GT(CountIn(before_, QRect(824, 272, 77, 33), IsRed), 20) << "no measures";
    geometry_ = drv_.Geometry(app_.window());
  }

  // Waits until the client area is again what it was before the fault.
  ::testing::AssertionResult BackAsBefore(const char* what) {
    QImage now;
    const bool same = WaitUntil([&] {
      now = app_.Shot();
      return now == before_;
    });
    if (same) return ::testing::AssertionSuccess();
    int differ = 0;
    QRect where;
    for (int y = 0; y < now.height() && y < before_.height(); ++y)
      for (int x = 0; x < now.width() && x < before_.width(); ++x)
        if (now.pixel(x, y) != before_.pixel(x, y)) {
          ++differ;
          where |= QRect(x, y, 1, 1);
        }
    const std::string name = std::string("WindowFaultsTest.") + what;
    SaveArtefact(before_, name + "-before");
    const std::string path = SaveArtefact(now, name + "-after");
    return ::testing::AssertionFailure() << "after " << what << ", " << differ << " client pixels differ, within ("
                                         << where.x() << ", " << where.y() << ") " << where.width() << " x "
                                         << where.height() << "; screenshot " << path;
  }

  // The window still takes input: "方眼" hides the grid at once.
  void StillAnswers() {
    ASSERT_TRUE(drv_.Ping(app_.window())) << "the program does not answer";
    app_.ClickClient(kGrid.x(), kGrid.y());
    EXPECT_TRUE(app_.WaitFor([](const QImage& s) { return IsWhite(CanvasPixel(s, 25, 612)); }, nullptr, "grid-off"))
        << "the click on 方眼 after the fault was not taken";
  }

  TempDir dir_;
  XServer x_;
  Lesson app_;
  Driver drv_;
  QImage before_;
  QRect geometry_;
};

// The screen while the window is minimised must not show it; afterwards all comes back.
TEST_F(WindowFaultsTest, MinimiseAndRestoreKeepTheWholeClientArea) {
  ASSERT_NO_FATAL_FAILURE(DrawEverything());
  for (int round = 0; round < 3; ++round) {
    drv_.Unmap(app_.window());
    ASSERT_TRUE(WaitUntil([&] { return !drv_.Viewable(app_.window()); }));
    // Gone from the screen: where the canvas was, the root shows.
    EXPECT_FALSE(IsWhite(CanvasPixel(app_.Shot(), 300, 100))) << "the window still shows while minimised";
    drv_.Map(app_.window());
    ASSERT_TRUE(WaitUntil([&] { return drv_.Viewable(app_.window()); }));
    ASSERT_TRUE(BackAsBefore("minimise-restore"));
  }
  EXPECT_EQ(drv_.Geometry(app_.window()), geometry_);
  StillAnswers();
}

TEST_F(WindowFaultsTest, CoveringAndUncoveringKeepTheWholeClientArea) {
  ASSERT_NO_FATAL_FAILURE(DrawEverything());
  const QRect client = app_.client();
  struct Cover {
    const char* name;
    QRect rect;  // client coordinates
  };
  const Cover covers[] = {
      {"cover-all", QRect(-20, -20, client.width() + 40, client.height() + 40)},
      {"cover-stroke-and-measures", QRect(200, 250, 680, 200)},  // across the stroke, the figure, the measures
      {"cover-top-row", QRect(0, 0, 917, 45)},                   // the tool controls
      {"cover-small", QRect(270, 380, 12, 9)},                   // a few pixels of the stroke
  };
  for (const Cover& c : covers) {
    SCOPED_TRACE(c.name);
    const unsigned long w = drv_.Cover(c.rect.translated(client.topLeft()));
    const QPoint probe = c.rect.intersected(QRect(0, 0, 917, 687)).center();
    EXPECT_TRUE(app_.WaitFor([&](const QImage& s) { return Is(s.pixel(probe), 0x80, 0x40, 0x20); }, nullptr, c.name))
        << "the cover did not show";
    drv_.Uncover(w);
    ASSERT_TRUE(BackAsBefore(c.name));
  }
  StillAnswers();
}

// Without a window manager nothing stops another client from resizing the
// window. Smaller, the window shows less; larger, the controls stay where
// they are at their size; at the layout size again it is all as before.
TEST_F(WindowFaultsTest, ResizingMovesNoControlAndLosesNothing) {
  ASSERT_NO_FATAL_FAILURE(DrawEverything());
  const QRect client = app_.client();
  const QSize sizes[] = {{600, 400}, {1100, 900}, {917, 300}};
  for (const QSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
    drv_.Resize(app_.window(), size.width(), size.height());
    ASSERT_TRUE(drv_.Ping(app_.window()));
    // Whatever size the window now has, what it shows of the layout is the layout.
    const QRect now = drv_.Geometry(app_.window());
    std::printf("asked for %d x %d, the window is %d x %d\n", size.width(), size.height(), now.width(), now.height());
    const QRect shared = QRect(QPoint(0, 0), now.size()).intersected(QRect(0, 0, 917, 687));
    QImage shot;
    const bool same = WaitUntil([&] {
      shot = x_.Screenshot().copy(QRect(client.topLeft(), shared.size()));
      return shot == before_.copy(shared);
    });
    if (!same) SaveArtefact(shot, "WindowFaultsTest.resize-" + std::to_string(size.width()));
    EXPECT_TRUE(same) << "at " << now.width() << " x " << now.height() << " the window shows its layout otherwise";
    drv_.Resize(app_.window(), 917, 687);
    ASSERT_TRUE(drv_.Ping(app_.window()));
    ASSERT_TRUE(BackAsBefore("resize"));
  }
  EXPECT_EQ(drv_.Geometry(app_.window()), geometry_);
  StillAnswers();
}

}  // namespace
}  // namespace e2e
