// The measures of a, b and c and the directions the marks are drawn from,
// for the figures a pupil can reach, and the "angle" box that shows them.
#include <gtest/gtest.h>

#include <string>

#include "lesson/lesson.h"
#include "support/arrange.h"
#include "support/lesson_helpers.h"

namespace lesson {
namespace {

struct Figure {
  const char* name;
  double ax, ay, bx, by, cx;
  float cy;
  double dirAL, dirAC, angB, dirCA, dirCB;
  const char *a, *b, *c;
};

// Directions with pi taken as 3.14, as the lesson measures them.
constexpr Figure kFigures[] = {
    {"initial", 600, 150, 500, 500, 300, 350, 180, 213.7072, 36.8886, 33.7072, 323.1114, " 34", " 37", " 71"},
    {"c_below_a", 400, 150, 500, 500, 400, 350, 180, 270, 56.3385, 90, 303.6615, " 90", " 56", " 146"},
    {"one_vertical", 400, 150, 400, 500, 400, 300, 180, 270, 90, 90, 270, " 90", " 90", " 180"},
    {"c_on_l_right_of_a", 600, 150, 500, 500, 700, 150, 180, 0, 119.7143, 180, 240.2857, " 180", " 120", " 300"},
    {"c_on_l_left_of_a", 600, 150, 500, 500, 100, 150, 180, 180, 41.2068, 0, 318.7932, " 0", " 41", " 41"},
    {"c_on_m_left_of_b", 600, 150, 500, 500, 300, 500, 180, 229.4238, 0, 49.4238, 0, " 49", " 0", " 49"},
    {"c_on_m_right_of_b", 600, 150, 500, 500, 650, 500, 180, 278.0886, 180, 98.0886, 180, " 98", " 180", " 278"},
    {"c_right_of_both", 600, 150, 500, 500, 700, 350, 180, 296.5329, 143.1114, 116.5329, 216.8886, " 117", " 143",
     " 260"},
    // Halves round up: b of 32.500025 reads 33, b of 49.499991 reads 49; the same for a.
    {"b_just_above_a_half", 600, 150, 500, 500, 200, 309, 180, 201.6888, 32.5000, 21.6888, 327.5000, " 22", " 33",
     " 55"},
    {"b_just_below_a_half", 600, 150, 500, 500, 235, 190, 180, 186.2572, 49.5000, 6.2572, 310.5000, " 6", " 49", " 55"},
    {"a_just_above_a_half", 600, 150, 500, 500, 300, 341, 180, 212.5000, 38.5042, 32.5000, 321.4958, " 33", " 39",
     " 72"},
    {"a_just_below_a_half", 600, 150, 500, 500, 335, 460, 180, 229.5000, 13.6339, 49.5000, 346.3661, " 49", " 14",
     " 63"},
};

class Measures : public ::testing::TestWithParam<Figure> {};

TEST_P(Measures, DirectionsAndCaptions) {
  const Figure g = GetParam();
  Lesson f;
  support::PlaceVertices(f, g.ax, g.ay, g.bx, g.by, g.cx, g.cy);
  f.MeasureAngles();
  EXPECT_NEAR(f.figure().dirAL, g.dirAL, 1e-3);
  EXPECT_NEAR(f.figure().dirAC, g.dirAC, 1e-3);
  EXPECT_NEAR(f.figure().angB, g.angB, 1e-3);
  EXPECT_NEAR(f.figure().dirCA, g.dirCA, 1e-3);
  EXPECT_NEAR(f.figure().dirCB, g.dirCB, 1e-3);
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, g.a);
  EXPECT_EQ(f.ctl(MeasureLabel(1)).caption, g.b);
  EXPECT_EQ(f.ctl(MeasureLabel(2)).caption, g.c);
  // Measuring draws nothing and shows or hides nothing.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.ctl(MeasureLabel(i)).visible);
  EXPECT_EQ(f.measuresShown(), 0);
  for (int y = 0; y < fig::kCanvasHeight; y += 7)
    for (int x = 0; x < fig::kCanvasWidth; x += 7) ASSERT_EQ(f.raster().At(x, y), 15);
}

INSTANTIATE_TEST_SUITE_P(Figures, Measures, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Measures, TheHalvesAreDecidedByTheDigitsAfterThePoint) {
  // The direction values of the cases above, so a change of precision shows.
  Lesson f;
  support::PlaceVertices(f, 600, 150, 500, 500, 200, 309);
  f.MeasureAngles();
  EXPECT_GT(f.figure().angB, 32.5);
  EXPECT_LT(f.figure().angB, 32.50005);
  support::PlaceC(f, 235, 190);
  f.MeasureAngles();
  EXPECT_LT(f.figure().angB, 49.5);
  EXPECT_GT(f.figure().angB, 49.49995);
}

// The captions are made from the measures, never read back: one blank for
// the sign, then the digits, and the sum is the sum of the numbers.
TEST(Measures, CaptionsAreTheMeasuresWithOneBlank) {
  struct Case {
    int value;
    const char* text;
  };
  for (const Case& c : {Case{34, " 34"}, Case{0, " 0"}, Case{180, " 180"}, Case{7, " 7"}, Case{360, " 360"}}) {
    EXPECT_EQ(MeasureCaption(c.value), c.text) << c.value;
  }
  Lesson f;
  f.Load();
  support::Drag(f, 300, 350, 420, 260);
  EXPECT_EQ(f.figure().measures.c, f.figure().measures.a + f.figure().measures.b);
  for (int i = 0; i < 3; ++i) {
    const int m[] = {f.figure().measures.a, f.figure().measures.b, f.figure().measures.c};
    EXPECT_EQ(f.ctl(MeasureLabel(i)).caption, MeasureCaption(m[i])) << i;
  }
}

TEST(Measures, CExactlyOnAKeepsTheDirectionsOfAFromTheStepBefore) {
  Lesson f;
  f.Load();
  support::PlaceC(f, 400, 300);
  f.MeasureAngles();
  const double dirAC = f.figure().dirAC, dirCA = f.figure().dirCA;
  const std::string a = f.ctl(MeasureLabel(0)).caption;
  ASSERT_EQ(a, " 37");

  support::PlaceC(f, 600, 150);  // onto A
  f.MeasureAngles();
  EXPECT_EQ(f.figure().dirAC, dirAC);
  EXPECT_EQ(f.figure().dirCA, dirCA);
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, a);
  // b is measured from the new place; c is still the sum of the captions.
  EXPECT_EQ(f.ctl(MeasureLabel(1)).caption, " 106");
  EXPECT_EQ(f.ctl(MeasureLabel(2)).caption, " 143");
}

TEST(Measures, CExactlyOnBKeepsTheDirectionsOfBFromTheStepBefore) {
  Lesson f;
  f.Load();
  support::PlaceC(f, 400, 300);
  f.MeasureAngles();
  const double angB = f.figure().angB;
  const float dirCB = f.figure().dirCB;
  const std::string b = f.ctl(MeasureLabel(1)).caption;
  ASSERT_EQ(b, " 63");

  support::PlaceC(f, 500, 500);  // onto B
  f.MeasureAngles();
  EXPECT_EQ(f.figure().angB, angB);
  EXPECT_EQ(f.figure().dirCB, dirCB);
  EXPECT_EQ(f.ctl(MeasureLabel(1)).caption, b);
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, " 74");
  EXPECT_EQ(f.ctl(MeasureLabel(2)).caption, " 137");
}

TEST(ValueDisplay, TheAngleBoxShowsTheNineLabelsWithTheCurrentMeasures) {
  Lesson f;
  f.Load();
  auto shown = [&](bool want) {
    for (int i = 0; i < 3; ++i) {
      if (f.ctl(AngleName(i)).visible != want || f.ctl(MeasureLabel(i)).visible != want ||
          f.ctl(DegreeLabel(i)).visible != want)
        return false;
    }
    return true;
  };
  ASSERT_TRUE(shown(false));
  // The figure changed without a measurement: showing the display measures it.
  support::PlaceC(f, 700, 350);
  f.Click(Ctl::MeasuresBox);
  EXPECT_TRUE(shown(true));
  EXPECT_EQ(f.measuresShown(), 1);
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, " 117");
  EXPECT_EQ(f.ctl(MeasureLabel(1)).caption, " 143");
  EXPECT_EQ(f.ctl(MeasureLabel(2)).caption, " 260");

  // Hiding does not measure; the hidden captions still follow every measurement.
  support::PlaceC(f, 400, 350);
  f.Click(Ctl::MeasuresBox);
  EXPECT_TRUE(shown(false));
  EXPECT_EQ(f.measuresShown(), 0);
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, " 117");
  f.MeasureAngles();
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, " 45");
  EXPECT_TRUE(shown(false));
}

TEST(ValueDisplay, DraggingCUpdatesTheCaptionsShownOrHidden) {
  Lesson f;
  f.Load();
  f.Press(MouseButton::Left, 300, 350);
  f.Move(400, 350);
  f.Release(MouseButton::Left, 400, 350);
  EXPECT_EQ(f.figure().c.x, 400);
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, " 45");
  EXPECT_EQ(f.ctl(MeasureLabel(1)).caption, " 56");
  EXPECT_EQ(f.ctl(MeasureLabel(2)).caption, " 101");
}

}  // namespace
}  // namespace lesson
