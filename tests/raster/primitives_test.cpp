// The raster operations the angle marks and the memo pen paint with: border
// flood fill, 1-pixel and wide segments, circles, clipping, clear with and
// without a background picture, and the damage the shell repaints.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "figure/constants.h"
#include "raster/canvas.h"
#include "raster/line_walk.h"
#include "raster/palette.h"
#include "raster/raster.h"
#include "raster/rounding.h"
#include "support/raster_helpers.h"

namespace lesson {
namespace {

using support::At;
using support::Pixels;
using support::XY;

// The lesson's canvas, with the stroke and fill a test has chosen kept beside
// it, so the cases read as a painting program's steps: choose a pen, paint.
struct TestPen : Canvas {
  explicit TestPen(int width = fig::kCanvasWidth, int height = fig::kCanvasHeight) : Canvas(width, height) {}
  // These three fields carry over from call to call, so a case that needs a thin pen after a wide
  // one has to set the width back itself. A new pen paints 1-pixel strokes and leaves circles
  // unfilled.
  int penWidth = 1;
  bool solid = false;
  std::uint8_t fill = 0;

  void SetPenWidth(int w) { penWidth = w; }
  void SetFillSolid(bool on) { solid = on; }
  void SetFillColor(int c) { fill = static_cast<std::uint8_t>(c); }
  // Packs the colour and the current width into the stroke argument. The Canvas:: qualifier is
  // needed because this method hides the base class's Segment: an unqualified call would find this
  // one, whose last parameter is an int.
  void Segment(double x1, double y1, double x2, double y2, int colour) {
    Canvas::Segment(x1, y1, x2, y2, {static_cast<std::uint8_t>(colour), penWidth});
  }
  // The solid flag decides whether the base gets a fill colour or nullopt, which leaves the inside
  // of the circle as it was.
  void Circle(double cx, double cy, double r, int colour) {
    Canvas::Circle(cx, cy, r, {static_cast<std::uint8_t>(colour), penWidth},
                   solid ? std::optional<std::uint8_t>(fill) : std::nullopt);
  }
  // Takes the fill colour whether or not solid is set; that flag matters to Circle alone.
  void FloodFill(int x, int y, int border) { Canvas::FloodFill(x, y, static_cast<std::uint8_t>(border), fill); }
  void Clear() { raster.Clear(); }
  void SetBackgroundFromRaster() { raster.SetBackgroundFromRaster(); }
};

// --- Border flood fill ------------------------------------------------------

struct CircleFillCase {
  const char* name;
  int cx, cy, radius;
};

class FillInsideCircle : public ::testing::TestWithParam<CircleFillCase> {};

TEST_P(FillInsideCircle, PaintsExactlyTheInsideWhateverItsColours) {
  const CircleFillCase c = GetParam();
  TestPen canvas;
  // Other colours inside and outside: the fill covers the first, never the second.
  canvas.SetPenWidth(3);
  // The red stroke lies inside the circle and the green one two radii above its centre, outside.
  // With the mark case (300, 350, radius 30) red runs from x = 285 to 315 and green along y = 290.
  // Red has to vanish under the fill, since black is the one colour that stops it.
  canvas.Segment(c.cx - c.radius / 2.0, c.cy, c.cx + c.radius / 2.0, c.cy + 1, kRed);
  canvas.Segment(c.cx - 2 * c.radius, c.cy - 2 * c.radius, c.cx + 2 * c.radius, c.cy - 2 * c.radius, kGreen);
  canvas.SetPenWidth(1);
  canvas.Circle(c.cx, c.cy, c.radius, kBlack);
  canvas.SetFillSolid(true);
  canvas.SetFillColor(kBlue);
  const Pixels before = canvas.raster.Pixels();
  // One pixel up and left of the centre is about 1.4 pixels away from it, so the seed is still
  // inside the smallest circle, of radius 4, and within the area for the circles cut by an edge.
  const int seedX = c.cx - 1, seedY = c.cy - 1;
  canvas.FloodFill(seedX, seedY, kBlack);

  // The comparison with the reference is exact. The loop below then checks the same result against
  // plain geometry, so that an error shared by both fills would still show.
  EXPECT_EQ(canvas.raster.Pixels(), support::ReferenceFill(before, seedX, seedY, kBlack, kBlue));
  for (int y = 0; y < fig::kCanvasHeight; ++y) {
    for (int x = 0; x < fig::kCanvasWidth; ++x) {
      const double d = std::hypot(x - c.cx, y - c.cy);
      // The band of one pixel either side of the radius is left to the reference comparison,
      // because rounding decides which of its pixels are outline. For radius 30, distances below
      // 29 must be blue and those above 31 unchanged.
      if (d < c.radius - 1.0) {
        ASSERT_EQ(canvas.raster.At(x, y), kBlue) << x << "," << y;
      } else if (d > c.radius + 1.0) {
        ASSERT_EQ(canvas.raster.At(x, y), before[At(x, y)]) << x << "," << y;
      }
    }
  }
}

// In the two cut cases part of the outline falls outside the canvas, so the canvas edge has to
// close the region. The circle at x = 10 with radius 40, for instance, would reach x = -30.
INSTANTIATE_TEST_SUITE_P(Circles, FillInsideCircle,
                         ::testing::Values(CircleFillCase{"small", 200, 200, 4}, CircleFillCase{"mark", 300, 350, 30},
                                           CircleFillCase{"large", 400, 300, 200},
                                           CircleFillCase{"cut_by_the_left_edge", 10, 300, 40},
                                           CircleFillCase{"cut_by_the_corner", 795, 620, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// Many crossing 1-pixel outlines make regions of every shape: the span fill
// must agree with the pixel-by-pixel one from every seed.
TEST(FloodFill, AgreesWithTheReferenceOnAMazeOfOutlines) {
  // The fixed seed repeats the maze from run to run, but another standard library may draw
  // different numbers from it. The test does not mind, as it holds no expected picture and
  // computes the reference from whatever was painted.
  std::mt19937 rng(20261222);
  std::uniform_real_distribution<double> x(-20, fig::kCanvasWidth + 20), y(-20, fig::kCanvasHeight + 20), r(2, 120);
  TestPen canvas;
  for (int i = 0; i < 60; ++i) canvas.Segment(x(rng), y(rng), x(rng), y(rng), kBlack);
  for (int i = 0; i < 25; ++i) canvas.Circle(x(rng), y(rng), r(rng), kBlack);
  // These wide green strokes go over the black outlines and so cut openings in them, which joins
  // some regions through narrow gaps.
  canvas.SetPenWidth(4);
  for (int i = 0; i < 20; ++i) canvas.Segment(x(rng), y(rng), x(rng), y(rng), kGreen);
  canvas.SetFillSolid(true);
  const std::uint8_t fills[] = {kBlue, kRed, kGreen, kWhite};
  std::uniform_int_distribution<int> sx(0, fig::kCanvasWidth - 1), sy(0, fig::kCanvasHeight - 1);
  for (int i = 0; i < 40; ++i) {
    const int fx = sx(rng), fy = sy(rng);
    const std::uint8_t fill = fills[i % 4];
    canvas.SetFillColor(fill);
    // The reference must be computed before the fill, from the raster as it stands. The fills
    // build on one another: later seeds meet regions that already hold some of the new colour, or
    // all of it, and a seed on a black pixel must paint nothing. No fill is black, so the borders
    // survive all 40 rounds.
    const Pixels expected = support::ReferenceFill(canvas.raster.Pixels(), fx, fy, kBlack, fill);
    canvas.FloodFill(fx, fy, kBlack);
    ASSERT_EQ(canvas.raster.Pixels(), expected) << "seed " << fx << "," << fy;
  }
}

// The fill keeps a record of the pixels it has visited from call to call;
// tens of thousands of fills must leave none of it behind.
TEST(FloodFill, StaysRightAfterManyFills) {
  TestPen canvas;
  // The tiny circle keeps each fill to a few pixels, which makes the long loop affordable.
  canvas.Circle(100, 100, 3, kBlack);
  canvas.SetFillSolid(true);
  const std::uint8_t colours[] = {kRed, kGreen, kBlue};
  // The count is above 65,535, so a visit mark of 16 bits that advanced once per fill would have
  // wrapped around by the end. A much lower count would no longer exercise that.
  for (int i = 0; i < 70000; ++i) {
    canvas.SetFillColor(colours[i % 3]);
    canvas.FloodFill(100, 100, kBlack);
  }
  // The last round has i = 69999, which is 3 * 23333, so the index is 0 and the pixel is red. The
  // pixel checked next is 5 from the centre, beyond the radius of 3, and must never have been
  // reached.
  EXPECT_EQ(canvas.raster.At(100, 100), colours[69999 % 3]);
  EXPECT_EQ(canvas.raster.At(100, 105), kWhite);
  // A large fill afterwards still reaches every pixel of its region.
  canvas.SetFillColor(kGreen);
  const Pixels before = canvas.raster.Pixels();
  canvas.FloodFill(400, 300, kBlack);
  EXPECT_EQ(canvas.raster.Pixels(), support::ReferenceFill(before, 400, 300, kBlack, kGreen));
}

// A diagonal 1-pixel line from edge to edge cuts off a corner of the area;
// pixels touching only at a corner do not let the fill through.
struct DiagonalCase {
  const char* name;
  int x1, y1, x2, y2;  // on the top and left edges
};

class DiagonalStopsFill : public ::testing::TestWithParam<DiagonalCase> {};

TEST_P(DiagonalStopsFill, NoLeakThroughCorners) {
  const DiagonalCase c = GetParam();
  TestPen canvas;
  // In each case y1 and x2 are 0, which the distance formula below relies on: it uses x1 and y2
  // alone as the line's crossings with the top and left edges.
  canvas.Segment(c.x1, c.y1, c.x2, c.y2, kBlack);
  canvas.SetFillSolid(true);
  canvas.SetFillColor(kRed);
  canvas.FloodFill(0, 0, kBlack);
  // The line runs from (x1, 0) to (0, y2): the corner side is x / x1 + y / y2 < 1.
  for (int y = 0; y < fig::kCanvasHeight; ++y) {
    for (int x = 0; x < fig::kCanvasWidth; ++x) {
      const double side = static_cast<double>(x) / c.x1 + static_cast<double>(y) / c.y2 - 1;
      // Negative on the seed's side, positive beyond the line. For the 300 by 300 case, pixel (0,
      // 0) has side = -1 and gives -90000 / 424.3, about -212 pixels; pixel (150, 152) gives about
      // 1.41 and must not be red. Pixels within one pixel of the line are not judged.
      const double px = side * c.x1 * c.y2 / std::hypot(c.x1, c.y2);  // signed distance in pixels
      if (px > 1.0) {
        ASSERT_NE(canvas.raster.At(x, y), kRed) << "leak at " << x << "," << y;
      }
      if (px < -1.0) {
        ASSERT_EQ(canvas.raster.At(x, y), kRed) << "unfilled " << x << "," << y;
      }
    }
  }
}

// The slopes vary how the chain steps. At 45 degrees each step is a corner contact, while the
// nearly flat line moves down one row about every 21 pixels, so its corners are few and far apart.
INSTANTIATE_TEST_SUITE_P(Slopes, DiagonalStopsFill,
                         ::testing::Values(DiagonalCase{"one_to_one", 300, 0, 0, 300},
                                           DiagonalCase{"shallow", 600, 0, 0, 200},
                                           DiagonalCase{"steep", 150, 0, 0, 500},
                                           DiagonalCase{"nearly_flat", 801, 0, 0, 37}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FloodFill, PaintsNothingFromABorderPixelOrOutsideTheArea) {
  TestPen canvas;
  canvas.Circle(100, 100, 20, kBlack);
  canvas.SetFillColor(kBlue);
  const Pixels before = canvas.raster.Pixels();

  canvas.SetFillSolid(true);
  canvas.FloodFill(120, 100, kBlack);  // on the outline
  EXPECT_EQ(canvas.raster.Pixels(), before);
  // One seed lies just past each of the four sides. The last one has the extreme int values, for
  // which a neighbour or an index computed before the range check would overflow.
  for (const XY& seed : {XY{-1, 100}, XY{100, -1}, XY{fig::kCanvasWidth, 0}, XY{0, fig::kCanvasHeight},
                         XY{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}}) {
    canvas.FloodFill(seed.first, seed.second, kBlack);
    EXPECT_EQ(canvas.raster.Pixels(), before) << seed.first << "," << seed.second;
  }
}

TEST(FloodFill, ABorderOfAnotherColourBoundsTheFillToo) {
  TestPen canvas;
  canvas.Circle(300, 300, 50, kRed);
  canvas.Circle(300, 300, 20, kBlack);  // black is not the border now: painted over
  canvas.SetFillSolid(true);
  canvas.SetFillColor(kGreen);
  const Pixels before = canvas.raster.Pixels();
  // The black ring of radius 20 lies on the way out from the seed. Pixel (320, 300) is on that
  // ring and must turn green, while (300, 240) is 60 from the centre, beyond the red border of
  // radius 50, and stays white.
  canvas.FloodFill(300, 300, kRed);
  EXPECT_EQ(canvas.raster.Pixels(), support::ReferenceFill(before, 300, 300, kRed, kGreen));
  EXPECT_EQ(canvas.raster.At(320, 300), kGreen);
  EXPECT_EQ(canvas.raster.At(300, 240), kWhite);
}

// --- 1-pixel segments -------------------------------------------------------

struct ThinCase {
  const char* name;
  double x1, y1, x2, y2;
};

class ThinSegment : public ::testing::TestWithParam<ThinCase> {};

TEST_P(ThinSegment, GaplessChainWithBothEndsTheSameEitherWay) {
  const ThinCase c = GetParam();
  TestPen forward, backward;
  forward.Segment(c.x1, c.y1, c.x2, c.y2, kBlack);
  backward.Segment(c.x2, c.y2, c.x1, c.y1, kBlack);
  // Comparing sets of pixels makes the two directions agree exactly. Ties between two equally near
  // pixels therefore have to be settled the same way from either end.
  const std::set<XY> pixels = support::NotOfColour(forward.raster, kWhite);
  EXPECT_EQ(pixels, support::NotOfColour(backward.raster, kWhite));

  // The ends are checked where lround puts them, and the distance check below measures from these
  // rounded ends too. The real_ends case becomes (12, 8) to (378, 301), so its chain must have 366
  // + 1 = 367 pixels.
  const long ex1 = std::lround(c.x1), ey1 = std::lround(c.y1), ex2 = std::lround(c.x2), ey2 = std::lround(c.y2);
  EXPECT_TRUE(pixels.count({static_cast<int>(ex1), static_cast<int>(ey1)}));
  EXPECT_TRUE(pixels.count({static_cast<int>(ex2), static_cast<int>(ey2)}));
  EXPECT_TRUE(support::EightConnected(pixels));
  // A chain: one pixel per step along the longer axis, no clumps.
  EXPECT_EQ(pixels.size(), static_cast<std::size_t>(std::max(std::labs(ex2 - ex1), std::labs(ey2 - ey1)) + 1));
  for (const auto& [x, y] : pixels)
    EXPECT_LE(support::DistanceToSegment(x, y, ex1, ey1, ex2, ey2), 0.75) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Directions, ThinSegment,
                         ::testing::Values(ThinCase{"horizontal", 10, 20, 400, 20}, ThinCase{"vertical", 5, 600, 5, 3},
                                           ThinCase{"diagonal", 100, 100, 200, 200},
                                           ThinCase{"shallow", 50, 150, 600, 170},
                                           ThinCase{"steep", 300, 350, 310, 150},
                                           ThinCase{"real_ends", 12.4, 7.6, 377.5, 301.49},
                                           ThinCase{"up_left", 700, 500, 61, 151}, ThinCase{"one_pixel", 9, 9, 9, 9},
                                           ThinCase{"corner_to_corner", 0, 0, 801, 625}),
                         [](const auto& info) { return std::string(info.param.name); });

// The walk's own counts, by which a remembered chain is sized before it is
// walked: one pixel per step along the longer axis, one stretch per row.
TEST(LineWalk, OnePixelPerStepOfTheLongerAxisAndOneStretchPerRow) {
  for (long dx = -40; dx <= 40; ++dx) {
    for (long dy = -40; dy <= 40; ++dy) {
      long pixels = 0, rows = 0;
      // The callback gets one stretch of a row at a time, and labs lets the stretch run in either
      // direction. For dx = -40, dy = 3 the stretches must add up to 41 pixels in 4 rows; for dx =
      // dy = 0 there is one row of one pixel.
      WalkLine(50, 60, 50 + dx, 60 + dy, [&](long, long first, long last) {
        pixels += std::labs(last - first) + 1;
        ++rows;
      });
      EXPECT_EQ(pixels, std::max(std::labs(dx), std::labs(dy)) + 1) << dx << "," << dy;
      EXPECT_EQ(rows, std::labs(dy) + 1) << dx << "," << dy;
    }
  }
}

// Ends and centres land on the pixel the C library's rounding names, halves
// away from zero, down to the sign of a zero (the sector test's angles
// depend on it) and the double just below a half.
TEST(Rounding, TheLibrarysRoundingBitForBit) {
  // Adding a half and taking the floor would fail on some of these: 0.49999999999999994 + 0.5
  // comes out as 1.0 in double arithmetic, though the value rounds to 0. 4503599627370495.5 is
  // just below 2^52, from where doubles have no fraction left.
  const double cases[] = {0.0,
                          -0.0,
                          0.3,
                          -0.3,
                          0.5,
                          -0.5,
                          1.5,
                          -1.5,
                          2.5,
                          -2.5,
                          0.49999999999999994,
                          -0.49999999999999994,
                          4503599627370495.5,
                          -4503599627370495.5,
                          4503599627370496.0,
                          9007199254740993.0,
                          1e300,
                          -1e300,
                          801.5,
                          625.49999999999989,
                          std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
  for (const double x : cases) {
    const double ours = RoundHalfAway(x), library = std::round(x);
    EXPECT_EQ(ours, library) << x;
    // The sign has its own check because 0.0 and -0.0 compare equal. Rounding -0.3, for example,
    // must give -0.0.
    EXPECT_EQ(std::signbit(ours), std::signbit(library)) << x;
    // The library's lround has no specified result when the value does not fit in a long, and a
    // long may have just 32 bits. The limit of 1e9 stays below 2^31 and also keeps the infinities
    // out.
    if (std::fabs(x) < 1e9) {
      EXPECT_EQ(RoundToLong(x), std::lround(x)) << x;
    }
  }
  // A NaN is unequal even to itself, so it cannot go through the loop's equality check.
  EXPECT_TRUE(std::isnan(RoundHalfAway(std::numeric_limits<double>::quiet_NaN())));
}

// --- Wide segments ----------------------------------------------------------

class WideSegment : public ::testing::TestWithParam<int> {};

// Pixels painted in one column (or row) through the middle of a stroke.
int RunAcross(const Raster& r, bool column, int at) {
  // Counts the pixels that are not white along the whole column or row, not one unbroken run. The
  // caller must choose a line that crosses a single stroke, or add up the strokes it crosses.
  int n = 0;
  for (int i = 0; i < (column ? fig::kCanvasHeight : fig::kCanvasWidth); ++i)
    n += (column ? r.At(at, i) : r.At(i, at)) != kWhite;
  return n;
}

TEST_P(WideSegment, ExactlyItsWidthAcrossWithRoundEnds) {
  const int w = GetParam();
  TestPen canvas;
  canvas.SetPenWidth(w);
  canvas.Segment(200, 300, 400, 300, kRed);   // horizontal
  canvas.Segment(600, 100, 600, 400, kBlue);  // vertical
  // Column 300 meets just the horizontal stroke and row 250 just the vertical one, even at width
  // 25, where the horizontal stroke stays within about 13 rows of y = 300.
  EXPECT_EQ(RunAcross(canvas.raster, true, 300), w);
  EXPECT_EQ(RunAcross(canvas.raster, false, 250), w);

  // Round ends: nothing beyond the end along the axis, no square corners.
  EXPECT_EQ(canvas.raster.At(400 + w / 2 + 1, 300), kWhite);
  EXPECT_EQ(canvas.raster.At(200 - w / 2 - 1, 300), kWhite);
  EXPECT_EQ(canvas.raster.At(600, 400 + w / 2 + 1), kWhite);
  EXPECT_EQ(canvas.raster.At(600, 100 - w / 2 - 1), kWhite);
  if (w >= 6) {  // a 3-pixel pen's corner pixel is within 1.5 of the end
    EXPECT_EQ(canvas.raster.At(400 + w / 2, 300 - w / 2), kWhite);
    EXPECT_EQ(canvas.raster.At(600 + w / 2, 400 + w / 2), kWhite);
  }
  // Every painted pixel lies within half the width of its segment (plus the
  // half pixel of rounding), and every pixel well inside is painted.
  for (int y = 0; y < fig::kCanvasHeight; ++y) {
    for (int x = 0; x < fig::kCanvasWidth; ++x) {
      // Each pixel is judged by the nearer of the two strokes. For width 6, those more than 3.75
      // away must be white and those less than 2 away painted; the band between is left to
      // rounding.
      const double d = std::min(support::DistanceToSegment(x, y, 200, 300, 400, 300),
                                support::DistanceToSegment(x, y, 600, 100, 600, 400));
      if (d > w / 2.0 + 0.75) {
        ASSERT_EQ(canvas.raster.At(x, y), kWhite) << x << "," << y;
      }
      if (d < w / 2.0 - 1.0) {
        ASSERT_NE(canvas.raster.At(x, y), kWhite) << x << "," << y;
      }
    }
  }
}

TEST_P(WideSegment, ASlantedStrokeIsThatWideAndWithoutGaps) {
  const int w = GetParam();
  TestPen canvas;
  canvas.SetPenWidth(w);
  canvas.Segment(120, 500, 650, 130, kGreen);
  for (int y = 0; y < fig::kCanvasHeight; ++y) {
    for (int x = 0; x < fig::kCanvasWidth; ++x) {
      // Width is judged by distance, not by RunAcross, because a slanted stroke covers more pixels
      // of a column than its width: here a width of 6 comes to about 7.3 pixels per column.
      const double d = support::DistanceToSegment(x, y, 120, 500, 650, 130);
      if (d > w / 2.0 + 0.75) {
        ASSERT_EQ(canvas.raster.At(x, y), kWhite) << x << "," << y;
      }
      if (d < w / 2.0 - 1.0) {
        ASSERT_EQ(canvas.raster.At(x, y), kGreen) << x << "," << y;
      }
    }
  }
}

TEST_P(WideSegment, ALonePointIsADisc) {
  const int w = GetParam();
  TestPen canvas;
  canvas.SetPenWidth(w);
  canvas.Segment(300, 300, 300, 300, kBlue);
  // An even width cannot lie evenly about a centre pixel, so one side gets a pixel more. The count
  // across must still be exactly the width, and the distance limit below leaves room for the extra
  // pixel.
  EXPECT_EQ(RunAcross(canvas.raster, true, 300), w);
  EXPECT_EQ(RunAcross(canvas.raster, false, 300), w);
  for (const auto& [x, y] : support::NotOfColour(canvas.raster, kWhite))
    EXPECT_LE(std::hypot(x - 300, y - 300), w / 2.0 + 0.75) << x << "," << y;
  if (w >= 6) {  // not a square
    EXPECT_EQ(canvas.raster.At(300 + w / 2, 300 + w / 2), kWhite);
  }
}

INSTANTIATE_TEST_SUITE_P(MemoAndEraserWidths, WideSegment, ::testing::Values(3, 6, 15, 25));

// --- Circles ----------------------------------------------------------------

class ThinCircle : public ::testing::TestWithParam<int> {};

TEST_P(ThinCircle, IsAClosedChainOnItsRadius) {
  const int r = GetParam();
  TestPen canvas;
  canvas.Circle(400, 300, r, kBlack);
  const std::set<XY> ring = support::NotOfColour(canvas.raster, kWhite);
  EXPECT_TRUE(support::EightConnected(ring));
  for (const auto& [x, y] : ring) EXPECT_NEAR(std::hypot(x - 400, y - 300), r, 0.75) << x << "," << y;
  // Closed: a fill from the centre stays inside.
  canvas.SetFillSolid(true);
  canvas.SetFillColor(kRed);
  // A gap in the ring would let the fill run out over the canvas. The loop below would then find
  // red at or beyond the radius, and the corner pixel would no longer be white.
  canvas.FloodFill(400, 300, kBlack);
  for (const auto& [x, y] : support::OfColour(canvas.raster, kRed))
    ASSERT_LT(std::hypot(x - 400, y - 300), r) << x << "," << y;
  EXPECT_EQ(canvas.raster.At(0, 0), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Radii, ThinCircle, ::testing::Values(2, 5, 30, 31, 250));

TEST(Circle, SolidModePaintsTheInsideThenTheOutline) {
  TestPen canvas;
  canvas.SetFillSolid(true);
  canvas.SetFillColor(kGreen);
  canvas.SetPenWidth(3);
  canvas.Circle(200, 200, 40, kRed);
  EXPECT_EQ(canvas.raster.At(200, 200), kGreen);
  EXPECT_EQ(canvas.raster.At(200, 175), kGreen);
  // Pixel (240, 200) lies exactly on the radius, so red there shows that the fill did not cover
  // the outline. Pixel (243, 200) is 3 beyond it, while a 3-pixel pen reaches 1.5.
  EXPECT_EQ(canvas.raster.At(240, 200), kRed);
  EXPECT_EQ(canvas.raster.At(200, 160), kRed);
  EXPECT_EQ(canvas.raster.At(243, 200), kWhite);
  EXPECT_EQ(canvas.raster.At(200, 157), kWhite);
}

TEST(Circle, AWideOutlineIsARingOfThePenWidth) {
  TestPen canvas;
  canvas.SetPenWidth(6);
  canvas.Circle(300, 300, 50, kBlue);
  EXPECT_EQ(canvas.raster.At(300, 300), kWhite);  // transparent inside
  // Row 300 passes through the centre and crosses the ring on both sides, hence twice the pen
  // width.
  EXPECT_EQ(RunAcross(canvas.raster, false, 300), 2 * 6);
  for (const auto& [x, y] : support::NotOfColour(canvas.raster, kWhite))
    EXPECT_NEAR(std::hypot(x - 300, y - 300), 50, 3.75) << x << "," << y;
}

// --- Clipping ---------------------------------------------------------------

TEST(Clipping, SegmentsPartlyOutsidePaintOnlyTheirInsidePart) {
  // The second segment's hidden start must not shift the visible part off the pixels (i, i). It
  // shares pixel (100, 100) with the first segment, which the expected set holds once.
  TestPen canvas;
  canvas.Segment(-100, 100, 100, 100, kBlack);
  canvas.Segment(-100, -100, 200, 200, kBlack);
  canvas.Segment(700, 600, 900, 600, kBlack);
  std::set<XY> expected;
  for (int x = 0; x <= 100; ++x) expected.insert({x, 100});
  for (int i = 0; i <= 200; ++i) expected.insert({i, i});
  for (int x = 700; x < fig::kCanvasWidth; ++x) expected.insert({x, 600});
  EXPECT_EQ(support::NotOfColour(canvas.raster, kWhite), expected);
}

TEST(Clipping, ALongSlantedSegmentStaysOnItsLineAcrossTheArea) {
  for (const int w : {1, 6}) {
    TestPen canvas;
    canvas.SetPenWidth(w);
    canvas.Segment(-5000, 0, 5000, 500, kRed);  // y = 250 + x / 20
    std::vector<int> perColumn(fig::kCanvasWidth, 0);
    for (const auto& [x, y] : support::NotOfColour(canvas.raster, kWhite)) {
      ++perColumn[x];
      // Clipping must keep the slope of the whole segment. At x = 400 the line is at y = 270, and
      // the tolerance is 1.5 rows for width 1 and 4 rows for width 6.
      EXPECT_NEAR(y, 250 + x / 20.0, w / 2.0 + 1.0) << "width " << w << " at " << x << "," << y;
    }
    for (int x = 0; x < fig::kCanvasWidth; ++x) ASSERT_GE(perColumn[x], 1) << "gap at column " << x;
  }
}

TEST(Clipping, SegmentsWhollyOutsideOrAbsurdPaintNothingAndDoNotCrash) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The left case comes within 20 pixels of the canvas, and the widest pen reaches 12.5 to each
  // side, so nothing may show. Infinity, NaN and 1e300 have no defined conversion to an integer
  // type, so such ends must be dealt with before rounding.
  const ThinCase outside[] = {
      {"left", -50, -50, -20, 900},
      {"below", 10, 700, 790, 640},
      {"above_far", -1e9, -1e9, 1e9, -1e9},
      {"infinite", 0, 0, inf, 100},
      {"nan", nan, 10, 20, 30},
      {"beyond_right", 830, 0, 5000, 625},
      {"huge_far", 1e300, 1e300, -1e300, 1e301},
  };
  for (const int w : {1, 3, 25}) {
    TestPen canvas;
    canvas.SetPenWidth(w);
    for (const ThinCase& c : outside) {
      canvas.Segment(c.x1, c.y1, c.x2, c.y2, kBlack);
      EXPECT_TRUE(support::NotOfColour(canvas.raster, kWhite).empty()) << c.name << " width " << w;
    }
  }
}

TEST(Clipping, HugeCoordinatesAcrossTheAreaPaintTheirRow) {
  for (const double far : {1e6, 1e9, 1e18, 1e300, DBL_MAX}) {
    for (const int w : {1, 3}) {
      TestPen canvas;
      canvas.SetPenWidth(w);
      // With DBL_MAX the difference between the two ends overflows to infinity, so a slope taken
      // from it is useless. The row must still come out full: y = 300 for width 1, and 299 to 301
      // for width 3.
      canvas.Segment(-far, 300, far, 300, kBlue);
      std::set<XY> expected;
      for (int y = 300 - w / 2; y <= 300 + w / 2; ++y)
        for (int x = 0; x < fig::kCanvasWidth; ++x) expected.insert({x, y});
      EXPECT_EQ(support::NotOfColour(canvas.raster, kWhite), expected) << far << " width " << w;
    }
  }
}

TEST(Clipping, CirclesPartlyOrWhollyOutside) {
  TestPen canvas;
  canvas.Circle(-10, 300, 50, kBlack);
  for (const auto& [x, y] : support::NotOfColour(canvas.raster, kWhite))
    EXPECT_NEAR(std::hypot(x + 10, y - 300), 50, 0.75) << x << "," << y;
  // At x = 0 the circle is 10 from its centre, so it crosses that column about 49 rows above and
  // below y = 300. That gives at least two black pixels.
  int inside = 0;  // the part inside is there
  for (int y = 0; y < fig::kCanvasHeight; ++y) inside += canvas.raster.At(0, y) == kBlack;
  EXPECT_GE(inside, 2);

  TestPen far;
  far.SetFillSolid(true);
  far.SetFillColor(kRed);
  far.Circle(-500, -500, 100, kBlack);
  far.Circle(5000, 300, 30, kBlack);
  // Solid mode has to be off from here: the canvas lies wholly inside the next two circles, so a
  // fill would cover it, as the last part of this test shows.
  far.SetFillSolid(false);
  far.Circle(400, 300, 100000, kBlack);  // the ring passes far outside
  far.SetPenWidth(25);
  far.Circle(400, 300, 5000, kBlack);
  far.Circle(1e300, 0, 1, kBlack);
  far.Circle(0, 0, std::numeric_limits<double>::quiet_NaN(), kBlack);
  EXPECT_TRUE(support::NotOfColour(far.raster, kWhite).empty());

  // A solid circle that covers the whole area fills all of it.
  TestPen cover;
  cover.SetFillSolid(true);
  cover.SetFillColor(kGreen);
  cover.Circle(400, 300, 2000, kBlack);
  EXPECT_EQ(support::CountColour(cover.raster, kGreen),
            static_cast<std::size_t>(fig::kCanvasWidth) * fig::kCanvasHeight);
}

// --- Clear and the background picture --------------------------------------

void Scribble(TestPen& canvas, int seed) {
  // Width and colour cycle with periods 7 and 4, so 30 strokes go through all 28 combinations. The
  // canvas is left with a pen width of 2, since the last stroke has i = 29, and callers that need
  // another width must set it.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> x(-30, fig::kCanvasWidth + 30), y(-30, fig::kCanvasHeight + 30);
  const int colours[] = {kRed, kGreen, kBlue, kBlack};
  for (int i = 0; i < 30; ++i) {
    canvas.SetPenWidth(1 + i % 7);
    canvas.Segment(x(rng), y(rng), x(rng), y(rng), colours[i % 4]);
  }
}

TEST(Clear, RestoresWhiteEverywhere) {
  TestPen canvas;
  Scribble(canvas, 1);
  // The last and the first pixel of the raster are where an error of one in the restored range
  // would show. FillSpan takes a row and the first and last column, both included.
  canvas.raster.FillSpan(fig::kCanvasHeight - 1, fig::kCanvasWidth - 1, fig::kCanvasWidth - 1, kRed);  // the last pixel
  canvas.raster.FillSpan(0, 0, 0, kRed);
  canvas.SetPenWidth(7);
  canvas.Clear();
  EXPECT_EQ(canvas.raster.Pixels(), Pixels(static_cast<std::size_t>(fig::kCanvasWidth) * fig::kCanvasHeight, kWhite));
}

TEST(Clear, AfterABackgroundPictureRestoresThatPictureExactly) {
  TestPen canvas;
  Scribble(canvas, 2);
  canvas.SetBackgroundFromRaster();
  const Pixels picture = canvas.raster.Pixels();
  EXPECT_EQ(canvas.raster.Pixels(), picture);  // setting it shows nothing new

  canvas.Clear();
  EXPECT_EQ(canvas.raster.Pixels(), picture);

  // Painting elsewhere, over it, with white too, and clearing in between.
  Scribble(canvas, 3);
  // White over the picture is a change like any other, although it is the colour a raster without
  // a picture is cleared to. Clear must bring the picture back here too.
  canvas.raster.FillSpan(625, 0, 801, kWhite);
  canvas.Clear();
  EXPECT_EQ(canvas.raster.Pixels(), picture);
  Scribble(canvas, 4);
  canvas.Clear();
  // The second call finds nothing to restore and must leave the picture as it is.
  canvas.Clear();
  EXPECT_EQ(canvas.raster.Pixels(), picture);

  // A new picture replaces the old one.
  canvas.raster.FillSpan(10, 5, 50, kGreen);
  canvas.SetBackgroundFromRaster();
  const Pixels second = canvas.raster.Pixels();
  Scribble(canvas, 5);
  canvas.Clear();
  EXPECT_EQ(canvas.raster.Pixels(), second);
  // Without this check the test could pass with the old picture still in use, if the green span
  // had happened to change nothing.
  EXPECT_NE(second, picture);
}

// --- Damage -----------------------------------------------------------------

bool Covered(const std::vector<PixelRect>& rects, int x, int y) {
  // The right and bottom edges are not part of a rectangle: left = 3 with width = 2 covers columns
  // 3 and 4.
  for (const PixelRect& r : rects)
    if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height) return true;
  return false;
}

void ExpectDamageCovers(TestPen& canvas, const std::function<void(TestPen&)>& op, const char* what) {
  // Throws away the damage gathered so far, so that what is taken after the operation belongs to
  // it alone.
  canvas.raster.TakeDamage();
  const Pixels before = canvas.raster.Pixels();
  op(canvas);
  const std::vector<PixelRect> rects = canvas.raster.TakeDamage();
  for (const PixelRect& r : rects) {
    EXPECT_FALSE(r.Empty()) << what;
    EXPECT_GE(r.left, 0) << what;
    EXPECT_GE(r.top, 0) << what;
    EXPECT_LE(r.left + r.width, fig::kCanvasWidth) << what;
    EXPECT_LE(r.top + r.height, fig::kCanvasHeight) << what;
  }
  // The check goes one way. Damage may include pixels that did not change, but a changed pixel
  // outside it would not be repainted.
  for (const auto& [x, y] : support::Changed(before, canvas.raster.Pixels()))
    ASSERT_TRUE(Covered(rects, x, y)) << what << ": " << x << "," << y << " changed outside the damage";
  EXPECT_TRUE(canvas.raster.TakeDamage().empty()) << what << ": damage is taken once";
}

TEST(Damage, CoversEveryChangedPixel) {
  TestPen canvas;
  // All these steps share one canvas and one pen, so their order matters. The fills need the black
  // outline of the circle step, and that step has to set the width back from 25 to 1.
  ExpectDamageCovers(
      canvas, [](TestPen& c) { c.Segment(3, 620, 801, 0, kBlack); }, "thin segment");
  ExpectDamageCovers(
      canvas,
      [](TestPen& c) {
        c.SetPenWidth(25);
        c.Segment(790, 10, 900, 700, kRed);
      },
      "wide segment");
  ExpectDamageCovers(
      canvas,
      [](TestPen& c) {
        c.SetPenWidth(1);
        c.Circle(400, 300, 80, kBlack);
      },
      "circle");
  ExpectDamageCovers(
      canvas,
      [](TestPen& c) {
        c.SetFillSolid(true);
        c.SetFillColor(kBlue);
        c.FloodFill(400, 300, kBlack);
      },
      "fill inside");
  ExpectDamageCovers(
      canvas,
      [](TestPen& c) {
        c.SetFillColor(kGreen);
        c.FloodFill(0, 0, kBlack);
      },
      "fill outside");
  ExpectDamageCovers(
      canvas, [](TestPen& c) { c.Clear(); }, "clear");
  Scribble(canvas, 6);
  ExpectDamageCovers(
      canvas, [](TestPen& c) { c.SetBackgroundFromRaster(); }, "background");
  ExpectDamageCovers(
      canvas, [](TestPen& c) { Scribble(c, 7); }, "scribble over the picture");
  ExpectDamageCovers(
      canvas, [](TestPen& c) { c.Clear(); }, "clear back to the picture");
}

// The marks paint the same outlines again and again (black, then white, each
// drag step): a chain painted from memory is reported in every frame it
// changes and restored by every clear, however often it was painted before.
TEST(Damage, AnOutlinePaintedAgainIsReportedAndClearedEachTime) {
  TestPen canvas;
  auto outline = [](TestPen& c, int colour) {
    c.Segment(120, 40, 360, 300, colour);
    c.Circle(200, 200, 30, colour);
  };
  // After black and then white the raster looks blank again, yet the outline has been painted
  // twice. Painting it red must still be reported in full.
  outline(canvas, kBlack);
  outline(canvas, kWhite);
  ExpectDamageCovers(
      canvas, [&](TestPen& c) { outline(c, kRed); }, "the same outline in the next frame");
  ExpectDamageCovers(
      canvas,
      [&](TestPen& c) {
        outline(c, kBlack);
        outline(c, kBlue);
      },
      "twice in one frame");

  const Pixels white(static_cast<std::size_t>(fig::kCanvasWidth) * fig::kCanvasHeight, kWhite);
  canvas.Clear();
  EXPECT_EQ(canvas.raster.Pixels(), white);
  outline(canvas, kRed);
  canvas.Clear();
  EXPECT_EQ(canvas.raster.Pixels(), white) << "painted again after a clear, cleared again";
  // The green outline becomes part of the background, so from here a clear must bring back green,
  // not white. The pixels checked are the segment's start (120, 40) and the circle's rightmost
  // point, 200 + 30 = 230.
  outline(canvas, kGreen);
  canvas.SetBackgroundFromRaster();
  outline(canvas, kRed);
  canvas.Clear();
  EXPECT_EQ(canvas.raster.At(120, 40), kGreen) << "back to the picture after a new background";
  EXPECT_EQ(canvas.raster.At(230, 200), kGreen);
  // A second round of painting and clearing checks that the changes are recorded afresh after the
  // previous clear.
  outline(canvas, kBlack);
  canvas.Clear();
  EXPECT_EQ(canvas.raster.At(120, 40), kGreen);
  EXPECT_EQ(canvas.raster.At(230, 200), kGreen);
}

TEST(Damage, EmptyWhenNothingWasPainted) {
  TestPen canvas;
  // Drops any damage the new canvas starts with, so the check below sees just the calls that
  // follow, none of which changes a pixel.
  canvas.raster.TakeDamage();
  canvas.Clear();  // white already
  canvas.Segment(-10, -10, -100, -50, kBlack);
  canvas.Circle(-400, 300, 20, kBlack);
  canvas.SetFillSolid(true);
  canvas.FloodFill(-1, 0, kBlack);
  EXPECT_TRUE(canvas.raster.TakeDamage().empty());

  canvas.raster.DamageAll();
  const std::vector<PixelRect> all = canvas.raster.TakeDamage();
  // A sample every 25 pixels is enough to find a missing area. The last pixel is checked
  // separately because the steps need not land on it.
  for (int y = 0; y < fig::kCanvasHeight; y += 25)
    for (int x = 0; x < fig::kCanvasWidth; x += 25) ASSERT_TRUE(Covered(all, x, y));
  EXPECT_TRUE(Covered(all, fig::kCanvasWidth - 1, fig::kCanvasHeight - 1));
}

}  // namespace
}  // namespace lesson
