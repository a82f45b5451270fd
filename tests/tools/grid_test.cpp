// The 25-pixel grid: built once at start-up, shown and hidden by "方眼".
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/tool_form.h"

namespace lesson::tooltest {
namespace {

class Grid : public StartedForm {
 protected:
  std::vector<const LineObject*> All() const {
    std::vector<const LineObject*> v;
    for (const LineObject& l : form.Line2) v.push_back(&l);
    for (const LineObject& l : form.Line3) v.push_back(&l);
    return v;
  }
  bool AllVisible(bool visible) const {
    const auto lines = All();
    return std::all_of(lines.begin(), lines.end(), [&](const LineObject* l) { return l->visible == visible; });
  }
  std::vector<Ends> Places() const {
    std::vector<Ends> v;
    for (const LineObject* l : All()) v.push_back(EndsOf(*l));
    return v;
  }
};

TEST_F(Grid, StartUpBuildsEveryLineHiddenAt25PixelSpacing) {
  ASSERT_EQ(form.Line2.size(), 26u);
  ASSERT_EQ(form.Line3.size(), 33u);
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(EndsOf(form.Line2[i]), (Ends{0, 25.0 * i, 800, 25.0 * i})) << "row " << i;
  }
  for (int i = 0; i < 33; ++i) {
    EXPECT_EQ(EndsOf(form.Line3[i]), (Ends{25.0 * i, 0, 25.0 * i, 625})) << "column " << i;
  }
  for (const LineObject* l : All()) {
    EXPECT_EQ(l->color, (Rgb{192, 192, 192}));
    EXPECT_EQ(l->width, 1);
  }
  EXPECT_TRUE(AllVisible(false));
  EXPECT_EQ(form.gridOn, 0);
  // The outermost lines are at y 625 and x 800, and nothing lies beyond.
  double maxX = 0, maxY = 0;
  for (const LineObject* l : All()) {
    maxX = std::max({maxX, l->x1, l->x2});
    maxY = std::max({maxY, l->y1, l->y2});
  }
  EXPECT_EQ(maxX, 800);
  EXPECT_EQ(maxY, 625);
}

TEST_F(Grid, ButtonShowsAndHidesTheWholeGridWithoutTouchingTheRest) {
  const std::vector<std::uint8_t> raster = form.gamen.raster.Pixels();
  const std::vector<Ends> places = Places();
  for (int round = 0; round < 2; ++round) {
    form.Click(Ctl::Command4);
    EXPECT_TRUE(AllVisible(true));
    EXPECT_EQ(form.gridOn, 1);
    EXPECT_TRUE(form.ctl(Ctl::Command4).bold);
    form.Click(Ctl::Command4);
    EXPECT_TRUE(AllVisible(false));
    EXPECT_EQ(form.gridOn, 0);
    EXPECT_FALSE(form.ctl(Ctl::Command4).bold);
  }
  EXPECT_EQ(form.gamen.raster.Pixels(), raster);
  EXPECT_EQ(Places(), places);
}

// The grid is independent of memo mode and line mode, both ways.
TEST_F(Grid, TogglingChangesNoModeAndNoModeChangesTheGrid) {
  form.Click(Ctl::Command5);
  Gesture(form, 100, 100, {{200, 200}});
  form.Click(Ctl::Command4);
  EXPECT_EQ(form.lineMode, 1);
  EXPECT_EQ(form.lineSlot, 2);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 100, 200, 200}));
  form.Click(Ctl::Command3);
  EXPECT_TRUE(AllVisible(true));
  form.Click(Ctl::Command4);
  EXPECT_EQ(form.memoMode, 1);
  EXPECT_TRUE(form.ctl(Ctl::Command3).bold);
  form.Click(Ctl::Command4);
  form.Click(Ctl::Command3);
  EXPECT_TRUE(AllVisible(true));
  EXPECT_EQ(form.gridOn, 1);
}

TEST_F(Grid, RightPressDragAndEraserLeaveAShownGrid) {
  form.Click(Ctl::Command4);
  const std::vector<Ends> places = Places();
  form.MouseDown(MouseButton::Right, 400, 300);
  form.MouseUp(MouseButton::Right, 400, 300);
  Gesture(form, 300, 350, {{400, 250}});
  ASSERT_EQ(form.cx, 400);
  form.Click(Ctl::Command3);
  form.Click(Option1(7));
  Gesture(form, 0, 0, {{800, 625}, {0, 625}, {800, 0}});
  EXPECT_TRUE(AllVisible(true));
  EXPECT_EQ(Places(), places);
  EXPECT_EQ(form.gridOn, 1);
  EXPECT_TRUE(form.ctl(Ctl::Command4).bold);
}

TEST_F(Grid, InitialScreenHidesItAndOneClickShowsItAgain) {
  form.Click(Ctl::Command4);
  form.Click(Ctl::Command1);
  EXPECT_TRUE(AllVisible(false));
  EXPECT_EQ(form.gridOn, 0);
  EXPECT_FALSE(form.ctl(Ctl::Command4).bold);
  form.Click(Ctl::Command4);
  EXPECT_TRUE(AllVisible(true));
  EXPECT_TRUE(form.ctl(Ctl::Command4).bold);
  EXPECT_EQ(form.Line2.size(), 26u) << "the grid is built once, not again";
  EXPECT_EQ(form.Line3.size(), 33u);
}

}  // namespace
}  // namespace lesson::tooltest
