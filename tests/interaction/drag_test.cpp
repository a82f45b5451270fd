// Dragging A, B and C with the left button in figure mode, and the other
// buttons' effect on a drag, as the user sees it on the canvas.
#include <gtest/gtest.h>

#include <cmath>

#include <random>
#include <string_view>
#include <vector>

#include "support/tool_form.h"

namespace lesson::tooltest {
namespace {

struct Vertex {
  const char* name;
  double x, y;
};
constexpr Vertex kA{"A", 600, 150}, kB{"B", 500, 500}, kC{"C", 300, 350};

// Where the three vertices are, for "did only this one move" checks.
struct Figure {
  double ax, bx, cx;
  float cy;
  friend bool operator==(const Figure&, const Figure&) = default;
};
Figure FigureOf(const Form1& f) { return {f.ax, f.bx, f.cx, f.cy}; }

// --- Hit test ----------------------------------------------------------------

struct HitCase {
  Vertex vertex;
  double dx, dy;
  bool picks;
};
void PrintTo(const HitCase& h, std::ostream* os) {
  *os << h.vertex.name << " pressed at offset (" << h.dx << ", " << h.dy << ")";
}

class HitTest : public ::testing::TestWithParam<HitCase> {};

// The hit area is the square of half-side 50, bounds included. A press that
// picks moves nothing; a following one-pixel move shows what was picked.
TEST_P(HitTest, PressNearVertexPicksItOnlyWithinFiftyPixels) {
  const HitCase& h = GetParam();
  Form1 f;
  f.Load();
  const Figure start = FigureOf(f);
  f.MouseDown(MouseButton::Left, h.vertex.x + h.dx, h.vertex.y + h.dy);
  EXPECT_EQ(FigureOf(f), start) << "picking must not move the vertex";
  f.MouseMove(h.vertex.x + h.dx + 1, h.vertex.y + h.dy);

  Figure expected = start;
  if (h.picks) {
    if (std::string_view(h.vertex.name) == "A") expected.ax += 1;
    if (std::string_view(h.vertex.name) == "B") expected.bx += 1;
    if (std::string_view(h.vertex.name) == "C") expected.cx += 1;
  }
  EXPECT_EQ(FigureOf(f), expected);
}

std::vector<HitCase> HitCases() {
  std::vector<HitCase> cases;
  for (const Vertex& v : {kA, kB, kC}) {
    for (const auto& [dx, dy] : {std::pair{50.0, 50.0}, {-50.0, -50.0}, {50.0, -50.0}, {-50.0, 50.0}, {0.0, 0.0}}) {
      cases.push_back({v, dx, dy, true});
    }
    for (const auto& [dx, dy] : {std::pair{51.0, 0.0}, {-51.0, 0.0}, {0.0, 51.0}, {0.0, -51.0}, {51.0, 51.0}, {50.0, 51.0}}) {
      cases.push_back({v, dx, dy, false});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Bounds, HitTest, ::testing::ValuesIn(HitCases()), [](const auto& info) {
  const HitCase& h = info.param;
  auto n = [](double d) { return (d < 0 ? "m" : "p") + std::to_string(static_cast<int>(d < 0 ? -d : d)); };
  return std::string(h.vertex.name) + "_" + n(h.dx) + "_" + n(h.dy);
});

class Drag : public StartedForm {};

// Where hit areas overlap, C wins over A and over B.
TEST_F(Drag, OverlappingHitAreasPickC) {
  struct Case {
    double cTargetX, cTargetY;  // C is first dragged here
    double pressX, pressY;      // a press within 50 of both C and the other vertex
  };
  for (const Case& c : {Case{560, 200, 580, 175}, Case{520, 460, 510, 480}}) {
    Form1 f;
    f.Load();
    Gesture(f, 300, 350, {{c.cTargetX, c.cTargetY}});
    ASSERT_EQ(f.cx, c.cTargetX);
    ASSERT_EQ(f.cy, static_cast<float>(c.cTargetY));
    f.MouseDown(MouseButton::Left, c.pressX, c.pressY);
    f.MouseMove(c.pressX + 3, c.pressY + 2);
    EXPECT_EQ(f.cx, c.cTargetX + 3);
    EXPECT_EQ(f.cy, static_cast<float>(c.cTargetY + 2));
    EXPECT_EQ(f.ax, 600);
    EXPECT_EQ(f.bx, 500);
  }
}

// A press far from every vertex picks nothing, even in the middle of a drag:
// moves then only re-centre the eraser cursor and remember the pointer.
TEST_F(Drag, PressFarFromAllVerticesPicksNothing) {
  form.MouseDown(MouseButton::Left, 300, 350);  // picks C
  form.MouseDown(MouseButton::Left, 100, 600);  // far from all: nothing picked now
  const std::vector<std::uint8_t> raster = form.gamen.raster.Pixels();
  const Figure start = FigureOf(form);
  form.MouseMove(130, 580);
  form.MouseMove(150, 560);
  EXPECT_EQ(FigureOf(form), start);
  EXPECT_EQ(form.gamen.raster.Pixels(), raster);
  EXPECT_EQ(form.lastX, 150);
  EXPECT_EQ(form.lastY, 560.0f);
  EXPECT_EQ(form.Shape1.left, 150 - form.Shape1.width / 2);
  EXPECT_EQ(form.Shape1.top, 560 - form.Shape1.height / 2);
}

// The vertex keeps its offset from the pointer: it moves by the pointer's steps.
TEST_F(Drag, PickedVertexMovesByPointerStepsWithoutSnapping) {
  form.MouseDown(MouseButton::Left, 330, 380);  // 30 right of and 30 below C
  form.MouseMove(340, 385);
  EXPECT_EQ(form.cx, 310);
  EXPECT_EQ(form.cy, 355.0f);
  form.MouseMove(320, 375);
  EXPECT_EQ(form.cx, 290);
  EXPECT_EQ(form.cy, 345.0f);
}

// --- Limits ------------------------------------------------------------------

struct LimitCase {
  const char* name;
  Vertex vertex;
  double sx, sy;  // one-pixel step direction
  int steps;      // far more than needed to reach the limit
  double Form1::*x;
  float Form1::*y;  // for C's vertical limits, else null
  double stop;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class Limits : public ::testing::TestWithParam<LimitCase> {};

// Stepping one pixel at a time, each vertex stops at the last place inside
// its bounds; the step that would reach the bound is refused.
TEST_P(Limits, VertexStopsAtItsLastAllowedPixel) {
  const LimitCase& c = GetParam();
  Form1 f;
  f.Load();
  double px = c.vertex.x, py = c.vertex.y;
  f.MouseDown(MouseButton::Left, px, py);
  StepPointer(f, px, py, c.sx, c.sy, c.steps);
  if (c.y != nullptr) {
    EXPECT_EQ(f.*(c.y), static_cast<float>(c.stop));
  } else {
    EXPECT_EQ(f.*(c.x), c.stop);
  }
  // The letter and the segment ends stayed with the vertex.
  EXPECT_EQ(f.Label2[0].left, f.ax - 10);
  EXPECT_EQ(f.Label2[1].left, f.bx - 10);
  EXPECT_EQ(f.Label2[2].left, f.cx - 50);
  EXPECT_EQ(f.Label2[2].top, f.cy - 15.0f);
  EXPECT_EQ(EndsOf(f.Line1[2]), (Ends{f.ax, 150, f.cx, f.cy}));
  EXPECT_EQ(EndsOf(f.Line1[3]), (Ends{f.cx, f.cy, f.bx, 500}));
}

INSTANTIATE_TEST_SUITE_P(
    BothSides, Limits,
    ::testing::Values(LimitCase{"A_right", kA, 1, 0, 200, &Form1::ax, nullptr, 739},
                      LimitCase{"A_left", kA, -1, 0, 600, &Form1::ax, nullptr, 81},
                      LimitCase{"B_right", kB, 1, 0, 300, &Form1::bx, nullptr, 739},
                      LimitCase{"B_left", kB, -1, 0, 500, &Form1::bx, nullptr, 81},
                      LimitCase{"C_right", kC, 1, 0, 500, &Form1::cx, nullptr, 739},
                      LimitCase{"C_left", kC, -1, 0, 300, &Form1::cx, nullptr, 61},
                      LimitCase{"C_up_onto_l", kC, 0, -1, 300, &Form1::cx, &Form1::cy, 150},
                      LimitCase{"C_down_onto_m", kC, 0, 1, 300, &Form1::cx, &Form1::cy, 500},
                      // A and B ignore the vertical part of a step.
                      LimitCase{"A_ignores_dy", kA, 1, 1, 50, &Form1::ax, nullptr, 650}),
    [](const auto& info) { return std::string(info.param.name); });

// From a line, a one-pixel step beyond it is refused.
TEST_F(Drag, CStaysOnTheLinesWhenPushedOneMorePixel) {
  Gesture(form, 300, 350, {{300, 150}});
  ASSERT_EQ(form.cy, 150.0f);
  Gesture(form, 300, 150, {{300, 149}});
  EXPECT_EQ(form.cy, 150.0f);
  Gesture(form, 300, 150, {{300, 500}});
  ASSERT_EQ(form.cy, 500.0f);
  Gesture(form, 300, 500, {{300, 501}});
  EXPECT_EQ(form.cy, 500.0f);
}

// A step that breaks one bound is refused whole: C does not slide along ℓ.
TEST_F(Drag, DiagonalStepAgainstLineIsRefusedWhole) {
  form.MouseDown(MouseButton::Left, 300, 350);
  form.MouseMove(300, 151);
  ASSERT_EQ(form.cy, 151.0f);
  form.MouseMove(310, 148);
  EXPECT_EQ(form.cx, 300);
  EXPECT_EQ(form.cy, 151.0f);
  EXPECT_EQ(form.Label2[2].left, 250);
  // The next step is measured from where the pointer was refused.
  form.MouseMove(315, 149);
  EXPECT_EQ(form.cx, 305);
  EXPECT_EQ(form.cy, 152.0f);
}

// Refused movement is lost: coming back moves the vertex back at once, and
// its offset from the pointer has grown by what was refused.
TEST_F(Drag, ComingBackAfterRefusedStepsMovesVertexByTheSameSteps) {
  double px = 600, py = 150;
  form.MouseDown(MouseButton::Left, px, py);
  StepPointer(form, px, py, 1, 0, 160);  // pointer at 760, A stopped at 739
  ASSERT_EQ(form.ax, 739);
  StepPointer(form, px, py, -1, 0, 10);  // pointer back at 750
  EXPECT_EQ(form.ax, 729);
  EXPECT_EQ(px - form.ax, 21);
  EXPECT_EQ(form.Label2[0].left, 719);
}

// --- Other buttons during a drag --------------------------------------------

TEST_F(Drag, RightPressDuringDragRepaintsMarksAndItsReleaseEndsTheDrag) {
  form.MouseDown(MouseButton::Left, 300, 350);
  form.MouseMove(340, 350);
  ASSERT_EQ(form.cx, 340);
  const std::vector<std::uint8_t> marksOnly = form.gamen.raster.Pixels();
  form.gamen.Segment(100, 590, 200, 590, kGreen);  // something to be cleared
  form.gamen.Segment(330, 330, 350, 370, kWhite);   // a scratch through the mark of c

  form.MouseDown(MouseButton::Right, 400, 300);
  EXPECT_EQ(form.gamen.raster.Pixels(), marksOnly) << "cleared, then the marks of the current figure";
  EXPECT_EQ(form.cx, 340);

  // The press neither ended the drag nor moved C: the step is from (400, 300).
  form.MouseMove(405, 300);
  EXPECT_EQ(form.cx, 345);

  form.MouseUp(MouseButton::Right, 405, 300);
  form.MouseMove(450, 300);  // the left button is still held
  EXPECT_EQ(form.cx, 345);
  EXPECT_EQ(form.cy, 350.0f);
  form.MouseUp(MouseButton::Left, 450, 300);
  EXPECT_EQ(form.cx, 345);
}

TEST_F(Drag, MiddlePressOnlyMovesTheRememberedPointer) {
  form.MouseDown(MouseButton::Left, 300, 350);  // picks C
  const std::vector<std::uint8_t> raster = form.gamen.raster.Pixels();
  const Figure start = FigureOf(form);
  const double shapeLeft = form.Shape1.left, shapeTop = form.Shape1.top;

  form.MouseDown(MouseButton::Middle, 400, 420);
  EXPECT_EQ(form.lastX, 400);
  EXPECT_EQ(form.lastY, 420.0f);
  EXPECT_EQ(FigureOf(form), start);
  EXPECT_EQ(form.gamen.raster.Pixels(), raster);
  EXPECT_EQ(form.Shape1.left, shapeLeft);
  EXPECT_EQ(form.Shape1.top, shapeTop);
  EXPECT_EQ(form.memoMode, 0);
  EXPECT_EQ(form.lineMode, 0);

  // C is still picked; the next step counts from the middle press.
  form.MouseMove(410, 425);
  EXPECT_EQ(form.cx, 310);
  EXPECT_EQ(form.cy, 355.0f);
}

// --- Refresh and the "nonClear" box -------------------------------------------

// Red pixels of the mark of c around its first place (300, 350).
int RedAroundFirstC(const Form1& f) { return AroundVertex(f.gamen.raster, 300, 350, kRed); }

void DrawMemoStroke(Form1& f) {
  f.Click(Ctl::Command3);
  Gesture(f, 100, 590, {{150, 590}, {200, 590}});
  f.Click(Ctl::Command3);
}

TEST_F(Drag, NonClearKeepsMemoStrokesAndOldMarks) {
  DrawMemoStroke(form);
  ASSERT_EQ(form.gamen.raster.At(150, 590), kRed);
  const int oldMark = RedAroundFirstC(form);
  ASSERT_GT(oldMark, kMarkShown);

  form.Click(Ctl::Check3);
  ASSERT_EQ(form.ctl(Ctl::Check3).value, 1);
  // One long step, so that the new mark lies clear of the old one.
  Gesture(form, 300, 350, {{400, 350}});
  ASSERT_EQ(form.cx, 400);
  EXPECT_EQ(form.gamen.raster.At(150, 590), kRed) << "memo stroke survives";
  EXPECT_EQ(RedAroundFirstC(form), oldMark) << "the mark of the first place stays as a trace";
  EXPECT_GT(AroundVertex(form.gamen.raster, 400, 350, kRed), kMarkShown) << "new mark drawn";
}

TEST_F(Drag, WithoutNonClearTheFirstAcceptedStepClears) {
  DrawMemoStroke(form);
  form.MouseDown(MouseButton::Left, 300, 350);
  form.MouseMove(300, 100);  // refused: nothing is cleared
  EXPECT_EQ(form.gamen.raster.At(150, 590), kRed);
  form.MouseMove(400, 100);  // accepted: C moves right by 100
  ASSERT_EQ(form.cx, 400);
  EXPECT_EQ(form.gamen.raster.At(150, 590), kWhite);
  EXPECT_EQ(RedAroundFirstC(form), 0);
  EXPECT_GT(AroundVertex(form.gamen.raster, 400, 350, kRed), kMarkShown);
}

// The release of a drag changes the raster in no way: no clear, no marks.
TEST_F(Drag, ReleaseInFigureModeNeverRedraws) {
  form.MouseDown(MouseButton::Left, 300, 350);
  form.MouseMove(320, 360);
  form.gamen.Segment(100, 590, 200, 590, kGreen);
  form.gamen.SetPenWidth(25);
  form.gamen.Segment(300, 360, 340, 360, kWhite);  // wipes part of the mark of c
  form.gamen.SetPenWidth(3);
  const std::vector<std::uint8_t> before = form.gamen.raster.Pixels();
  form.MouseUp(MouseButton::Left, 320, 360);
  EXPECT_EQ(form.gamen.raster.Pixels(), before);
  form.MouseUp(MouseButton::Left, 320, 360);  // a stray second release too
  EXPECT_EQ(form.gamen.raster.Pixels(), before);
}

// --- What follows a drag -----------------------------------------------------

TEST_F(Drag, LettersAndSegmentEndsFollowEveryStep) {
  Gesture(form, 600, 150, {{620, 170}, {650, 100}});  // A: x only
  EXPECT_EQ(form.ax, 650);
  EXPECT_EQ(form.Label2[0].left, 640);
  EXPECT_EQ(form.Label2[0].top, 115);

  Gesture(form, 500, 500, {{450, 520}, {430, 480}});  // B: x only
  EXPECT_EQ(form.bx, 430);
  EXPECT_EQ(form.Label2[1].left, 420);
  EXPECT_EQ(form.Label2[1].top, 505);

  Gesture(form, 300, 350, {{310, 340}, {325, 300}});  // C: both
  EXPECT_EQ(form.cx, 325);
  EXPECT_EQ(form.cy, 300.0f);
  EXPECT_EQ(form.Label2[2].left, 275);
  EXPECT_EQ(form.Label2[2].top, 285);

  EXPECT_EQ(EndsOf(form.Line1[2]), (Ends{650, 150, 325, 300}));
  EXPECT_EQ(EndsOf(form.Line1[3]), (Ends{325, 300, 430, 500}));
  // ℓ and m do not move.
  EXPECT_EQ(EndsOf(form.Line1[0]), (Ends{25, 150, 775, 150}));
  EXPECT_EQ(EndsOf(form.Line1[1]), (Ends{25, 500, 775, 500}));
}

// The eraser cursor is centred on the pointer at every move, in every mode,
// shown or hidden, also outside the canvas.
TEST_F(Drag, EraserCursorIsCentredOnThePointerAtEveryMove) {
  auto expectCentredAt = [&](double x, double y) {
    form.MouseMove(x, y);
    EXPECT_EQ(form.Shape1.left + form.Shape1.width / 2, x);
    EXPECT_EQ(form.Shape1.top + form.Shape1.height / 2, y);
  };
  form.MouseDown(MouseButton::Left, 300, 350);
  expectCentredAt(310, 355);    // figure mode, dragging
  expectCentredAt(900, -40);    // refused step, outside the canvas
  form.MouseUp(MouseButton::Left, 900, -40);
  form.Click(Ctl::Command3);
  form.Click(Option1(7));       // the 25-pixel eraser
  ASSERT_TRUE(form.Shape1.visible);
  expectCentredAt(200, 300);
  form.MouseDown(MouseButton::Left, 200, 300);
  expectCentredAt(240, 320);    // while erasing
  form.MouseUp(MouseButton::Left, 240, 320);
  form.Click(Ctl::Command5);    // line mode: hidden, still follows
  ASSERT_FALSE(form.Shape1.visible);
  expectCentredAt(123, 456);
}

// A long run of pointer events in figure mode, from a fixed seed. After every
// event the figure keeps its limits and everything that follows it agrees;
// with "nonClear" off the raster is exactly what a fresh paint of the same
// figure gives, so no trace of an earlier place is left anywhere.
TEST_F(Drag, LongRandomDragKeepsTheFigureConsistent) {
  form.Click(Check4(0));
  form.Click(Check4(1));
  form.Click(Check4(2));
  std::mt19937 rng(20261222);
  std::uniform_real_distribution<double> step(-60, 60), place(-100, 900);
  std::uniform_int_distribution<int> event(0, 19);
  double px = 300, py = 350;
  int moved = 0;  // events that moved the figure
  form.MouseDown(MouseButton::Left, px, py);
  for (int i = 0; i < 1500; ++i) {
    const Figure before = FigureOf(form);
    const int e = event(rng);
    if (e == 0) {
      form.MouseUp(MouseButton::Left, px, py);
      // Press on a vertex (offset up to 50 px), or anywhere.
      const int v = std::uniform_int_distribution<int>(0, 3)(rng);
      const double vx[] = {form.ax, form.bx, form.cx, place(rng)};
      const double vy[] = {150, 500, form.cy, place(rng)};
      px = std::round(vx[v] + step(rng) / 1.2);
      py = std::round(vy[v] + step(rng) / 1.2);
      form.MouseDown(MouseButton::Left, px, py);
    } else {
      px += std::round(step(rng));
      py += std::round(step(rng));
      form.MouseMove(px, py);
    }
    if (!(FigureOf(form) == before)) ++moved;
    ASSERT_GT(form.ax, 80);
    ASSERT_LT(form.ax, 740);
    ASSERT_GT(form.bx, 80);
    ASSERT_LT(form.bx, 740);
    ASSERT_GT(form.cx, 60);
    ASSERT_LT(form.cx, 740);
    ASSERT_GE(form.cy, 150.0f);
    ASSERT_LE(form.cy, 500.0f);
    ASSERT_EQ(form.Label2[0].left, form.ax - 10);
    ASSERT_EQ(form.Label2[1].left, form.bx - 10);
    ASSERT_EQ(form.Label2[2].left, form.cx - 50);
    ASSERT_FLOAT_EQ(static_cast<float>(form.Label2[2].top), form.cy - 15.0f);
    ASSERT_EQ(EndsOf(form.Line1[2]), (Ends{form.ax, 150, form.cx, form.cy}));
    ASSERT_EQ(EndsOf(form.Line1[3]), (Ends{form.cx, form.cy, form.bx, 500}));
    ASSERT_EQ(form.Line5[0].x1, form.cx);
    ASSERT_EQ(form.Line5[1].y1, form.cy);
    ASSERT_EQ(EndsOf(form.Line5[2]), (Ends{25, form.cy, 775, form.cy}));
    if (form.cy != 150.0f && form.Line5[0].visible) {
      ASSERT_DOUBLE_EQ(form.Line5[0].x2, form.cx + (form.cx - form.ax) * (500 - form.cy) / (form.cy - 150));
    }
    if (i % 25 == 0) {
      Form1 ref;
      ref.Load();
      ref.ax = form.ax;
      ref.bx = form.bx;
      ref.cx = form.cx;
      ref.cy = form.cy;
      ref.gamen.Clear();
      ref.MeasureAngles();
      ref.DrawAngleMarks();
      ASSERT_EQ(form.gamen.raster.Pixels(), ref.gamen.raster.Pixels()) << "after event " << i;
    }
  }
  EXPECT_GT(moved, 300) << "the run must really drag";
}

}  // namespace
}  // namespace lesson::tooltest
