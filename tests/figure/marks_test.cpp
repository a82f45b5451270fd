// The shaded sectors of a, b and c and their letters, read back from the
// raster pixels: where each sector is, what stays outside it, thin angles,
// the measures that are not marked, and what the procedure leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "raster/palette.h"
#include "support/arrange.h"
#include "support/lesson_helpers.h"
#include "support/raster_helpers.h"

namespace lesson {
namespace {

using support::XY;

// Screen direction of the ray from (vx, vy) to (x, y), degrees counter-clockwise, true pi.
double ScreenDirection(double vx, double vy, double x, double y) {
  const double d = std::atan2(-(y - vy), x - vx) * 180 / std::numbers::pi;
  return d < 0 ? d + 360 : d;
}

// The sector at V turning counter-clockwise from the ray towards S to the ray
// towards E. The rays bound it, also where S or E lies nearer than the arc.
struct Wedge {
  double vx, vy, sx, sy, ex, ey;

  Wedge(double vx_, double vy_, double sx_, double sy_, double ex_, double ey_) : vx(vx_), vy(vy_) {
    auto reach = [&](double x, double y, double& ox, double& oy) {
      const double d = std::hypot(x - vx, y - vy);
      const double k = d > 0 && d < 40 ? 40 / d : 1;
      ox = vx + (x - vx) * k;
      oy = vy + (y - vy) * k;
    };
    reach(sx_, sy_, sx, sy);
    reach(ex_, ey_, ex, ey);
  }

  double Start() const { return ScreenDirection(vx, vy, sx, sy); }
  double Sweep() const {
    const double s = ScreenDirection(vx, vy, ex, ey) - Start();
    return s < 0 ? s + 360 : s;
  }
  double Turn(int x, int y) const {
    const double t = ScreenDirection(vx, vy, x, y) - Start();
    return t < 0 ? t + 360 : t;
  }
  double NearSide(int x, int y) const {
    return std::min(support::DistanceToSegment(x, y, vx, vy, sx, sy), support::DistanceToSegment(x, y, vx, vy, ex, ey));
  }
  // Pixels sure to be inside or outside whatever the exact pixels of the
  // outline: more than 1.5 px from both sides and from the arc.
  bool SurelyInside(int x, int y) const {
    const double r = std::hypot(x - vx, y - vy);
    return r > 1.5 && r < 28.5 && NearSide(x, y) > 1.5 && Turn(x, y) < Sweep();
  }
  bool SurelyOutside(int x, int y) const {
    const double r = std::hypot(x - vx, y - vy);
    return r > 31.5 || (NearSide(x, y) > 1.5 && Turn(x, y) > Sweep());
  }
};

Wedge WedgeA(const Lesson& f) { return {f.figure().a.x, f.figure().a.y, 50, 150, f.figure().c.x, f.figure().c.y}; }
Wedge WedgeB(const Lesson& f) { return {f.figure().b.x, f.figure().b.y, f.figure().c.x, f.figure().c.y, 50, 500}; }
Wedge WedgeC(const Lesson& f) {
  return {f.figure().c.x, f.figure().c.y, f.figure().b.x, f.figure().b.y, f.figure().a.x, f.figure().a.y};
}

// Checks the pixels within 40 px of the wedge's vertex.
void ExpectSector(const Raster& r, const Wedge& w, std::uint8_t colour, bool filled, const char* what) {
  int inside = 0;
  for (int y = static_cast<int>(w.vy) - 40; y <= static_cast<int>(w.vy) + 40; ++y) {
    for (int x = static_cast<int>(w.vx) - 40; x <= static_cast<int>(w.vx) + 40; ++x) {
      if (!r.Contains(x, y)) continue;
      if (w.SurelyOutside(x, y)) {
        ASSERT_NE(r.At(x, y), colour) << what << ": painted outside at " << x << "," << y;
      } else if (w.SurelyInside(x, y)) {
        ++inside;
        if (filled) {
          ASSERT_EQ(r.At(x, y), colour) << what << ": not painted at " << x << "," << y;
        } else {
          ASSERT_NE(r.At(x, y), colour) << what << ": painted at " << x << "," << y;
        }
      }
    }
  }
  if (filled && w.Sweep() > 15) {  // thinner ones have their own tests
    EXPECT_GT(inside, 20) << what;
  }
}

// No pixel of `colour` near the vertex lies beyond the sector.
void ExpectNothingBeyond(const Raster& r, const Wedge& w, std::uint8_t colour, const std::string& what) {
  for (const auto& [x, y] : support::OfColourNear(r, colour, w.vx, w.vy, 40)) {
    ASSERT_FALSE(w.SurelyOutside(x, y)) << what << ": painted beside the sector at " << x << "," << y;
  }
}

void SetFigure(Lesson& f, double ax, double bx, double cx, float cy, double ay = 150, double by = 500) {
  support::PlaceVertices(f, ax, ay, bx, by, cx, cy);
}

void Redraw(Lesson& f) {
  support::CanvasOf(f).raster.Clear();
  f.MeasureAngles();
  f.DrawAngleMarks();
}

const Raster& raster(const Lesson& f) { return f.raster(); }

class Marks : public ::testing::Test {
 protected:
  void SetUp() override { f.Load(); }
  const Raster& raster() const { return f.raster(); }
  Lesson f;
};

// --- The initial figure -----------------------------------------------------

TEST_F(Marks, InitialSeedsSectorsAndLetters) {
  EXPECT_EQ(raster().At(590, 153), kBlue);
  EXPECT_EQ(raster().At(472, 499), kBlue);
  EXPECT_EQ(raster().At(310, 350), kRed);
  ExpectSector(raster(), WedgeA(f), kBlue, true, "a");
  ExpectSector(raster(), WedgeB(f), kBlue, true, "b");
  ExpectSector(raster(), WedgeC(f), kRed, true, "c");

  struct Letter {
    int i;
    double left, top;
  };
  for (const Letter& l : {Letter{0, 554.70, 147.53}, Letter{1, 455.07, 473.29}, Letter{2, 332.98, 337.24}}) {
    EXPECT_TRUE(f.overlay().MarkLetter(l.i).visible) << l.i;
    EXPECT_NEAR(f.overlay().MarkLetter(l.i).left, l.left, 0.01) << l.i;
    EXPECT_NEAR(f.overlay().MarkLetter(l.i).top, l.top, 0.01) << l.i;
  }
  EXPECT_EQ(f.overlay().markLetterA.caption, "ａ");
  EXPECT_EQ(f.overlay().markLetterB.caption, "ｂ");
  EXPECT_EQ(f.overlay().markLetterC.caption, "ｃ");
}

// --- Figures across the range ------------------------------------------------

struct MarkFigure {
  const char* name;
  double ax, bx, cx;
  float cy;
};

constexpr MarkFigure kMarkFigures[] = {
    {"initial", 600, 500, 300, 350},           {"c_below_a", 400, 500, 400, 350},
    {"one_vertical", 400, 400, 400, 300},      {"c_right_of_both", 600, 500, 700, 350},
    {"c_on_l_right_of_a", 600, 500, 700, 150}, {"c_on_m_right_of_b", 600, 500, 650, 500},
    {"c_far_left", 700, 700, 70, 330},         {"c_near_l", 300, 600, 150, 165},
    {"c_near_m", 300, 600, 200, 480},          {"a_and_b_right", 730, 720, 100, 200},
    {"c_on_l_left_of_a", 600, 500, 100, 150},  {"c_on_m_left_of_b", 600, 500, 300, 500},
};

class MarksOn : public ::testing::TestWithParam<MarkFigure> {};

TEST_P(MarksOn, EachSectorInItsPlaceAndNoOutlineLeft) {
  const MarkFigure g = GetParam();
  Lesson f;
  f.Load();
  SetFigure(f, g.ax, g.bx, g.cx, g.cy);
  Redraw(f);
  const int a = f.figure().measures.a, b = f.figure().measures.b;
  ExpectSector(f.raster(), WedgeA(f), kBlue, 1 < a && a <= 180, "a");
  ExpectSector(f.raster(), WedgeB(f), kBlue, 1 < b && b <= 180, "b");
  ExpectSector(f.raster(), WedgeC(f), kRed, true, "c");
  EXPECT_TRUE(support::OfColour(f.raster(), kBlack).empty());
  // The paint stays in the three discs.
  for (const auto& [x, y] : support::NotOfColour(f.raster(), kWhite)) {
    ASSERT_TRUE(std::hypot(x - f.figure().a.x, y - f.figure().a.y) < 31 ||
                std::hypot(x - f.figure().b.x, y - f.figure().b.y) < 31 ||
                std::hypot(x - f.figure().c.x, y - f.figure().c.y) < 31)
        << x << "," << y;
  }
  EXPECT_TRUE(f.overlay().markLetterC.visible);
}

INSTANTIATE_TEST_SUITE_P(Figures, MarksOn, ::testing::ValuesIn(kMarkFigures),
                         [](const auto& info) { return std::string(info.param.name); });

// Figures a pupil can drag to, drawn from a fixed seed: every paint stays in
// its own sector and no outline is left; wide sectors are painted out to the
// arc unless a later mark lies over them.
TEST(MarksAnywhere, ReachableFiguresKeepEveryPaintInItsSector) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> vertexX(81, 739), cX(61, 739);
  std::uniform_real_distribution<float> cY(150, 500);
  Lesson f;
  f.Load();
  for (int i = 0; i < 300; ++i) {
    float cy = cY(rng);
    if (i % 10 == 0) cy = 150;
    if (i % 10 == 1) cy = 500;
    SetFigure(f, std::round(vertexX(rng)), std::round(vertexX(rng)), std::round(cX(rng)), std::round(cy));
    Redraw(f);
    const std::string what = "A " + std::to_string(f.figure().a.x) + " B " + std::to_string(f.figure().b.x) + " C " +
                             std::to_string(f.figure().c.x) + "," + std::to_string(f.figure().c.y);
    const Wedge a = WedgeA(f), b = WedgeB(f), c = WedgeC(f);
    ExpectNothingBeyond(raster(f), a, kBlue, what + ": a");
    ExpectNothingBeyond(raster(f), b, kBlue, what + ": b");
    ExpectNothingBeyond(raster(f), c, kRed, what + ": c");
    ASSERT_TRUE(support::OfColour(f.raster(), kBlack).empty()) << what;
    const bool cNearA = std::hypot(f.figure().c.x - f.figure().a.x, f.figure().c.y - f.figure().a.y) < 62,
               cNearB = std::hypot(f.figure().c.x - f.figure().b.x, f.figure().c.y - f.figure().b.y) < 62;
    if (!cNearA && a.Sweep() > 25) ExpectSector(f.raster(), a, kBlue, true, what.c_str());
    if (!cNearB && b.Sweep() > 25) ExpectSector(f.raster(), b, kBlue, true, what.c_str());
    if (c.Sweep() > 25) ExpectSector(f.raster(), c, kRed, true, what.c_str());
  }
}

TEST_F(Marks, StraightAngleAtAFillsTheHalfDiscBelowL) {
  SetFigure(f, 600, 500, 700, 150);
  Redraw(f);
  ASSERT_EQ(f.ctl(MeasureLabel(0)).caption, " 180");
  EXPECT_EQ(raster().At(600, 160), kBlue);
  EXPECT_EQ(raster().At(600, 140), kWhite);
  EXPECT_EQ(raster().At(575, 155), kBlue);
  EXPECT_EQ(raster().At(625, 155), kBlue);
  EXPECT_TRUE(f.overlay().markLetterA.visible);
  EXPECT_NEAR(f.overlay().markLetterA.left, 600 - 7.1, 0.05);
  EXPECT_NEAR(f.overlay().markLetterA.top, 150 + 26, 0.05);
}

TEST_F(Marks, StraightAngleAtBFillsTheHalfDiscAboveM) {
  SetFigure(f, 600, 500, 650, 500);
  Redraw(f);
  ASSERT_EQ(f.ctl(MeasureLabel(1)).caption, " 180");
  EXPECT_EQ(raster().At(472, 499), kBlue);
  EXPECT_EQ(raster().At(500, 490), kBlue);
  EXPECT_EQ(raster().At(525, 495), kBlue);
  EXPECT_NE(raster().At(500, 510), kBlue);
  EXPECT_TRUE(f.overlay().markLetterB.visible);
}

TEST_F(Marks, TheMarkOfCIsTheReflexSectorWhenCIsRightOfBoth) {
  SetFigure(f, 600, 500, 700, 350);
  Redraw(f);
  EXPECT_EQ(raster().At(710, 352), kRed);
  EXPECT_NE(raster().At(690, 350), kRed);
  EXPECT_EQ(raster().At(720, 350), kRed);
  EXPECT_NEAR(f.overlay().markLetterC.left, 731.90, 0.01);
  EXPECT_NEAR(f.overlay().markLetterC.top, 345.31, 0.01);
}

// --- Measures that are not marked ---------------------------------------------

// The marks read the measures back from the captions: these decide, not the figure.
TEST_F(Marks, OnlyMeasuresAboveOneUpToAStraightAngleAreMarked) {
  struct Case {
    int measure;
    bool marked;
  };
  for (const Case& c :
       {Case{0, false}, Case{1, false}, Case{2, true}, Case{180, true}, Case{181, false}, Case{359, false}}) {
    for (const int which : {0, 1}) {
      Lesson g;
      g.Load();
      const double left = g.overlay().MarkLetter(which).left, top = g.overlay().MarkLetter(which).top;
      support::OverlayOf(g).MarkLetter(which).left = -99;  // to see whether the hidden letter is moved
      support::SetStaleMeasure(g, which, c.measure);
      support::CanvasOf(g).raster.Clear();
      g.DrawAngleMarks();
      const Wedge w = which == 0 ? WedgeA(g) : WedgeB(g);
      SCOPED_TRACE(std::string(which == 0 ? "a" : "b") + " measures " + std::to_string(c.measure));
      ExpectSector(g.raster(), w, kBlue, c.marked, "sector");
      EXPECT_EQ(g.overlay().MarkLetter(which).visible, c.marked);
      if (c.marked) {
        EXPECT_EQ(g.overlay().MarkLetter(which).left, left);
        EXPECT_EQ(g.overlay().MarkLetter(which).top, top);
      } else {
        EXPECT_EQ(g.overlay().MarkLetter(which).left, -99);
        EXPECT_TRUE(support::OfColourNear(g.raster(), kBlue, w.vx, w.vy, 32).empty());
      }
      // The other marks are drawn as ever, and no outline is left.
      ExpectSector(g.raster(), WedgeC(g), kRed, true, "c");
      EXPECT_TRUE(support::OfColour(g.raster(), kBlack).empty());
    }
  }
}

TEST_F(Marks, AOfZeroAndOneIsNotMarkedAndTwoIs) {
  struct Case {
    float cy;
    const char* caption;
  };
  for (const Case& c : {Case{152, " 0"}, Case{159, " 1"}, Case{167.5f, " 2"}}) {
    SetFigure(f, 600, 500, 100, c.cy);
    Redraw(f);
    SCOPED_TRACE(c.caption);
    ASSERT_EQ(f.ctl(MeasureLabel(0)).caption, c.caption);
    const bool marked = std::string(c.caption) == " 2";
    EXPECT_EQ(f.overlay().markLetterA.visible, marked);
    if (!marked) {
      EXPECT_TRUE(support::OfColourNear(raster(), kBlue, 600, 150, 32).empty());
    }
    EXPECT_TRUE(f.overlay().markLetterC.visible);
    EXPECT_TRUE(support::OfColour(raster(), kBlack).empty());
  }
}

// --- Thin angles ----------------------------------------------------------------

TEST_F(Marks, AThinAngleAtANeverFillsTheRestOfTheDisc) {
  int painted = 0;
  for (double h = 4.5; h <= 52; h += 0.25) {
    SetFigure(f, 600, 500, 100, static_cast<float>(150 + h));
    Redraw(f);
    const Wedge w = WedgeA(f);
    const std::string what = "C at (100, " + std::to_string(150 + h) + "), a " + std::to_string(w.Sweep());
    ExpectNothingBeyond(raster(), w, kBlue, what);
    EXPECT_NE(raster().At(600, 170), kBlue) << what;
    EXPECT_NE(raster().At(600, 140), kBlue) << what;
    const auto blue = support::OfColourNear(raster(), kBlue, 600, 150, 32);
    // A sector of radius 30 and under 6 degrees holds under 50 pixels.
    EXPECT_LT(blue.size(), 90u) << what;
    painted += !blue.empty();
    EXPECT_TRUE(support::OfColour(raster(), kBlack).empty()) << what;
  }
  // Sectors a few pixels wide do get their shading.
  EXPECT_GT(painted, 20);
}

TEST_F(Marks, AThinAngleAtCNeverFillsTheRestOfTheDisc) {
  // A and B almost in one direction from C: c is thin. Such a figure is not
  // reachable by dragging, but the mark of c has no range test to stop it.
  int painted = 0;
  for (double k = 4; k <= 60; k += 0.5) {
    SetFigure(f, 600, 600, 100, 350, 150, 150 + k);
    Redraw(f);
    const Wedge w = WedgeC(f);
    const std::string what = "B at (600, " + std::to_string(150 + k) + "), c " + std::to_string(w.Sweep());
    ASSERT_LT(w.Sweep(), 7) << what;
    ExpectNothingBeyond(raster(), w, kRed, what);
    EXPECT_NE(raster().At(80, 350), kRed) << what;  // straight behind C
    EXPECT_NE(raster().At(100, 370), kRed) << what;
    const auto red = support::OfColourNear(raster(), kRed, 100, 350, 32);
    EXPECT_LT(red.size(), 90u) << what;
    painted += !red.empty();
  }
  EXPECT_GT(painted, 20);
}

TEST_F(Marks, ASeedBesideTheSectorMovesInsideAlongTheBisector) {
  // a of about 5 degrees: the seed 10 px out rounds onto the side along ℓ,
  // yet pixels strictly inside lie further out along the bisector.
  SetFigure(f, 600, 500, 100, 194);
  Redraw(f);
  ASSERT_EQ(f.ctl(MeasureLabel(0)).caption, " 5");
  const auto blue = support::OfColourNear(raster(), kBlue, 600, 150, 32);
  EXPECT_FALSE(blue.empty());
  ExpectNothingBeyond(raster(), WedgeA(f), kBlue, "a of 5");
  EXPECT_TRUE(f.overlay().markLetterA.visible);
}

TEST_F(Marks, NoPixelStrictlyInsidePaintsNothingButTheLetterIsShown) {
  // a reads 2, but at radius 29 the sector is still narrower than one pixel.
  SetFigure(f, 600, 500, 100, 167.5f);
  Redraw(f);
  ASSERT_EQ(f.ctl(MeasureLabel(0)).caption, " 2");
  EXPECT_TRUE(support::OfColourNear(raster(), kBlue, 600, 150, 32).empty());
  EXPECT_TRUE(f.overlay().markLetterA.visible);
}

TEST_F(Marks, BOfTwoWithItsFixedSeedOnTheOutlinePaintsNothingBesideIt) {
  for (float cy = 480; cy <= 499.5f; cy += 0.5f) {
    SetFigure(f, 600, 500, 100, cy);
    Redraw(f);
    ExpectNothingBeyond(raster(), WedgeB(f), kBlue, "C at (100, " + std::to_string(cy) + ")");
    EXPECT_NE(raster().At(500, 510), kBlue);
    EXPECT_NE(raster().At(500, 480), kBlue);
  }
}

TEST_F(Marks, VerticesCloserThanTheRadiusKeepEachFillInItsSector) {
  // C a few pixels from A, or from B: the side between them ends inside the
  // other's disc, and the fill must not run round its end into the rest.
  struct Near {
    double cx;
    float cy;
  };
  for (const Near& n : {Near{590, 160}, Near{585, 165}, Near{595, 152}, Near{610, 170}, Near{615, 155}, Near{490, 490},
                        Near{520, 480}, Near{505, 497}}) {
    SetFigure(f, 600, 500, n.cx, n.cy);
    Redraw(f);
    const std::string what = "C at (" + std::to_string(n.cx) + ", " + std::to_string(n.cy) + ")";
    ExpectNothingBeyond(raster(), WedgeC(f), kRed, what + ", c");
    // The blue of a (or b) that c did not paint over stays in its own sector.
    for (const Wedge& w : {WedgeA(f), WedgeB(f)}) {
      for (const auto& [x, y] : support::OfColourNear(raster(), kBlue, w.vx, w.vy, 40)) {
        ASSERT_FALSE(w.SurelyOutside(x, y)) << what << ": blue beside the sector at " << x << "," << y;
      }
    }
    EXPECT_TRUE(support::OfColour(raster(), kBlack).empty()) << what;
    // The shading is still there: c is never thin in these figures.
    EXPECT_GT(support::OfColourNear(raster(), kRed, n.cx, n.cy, 31).size(), 300u) << what;
  }
}

TEST_F(Marks, WhatLiesUnderTheCarriedOnSideKeepsItsColour) {
  // C 14 px from A: the side CA is carried on beyond A for the fill of c,
  // across a green memo stroke that is outside every sector.
  SetFigure(f, 600, 500, 590, 160);
  support::CanvasOf(f).raster.Clear();
  f.MeasureAngles();
  support::CanvasOf(f).Segment(603, 137, 613, 147, {kGreen, 3});
  const auto before = raster().Pixels();
  f.DrawAngleMarks();
  EXPECT_EQ(raster().At(608, 142), kGreen);
  for (int y = 134; y <= 150; ++y) {
    for (int x = 600; x <= 616; ++x) {
      // Whatever the marks did not paint keeps its colour.
      const std::uint8_t now = raster().At(x, y);
      if (now != kBlue && now != kRed && now != kWhite) {
        EXPECT_EQ(now, before[support::At(x, y)]) << x << "," << y;
      }
    }
  }
  int green = 0;
  for (int y = 134; y <= 150; ++y)
    for (int x = 600; x <= 616; ++x) green += raster().At(x, y) == kGreen;
  EXPECT_GT(green, 20);
  EXPECT_TRUE(support::OfColour(raster(), kBlack).empty());
}

// --- What the procedure leaves ---------------------------------------------------

TEST_F(Marks, MemoPenWidthIsLeftAlone) {
  for (const int width : {1, 3, 6, 15, 25}) {
    support::SetPenWidth(f, width);
    support::CanvasOf(f).raster.Clear();
    f.DrawAngleMarks();
    EXPECT_EQ(f.tools().penWidth, width);
  }
  // The outlines are 1 pixel whatever the pen: the same marks at every width.
  Lesson thin;
  thin.Load();
  EXPECT_EQ(f.raster().Pixels(), thin.raster().Pixels());
}

TEST_F(Marks, MemoStrokesInsideASectorArePaintedOverAndKeptOutside) {
  f.Click(Ctl::MemoButton);
  f.Click(PenOption(1));  // thin green
  support::Drag(f, 560, 155, 590, 155, 6);
  ASSERT_EQ(raster().At(580, 155), kGreen);
  f.DrawAngleMarks();  // as a drag step with "nonClear" would
  for (int x = 575; x <= 590; ++x) EXPECT_EQ(raster().At(x, 155), kBlue) << x;
  EXPECT_EQ(raster().At(562, 155), kGreen);  // outside the disc
  EXPECT_TRUE(support::OfColour(raster(), kBlack).empty());
}

TEST_F(Marks, ARightPressRedrawsTheSameMarksWithoutMeasuring) {
  support::Drag(f, 300, 350, 420, 280);
  ASSERT_EQ(f.figure().c.x, 420);
  const auto marks = raster().Pixels();
  const double dirAC = f.figure().dirAC, angB = f.figure().angB, dirCA = f.figure().dirCA;
  support::CanvasOf(f).Segment(10, 10, 790, 610, {kGreen, 3});
  support::CanvasOf(f).Segment(400, 280, 440, 290, {kGreen, 3});  // through the mark of c

  f.Click(Ctl::GridButton);  // the grid and a straight line lie above the raster
  f.Click(Ctl::LineToolButton);
  support::Drag(f, 100, 550, 300, 580);
  f.Click(Ctl::LineToolButton);
  // Pressed where the pointer last was, so that only a change of the
  // raster or of an overlay object would show.
  const std::string overlay = support::Observable(f);
  f.Press(MouseButton::Right, 300, 580);
  EXPECT_EQ(raster().Pixels(), marks);
  EXPECT_EQ(support::Observable(f), overlay);
  f.Release(MouseButton::Right, 300, 580);

  // In memo mode as well; the captions and directions are those of the last measurement.
  f.Click(Ctl::MemoButton);
  support::CanvasOf(f).Segment(50, 600, 700, 600, {kRed, f.tools().penWidth});
  const std::string caption = f.ctl(MeasureLabel(0)).caption;
  support::SetStaleMeasure(f, 0, 0);  // stale on purpose: the press does not measure again
  f.Press(MouseButton::Right, 200, 200);
  EXPECT_EQ(f.figure().measures.a, 0);
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, caption);
  EXPECT_TRUE(support::OfColourNear(raster(), kBlue, f.figure().a.x, f.figure().a.y, 32).empty());
  EXPECT_FALSE(f.overlay().markLetterA.visible);
  EXPECT_TRUE(support::OfColour(raster(), kGreen).empty());
  EXPECT_EQ(f.figure().dirAC, dirAC);
  EXPECT_EQ(f.figure().angB, angB);
  EXPECT_EQ(f.figure().dirCA, dirCA);
}

TEST_F(Marks, DrawingTheMarksNeverClearsTheRaster) {
  support::CanvasOf(f).Segment(20, 600, 780, 600, {kGreen, 6});
  f.DrawAngleMarks();
  EXPECT_EQ(raster().At(400, 600), kGreen);
}

}  // namespace
}  // namespace lesson
