// The memo pen and eraser: switching memo mode, the eight pens, and what a
// stroke leaves in the raster.
#include <gtest/gtest.h>

#include <vector>

#include "support/arrange.h"
#include "support/lesson_helpers.h"

namespace lesson::support {
namespace {

class Memo : public StartedLesson {
 protected:
  std::vector<bool> PensEnabled() const { return Enabled(form, PenOption, 8); }
  std::vector<bool> ColoursEnabled() const { return Enabled(form, LineColourOption, 4); }
  // The raster of a fresh window: the marks of the initial figure only.
  static std::vector<std::uint8_t> InitialRaster() {
    Lesson f;
    f.Load();
    return f.raster().Pixels();
  }
};

const std::vector<bool> kAllOn(8, true), kAllOff(8, false), kFourOn(4, true), kFourOff(4, false);

TEST_F(Memo, SwitchingOnStartsWithTheThinRedPen) {
  ASSERT_NE(form.tools().mode, Mode::Memo);
  ASSERT_EQ(PensEnabled(), kAllOff);
  form.Click(PenOption(4));  // disabled: ignored
  EXPECT_FALSE(form.ctl(PenOption(4)).selected);

  form.Click(Ctl::MemoButton);
  EXPECT_EQ(form.tools().mode, Mode::Memo);
  EXPECT_TRUE(form.ctl(Ctl::MemoButton).bold);
  EXPECT_FALSE(form.ctl(Ctl::LineToolButton).bold);
  EXPECT_EQ(PensEnabled(), kAllOn);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{PenOption(0)});
  EXPECT_EQ(form.tools().penColour, kRed);
  EXPECT_EQ(form.tools().penWidth, 3);
  EXPECT_FALSE(form.overlay().eraserCursor.visible);
  EXPECT_NE(form.tools().mode, Mode::Line);
}

// Whatever was chosen before, off and on again gives the thin red pen; off
// hides the eraser cursor and keeps the choice greyed.
TEST_F(Memo, SwitchingOffAndOnAgainResetsThePen) {
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(7));
  ASSERT_TRUE(form.overlay().eraserCursor.visible);
  form.Click(Ctl::MemoButton);
  EXPECT_NE(form.tools().mode, Mode::Memo);
  EXPECT_FALSE(form.ctl(Ctl::MemoButton).bold);
  EXPECT_EQ(PensEnabled(), kAllOff);
  EXPECT_FALSE(form.overlay().eraserCursor.visible);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{PenOption(7)});
  EXPECT_NE(form.tools().mode, Mode::Line);

  form.Click(Ctl::MemoButton);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{PenOption(0)});
  EXPECT_EQ(form.tools().penColour, kRed);
  EXPECT_EQ(form.tools().penWidth, 3);
  EXPECT_FALSE(form.overlay().eraserCursor.visible);
}

// Memo mode ends the straight-line tool; its segments stay.
TEST_F(Memo, SwitchingOnEndsLineMode) {
  form.Click(Ctl::LineToolButton);
  Gesture(form, 100, 100, {{200, 120}});
  ASSERT_EQ(form.tools().mode, Mode::Line);
  form.Click(Ctl::MemoButton);
  EXPECT_NE(form.tools().mode, Mode::Line);
  EXPECT_EQ(form.tools().mode, Mode::Memo);
  EXPECT_FALSE(form.ctl(Ctl::LineToolButton).bold);
  EXPECT_TRUE(form.ctl(Ctl::MemoButton).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 100, 200, 120}));
  EXPECT_EQ(form.ctl(SlotBox(0)).checked, 1);
  // A stroke now draws and leaves the segments alone; so does the eraser.
  Gesture(form, 100, 100, {{200, 120}});
  EXPECT_EQ(form.raster().At(150, 110), kRed);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[1]).x1, 1000);
  form.Click(PenOption(7));
  Gesture(form, 100, 100, {{200, 120}});
  EXPECT_EQ(form.raster().At(150, 110), kWhite);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 100, 200, 120}));
  EXPECT_TRUE(form.overlay().lineSlots[0].visible);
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
  Lesson f;
  f.Load();
  f.Click(Ctl::MemoButton);
  f.Click(p.option == 7 ? PenOption(3) : PenOption(7));  // an eraser chosen first, or the other one
  ASSERT_TRUE(f.overlay().eraserCursor.visible);
  f.Click(PenOption(p.option));
  EXPECT_EQ(SelectedOptions(f), std::vector<Ctl>{PenOption(p.option)});
  EXPECT_EQ(f.tools().penColour, p.colour);
  EXPECT_EQ(f.tools().penWidth, p.width);
  EXPECT_EQ(f.overlay().eraserCursor.visible, p.eraser);
  if (p.eraser) {
    EXPECT_EQ(f.overlay().eraserCursor.width, p.width);
    EXPECT_EQ(f.overlay().eraserCursor.height, p.width);
  }
}

INSTANTIATE_TEST_SUITE_P(AllEight, Pens,
                         ::testing::Values(PenCase{0, kRed, 3, false}, PenCase{1, kGreen, 3, false},
                                           PenCase{2, kBlue, 3, false}, PenCase{3, kWhite, 15, true},
                                           PenCase{4, kRed, 6, false}, PenCase{5, kGreen, 6, false},
                                           PenCase{6, kBlue, 6, false}, PenCase{7, kWhite, 25, true}));

// Right after an eraser is chosen its cursor stands where the pointer last was.
TEST_F(Memo, EraserCursorAppearsWhereThePointerWas) {
  form.Click(Ctl::MemoButton);
  form.Move(200, 300);
  const double left = form.overlay().eraserCursor.left, top = form.overlay().eraserCursor.top;
  form.Click(PenOption(3));
  EXPECT_TRUE(form.overlay().eraserCursor.visible);
  EXPECT_EQ(form.overlay().eraserCursor.left, left);
  EXPECT_EQ(form.overlay().eraserCursor.top, top);
  form.Move(250, 320);
  EXPECT_EQ(form.overlay().eraserCursor.left, 250 - 7.5);
  EXPECT_EQ(form.overlay().eraserCursor.top, 320 - 7.5);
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
  Lesson f;
  f.Load();
  f.Click(Ctl::MemoButton);
  f.Click(PenOption(s.option));
  Gesture(f, 100, 580, {{150, 580}, {200, 580}, {250, 580}});
  for (const int x : {100, 125, 150, 175, 200, 249, 250}) {
    EXPECT_EQ(RowsOf(f.raster(), x, 550, 610, s.colour), Range(s.first, s.last)) << "x = " << x;
  }
  EXPECT_EQ(CountColour(f.raster(), 90, 550, 260, 610, s.colour),
            CountColour(f.raster(), 95, s.first, 255, s.last, s.colour))
      << "nothing beyond the band";
  EXPECT_EQ(CountColour(f.raster(), 255, 550, 400, 610, s.colour), 0) << "nothing past the end";
  EXPECT_EQ(f.tools().penDown, 0);
}

INSTANTIATE_TEST_SUITE_P(ThinAndThick, Strokes,
                         ::testing::Values(StrokeCase{0, kRed, 579, 581}, StrokeCase{2, kBlue, 579, 581},
                                           StrokeCase{4, kRed, 577, 582}, StrokeCase{5, kGreen, 577, 582}));

TEST_F(Memo, VerticalThickStrokeIsSixPixelsAcross) {
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(6));
  Gesture(form, 100, 200, {{100, 260}, {100, 300}});
  for (const int y : {210, 260, 290}) {
    int n = 0;
    for (int x = 80; x <= 120; ++x) n += form.raster().At(x, y) == kBlue;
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
  Lesson f;
  f.Load();
  for (int y = 540; y <= 600; ++y) support::CanvasOf(f).raster.FillSpan(y, 100, 400, kGreen);
  f.Click(Ctl::MemoButton);
  f.Click(PenOption(e.option));
  Gesture(f, 150, 570, {{250, 570}, {350, 570}});
  for (const int x : {150, 200, 250, 300, 350}) {
    EXPECT_EQ(RowsOf(f.raster(), x, 540, 600, kWhite), Range(e.first, e.last)) << "x = " << x;
  }
  EXPECT_EQ(f.raster().At(120, 570), kGreen) << "before the press point";
  EXPECT_EQ(f.raster().At(380, 570), kGreen) << "after the last point";
}

INSTANTIATE_TEST_SUITE_P(Both, Erasers, ::testing::Values(EraserCase{3, 563, 577}, EraserCase{7, 558, 582}));

TEST_F(Memo, PressAndReleaseWithoutMoveDrawsNothing) {
  const std::vector<std::uint8_t> before = form.raster().Pixels();
  form.Click(Ctl::MemoButton);
  for (const int option : {4, 7}) {
    form.Click(PenOption(option));
    form.Press(MouseButton::Left, 300, 350);  // right on the mark of c
    EXPECT_EQ(form.tools().penDown, 1);
    form.Release(MouseButton::Left, 300, 350);
    EXPECT_EQ(form.tools().penDown, 0);
    EXPECT_EQ(form.raster().Pixels(), before) << option;
  }
  // Moves with the pen up draw nothing either, nor does a middle-button drag.
  form.Move(320, 360);
  form.Move(100, 580);
  Gesture(form, 270, 350, {{300, 350}, {330, 360}}, MouseButton::Middle);  // over the mark of c
  EXPECT_EQ(form.tools().penDown, 0);
  EXPECT_EQ(form.raster().Pixels(), before);
}

// Memo mode runs no hit test: a press on C draws, it does not drag.
TEST_F(Memo, PressOnAVertexDrawsInsteadOfDragging) {
  form.Click(Ctl::MemoButton);
  Gesture(form, 600, 150, {{650, 150}});
  EXPECT_EQ(form.figure().a.x, 600);
  EXPECT_EQ(form.raster().At(625, 150), kRed);
}

TEST_F(Memo, RightPressWipesStrokesAndKeepsMemoMode) {
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(5));
  Gesture(form, 100, 580, {{200, 580}});
  form.Press(MouseButton::Left, 100, 600);
  form.Move(200, 600);  // a second stroke, still in progress
  ASSERT_EQ(form.raster().At(150, 600), kGreen);

  form.Press(MouseButton::Right, 200, 600);
  EXPECT_EQ(form.raster().Pixels(), InitialRaster());
  EXPECT_EQ(form.tools().mode, Mode::Memo);
  EXPECT_TRUE(form.ctl(Ctl::MemoButton).bold);
  EXPECT_EQ(form.tools().penColour, kGreen);
  EXPECT_EQ(form.tools().penWidth, 6);
  EXPECT_EQ(form.tools().penDown, 1) << "the pen state is left as it was";

  // The pen is still down: the stroke goes on from the right press point.
  form.Move(250, 600);
  EXPECT_EQ(form.raster().At(225, 600), kGreen);
  EXPECT_EQ(form.raster().At(150, 600), kWhite);
  form.Release(MouseButton::Right, 250, 600);  // any release lifts the pen
  EXPECT_EQ(form.tools().penDown, 0);
  form.Move(300, 600);
  EXPECT_EQ(form.raster().At(275, 600), kWhite);
}

// The eraser whitens a mark; the next painting of the marks brings it back.
TEST_F(Memo, ErasedAngleMarkComesBackWhenTheMarksAreDrawn) {
  constexpr int x0 = 265, y0 = 315, x1 = 335, y1 = 385;  // around C
  ASSERT_GT(CountColour(form.raster(), x0, y0, x1, y1, kRed), kMarkShown);
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(7));
  for (int y = 320; y <= 380; y += 20) Gesture(form, 250, y, {{300, y}, {350, y}});
  EXPECT_EQ(CountColour(form.raster(), x0, y0, x1, y1, kWhite), (x1 - x0 + 1) * (y1 - y0 + 1));

  form.DrawAngleMarks();
  EXPECT_EQ(form.raster().Pixels(), InitialRaster());
}

TEST_F(Memo, InitialScreenEndsMemoMode) {
  form.Click(Ctl::MemoButton);
  Gesture(form, 100, 580, {{200, 580}});
  form.Click(PenOption(7));
  Gesture(form, 300, 350, {{320, 350}});
  form.Click(Ctl::ResetButton);
  EXPECT_NE(form.tools().mode, Mode::Memo);
  EXPECT_FALSE(form.ctl(Ctl::MemoButton).bold);
  EXPECT_EQ(PensEnabled(), kAllOff);
  EXPECT_FALSE(form.overlay().eraserCursor.visible);
  EXPECT_EQ(form.tools().penWidth, 3);
  EXPECT_EQ(form.raster().Pixels(), InitialRaster()) << "strokes gone, marks back";
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{PenOption(7)}) << "the choice stays, greyed";
  // In figure mode again: a press on C drags it.
  Gesture(form, 300, 350, {{310, 350}});
  EXPECT_EQ(form.figure().c.x, 310);
}

// While the button is held the pointer may leave the canvas: the stroke is
// painted up to the edge along its true course, and nothing wraps round.
TEST_F(Memo, StrokeLeavingTheCanvasIsCutAtItsEdge) {
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(4));
  Gesture(form, 700, 300, {{1e7, 300}});
  EXPECT_EQ(RowsOf(form.raster(), 801, 280, 320, kRed), Range(297, 302));
  EXPECT_EQ(CountColour(form.raster(), 0, 280, 690, 320, kRed), 0);

  Gesture(form, 400, 300, {{400 + 1e6, 300 + 1e6}});  // a diagonal to far outside
  for (const int y : {320, 450, 600, 625}) {
    EXPECT_EQ(form.raster().At(400 + (y - 300), y), kRed) << "y = " << y;
  }
  EXPECT_EQ(form.raster().At(400 + (625 - 300) - 10, 625), kWhite);

  for (int y = 590; y <= 625; ++y) support::CanvasOf(form).raster.FillSpan(y, 0, 500, kGreen);
  form.Click(PenOption(7));  // the wide eraser along the bottom and left edges
  Gesture(form, 900, 625, {{0, 625}, {0, -50}});
  EXPECT_EQ(RowsOf(form.raster(), 400, 590, 625, kWhite), Range(613, 625));
  EXPECT_EQ(RowsOf(form.raster(), 12, 590, 625, kGreen), std::vector<int>{}) << "the left edge";
  EXPECT_EQ(RowsOf(form.raster(), 13, 590, 625, kGreen), Range(590, 612));
  EXPECT_EQ(form.raster().At(725, 625), kWhite);
  EXPECT_EQ(form.raster().At(712, 612), kRed) << "above the eraser's band";
}

}  // namespace
}  // namespace lesson::support
