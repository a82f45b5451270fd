// What a teacher does besides dragging: a key pressed on a focused button in
// the middle of a drag, measures of three digits, and the figure copied to
// the clipboard for a worksheet. Coordinates are canvas pixels unless a name
// says "client".
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "harness/lesson.h"
// After lesson.h: the driver's header wants Qt's before X11's.
#include "harness/driver.h"

namespace e2e {
namespace {

constexpr QPoint kGrid{840 + 32, 64 + 16};    // "方眼", client
constexpr QPoint kPrint{840 + 32, 584 + 16};  // "印刷", client
constexpr QPoint kAngle{832 + 8, 368 + 12};   // the box of "angle", client

// One program per case: a key test leaves focus and dialogs behind it.
class ClassroomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::make_unique<TempDir>("lesson-e2e-classroom");
    x_ = std::make_unique<XServer>(dir_->path());
    // A socket nobody listens on: no print server of the machine is ever asked.
    app_ = std::make_unique<Lesson>(*x_, dir_->path(), dir_->path() + "/no-cups.sock");
    x_->Focus(app_->window());
  }
  void TearDown() override {
    if (HasFailure() && app_ != nullptr) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      SaveArtefact(app_->Shot(), std::string(info->test_suite_name()) + "." + info->name() + "-end");
    }
    app_.reset();
    x_.reset();
    dir_.reset();
  }

  // Waits for the name dialog and cancels it; the keyboard goes back to the
  // window, as a window manager gives it back.
  void CancelNameDialog() {
    auto dialog = app_->WaitForOtherWindow();
    ASSERT_NE(dialog, nullptr) << "no name dialog";
    EXPECT_EQ(dialog->title, "印刷");
    x_->Focus(dialog->id);
    x_->Key("Escape");
    ASSERT_TRUE(WaitUntil([&] { return app_->OtherWindows().empty(); })) << "the name dialog did not close";
    x_->Focus(app_->window());
  }

  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<XServer> x_;
  std::unique_ptr<Lesson> app_;
};

// A key that clicks the focused button while C is being dragged: the drag
// ends where the pointer was, the button does what its click does, and
// afterwards the pointer moves without taking C with it. The press gave the
// drawing area the focus; Tab takes it on to the button.
struct KeyCase {
  const char* what;
  const char* key;    // keysym name
  bool opens_dialog;  // "印刷" asks for a name; "方眼" turns the grid on
  int tabs;           // from the drawing area to the button
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class KeyInADragTest : public ClassroomTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyInADragTest, TheDragEndsWhereThePointerWasAndTheButtonDoesItsClick) {
  const KeyCase& k = GetParam();
  Lesson& app = *app_;
  // A click focuses the button; the print dialog is cancelled, the grid
  // turned off again.
  const QPoint button = k.opens_dialog ? kPrint : kGrid;
  app.ClickClient(button.x(), button.y());
  if (k.opens_dialog) {
    CancelNameDialog();
  } else {
    app.ClickClient(button.x(), button.y());
  }
  // (Not Settle(): its clicks would move the focus to "nonClear".)
  ASSERT_TRUE(app.WaitFor([](const QImage& s) { return IsWhite(CanvasPixel(s, 125, 62)); }, nullptr, "grid-off"))
      << "the grid is on before the drag";

  app.PressCanvas(300, 350);
  app.GlideCanvas(400, 350);
  for (int i = 0; i < k.tabs; ++i) x_->Key("Tab");
  x_->Key(k.key);
  if (k.opens_dialog) {
    auto dialog = app.WaitForOtherWindow();
    ASSERT_NE(dialog, nullptr) << k.what << " on 印刷 during the drag opened no name dialog";
  } else {
    EXPECT_TRUE(
        app.WaitFor([](const QImage& s) { return Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8); }, nullptr, "grid-on"))
        << k.what << " on 方眼 during the drag did not turn the grid on";
  }
  // The button is still held and moves on, then is let go (into the dialog,
  // where there is one): the drag ended with the key.
  app.GlideCanvas(500, 250);
  app.ReleaseCanvas();
  if (k.opens_dialog) CancelNameDialog();
  // No button is held: the pointer moves over the canvas alone.
  app.GlideCanvas(200, 300);
  ASSERT_TRUE(app.Settle());
  const QImage s = app.Shot();
  EXPECT_TRUE(IsRed(CanvasPixel(s, 412, 347)))
      << "the mark of c is not beside C at (400, 350), where the key came: " << Describe(CanvasPixel(s, 412, 347));
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 312, 347))) << "the mark of c is still where C started";
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 512, 247))) << "C followed the pointer after the key";
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 212, 297))) << "C followed the pointer with no button held";

  // The next press and drag are the mouse's own again.
  app.DragCanvas({400, 350}, {450, 375});
  EXPECT_TRUE(app.WaitFor([](const QImage& s) { return IsRed(CanvasPixel(s, 462, 372)); }, nullptr, "next-drag"))
      << "C does not follow the next drag";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyInADragTest,
                         ::testing::Values(KeyCase{"SpaceOnPrint", "space", true, 7},
                                           KeyCase{"ReturnOnPrint", "Return", true, 7},
                                           KeyCase{"SpaceOnGrid", "space", false, 1},
                                           KeyCase{"ReturnOnGrid", "Return", false, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// Another program's window takes the keyboard while C is being dragged: the
// drag ends where the pointer was, though the button is still held and
// moves on before it is let go.
TEST_F(ClassroomTest, AnotherWindowTakingTheKeyboardEndsTheDrag) {
  Lesson& app = *app_;
  Driver driver(x_->display_name());
  app.PressCanvas(300, 350);
  app.GlideCanvas(400, 350);
  const unsigned long other = driver.Cover(QRect(1100, 900, 60, 60));
  x_->Focus(other);
  // Qt waits 400 ms for the keyboard to come back before it takes the
  // window for inactive. The first ping returns once the program has the
  // focus change; the second, sent after that wait, once it has also run
  // the timer that was due before it.
  ASSERT_TRUE(driver.Ping(app.window()));
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_TRUE(driver.Ping(app.window()));
  app.GlideCanvas(500, 250);
  app.ReleaseCanvas();
  app.GlideCanvas(200, 300);
  driver.Uncover(other);
  x_->Focus(app.window());
  ASSERT_TRUE(app.Settle());
  const QImage s = app.Shot();
  EXPECT_TRUE(IsRed(CanvasPixel(s, 412, 347))) << "the mark of c is not beside C at (400, 350), where the window "
                                                  "lost the keyboard: "
                                               << Describe(CanvasPixel(s, 412, 347));
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 512, 247))) << "C followed the pointer after the window lost the keyboard";
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 212, 297))) << "C followed the pointer with no button held";
}

// The columns of box that hold ink, as runs: each run is a glyph or glyphs
// that touch.
std::vector<std::pair<int, int>> InkRuns(const QImage& s, QRect box, const std::function<bool(QRgb)>& ink) {
  std::vector<std::pair<int, int>> runs;
  for (int x = box.left(); x <= box.right(); ++x) {
    bool any = false;
    for (int y = box.top(); y <= box.bottom() && !any; ++y) any = ink(s.pixel(x, y));
    if (!any) continue;
    if (!runs.empty() && runs.back().second == x - 1)
      runs.back().second = x;
    else
      runs.emplace_back(x, x);
  }
  return runs;
}

// With C right of A and B every measure has three digits (a 117, b 143,
// c 260): each is shown whole between the canvas's edge and its "°". A
// measure too wide for its place grows leftwards under the canvas, which
// hides the first digit or, of a "1", its flag.
TEST_F(ClassroomTest, ThreeDigitMeasuresAreShownWhole) {
  Lesson& app = *app_;
  app.ClickClient(kAngle.x(), kAngle.y());
  app.DragCanvas({300, 350}, {700, 350});
  ASSERT_TRUE(app.Settle());
  const QImage s = app.WaitStable();
  // The canvas's white ends at client column 813; "°" starts at 896.
  constexpr int kCanvasEdge = 813, kDegree = 896;
  struct Value {
    const char* what;
    int top;
    bool red;
  };
  for (const Value& v : {Value{"a", 144, false}, Value{"b", 224, false}, Value{"c", 304, true}}) {
    const auto ink = [&](QRgb c) { return v.red ? IsRed(c) : IsDark(c); };
    const QRect box(kCanvasEdge + 1, v.top, kDegree - kCanvasEdge - 1, 48);
    const auto runs = InkRuns(s, box, ink);
    ASSERT_EQ(runs.size(), 3u) << "the measure of " << v.what << " does not show three digits";
    EXPECT_GT(runs.front().first, box.left()) << "the measure of " << v.what << " runs under the canvas";
    EXPECT_LT(runs.back().second, kDegree) << "the measure of " << v.what << " runs into its °";
    if (v.what[0] == 'a') {
      // "117": the first "1" looks like the second, flag and all.
      const auto glyph = [&](std::size_t i) {
        return CountIn(s, QRect(runs[i].first, v.top, runs[i].second - runs[i].first + 1, 48), ink);
      };
      EXPECT_EQ(runs[0].second - runs[0].first, runs[1].second - runs[1].first)
          << "the first digit of 117 is not as wide as the second";
      EXPECT_NEAR(glyph(0), glyph(1), glyph(1) / 10) << "the first digit of 117 is not drawn like the second";
    }
  }
}

// Ctrl+C puts the canvas as shown on the clipboard: its size, the marks'
// colours, the lines and the letters, the grid when it is on.
TEST_F(ClassroomTest, CtrlCCopiesTheFigureAsAnImage) {
  Lesson& app = *app_;
  app.ClickClient(kGrid.x(), kGrid.y());
  ASSERT_TRUE(
      app.WaitFor([](const QImage& s) { return Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8); }, nullptr, "grid-on"));
  x_->ControlKey("c");
  QImage copy;
  ASSERT_TRUE(WaitUntil([&] {
    copy = QImage::fromData(x_->ConvertSelection("CLIPBOARD", "image/png"));
    return !copy.isNull();
  })) << "nothing offers an image on the clipboard";
  EXPECT_EQ(copy.size(), QSize(802, 626)) << "the image is not the canvas";
  const QImage shown = app.Shot().copy(QRect(Lesson::kCanvasOrigin, QSize(802, 626)));
  // The mark of c, red; the marks of a and b, blue; ℓ and m; the grid.
  EXPECT_EQ(copy.pixel(312, 352), qRgb(255, 0, 0)) << Describe(copy.pixel(312, 352));
  EXPECT_TRUE(IsBlue(copy.pixel(581, 156))) << Describe(copy.pixel(581, 156));
  EXPECT_TRUE(IsDark(copy.pixel(100, 150)));
  EXPECT_TRUE(IsDark(copy.pixel(100, 500)));
  EXPECT_TRUE(Is(copy.pixel(125, 62), 192, 192, 192, 8)) << "the grid is not in the copy";
  // The letter C at the left of its vertex, as the window shows it.
  EXPECT_EQ(CountIn(copy, QRect(250, 335, 25, 30), IsDark), CountIn(shown, QRect(250, 335, 25, 30), IsDark));
  EXPECT_GT(CountIn(copy, QRect(250, 335, 25, 30), IsDark), 20) << "no letter C in the copy";
}

}  // namespace
}  // namespace e2e
