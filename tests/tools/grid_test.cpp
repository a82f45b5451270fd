// The 25-pixel grid: built once at start-up, shown and hidden by "方眼".
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/lesson_helpers.h"

namespace lesson::support {
namespace {

// Checks the grid's line objects by driving the form with clicks and gestures, then reading back
// the overlay, the tool state and the button. The helpers flatten rows and columns into one list,
// so a test can ask about the whole grid at once. Tests that must show the grid undisturbed take a
// snapshot of its end points first and compare it at the end.
class Grid : public StartedLesson {
 protected:
  // Rows come first, then columns, and the pointers refer to the overlay's own elements, so they
  // hold only while those containers are not resized.
  std::vector<const LineObject*> All() const {
    std::vector<const LineObject*> v;
    for (const LineObject& l : form.overlay().gridRows) v.push_back(&l);
    for (const LineObject& l : form.overlay().gridColumns) v.push_back(&l);
    return v;
  }
  // A partly shown grid fails for both true and false. An empty list would pass either way, so the
  // line counts are asserted separately.
  bool AllVisible(bool visible) const {
    const auto lines = All();
    return std::all_of(lines.begin(), lines.end(), [&](const LineObject* l) { return l->visible == visible; });
  }
  // Copies the end points, so the result still holds the old places after later clicks.
  std::vector<Ends> Places() const {
    std::vector<Ends> v;
    for (const LineObject* l : All()) v.push_back(EndsOf(*l));
    return v;
  }
};

TEST_F(Grid, StartUpBuildsEveryLineHiddenAt25PixelSpacing) {
  // Both counts must stop the test on failure, because the loops below index up to 25 and 32.
  // Those last indices give 25 * 25 = 625 and 32 * 25 = 800.
  ASSERT_EQ(form.overlay().gridRows.size(), 26u);
  ASSERT_EQ(form.overlay().gridColumns.size(), 33u);
  for (int i = 0; i < 26; ++i) {
    EXPECT_EQ(EndsOf(form.overlay().gridRows[i]), (Ends{0, 25.0 * i, 800, 25.0 * i})) << "row " << i;
  }
  for (int i = 0; i < 33; ++i) {
    EXPECT_EQ(EndsOf(form.overlay().gridColumns[i]), (Ends{25.0 * i, 0, 25.0 * i, 625})) << "column " << i;
  }
  for (const LineObject* l : All()) {
    EXPECT_EQ(l->color, (Rgb{192, 192, 192}));
    EXPECT_EQ(l->width, 1);
  }
  EXPECT_TRUE(AllVisible(false));
  EXPECT_EQ(form.tools().gridOn, 0);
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
  const std::vector<std::uint8_t> raster = form.raster().Pixels();
  const std::vector<Ends> places = Places();
  // The second round starts from the state the first one left behind.
  for (int round = 0; round < 2; ++round) {
    form.Click(Ctl::GridButton);
    EXPECT_TRUE(AllVisible(true));
    EXPECT_EQ(form.tools().gridOn, 1);
    EXPECT_TRUE(form.ctl(Ctl::GridButton).bold);
    form.Click(Ctl::GridButton);
    EXPECT_TRUE(AllVisible(false));
    EXPECT_EQ(form.tools().gridOn, 0);
    EXPECT_FALSE(form.ctl(Ctl::GridButton).bold);
  }
  EXPECT_EQ(form.raster().Pixels(), raster);
  EXPECT_EQ(Places(), places);
}

// The grid is independent of memo mode and line mode, both ways.
TEST_F(Grid, TogglingChangesNoModeAndNoModeChangesTheGrid) {
  form.Click(Ctl::LineToolButton);
  // Fills the first slot, so lineSlot, which counts from 1, moves on to 2.
  Gesture(form, 100, 100, {{200, 200}});
  form.Click(Ctl::GridButton);
  EXPECT_EQ(form.tools().mode, Mode::Line);
  EXPECT_EQ(form.tools().lineSlot, 2);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 100, 200, 200}));
  form.Click(Ctl::MemoButton);
  EXPECT_TRUE(AllVisible(true));
  // Hides the grid during memo mode; the click at the end of that mode must then find it shown
  // again.
  form.Click(Ctl::GridButton);
  EXPECT_EQ(form.tools().mode, Mode::Memo);
  EXPECT_TRUE(form.ctl(Ctl::MemoButton).bold);
  form.Click(Ctl::GridButton);
  form.Click(Ctl::MemoButton);
  EXPECT_TRUE(AllVisible(true));
  EXPECT_EQ(form.tools().gridOn, 1);
}

TEST_F(Grid, RightPressDragAndEraserLeaveAShownGrid) {
  form.Click(Ctl::GridButton);
  const std::vector<Ends> places = Places();
  form.Press(MouseButton::Right, 400, 300);
  form.Release(MouseButton::Right, 400, 300);
  Gesture(form, 300, 350, {{400, 250}});
  // Proves that the drag really moved c from x 300, so the grid was put to the test.
  ASSERT_EQ(form.figure().c.x, 400);
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(7));
  // Sweeps the eraser along both diagonals and the bottom edge, crossing rows and columns alike.
  Gesture(form, 0, 0, {{800, 625}, {0, 625}, {800, 0}});
  EXPECT_TRUE(AllVisible(true));
  EXPECT_EQ(Places(), places);
  EXPECT_EQ(form.tools().gridOn, 1);
  EXPECT_TRUE(form.ctl(Ctl::GridButton).bold);
}

TEST_F(Grid, InitialScreenHidesItAndOneClickShowsItAgain) {
  form.Click(Ctl::GridButton);
  form.Click(Ctl::ResetButton);
  EXPECT_TRUE(AllVisible(false));
  EXPECT_EQ(form.tools().gridOn, 0);
  EXPECT_FALSE(form.ctl(Ctl::GridButton).bold);
  // A single click is enough only because the reset also cleared gridOn, not just the lines'
  // visibility.
  form.Click(Ctl::GridButton);
  EXPECT_TRUE(AllVisible(true));
  EXPECT_TRUE(form.ctl(Ctl::GridButton).bold);
  EXPECT_EQ(form.overlay().gridRows.size(), 26u) << "the grid is built once, not again";
  EXPECT_EQ(form.overlay().gridColumns.size(), 33u);
}

}  // namespace
}  // namespace lesson::support
