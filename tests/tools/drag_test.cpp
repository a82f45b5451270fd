// Dragging A, B and C with the left button in figure mode, and the other
// buttons' effect on a drag, as the user sees it on the canvas.
#include <gtest/gtest.h>

#include <cmath>

#include <random>
#include <string_view>
#include <vector>

#include "support/arrange.h"
#include "support/lesson_helpers.h"

namespace lesson::support {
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
Figure FigureOf(const Lesson& f) { return {f.figure().a.x, f.figure().b.x, f.figure().c.x, f.figure().c.y}; }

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
  Lesson f;
  f.Load();
  const Figure start = FigureOf(f);
  f.Press(MouseButton::Left, h.vertex.x + h.dx, h.vertex.y + h.dy);
  EXPECT_EQ(FigureOf(f), start) << "picking must not move the vertex";
  f.Move(h.vertex.x + h.dx + 1, h.vertex.y + h.dy);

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
    for (const auto& [dx, dy] :
         {std::pair{51.0, 0.0}, {-51.0, 0.0}, {0.0, 51.0}, {0.0, -51.0}, {51.0, 51.0}, {50.0, 51.0}}) {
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

class Drag : public StartedLesson {};

// Where hit areas overlap, C wins over A and over B.
TEST_F(Drag, OverlappingHitAreasPickC) {
  struct Case {
    double cTargetX, cTargetY;  // C is first dragged here
    double pressX, pressY;      // a press within 50 of both C and the other vertex
  };
  for (const Case& c : {Case{560, 200, 580, 175}, Case{520, 460, 510, 480}}) {
    Lesson f;
    f.Load();
    Gesture(f, 300, 350, {{c.cTargetX, c.cTargetY}});
    ASSERT_EQ(f.figure().c.x, c.cTargetX);
    ASSERT_EQ(f.figure().c.y, static_cast<float>(c.cTargetY));
    f.Press(MouseButton::Left, c.pressX, c.pressY);
    f.Move(c.pressX + 3, c.pressY + 2);
    EXPECT_EQ(f.figure().c.x, c.cTargetX + 3);
    EXPECT_EQ(f.figure().c.y, static_cast<float>(c.cTargetY + 2));
    EXPECT_EQ(f.figure().a.x, 600);
    EXPECT_EQ(f.figure().b.x, 500);
  }
}

// A press far from every vertex picks nothing, even in the middle of a drag:
// moves then only re-centre the eraser cursor and remember the pointer.
TEST_F(Drag, PressFarFromAllVerticesPicksNothing) {
  form.Press(MouseButton::Left, 300, 350);  // picks C
  form.Press(MouseButton::Left, 100, 600);  // far from all: nothing picked now
  const std::vector<std::uint8_t> raster = form.raster().Pixels();
  const Figure start = FigureOf(form);
  form.Move(130, 580);
  form.Move(150, 560);
  EXPECT_EQ(FigureOf(form), start);
  EXPECT_EQ(form.raster().Pixels(), raster);
  EXPECT_EQ(form.pointer().x, 150);
  EXPECT_EQ(form.pointer().y, 560.0f);
  EXPECT_EQ(form.overlay().eraserCursor.left, 150 - form.overlay().eraserCursor.width / 2);
  EXPECT_EQ(form.overlay().eraserCursor.top, 560 - form.overlay().eraserCursor.height / 2);
}

// The vertex keeps its offset from the pointer: it moves by the pointer's steps.
TEST_F(Drag, PickedVertexMovesByPointerStepsWithoutSnapping) {
  form.Press(MouseButton::Left, 330, 380);  // 30 right of and 30 below C
  form.Move(340, 385);
  EXPECT_EQ(form.figure().c.x, 310);
  EXPECT_EQ(form.figure().c.y, 355.0f);
  form.Move(320, 375);
  EXPECT_EQ(form.figure().c.x, 290);
  EXPECT_EQ(form.figure().c.y, 345.0f);
}

// --- Limits ------------------------------------------------------------------

double Ax(const Lesson& f) { return f.figure().a.x; }
double Bx(const Lesson& f) { return f.figure().b.x; }
double Cx(const Lesson& f) { return f.figure().c.x; }
float Cy(const Lesson& f) { return f.figure().c.y; }

struct LimitCase {
  const char* name;
  Vertex vertex;
  double sx, sy;  // one-pixel step direction
  int steps;      // far more than needed to reach the limit
  double (*x)(const Lesson&);
  float (*y)(const Lesson&);  // for C's vertical limits, else null
  double stop;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class Limits : public ::testing::TestWithParam<LimitCase> {};

// Stepping one pixel at a time, each vertex stops at the last place inside
// its bounds; the step that would reach the bound is refused.
TEST_P(Limits, VertexStopsAtItsLastAllowedPixel) {
  const LimitCase& c = GetParam();
  Lesson f;
  f.Load();
  double px = c.vertex.x, py = c.vertex.y;
  f.Press(MouseButton::Left, px, py);
  StepPointer(f, px, py, c.sx, c.sy, c.steps);
  if (c.y != nullptr) {
    EXPECT_EQ(c.y(f), static_cast<float>(c.stop));
  } else {
    EXPECT_EQ(c.x(f), c.stop);
  }
  // The letter and the segment ends stayed with the vertex.
  EXPECT_EQ(f.overlay().letterA.left, f.figure().a.x - 10);
  EXPECT_EQ(f.overlay().letterB.left, f.figure().b.x - 10);
  EXPECT_EQ(f.overlay().letterC.left, f.figure().c.x - 50);
  EXPECT_EQ(f.overlay().letterC.top, f.figure().c.y - 15.0f);
  EXPECT_EQ(EndsOf(f.overlay().segmentAC), (Ends{f.figure().a.x, 150, f.figure().c.x, f.figure().c.y}));
  EXPECT_EQ(EndsOf(f.overlay().segmentCB), (Ends{f.figure().c.x, f.figure().c.y, f.figure().b.x, 500}));
}

INSTANTIATE_TEST_SUITE_P(BothSides, Limits,
                         ::testing::Values(LimitCase{"A_right", kA, 1, 0, 200, &Ax, nullptr, 739},
                                           LimitCase{"A_left", kA, -1, 0, 600, &Ax, nullptr, 81},
                                           LimitCase{"B_right", kB, 1, 0, 300, &Bx, nullptr, 739},
                                           LimitCase{"B_left", kB, -1, 0, 500, &Bx, nullptr, 81},
                                           LimitCase{"C_right", kC, 1, 0, 500, &Cx, nullptr, 739},
                                           LimitCase{"C_left", kC, -1, 0, 300, &Cx, nullptr, 61},
                                           LimitCase{"C_up_onto_l", kC, 0, -1, 300, &Cx, &Cy, 150},
                                           LimitCase{"C_down_onto_m", kC, 0, 1, 300, &Cx, &Cy, 500},
                                           // A and B ignore the vertical part of a step.
                                           LimitCase{"A_ignores_dy", kA, 1, 1, 50, &Ax, nullptr, 650}),
                         [](const auto& info) { return std::string(info.param.name); });

// From a line, a one-pixel step beyond it is refused.
TEST_F(Drag, CStaysOnTheLinesWhenPushedOneMorePixel) {
  Gesture(form, 300, 350, {{300, 150}});
  ASSERT_EQ(form.figure().c.y, 150.0f);
  Gesture(form, 300, 150, {{300, 149}});
  EXPECT_EQ(form.figure().c.y, 150.0f);
  Gesture(form, 300, 150, {{300, 500}});
  ASSERT_EQ(form.figure().c.y, 500.0f);
  Gesture(form, 300, 500, {{300, 501}});
  EXPECT_EQ(form.figure().c.y, 500.0f);
}

// A step that breaks one bound is refused whole: C does not slide along ℓ.
TEST_F(Drag, DiagonalStepAgainstLineIsRefusedWhole) {
  form.Press(MouseButton::Left, 300, 350);
  form.Move(300, 151);
  ASSERT_EQ(form.figure().c.y, 151.0f);
  form.Move(310, 148);
  EXPECT_EQ(form.figure().c.x, 300);
  EXPECT_EQ(form.figure().c.y, 151.0f);
  EXPECT_EQ(form.overlay().letterC.left, 250);
  // The next step is measured from where the pointer was refused.
  form.Move(315, 149);
  EXPECT_EQ(form.figure().c.x, 305);
  EXPECT_EQ(form.figure().c.y, 152.0f);
}

// Refused movement is lost: coming back moves the vertex back at once, and
// its offset from the pointer has grown by what was refused.
TEST_F(Drag, ComingBackAfterRefusedStepsMovesVertexByTheSameSteps) {
  double px = 600, py = 150;
  form.Press(MouseButton::Left, px, py);
  StepPointer(form, px, py, 1, 0, 160);  // pointer at 760, A stopped at 739
  ASSERT_EQ(form.figure().a.x, 739);
  StepPointer(form, px, py, -1, 0, 10);  // pointer back at 750
  EXPECT_EQ(form.figure().a.x, 729);
  EXPECT_EQ(px - form.figure().a.x, 21);
  EXPECT_EQ(form.overlay().letterA.left, 719);
}

// --- Other buttons during a drag --------------------------------------------

TEST_F(Drag, RightPressDuringDragRepaintsMarksAndItsReleaseEndsTheDrag) {
  form.Press(MouseButton::Left, 300, 350);
  form.Move(340, 350);
  ASSERT_EQ(form.figure().c.x, 340);
  const std::vector<std::uint8_t> marksOnly = support::Frame(form).Pixels();
  support::CanvasOf(form).Segment(100, 590, 200, 590, {kGreen, form.tools().penWidth});  // something to be cleared
  support::CanvasOf(form).Segment(330, 330, 350, 370,
                                  {kWhite, form.tools().penWidth});  // a scratch through the mark of c

  form.Press(MouseButton::Right, 400, 300);
  EXPECT_EQ(support::Frame(form).Pixels(), marksOnly) << "cleared, then the marks of the current figure";
  EXPECT_EQ(form.figure().c.x, 340);

  // The press neither ended the drag nor moved C: the step is from (400, 300).
  form.Move(405, 300);
  EXPECT_EQ(form.figure().c.x, 345);

  form.Release(MouseButton::Right, 405, 300);
  form.Move(450, 300);  // the left button is still held
  EXPECT_EQ(form.figure().c.x, 345);
  EXPECT_EQ(form.figure().c.y, 350.0f);
  form.Release(MouseButton::Left, 450, 300);
  EXPECT_EQ(form.figure().c.x, 345);
}

TEST_F(Drag, MiddlePressOnlyMovesTheRememberedPointer) {
  form.Press(MouseButton::Left, 300, 350);  // picks C
  const std::vector<std::uint8_t> raster = form.raster().Pixels();
  const Figure start = FigureOf(form);
  const double shapeLeft = form.overlay().eraserCursor.left, shapeTop = form.overlay().eraserCursor.top;

  form.Press(MouseButton::Middle, 400, 420);
  EXPECT_EQ(form.pointer().x, 400);
  EXPECT_EQ(form.pointer().y, 420.0f);
  EXPECT_EQ(FigureOf(form), start);
  EXPECT_EQ(form.raster().Pixels(), raster);
  EXPECT_EQ(form.overlay().eraserCursor.left, shapeLeft);
  EXPECT_EQ(form.overlay().eraserCursor.top, shapeTop);
  EXPECT_NE(form.tools().mode, Mode::Memo);
  EXPECT_NE(form.tools().mode, Mode::Line);

  // C is still picked; the next step counts from the middle press.
  form.Move(410, 425);
  EXPECT_EQ(form.figure().c.x, 310);
  EXPECT_EQ(form.figure().c.y, 355.0f);
}

// --- Refresh and the "nonClear" box -------------------------------------------

// Red pixels of the mark of c around its first place (300, 350).
int RedAroundFirstC(const Lesson& f) { return AroundVertex(f.raster(), 300, 350, kRed); }

void DrawMemoStroke(Lesson& f) {
  f.Click(Ctl::MemoButton);
  Gesture(f, 100, 590, {{150, 590}, {200, 590}});
  f.Click(Ctl::MemoButton);
}

TEST_F(Drag, NonClearKeepsMemoStrokesAndOldMarks) {
  DrawMemoStroke(form);
  ASSERT_EQ(form.raster().At(150, 590), kRed);
  const int oldMark = RedAroundFirstC(form);
  ASSERT_GT(oldMark, kMarkShown);

  form.Click(Ctl::NonClearBox);
  ASSERT_EQ(form.ctl(Ctl::NonClearBox).checked, 1);
  // One long step, so that the new mark lies clear of the old one.
  Gesture(form, 300, 350, {{400, 350}});
  ASSERT_EQ(form.figure().c.x, 400);
  EXPECT_EQ(form.raster().At(150, 590), kRed) << "memo stroke survives";
  EXPECT_EQ(RedAroundFirstC(form), oldMark) << "the mark of the first place stays as a trace";
  EXPECT_GT(AroundVertex(form.raster(), 400, 350, kRed), kMarkShown) << "new mark drawn";
}

TEST_F(Drag, WithoutNonClearTheFirstAcceptedStepClears) {
  DrawMemoStroke(form);
  form.Press(MouseButton::Left, 300, 350);
  form.Move(300, 100);  // refused: nothing is cleared
  EXPECT_EQ(support::Frame(form).At(150, 590), kRed);
  form.Move(400, 100);  // accepted: C moves right by 100
  ASSERT_EQ(form.figure().c.x, 400);
  EXPECT_EQ(support::Frame(form).At(150, 590), kWhite);
  EXPECT_EQ(RedAroundFirstC(form), 0);
  EXPECT_GT(AroundVertex(form.raster(), 400, 350, kRed), kMarkShown);
}

// The release of a drag changes the raster in no way: no clear, no marks.
TEST_F(Drag, ReleaseInFigureModeNeverRedraws) {
  form.Press(MouseButton::Left, 300, 350);
  form.Move(320, 360);
  support::CanvasOf(form).Segment(100, 590, 200, 590, {kGreen, form.tools().penWidth});
  support::CanvasOf(form).Segment(300, 360, 340, 360, {kWhite, 25});  // wipes part of the mark of c
  const std::vector<std::uint8_t> before = form.raster().Pixels();
  form.Release(MouseButton::Left, 320, 360);
  EXPECT_EQ(form.raster().Pixels(), before);
  form.Release(MouseButton::Left, 320, 360);  // a stray second release too
  EXPECT_EQ(form.raster().Pixels(), before);
}

// --- What follows a drag -----------------------------------------------------

TEST_F(Drag, LettersAndSegmentEndsFollowEveryStep) {
  Gesture(form, 600, 150, {{620, 170}, {650, 100}});  // A: x only
  EXPECT_EQ(form.figure().a.x, 650);
  EXPECT_EQ(form.overlay().letterA.left, 640);
  EXPECT_EQ(form.overlay().letterA.top, 115);

  Gesture(form, 500, 500, {{450, 520}, {430, 480}});  // B: x only
  EXPECT_EQ(form.figure().b.x, 430);
  EXPECT_EQ(form.overlay().letterB.left, 420);
  EXPECT_EQ(form.overlay().letterB.top, 505);

  Gesture(form, 300, 350, {{310, 340}, {325, 300}});  // C: both
  EXPECT_EQ(form.figure().c.x, 325);
  EXPECT_EQ(form.figure().c.y, 300.0f);
  EXPECT_EQ(form.overlay().letterC.left, 275);
  EXPECT_EQ(form.overlay().letterC.top, 285);

  EXPECT_EQ(EndsOf(form.overlay().segmentAC), (Ends{650, 150, 325, 300}));
  EXPECT_EQ(EndsOf(form.overlay().segmentCB), (Ends{325, 300, 430, 500}));
  // ℓ and m do not move.
  EXPECT_EQ(EndsOf(form.overlay().lineL), (Ends{25, 150, 775, 150}));
  EXPECT_EQ(EndsOf(form.overlay().lineM), (Ends{25, 500, 775, 500}));
}

// The eraser cursor is centred on the pointer at every move, in every mode,
// shown or hidden, also outside the canvas.
TEST_F(Drag, EraserCursorIsCentredOnThePointerAtEveryMove) {
  auto expectCentredAt = [&](double x, double y) {
    form.Move(x, y);
    EXPECT_EQ(form.overlay().eraserCursor.left + form.overlay().eraserCursor.width / 2, x);
    EXPECT_EQ(form.overlay().eraserCursor.top + form.overlay().eraserCursor.height / 2, y);
  };
  form.Press(MouseButton::Left, 300, 350);
  expectCentredAt(310, 355);  // figure mode, dragging
  expectCentredAt(900, -40);  // refused step, outside the canvas
  form.Release(MouseButton::Left, 900, -40);
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(7));  // the 25-pixel eraser
  ASSERT_TRUE(form.overlay().eraserCursor.visible);
  expectCentredAt(200, 300);
  form.Press(MouseButton::Left, 200, 300);
  expectCentredAt(240, 320);  // while erasing
  form.Release(MouseButton::Left, 240, 320);
  form.Click(Ctl::LineToolButton);  // line mode: hidden, still follows
  ASSERT_FALSE(form.overlay().eraserCursor.visible);
  expectCentredAt(123, 456);
}

// A long run of pointer events in figure mode, from a fixed seed. After every
// event the figure keeps its limits and everything that follows it agrees;
// with "nonClear" off the raster is exactly what a fresh paint of the same
// figure gives, so no trace of an earlier place is left anywhere.
TEST_F(Drag, LongRandomDragKeepsTheFigureConsistent) {
  form.Click(ConstructionBox(0));
  form.Click(ConstructionBox(1));
  form.Click(ConstructionBox(2));
  std::mt19937 rng(20261222);
  std::uniform_real_distribution<double> step(-60, 60), place(-100, 900);
  std::uniform_int_distribution<int> event(0, 19);
  double px = 300, py = 350;
  int moved = 0;  // events that moved the figure
  form.Press(MouseButton::Left, px, py);
  for (int i = 0; i < 1500; ++i) {
    const Figure before = FigureOf(form);
    const int e = event(rng);
    if (e == 0) {
      form.Release(MouseButton::Left, px, py);
      // Press on a vertex (offset up to 50 px), or anywhere.
      const int v = std::uniform_int_distribution<int>(0, 3)(rng);
      const double vx[] = {form.figure().a.x, form.figure().b.x, form.figure().c.x, place(rng)};
      const double vy[] = {150, 500, form.figure().c.y, place(rng)};
      px = std::round(vx[v] + step(rng) / 1.2);
      py = std::round(vy[v] + step(rng) / 1.2);
      form.Press(MouseButton::Left, px, py);
    } else {
      px += std::round(step(rng));
      py += std::round(step(rng));
      form.Move(px, py);
    }
    if (!(FigureOf(form) == before)) ++moved;
    ASSERT_GT(form.figure().a.x, 80);
    ASSERT_LT(form.figure().a.x, 740);
    ASSERT_GT(form.figure().b.x, 80);
    ASSERT_LT(form.figure().b.x, 740);
    ASSERT_GT(form.figure().c.x, 60);
    ASSERT_LT(form.figure().c.x, 740);
    ASSERT_GE(form.figure().c.y, 150.0f);
    ASSERT_LE(form.figure().c.y, 500.0f);
    ASSERT_EQ(form.overlay().letterA.left, form.figure().a.x - 10);
    ASSERT_EQ(form.overlay().letterB.left, form.figure().b.x - 10);
    ASSERT_EQ(form.overlay().letterC.left, form.figure().c.x - 50);
    ASSERT_FLOAT_EQ(static_cast<float>(form.overlay().letterC.top), form.figure().c.y - 15.0f);
    ASSERT_EQ(EndsOf(form.overlay().segmentAC), (Ends{form.figure().a.x, 150, form.figure().c.x, form.figure().c.y}));
    ASSERT_EQ(EndsOf(form.overlay().segmentCB), (Ends{form.figure().c.x, form.figure().c.y, form.figure().b.x, 500}));
    ASSERT_EQ(form.overlay().constructionD.x1, form.figure().c.x);
    ASSERT_EQ(form.overlay().constructionE.y1, form.figure().c.y);
    ASSERT_EQ(EndsOf(form.overlay().constructionF), (Ends{25, form.figure().c.y, 775, form.figure().c.y}));
    if (form.figure().c.y != 150.0f && form.overlay().constructionD.visible) {
      ASSERT_DOUBLE_EQ(form.overlay().constructionD.x2, form.figure().c.x + (form.figure().c.x - form.figure().a.x) *
                                                                                (500 - form.figure().c.y) /
                                                                                (form.figure().c.y - 150));
    }
    if (i % 25 == 0) {
      Lesson ref;
      ref.Load();
      support::PlaceVertices(ref, form.figure().a.x, ref.figure().a.y, form.figure().b.x, ref.figure().b.y,
                             form.figure().c.x, form.figure().c.y);
      support::CanvasOf(ref).raster.Clear();
      ref.MeasureAngles();
      ref.DrawAngleMarks();
      ASSERT_EQ(support::Frame(form).Pixels(), ref.raster().Pixels()) << "after event " << i;
    }
  }
  EXPECT_GT(moved, 300) << "the run must really drag";
}

}  // namespace
}  // namespace lesson::support
