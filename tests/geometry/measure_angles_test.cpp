// The measures of a, b and c and the directions the marks are drawn from,
// for the figures a pupil can reach, and the "angle" box that shows them.
#include <gtest/gtest.h>

#include <string>

#include "app/form1.h"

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
  Form1 f;
  f.ax = g.ax, f.ay = g.ay, f.bx = g.bx, f.by = g.by, f.cx = g.cx, f.cy = g.cy;
  f.MeasureAngles();
  EXPECT_NEAR(f.dirAL, g.dirAL, 1e-3);
  EXPECT_NEAR(f.dirAC, g.dirAC, 1e-3);
  EXPECT_NEAR(f.angB, g.angB, 1e-3);
  EXPECT_NEAR(f.dirCA, g.dirCA, 1e-3);
  EXPECT_NEAR(f.dirCB, g.dirCB, 1e-3);
  EXPECT_EQ(f.ctl(Label5(0)).caption, g.a);
  EXPECT_EQ(f.ctl(Label5(1)).caption, g.b);
  EXPECT_EQ(f.ctl(Label5(2)).caption, g.c);
  // Measuring draws nothing and shows or hides nothing.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(f.ctl(Label5(i)).visible);
  EXPECT_EQ(f.angleShown, 0);
  for (int y = 0; y < Raster::kHeight; y += 7)
    for (int x = 0; x < Raster::kWidth; x += 7) ASSERT_EQ(f.gamen.raster.At(x, y), 15);
}

INSTANTIATE_TEST_SUITE_P(Figures, Measures, ::testing::ValuesIn(kFigures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Measures, TheHalvesAreDecidedByTheDigitsAfterThePoint) {
  // The direction values of the cases above, so a change of precision shows.
  Form1 f;
  f.ax = 600, f.ay = 150, f.bx = 500, f.by = 500, f.cx = 200, f.cy = 309;
  f.MeasureAngles();
  EXPECT_GT(f.angB, 32.5);
  EXPECT_LT(f.angB, 32.50005);
  f.cx = 235, f.cy = 190;
  f.MeasureAngles();
  EXPECT_LT(f.angB, 49.5);
  EXPECT_GT(f.angB, 49.49995);
}

TEST(Measures, CaptionsReadBackAsNumbers) {
  struct Case {
    const char* text;
    int value;
  };
  for (const Case& c : {Case{" 34", 34}, Case{" 0", 0}, Case{" 180", 180}, Case{"   7", 7}, Case{"12", 12},
                        Case{"", 0}, Case{" ", 0}, Case{" 33°", 33}, Case{"33 4", 33}}) {
    EXPECT_EQ(CaptionValue(c.text), c.value) << "'" << c.text << "'";
  }
}

TEST(Measures, CExactlyOnAKeepsTheDirectionsOfAFromTheStepBefore) {
  Form1 f;
  f.Load();
  f.cx = 400, f.cy = 300;
  f.MeasureAngles();
  const double dirAC = f.dirAC, dirCA = f.dirCA;
  const std::string a = f.ctl(Label5(0)).caption;
  ASSERT_EQ(a, " 37");

  f.cx = 600, f.cy = 150;  // onto A
  f.MeasureAngles();
  EXPECT_EQ(f.dirAC, dirAC);
  EXPECT_EQ(f.dirCA, dirCA);
  EXPECT_EQ(f.ctl(Label5(0)).caption, a);
  // b is measured from the new place; c is still the sum of the captions.
  EXPECT_EQ(f.ctl(Label5(1)).caption, " 106");
  EXPECT_EQ(f.ctl(Label5(2)).caption, " 143");
}

TEST(Measures, CExactlyOnBKeepsTheDirectionsOfBFromTheStepBefore) {
  Form1 f;
  f.Load();
  f.cx = 400, f.cy = 300;
  f.MeasureAngles();
  const double angB = f.angB;
  const float dirCB = f.dirCB;
  const std::string b = f.ctl(Label5(1)).caption;
  ASSERT_EQ(b, " 63");

  f.cx = 500, f.cy = 500;  // onto B
  f.MeasureAngles();
  EXPECT_EQ(f.angB, angB);
  EXPECT_EQ(f.dirCB, dirCB);
  EXPECT_EQ(f.ctl(Label5(1)).caption, b);
  EXPECT_EQ(f.ctl(Label5(0)).caption, " 74");
  EXPECT_EQ(f.ctl(Label5(2)).caption, " 137");
}

TEST(ValueDisplay, TheAngleBoxShowsTheNineLabelsWithTheCurrentMeasures) {
  Form1 f;
  f.Load();
  auto shown = [&](bool want) {
    for (int i = 0; i < 3; ++i) {
      if (f.ctl(Label3(i)).visible != want || f.ctl(Label5(i)).visible != want || f.ctl(Label6(i)).visible != want)
        return false;
    }
    return true;
  };
  ASSERT_TRUE(shown(false));
  // The figure changed without a measurement: showing the display measures it.
  f.cx = 700, f.cy = 350;
  f.Click(Ctl::Check2);
  EXPECT_TRUE(shown(true));
  EXPECT_EQ(f.angleShown, 1);
  EXPECT_EQ(f.ctl(Label5(0)).caption, " 117");
  EXPECT_EQ(f.ctl(Label5(1)).caption, " 143");
  EXPECT_EQ(f.ctl(Label5(2)).caption, " 260");

  // Hiding does not measure; the hidden captions still follow every measurement.
  f.cx = 400, f.cy = 350;
  f.Click(Ctl::Check2);
  EXPECT_TRUE(shown(false));
  EXPECT_EQ(f.angleShown, 0);
  EXPECT_EQ(f.ctl(Label5(0)).caption, " 117");
  f.MeasureAngles();
  EXPECT_EQ(f.ctl(Label5(0)).caption, " 45");
  EXPECT_TRUE(shown(false));
}

TEST(ValueDisplay, DraggingCUpdatesTheCaptionsShownOrHidden) {
  Form1 f;
  f.Load();
  f.MouseDown(MouseButton::Left, 300, 350);
  f.MouseMove(400, 350);
  f.MouseUp(MouseButton::Left, 400, 350);
  EXPECT_EQ(f.cx, 400);
  EXPECT_EQ(f.ctl(Label5(0)).caption, " 45");
  EXPECT_EQ(f.ctl(Label5(1)).caption, " 56");
  EXPECT_EQ(f.ctl(Label5(2)).caption, " 101");
}

}  // namespace
}  // namespace lesson
