// The memo pen and eraser: switching memo mode, the eight pens, and what a
// stroke leaves in the raster.
#include <gtest/gtest.h>

#include <vector>

#include "support/tool_form.h"

namespace lesson::tooltest {
namespace {

class Memo : public StartedForm {
 protected:
  std::vector<bool> PensEnabled() const { return Enabled(form, Option1, 8); }
  std::vector<bool> ColoursEnabled() const { return Enabled(form, Option2, 4); }
  // The raster of a fresh window: the marks of the initial figure only.
  static std::vector<std::uint8_t> InitialRaster() {
    Form1 f;
    f.Load();
    return f.gamen.raster.Pixels();
  }
};

const std::vector<bool> kAllOn(8, true), kAllOff(8, false), kFourOn(4, true), kFourOff(4, false);

TEST_F(Memo, SwitchingOnStartsWithTheThinRedPen) {
  ASSERT_EQ(form.memoMode, 0);
  ASSERT_EQ(PensEnabled(), kAllOff);
  form.Click(Option1(4));  // disabled: ignored
  EXPECT_FALSE(form.ctl(Option1(4)).selected);

  form.Click(Ctl::Command3);
  EXPECT_EQ(form.memoMode, 1);
  EXPECT_TRUE(form.ctl(Ctl::Command3).bold);
  EXPECT_FALSE(form.ctl(Ctl::Command5).bold);
  EXPECT_EQ(PensEnabled(), kAllOn);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{Option1(0)});
  EXPECT_EQ(form.penColor, kRed);
  EXPECT_EQ(form.gamen.PenWidth(), 3);
  EXPECT_FALSE(form.Shape1.visible);
  EXPECT_EQ(form.lineMode, 0);
}

// Whatever was chosen before, off and on again gives the thin red pen; off
// hides the eraser cursor and keeps the choice greyed.
TEST_F(Memo, SwitchingOffAndOnAgainResetsThePen) {
  form.Click(Ctl::Command3);
  form.Click(Option1(7));
  ASSERT_TRUE(form.Shape1.visible);
  form.Click(Ctl::Command3);
  EXPECT_EQ(form.memoMode, 0);
  EXPECT_FALSE(form.ctl(Ctl::Command3).bold);
  EXPECT_EQ(PensEnabled(), kAllOff);
  EXPECT_FALSE(form.Shape1.visible);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{Option1(7)});
  EXPECT_EQ(form.lineMode, 0);

  form.Click(Ctl::Command3);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{Option1(0)});
  EXPECT_EQ(form.penColor, kRed);
  EXPECT_EQ(form.gamen.PenWidth(), 3);
  EXPECT_FALSE(form.Shape1.visible);
}

// Memo mode ends the straight-line tool; its segments stay.
TEST_F(Memo, SwitchingOnEndsLineMode) {
  form.Click(Ctl::Command5);
  Gesture(form, 100, 100, {{200, 120}});
  ASSERT_EQ(form.lineMode, 1);
  form.Click(Ctl::Command3);
  EXPECT_EQ(form.lineMode, 0);
  EXPECT_EQ(form.memoMode, 1);
  EXPECT_FALSE(form.ctl(Ctl::Command5).bold);
  EXPECT_TRUE(form.ctl(Ctl::Command3).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 100, 200, 120}));
  EXPECT_EQ(form.ctl(Check1(0)).value, 1);
  // A stroke now draws and leaves the segments alone; so does the eraser.
  Gesture(form, 100, 100, {{200, 120}});
  EXPECT_EQ(form.gamen.raster.At(150, 110), kRed);
  EXPECT_EQ(EndsOf(form.Line4[1]).x1, 1000);
  form.Click(Option1(7));
  Gesture(form, 100, 100, {{200, 120}});
  EXPECT_EQ(form.gamen.raster.At(150, 110), kWhite);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 100, 200, 120}));
  EXPECT_TRUE(form.Line4[0].visible);
}

struct PenCase {
  int option;
  int colour;
  int width;
  bool eraser;
};
void PrintTo(const PenCase& p, std::ostream* os) { *os << "Option1(" << p.option << ")"; }

class Pens : public ::testing::TestWithParam<PenCase> {};

TEST_P(Pens, ChoosingAPenSetsColourWidthAndCursor) {
  const PenCase& p = GetParam();
  Form1 f;
  f.Load();
  f.Click(Ctl::Command3);
  f.Click(p.option == 7 ? Option1(3) : Option1(7));  // an eraser chosen first, or the other one
  ASSERT_TRUE(f.Shape1.visible);
  f.Click(Option1(p.option));
  EXPECT_EQ(SelectedOptions(f), std::vector<Ctl>{Option1(p.option)});
  EXPECT_EQ(f.penColor, p.colour);
  EXPECT_EQ(f.gamen.PenWidth(), p.width);
  EXPECT_EQ(f.Shape1.visible, p.eraser);
  if (p.eraser) {
    EXPECT_EQ(f.Shape1.width, p.width);
    EXPECT_EQ(f.Shape1.height, p.width);
  }
}

INSTANTIATE_TEST_SUITE_P(AllEight, Pens,
                         ::testing::Values(PenCase{0, kRed, 3, false}, PenCase{1, kGreen, 3, false},
                                           PenCase{2, kBlue, 3, false}, PenCase{3, kWhite, 15, true},
                                           PenCase{4, kRed, 6, false}, PenCase{5, kGreen, 6, false},
                                           PenCase{6, kBlue, 6, false}, PenCase{7, kWhite, 25, true}));

// Right after an eraser is chosen its cursor stands where the pointer last was.
TEST_F(Memo, EraserCursorAppearsWhereThePointerWas) {
  form.Click(Ctl::Command3);
  form.MouseMove(200, 300);
  const double left = form.Shape1.left, top = form.Shape1.top;
  form.Click(Option1(3));
  EXPECT_TRUE(form.Shape1.visible);
  EXPECT_EQ(form.Shape1.left, left);
  EXPECT_EQ(form.Shape1.top, top);
  form.MouseMove(250, 320);
  EXPECT_EQ(form.Shape1.left, 250 - 7.5);
  EXPECT_EQ(form.Shape1.top, 320 - 7.5);
}

// --- Strokes -----------------------------------------------------------------

struct StrokeCase {
  int option;
  std::uint8_t colour;
  int first, last;  // rows painted across a horizontal stroke at y = 580
};
void PrintTo(const StrokeCase& s, std::ostream* os) { *os << "Option1(" << s.option << ")"; }

class Strokes : public ::testing::TestWithParam<StrokeCase> {};

// A stroke of several moves is one chain from the press point on, exactly the
// pen width across, in the pen colour; it stops at the last pointer place.
TEST_P(Strokes, HorizontalStrokeIsExactlyThePenWidthAcross) {
  const StrokeCase& s = GetParam();
  Form1 f;
  f.Load();
  f.Click(Ctl::Command3);
  f.Click(Option1(s.option));
  Gesture(f, 100, 580, {{150, 580}, {200, 580}, {250, 580}});
  for (const int x : {100, 125, 150, 175, 200, 249, 250}) {
    EXPECT_EQ(RowsOf(f.gamen.raster, x, 550, 610, s.colour), Range(s.first, s.last)) << "x = " << x;
  }
  EXPECT_EQ(CountColour(f.gamen.raster, 90, 550, 260, 610, s.colour),
            CountColour(f.gamen.raster, 95, s.first, 255, s.last, s.colour))
      << "nothing beyond the band";
  EXPECT_EQ(CountColour(f.gamen.raster, 255, 550, 400, 610, s.colour), 0) << "nothing past the end";
  EXPECT_EQ(f.penDown, 0);
}

INSTANTIATE_TEST_SUITE_P(ThinAndThick, Strokes,
                         ::testing::Values(StrokeCase{0, kRed, 579, 581}, StrokeCase{2, kBlue, 579, 581},
                                           StrokeCase{4, kRed, 577, 582}, StrokeCase{5, kGreen, 577, 582}));

TEST_F(Memo, VerticalThickStrokeIsSixPixelsAcross) {
  form.Click(Ctl::Command3);
  form.Click(Option1(6));
  Gesture(form, 100, 200, {{100, 260}, {100, 300}});
  for (const int y : {210, 260, 290}) {
    int n = 0;
    for (int x = 80; x <= 120; ++x) n += form.gamen.raster.At(x, y) == kBlue;
    EXPECT_EQ(n, 6) << "y = " << y;
  }
}

struct EraserCase {
  int option;
  int first, last;  // rows wiped across a horizontal pass at y = 570
};
void PrintTo(const EraserCase& e, std::ostream* os) { *os << "Option1(" << e.option << ")"; }

class Erasers : public ::testing::TestWithParam<EraserCase> {};

TEST_P(Erasers, EraserWipesItsBandWhite) {
  const EraserCase& e = GetParam();
  Form1 f;
  f.Load();
  for (int y = 540; y <= 600; ++y) f.gamen.raster.FillSpan(y, 100, 400, kGreen);
  f.Click(Ctl::Command3);
  f.Click(Option1(e.option));
  Gesture(f, 150, 570, {{250, 570}, {350, 570}});
  for (const int x : {150, 200, 250, 300, 350}) {
    EXPECT_EQ(RowsOf(f.gamen.raster, x, 540, 600, kWhite), Range(e.first, e.last)) << "x = " << x;
  }
  EXPECT_EQ(f.gamen.raster.At(120, 570), kGreen) << "before the press point";
  EXPECT_EQ(f.gamen.raster.At(380, 570), kGreen) << "after the last point";
}

INSTANTIATE_TEST_SUITE_P(Both, Erasers, ::testing::Values(EraserCase{3, 563, 577}, EraserCase{7, 558, 582}));

TEST_F(Memo, PressAndReleaseWithoutMoveDrawsNothing) {
  const std::vector<std::uint8_t> before = form.gamen.raster.Pixels();
  form.Click(Ctl::Command3);
  for (const int option : {4, 7}) {
    form.Click(Option1(option));
    form.MouseDown(MouseButton::Left, 300, 350);  // right on the mark of c
    EXPECT_EQ(form.penDown, 1);
    form.MouseUp(MouseButton::Left, 300, 350);
    EXPECT_EQ(form.penDown, 0);
    EXPECT_EQ(form.gamen.raster.Pixels(), before) << option;
  }
  // Moves with the pen up draw nothing either, nor does a middle-button drag.
  form.MouseMove(320, 360);
  form.MouseMove(100, 580);
  Gesture(form, 270, 350, {{300, 350}, {330, 360}}, MouseButton::Middle);  // over the mark of c
  EXPECT_EQ(form.penDown, 0);
  EXPECT_EQ(form.gamen.raster.Pixels(), before);
}

// Memo mode runs no hit test: a press on C draws, it does not drag.
TEST_F(Memo, PressOnAVertexDrawsInsteadOfDragging) {
  form.Click(Ctl::Command3);
  Gesture(form, 600, 150, {{650, 150}});
  EXPECT_EQ(form.ax, 600);
  EXPECT_EQ(form.gamen.raster.At(625, 150), kRed);
}

TEST_F(Memo, RightPressWipesStrokesAndKeepsMemoMode) {
  form.Click(Ctl::Command3);
  form.Click(Option1(5));
  Gesture(form, 100, 580, {{200, 580}});
  form.MouseDown(MouseButton::Left, 100, 600);
  form.MouseMove(200, 600);  // a second stroke, still in progress
  ASSERT_EQ(form.gamen.raster.At(150, 600), kGreen);

  form.MouseDown(MouseButton::Right, 200, 600);
  EXPECT_EQ(form.gamen.raster.Pixels(), InitialRaster());
  EXPECT_EQ(form.memoMode, 1);
  EXPECT_TRUE(form.ctl(Ctl::Command3).bold);
  EXPECT_EQ(form.penColor, kGreen);
  EXPECT_EQ(form.gamen.PenWidth(), 6);
  EXPECT_EQ(form.penDown, 1) << "the pen state is left as it was";

  // The pen is still down: the stroke goes on from the right press point.
  form.MouseMove(250, 600);
  EXPECT_EQ(form.gamen.raster.At(225, 600), kGreen);
  EXPECT_EQ(form.gamen.raster.At(150, 600), kWhite);
  form.MouseUp(MouseButton::Right, 250, 600);  // any release lifts the pen
  EXPECT_EQ(form.penDown, 0);
  form.MouseMove(300, 600);
  EXPECT_EQ(form.gamen.raster.At(275, 600), kWhite);
}

// The eraser whitens a mark; the next painting of the marks brings it back.
TEST_F(Memo, ErasedAngleMarkComesBackWhenTheMarksAreDrawn) {
  constexpr int x0 = 265, y0 = 315, x1 = 335, y1 = 385;  // around C
  ASSERT_GT(CountColour(form.gamen.raster, x0, y0, x1, y1, kRed), kMarkShown);
  form.Click(Ctl::Command3);
  form.Click(Option1(7));
  for (int y = 320; y <= 380; y += 20) Gesture(form, 250, y, {{300, y}, {350, y}});
  EXPECT_EQ(CountColour(form.gamen.raster, x0, y0, x1, y1, kWhite), (x1 - x0 + 1) * (y1 - y0 + 1));

  form.DrawAngleMarks();
  EXPECT_EQ(form.gamen.raster.Pixels(), InitialRaster());
}

TEST_F(Memo, InitialScreenEndsMemoMode) {
  form.Click(Ctl::Command3);
  Gesture(form, 100, 580, {{200, 580}});
  form.Click(Option1(7));
  Gesture(form, 300, 350, {{320, 350}});
  form.Click(Ctl::Command1);
  EXPECT_EQ(form.memoMode, 0);
  EXPECT_FALSE(form.ctl(Ctl::Command3).bold);
  EXPECT_EQ(PensEnabled(), kAllOff);
  EXPECT_FALSE(form.Shape1.visible);
  EXPECT_EQ(form.gamen.PenWidth(), 3);
  EXPECT_EQ(form.gamen.raster.Pixels(), InitialRaster()) << "strokes gone, marks back";
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{Option1(7)}) << "the choice stays, greyed";
  // In figure mode again: a press on C drags it.
  Gesture(form, 300, 350, {{310, 350}});
  EXPECT_EQ(form.cx, 310);
}

// While the button is held the pointer may leave the canvas: the stroke is
// painted up to the edge along its true course, and nothing wraps round.
TEST_F(Memo, StrokeLeavingTheCanvasIsCutAtItsEdge) {
  form.Click(Ctl::Command3);
  form.Click(Option1(4));
  Gesture(form, 700, 300, {{1e7, 300}});
  EXPECT_EQ(RowsOf(form.gamen.raster, 801, 280, 320, kRed), Range(297, 302));
  EXPECT_EQ(CountColour(form.gamen.raster, 0, 280, 690, 320, kRed), 0);

  Gesture(form, 400, 300, {{400 + 1e6, 300 + 1e6}});  // a diagonal to far outside
  for (const int y : {320, 450, 600, 625}) {
    EXPECT_EQ(form.gamen.raster.At(400 + (y - 300), y), kRed) << "y = " << y;
  }
  EXPECT_EQ(form.gamen.raster.At(400 + (625 - 300) - 10, 625), kWhite);

  for (int y = 590; y <= 625; ++y) form.gamen.raster.FillSpan(y, 0, 500, kGreen);
  form.Click(Option1(7));  // the wide eraser along the bottom and left edges
  Gesture(form, 900, 625, {{0, 625}, {0, -50}});
  EXPECT_EQ(RowsOf(form.gamen.raster, 400, 590, 625, kWhite), Range(613, 625));
  EXPECT_EQ(RowsOf(form.gamen.raster, 12, 590, 625, kGreen), std::vector<int>{}) << "the left edge";
  EXPECT_EQ(RowsOf(form.gamen.raster, 13, 590, 625, kGreen), Range(590, 612));
  EXPECT_EQ(form.gamen.raster.At(725, 625), kWhite);
  EXPECT_EQ(form.gamen.raster.At(712, 612), kRed) << "above the eraser's band";
}

}  // namespace
}  // namespace lesson::tooltest
