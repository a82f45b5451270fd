// The window on the screens of a classroom: a small one (800 x 600), where
// the whole window is shown reduced, and a projector's 1920 x 1080 in
// presentation mode (--fit), where it is enlarged to the screen's height.
// Either way the lesson is the 1:1 window scaled, and the pointer lands
// where it is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/lesson.h"
// After lesson.h: the driver's header wants Qt's before X11's.
#include "harness/driver.h"

namespace e2e {
namespace {

constexpr QPoint kExit{824 + 40, 640 + 16};  // "終了", client coordinates
constexpr QPoint kGrid{840 + 32, 64 + 16};   // "方眼"
constexpr QRgb kWindowGreen = qRgb(192, 255, 192);

// The 1:1 window at its start, for comparison: every process makes it once.
const QImage& Reference() {
  static const QImage shot = [] {
    TempDir dir("lesson-e2e-ref");
    XServer x(dir.path());
    Lesson app(x, dir.path(), dir.path() + "/no-cups.sock");
    return app.WaitStable();
  }();
  return shot;
}

// Wherever the 1:1 window has a pixel whose neighbourhood (radius pixels each
// way) is of one colour, away from the edges of text, lines and controls,
// which a scaled drawing places on other device pixels, the scaled window
// shows that colour at the pixel's centre. Returns the first window pixel
// that differs.
std::optional<QPoint> FirstDifference(const Lesson& app, const QImage& scaled, const QImage& reference, int radius) {
  for (int y = radius; y + radius < reference.height(); ++y) {
    for (int x = radius; x + radius < reference.width(); ++x) {
      const QRgb c = reference.pixel(x, y);
      bool uniform = true;
      for (int dy = -radius; dy <= radius && uniform; ++dy)
        for (int dx = -radius; dx <= radius && uniform; ++dx) uniform = reference.pixel(x + dx, y + dy) == c;
      if (!uniform) continue;
      if (!Is(app.ShownPixel(scaled, {x, y}), qRed(c), qGreen(c), qBlue(c), 2)) return QPoint(x, y);
    }
  }
  return std::nullopt;
}

// Drags C from its start to canvas (500, 300) and checks that the mark of c
// follows to where the pointer was let go. The samples keep clear of the
// grid's lines: reduced, a line one window pixel wide is thinner than a
// device pixel and lies where the scaled drawing puts it.
void DragCAndCheck(Lesson& app) {
  app.DragCanvas({300, 350}, {500, 300});
  app.ClickClient(kGrid.x(), kGrid.y());  // a visible change queued behind the drag
  QImage s;
  const auto canvas = [&](const QImage& shot, int x, int y) {
    return app.ShownPixel(shot, Lesson::kCanvasOrigin + QPoint(x, y));
  };
  const auto grid_shown = [&](const QImage& shot) {
    return CountIn(shot, app.ShownRect(CanvasBox(120, 55, 11, 11)), [](QRgb c) { return Is(c, 192, 192, 192, 40); }) >
           0;
  };
  EXPECT_TRUE(app.WaitFor(
      [&](const QImage& shot) {
        return grid_shown(shot) && IsRed(canvas(shot, 512, 308)) && IsWhite(canvas(shot, 315, 345));
      },
      &s, "c-at-500-300"))
      << "the mark of c is not beside C at (500, 300), where the pointer was released: "
      << Describe(canvas(s, 512, 308)) << "; where it was: " << Describe(canvas(s, 315, 345));
  // AC runs from A (600, 150) to the new C.
  EXPECT_TRUE(IsDark(canvas(s, 550, 225))) << "AC does not end at (500, 300)";
}

// Another window takes the keyboard while C (at (500, 300) after
// DragCAndCheck) is dragged on to (460, 330): the drag ends there, though the
// button is held on to (350, 250) before it is let go.
void FocusLossEndsTheDrag(XServer& x, Lesson& app) {
  Driver driver(x.display_name());
  app.PressCanvas(500, 300);
  app.GlideCanvas(460, 330);
  const unsigned long other = driver.Cover(QRect(0, 0, 4, 4));
  x.Focus(other);
  // Qt waits 400 ms for the keyboard to come back before it takes the
  // window for inactive; the second ping returns once that timer has run.
  ASSERT_TRUE(driver.Ping(app.window()));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(driver.Ping(app.window()));
  app.GlideCanvas(350, 250);
  app.ReleaseCanvas();
  app.GlideCanvas(200, 400);
  driver.Uncover(other);
  x.Focus(app.window());
  QImage s;
  const auto canvas = [&](const QImage& shot, int px, int py) {
    return app.ShownPixel(shot, Lesson::kCanvasOrigin + QPoint(px, py));
  };
  EXPECT_TRUE(
      app.WaitFor([&](const QImage& shot) { return IsRed(canvas(shot, 472, 338)) && IsWhite(canvas(shot, 512, 308)); },
                  &s, "c-at-460-330"))
      << "the mark of c is not beside C at (460, 330), where the window lost the keyboard";
  EXPECT_TRUE(IsWhite(canvas(s, 362, 258))) << "C followed the pointer after the window lost the keyboard";
  EXPECT_TRUE(IsWhite(canvas(s, 212, 408))) << "C followed the pointer with no button held";
}

// Ctrl+C copies the figure at its own size, whatever the window is drawn at:
// the canvas's 802 x 626 pixels with C's mark where the drag left it.
void CopyAndCheck(XServer& x, Lesson& app) {
  x.Focus(app.window());
  x.ControlKey("c");
  QImage copy;
  ASSERT_TRUE(WaitUntil([&] {
    copy = QImage::fromData(x.ConvertSelection("CLIPBOARD", "image/png"));
    return !copy.isNull();
  })) << "nothing offers an image on the clipboard";
  EXPECT_EQ(copy.size(), QSize(802, 626)) << "the copy is not the canvas at its own size";
  EXPECT_EQ(copy.pixel(512, 308), qRgb(255, 0, 0)) << "no mark of c beside C at (500, 300) in the copy";
  EXPECT_TRUE(IsBlue(copy.pixel(581, 156))) << "no mark of a in the copy";
}

// Screens smaller than the window: a plain 800 x 600, and 1024 x 768 with
// the desktop at 125 % (819 x 614 desktop pixels), where the window is drawn
// smaller than the desktop's scale would make it.
struct SmallCase {
  const char* what;
  QSize screen;
  std::vector<std::string> env;
  double desktop_scale;  // device pixels per pixel of the desktop
  bool fit = false;      // "大きく表示" (--fit): the whole screen, the window reduced in its middle
};

void PrintTo(const SmallCase& c, std::ostream* os) { *os << c.what; }

class SmallScreenTest : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallScreenTest, TheWholeWindowIsShownReducedAndEveryControlWorks) {
  const SmallCase& c = GetParam();
  const QImage& reference = Reference();
  TempDir dir("lesson-e2e-small");
  XServer x(dir.path(), c.screen);
  LessonStart start;
  start.env = c.env;
  start.window = QSize();  // whatever size fits
  start.scale = 0;         // as its width says
  if (c.fit) {
    start.args = {"--fit"};
    // As large as the screen allows, in the middle of a stage that covers it.
    start.window = c.screen;
    start.scale =
        std::min(c.screen.width() / double(Lesson::kClientWidth), c.screen.height() / double(Lesson::kClientHeight));
    start.origin = QPointF(std::floor((c.screen.width() - Lesson::kClientWidth * start.scale) / 2),
                           std::floor((c.screen.height() - Lesson::kClientHeight * start.scale) / 2));
  }
  Lesson app(x, dir.path(), dir.path() + "/no-cups.sock", start);

  EXPECT_TRUE(QRect(QPoint(0, 0), c.screen).contains(app.client())) << "the window is not inside the screen";
  EXPECT_LT(app.scale(), c.desktop_scale) << "the window was not reduced";
  if (c.fit) {
    EXPECT_EQ(app.client(), QRect(QPoint(0, 0), c.screen)) << "the stage does not cover the screen exactly";
  } else {
    // Reduced uniformly: the height follows the width.
    EXPECT_NEAR(app.client().height(), Lesson::kClientHeight * app.scale(), 1.0);
  }
  // Every control is shown (the right column included) as in the 1:1 window.
  const QImage shot = app.WaitStable();
  // Text is laid out again at the smaller size, its advances rounded to
  // device pixels: a caption's glyphs move by up to a window pixel and a
  // half, so only pixels three away from any edge are compared.
  const auto diff = FirstDifference(app, shot, reference, 3);
  EXPECT_FALSE(diff.has_value()) << "the reduced window differs from the 1:1 window at window pixel " << diff->x()
                                 << "," << diff->y();
  if (diff) SaveArtefact(shot, std::string("SmallScreen-") + c.what + "-shot");

  DragCAndCheck(app);
  CopyAndCheck(x, app);
  FocusLossEndsTheDrag(x, app);

  // "終了", at the bottom of the right column, is reachable and ends the program.
  app.ExpectExit();
  app.ClickClient(kExit.x(), kExit.y());
  EXPECT_TRUE(WaitUntil([&] { return !app.Running(); })) << "a click on 終了 did not end the program";
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallScreenTest,
                         ::testing::Values(SmallCase{"Svga", {800, 600}, {}, 1.0},
                                           SmallCase{"Xga125", {1024, 768}, {"QT_SCALE_FACTOR=1.25"}, 1.25},
                                           SmallCase{"FitSvga", {800, 600}, {}, 1.0, true},
                                           SmallCase{"FitVga", {640, 480}, {}, 1.0, true},
                                           SmallCase{"Fit900x650", {900, 650}, {}, 1.0, true},
                                           SmallCase{"FitSvgaScaled2", {800, 600}, {"QT_SCALE_FACTOR=2"}, 2.0, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(Projector, PresentationFillsTheScreenWithTheWindowScaled) {
  const QImage& reference = Reference();
  TempDir dir("lesson-e2e-fit");
  XServer x(dir.path(), QSize(1920, 1080));
  LessonStart start;
  start.args = {"--fit"};
  start.window = QSize(1920, 1080);  // the screen exactly, to the last device pixel
  // The height limits it, to just under 1080 / 687 device pixels per window
  // pixel: 1920 / 1223, the largest factor at which the stage (1223 x 688
  // window pixels) is the screen to the last device pixel. The window is in
  // its middle: 153 window pixels from the left, at the top.
  start.scale = 1920.0 / 1223;
  start.origin = QPointF(153 * start.scale, 0);
  Lesson app(x, dir.path(), dir.path() + "/no-cups.sock", start);

  ASSERT_EQ(app.client(), QRect(0, 0, 1920, 1080)) << "the stage is not the screen";
  const QImage shot = app.WaitStable();
  // The window fills the height: the bottom rows show its green strip under
  // the canvas, the top ones the title heading.
  EXPECT_TRUE(Is(app.ShownPixel(shot, {400, 684}), 192, 255, 192, 0)) << "no window at the screen's bottom";
  EXPECT_TRUE(Is(shot.pixel(static_cast<int>(start.origin.x() + 400 * start.scale), 1079), 192, 255, 192, 0));
  EXPECT_TRUE(Is(app.ShownPixel(shot, {30, 38}), 0, 128, 0, 0)) << "no title heading at the screen's top";
  // Left and right of it, the window's green.
  EXPECT_EQ(shot.pixel(5, 540), kWindowGreen);
  EXPECT_EQ(shot.pixel(1914, 540), kWindowGreen);

  // A caption's advances are rounded to device pixels at this factor too: a
  // glyph may stand a window pixel off its 1:1 place.
  const auto diff = FirstDifference(app, shot, reference, 2);
  EXPECT_FALSE(diff.has_value()) << "the enlarged window differs from the 1:1 window at window pixel " << diff->x()
                                 << "," << diff->y();
  if (diff) SaveArtefact(shot, "Projector-shot");

  // Crisp, not a blurred bitmap: across the line ℓ (4 window pixels, about
  // 6 device pixels) every pixel is the line's black or the canvas's white.
  const int column = static_cast<int>(start.origin.x() + (10 + 200) * start.scale);
  for (int y = static_cast<int>((50 + 140) * start.scale); y < static_cast<int>((50 + 160) * start.scale); ++y) {
    const QRgb c = shot.pixel(column, y);
    EXPECT_TRUE(Is(c, 0, 0, 0) || IsWhite(c)) << "a grey pixel " << Describe(c) << " at the edge of ℓ, row " << y;
  }

  DragCAndCheck(app);
  CopyAndCheck(x, app);
  FocusLossEndsTheDrag(x, app);
}

// --scale 1.5: the window half as large again, wherever the screen has room.
TEST(FixedScale, TheWholeWindowIsDrawnAtTheGivenFactor) {
  const QImage& reference = Reference();
  TempDir dir("lesson-e2e-scale");
  XServer x(dir.path(), QSize(1920, 1080));
  LessonStart start;
  start.args = {"--scale", "1.5"};
  start.window = QSize();
  start.scale = 0;
  Lesson app(x, dir.path(), dir.path() + "/no-cups.sock", start);
  EXPECT_NEAR(app.client().width(), 1.5 * Lesson::kClientWidth, 1.0);
  EXPECT_NEAR(app.client().height(), 1.5 * Lesson::kClientHeight, 1.0);
  const QImage shot = app.WaitStable();
  // As on the small screen, the captions are laid out again at this size.
  const auto diff = FirstDifference(app, shot, reference, 3);
  EXPECT_FALSE(diff.has_value()) << "the window at 1.5 differs from the 1:1 window at window pixel " << diff->x() << ","
                                 << diff->y();
  if (diff) SaveArtefact(shot, "FixedScale-shot");
  DragCAndCheck(app);
}

}  // namespace
}  // namespace e2e
