// What the shells' pointer input does, in the orders a window system or a
// browser may deliver it: held buttons, releases that come late or never, a
// click in the middle of a drag, fingers, and positions between pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/lesson_helpers.h"

namespace lesson::support {
namespace {

using Step = std::function<void(Lesson&)>;
constexpr MouseButton L = MouseButton::Left, R = MouseButton::Right;

// The returned step captures its arguments by value, so a case table can hold it and replay it
// later on whichever Lesson it is handed.
Step Down(MouseButton b, double x, double y) {
  return [=](Lesson& f) { f.PointerPress(b, x, y); };
}
// `shown` is what the move itself reports as held, apart from the presses sent before it: the
// cases pass 1 while the left button shows down and 0 when no button does.
Step To(ButtonSet shown, double x, double y) {
  return [=](Lesson& f) { f.PointerMove(shown, x, y); };
}
Step Up(MouseButton b, double x, double y) {
  return [=](Lesson& f) { f.PointerRelease(b, x, y); };
}
// Carries no position, so the gesture can only finish where the last event left the pointer.
Step Lost() {
  return [](Lesson& f) { f.EndGesture(); };
}
Step ClickOn(Ctl c) {
  return [=](Lesson& f) { f.Click(c); };
}
// Fingers: at (x, y) in window pixels, at (sx, 0) on the screen.
Step Touch(int id, double x, double y, double sx = 0) {
  // The screen y stays 0 in every finger step, so on the screen these fingers travel only
  // sideways, by the change in sx.
  return [=](Lesson& f) { f.FingerDown(id, x, y, sx, 0); };
}
Step Slide(int id, double x, double y, double sx) {
  return [=](Lesson& f) { f.FingerMove(id, x, y, sx, 0); };
}
Step Lift(int id, double x, double y) {
  return [=](Lesson& f) { f.FingerUp(id, x, y); };
}
// Unlike Lift it brings no coordinates; what the finger was doing ends at its last Slide.
Step Cancel(int id) {
  return [=](Lesson& f) { f.FingerCancel(id); };
}
// The shell's timer for the n-th touch since start.
Step HoldTimer(int touch) {
  // `touch` counts touches and is not the finger's id: finger 7 touching a new Lesson is still
  // touch 1. A number from an earlier touch stands for a timer that fires too late.
  return [=](Lesson& f) { f.FingerHeld(touch); };
}

// Equality is exact, with no tolerance, which works because the expected positions are whole
// pixels.
struct Point {
  double x, y;
  bool operator==(const Point&) const = default;
};
// GoogleTest finds this through the namespace of Point, and a failed EXPECT_EQ then prints
// coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Point& p) { return o << "(" << p.x << ", " << p.y << ")"; }

// In figure mode from the initial figure (A 600,150; C 300,350): where A and
// C stand after the events.
struct DragCase {
  const char* name;
  std::vector<Step> steps;
  // A dragged vertex keeps its offset from the pointer. Pressed at (300, 390), C at (300, 350) is
  // 40 above it, so a move to (320, 370) leaves C at (320, 330).
  Point a, c;
};

TEST(GestureContract, DragsFollowOnlyTheButtonsTheLessonHolds) {
  // Picking works on the pixel, and 50 counts on each axis: (650.9, 200.9) is pixel (650, 200), 50
  // from A both ways, and still picks it. 549.9999 counts as 550 and picks A, while 549.99 is
  // pixel 549, 51 away, and does not.
  const DragCase cases[] = {
      {"press, moves, release; then a hover moves nothing",
       {Down(L, 300, 390), To(1, 310, 380), To(1, 320, 370), Up(L, 320, 370), To(0, 400, 400)},
       {600, 150},
       {320, 330}},
      {"the release of a button not held is ignored",
       {Up(L, 300, 390), Down(L, 300, 390), To(1, 310, 390), Up(R, 310, 390), To(1, 320, 390), Up(L, 320, 390)},
       {600, 150},
       {320, 350}},
      {"a second press of a held button begins nothing",
       {Down(L, 300, 390), To(1, 310, 390), Down(L, 600, 150), To(1, 320, 390), Up(L, 320, 390)},
       {600, 150},
       {320, 350}},
      {"a move that shows the button up ends the drag where the pointer was",
       {Down(L, 300, 390), To(1, 310, 390), To(0, 330, 390), To(1, 350, 390), Up(L, 350, 390)},
       {600, 150},
       {310, 350}},
      {"a button shown held but pressed elsewhere begins nothing",
       {To(1, 300, 390), To(1, 320, 390), Up(L, 320, 390)},
       {600, 150},
       {300, 350}},
      {"a right press and release in a left drag end it, the left still held",
       {Down(L, 300, 390), To(1, 310, 390), Down(R, 310, 390), Up(R, 310, 390), To(1, 330, 390), Up(L, 330, 390)},
       {600, 150},
       {310, 350}},
      {"the lost pointer ends the drag; the button still held moves nothing",
       {Down(L, 300, 390), To(1, 310, 390), Lost(), To(1, 330, 390), Up(L, 330, 390)},
       {600, 150},
       {310, 350}},
      {"the pixel under the pointer: 650.9 is within 50 of A",
       {Down(L, 650.9, 200.9), To(1, 660.5, 200.5), Up(L, 660.5, 200.5)},
       {610, 150},
       {300, 350}},
      {"a hair short of 550 is on it, within 50 of A",
       {Down(L, 549.9999, 150), To(1, 560, 150), Up(L, 560, 150)},
       {610, 150},
       {300, 350}},
      {"549.99 is not", {Down(L, 549.99, 150), To(1, 560, 150), Up(L, 560, 150)}, {600, 150}, {300, 350}},
      {"a drag takes whole pixels: steps of 0.6 move by the pixels they cross",
       {Down(L, 300, 390), To(1, 300.6, 390), To(1, 301.2, 390), To(1, 301.8, 390), Up(L, 301.8, 390)},
       {600, 150},
       {301, 350}},
      {"a finger moved beyond the slop drags from where it touched",
       {Touch(7, 300, 390, 100), Slide(7, 305, 390, 105), Slide(7, 320, 390, 120), Lift(7, 330, 390)},
       {600, 150},
       {320, 350}},
      {"a second finger is ignored while the first is down",
       {Touch(7, 300, 390), Touch(8, 600, 150, 300), Slide(8, 640, 150, 340), Slide(7, 320, 390, 20), Lift(8, 640, 150),
        Slide(7, 330, 390, 30), Lift(7, 330, 390)},
       {600, 150},
       {330, 350}},
      {"a finger taken by the system ends where it last was",
       {Touch(7, 300, 390), Slide(7, 320, 390, 20), Cancel(7), Slide(7, 350, 390, 50), Lift(7, 350, 390)},
       {600, 150},
       {320, 350}},
      {"a finger held still is no left press: it picks nothing",
       {Touch(7, 300, 390), HoldTimer(1), Slide(7, 350, 390, 50), Lift(7, 350, 390)},
       {600, 150},
       {300, 350}},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Lesson for each case restarts the count of touches, which HoldTimer(1) relies on, and
    // puts A and C back at their initial places.
    Lesson f;
    f.Load();
    for (const Step& s : c.steps) s(f);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ((Point{f.figure().a.x, f.figure().a.y}), c.a);
    EXPECT_EQ((Point{f.figure().c.x, static_cast<double>(f.figure().c.y)}), c.c);
    // Each case ends with its button or finger up, so neither a picked vertex nor a held button
    // may remain, even where the gesture was cut short earlier.
    EXPECT_EQ(f.tools().dragTarget, Vertex::None);
    EXPECT_EQ(f.held(), 0u);
  }
}

// In line mode: where the first segment was finished, and whether a second
// was begun.
struct LineCase {
  const char* name;
  std::vector<Step> steps;
  Ends first;
  // False throughout the table: once the gesture has ended, a move that still shows the button
  // held must not start another segment.
  bool drawingSecond;
};

TEST(GestureContract, AClickOrALostPointerFinishesTheSegmentWhereThePointerWas) {
  // A release counts with its own position, so the first segment ends at (210, 130) and not at the
  // last move, (200, 120). A click, a loss or a move without the button brings no end point, and
  // (200, 120) stands. In the last case 120.999 is near enough to the next pixel to count as 121,
  // while 100.99 stays 100.
  const LineCase cases[] = {
      {"released where the pointer is",
       {Down(L, 100, 100), To(1, 200, 120), Up(L, 210, 130)},
       {100, 100, 210, 130},
       false},
      {"a click on a control ends the gesture first",
       {Down(L, 100, 100), To(1, 200, 120), ClickOn(Ctl::GridButton), To(1, 300, 300), Up(L, 300, 300)},
       {100, 100, 200, 120},
       false},
      {"the lost pointer ends it; the late release is ignored",
       {Down(L, 100, 100), To(1, 200, 120), Lost(), To(1, 300, 300), Up(L, 300, 300)},
       {100, 100, 200, 120},
       false},
      {"a move without the button ends it before the move",
       {Down(L, 100, 100), To(1, 200, 120), To(0, 300, 300)},
       {100, 100, 200, 120},
       false},
      {"a finger lifted before the slop: a press and a release",
       {Touch(3, 100.5, 100.5), Lift(3, 104.7, 100.2)},
       {100, 100, 104, 100},
       false},
      {"positions between pixels: the pixel under the pointer",
       {Down(L, 100.99, 100.5), To(1, 150.5, 150.5), Up(L, 250.75, 120.999)},
       {100, 100, 250, 121},
       false},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    Lesson f;
    f.Load();
    // The tool must be on before the steps run, or the press would not begin a segment.
    f.Click(Ctl::LineToolButton);
    for (const Step& s : c.steps) s(f);
    EXPECT_EQ(EndsOf(f.overlay().lineSlots[0]), c.first);
    EXPECT_EQ(f.tools().lineDrawing, c.drawingSecond);
    EXPECT_TRUE(f.ctl(SlotBox(0)).checked);
  }
}

// In memo mode: the raster after the events, against the same stroke made by
// the canvas's handlers at whole pixels (what a window at 1:1 hands it).
TEST(GestureContract, StrokesAndTheHeldFingerLeaveTheRasterAsAtOneToOne) {
  const auto memo = [] {
    auto f = std::make_unique<Lesson>();
    f->Load();
    // Memo mode comes first because a pen click is ignored while it is off.
    f->Click(Ctl::MemoButton);
    f->Click(PenOption(4));  // the thick red pen: its edges show every half pixel
    return f;
  };
  const auto whole = memo();
  // These calls bypass the Pointer functions, so the expected stroke does not depend on the
  // rounding being tested.
  whole->Press(L, 100, 200);
  whole->Move(130, 201);
  whole->Move(160, 215);
  whole->Release(L, 160, 215);
  const auto initial = memo();

  struct Case {
    const char* name;
    std::vector<Step> steps;
    // Not owned: it points at `whole` or `initial`, which both outlive the loop.
    const Lesson* like;
  };
  // In the last case timer 1 fires while touch 2 is down; taken for the current touch, it would
  // wipe the stroke and the raster would no longer match `whole`.
  const Case cases[] = {
      {"a stroke between pixels",
       {Down(L, 100.6, 200.7), To(1, 130.5, 201.9), To(1, 160.99, 215.5), Up(L, 160, 215)},
       whole.get()},
      {"a finger's stroke",
       {Touch(1, 100.6, 200.7), Slide(1, 130.5, 201.9, 30), Slide(1, 160.99, 215.5, 60), Lift(1, 160, 215)},
       whole.get()},
      {"a finger held still wipes the stroke and draws nothing after",
       {Down(L, 100, 200), To(1, 130, 201), Up(L, 130, 201), Touch(1, 50, 50), HoldTimer(1), Slide(1, 90, 90, 40),
        Lift(1, 90, 90)},
       initial.get()},
      {"the hold of a finger already lifted does nothing",
       {Touch(1, 50, 50), Lift(1, 50, 50), Down(L, 100, 200), To(1, 130, 201), To(1, 160, 215), Up(L, 160, 215),
        Touch(2, 70, 70), HoldTimer(1), Lift(2, 70, 70)},
       whole.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto f = memo();
    for (const Step& s : c.steps) s(*f);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the pixels of both rasters.
    EXPECT_TRUE(f->raster().Pixels() == c.like->raster().Pixels());
    EXPECT_FALSE(f->tools().penDown);
  }
}

}  // namespace
}  // namespace lesson::support
