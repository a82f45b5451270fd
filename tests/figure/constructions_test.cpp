// The constructions D, E and F through C: their places, their letters, and
// how the boxes "Ｙ", "Ｋ", "Ｔ" behave when C reaches ℓ or m.
#include <gtest/gtest.h>

#include "support/lesson_helpers.h"

namespace lesson::support {
namespace {

constexpr Ctl kY = ConstructionBox(0), kK = ConstructionBox(1), kT = ConstructionBox(2);

class AuxLines : public StartedLesson {
 protected:
  // Drags C from where it is to (x, y) in one step.
  void DragCTo(double x, double y) { Gesture(form, form.figure().c.x, form.figure().c.y, {{x, y}}); }

  bool Shown(int i) const {
    return form.overlay().Construction(i).visible && form.overlay().VertexLetter(3 + i).visible;
  }
  bool Hidden(int i) const {
    return !form.overlay().Construction(i).visible && !form.overlay().VertexLetter(3 + i).visible;
  }
  int Box(Ctl c) const { return form.ctl(c).checked; }
};

TEST_F(AuxLines, NothingIsShownAtStart) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Hidden(i)) << i;
    EXPECT_EQ(Box(ConstructionBox(i)), 0);
  }
}

TEST_F(AuxLines, InitialFigureGivesTheThreeConstructions) {
  form.Click(kY);
  form.Click(kK);
  form.Click(kT);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(i)) << i;

  EXPECT_EQ(EndsOf(form.overlay().constructionD), (Ends{300, 350, 75, 500}));
  EXPECT_EQ(form.overlay().letterD.left, 65);
  EXPECT_EQ(form.overlay().letterD.top, 505);

  EXPECT_EQ(form.overlay().constructionE.x1, 300);
  EXPECT_EQ(form.overlay().constructionE.y1, 350);
  EXPECT_NEAR(form.overlay().constructionE.x2, 100.0 / 3.0, 1e-9);
  EXPECT_EQ(form.overlay().constructionE.y2, 150);
  EXPECT_NEAR(form.overlay().letterE.left, 70.0 / 3.0, 1e-9);
  EXPECT_EQ(form.overlay().letterE.top, 115);

  EXPECT_EQ(EndsOf(form.overlay().constructionF), (Ends{25, 350, 775, 350}));
  EXPECT_EQ(form.overlay().letterF.left, 750);
  EXPECT_EQ(form.overlay().letterF.top, 320);
}

TEST_F(AuxLines, UncheckingHidesOnlyThatConstruction) {
  form.Click(kY);
  form.Click(kK);
  form.Click(kY);
  EXPECT_TRUE(Hidden(0));
  EXPECT_TRUE(Shown(1));
}

// One pixel below ℓ the division is by 1: D's far end lies far to the left,
// off the canvas, and painting the figure there must not break anything.
TEST_F(AuxLines, COnePixelBelowLSendsDFarLeft) {
  form.Click(kY);
  DragCTo(300, 151);
  ASSERT_EQ(form.figure().c.y, 151.0f);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(Box(kY), 1);
  EXPECT_EQ(form.overlay().constructionD.x2, 300 + (300 - 600) * (500 - 151) / 1.0);
  EXPECT_EQ(form.overlay().letterD.left, form.overlay().constructionD.x2 - 10);
  EXPECT_LT(form.overlay().letterD.left, -100000);
  // The window goes on working: a right press repaints, a drag back restores.
  form.Press(MouseButton::Right, 10, 10);
  DragCTo(300, 350);
  EXPECT_EQ(EndsOf(form.overlay().constructionD), (Ends{300, 350, 75, 500}));
}

TEST_F(AuxLines, COnMWithdrawsEAndShrinksDToC) {
  form.Click(kY);
  form.Click(kK);
  DragCTo(320, 500);
  ASSERT_EQ(form.figure().c.y, 500.0f);
  EXPECT_TRUE(Hidden(1));
  EXPECT_EQ(Box(kK), 0);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(EndsOf(form.overlay().constructionD), (Ends{320, 500, 320, 500}));
  EXPECT_EQ(form.overlay().letterD.left, 310);
  EXPECT_EQ(form.overlay().letterD.top, 505) << "below C";
}

TEST_F(AuxLines, COnLWithdrawsDAndShrinksEToC) {
  form.Click(kY);
  form.Click(kK);
  DragCTo(280, 150);
  ASSERT_EQ(form.figure().c.y, 150.0f);
  EXPECT_TRUE(Hidden(0));
  EXPECT_EQ(Box(kY), 0);
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(EndsOf(form.overlay().constructionE), (Ends{280, 150, 280, 150}));
  EXPECT_EQ(form.overlay().letterE.left, 270);
  EXPECT_EQ(form.overlay().letterE.top, 115) << "above C";
}

// A withdrawn construction stays withdrawn; meanwhile its line keeps up with
// the figure, so checking the box again shows it in the right place at once.
TEST_F(AuxLines, WithdrawnDStaysHiddenWhenCMovesBackButKeepsUp) {
  form.Click(kY);
  DragCTo(300, 150);
  ASSERT_TRUE(Hidden(0));
  ASSERT_EQ(Box(kY), 0);

  DragCTo(350, 350);  // xD = 350 - 250 * 150 / 200
  EXPECT_TRUE(Hidden(0));
  EXPECT_EQ(Box(kY), 0);
  EXPECT_EQ(EndsOf(form.overlay().constructionD), (Ends{350, 350, 162.5, 500}));

  form.Click(kY);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(form.overlay().letterD.left, 152.5);
}

// On a withdrawing line the far end and the letter keep their last places.
TEST_F(AuxLines, WithdrawingKeepsTheLastFarEnd) {
  form.Click(kY);
  DragCTo(400, 200);
  const double xD = form.overlay().constructionD.x2, left = form.overlay().letterD.left;
  DragCTo(420, 150);
  EXPECT_EQ(form.overlay().constructionD.x2, xD);
  EXPECT_EQ(form.overlay().letterD.left, left);
  EXPECT_EQ(form.overlay().constructionD.x1, 420);
  EXPECT_EQ(form.overlay().constructionD.y1, 150);
}

TEST_F(AuxLines, CheckingYWithCOnLSpringsBackButKShowsAPoint) {
  DragCTo(300, 150);
  form.Click(kY);
  EXPECT_EQ(Box(kY), 0);
  EXPECT_TRUE(Hidden(0));

  form.Click(kK);
  EXPECT_EQ(Box(kK), 1);
  EXPECT_TRUE(Shown(1));
  EXPECT_EQ(EndsOf(form.overlay().constructionE), (Ends{300, 150, 300, 150}));
}

TEST_F(AuxLines, CheckingKWithCOnMSpringsBack) {
  DragCTo(300, 500);
  form.Click(kK);
  EXPECT_EQ(Box(kK), 0);
  EXPECT_TRUE(Hidden(1));
  form.Click(kY);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(EndsOf(form.overlay().constructionD), (Ends{300, 500, 300, 500}));
}

TEST_F(AuxLines, WithAllBoxesUncheckedReachingTheLinesChangesNoBox) {
  for (const double y : {150.0, 500.0, 350.0}) {
    DragCTo(300, y);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Box(ConstructionBox(i)), 0) << y;
      EXPECT_TRUE(Hidden(i)) << y;
    }
  }
}

TEST_F(AuxLines, FFollowsEveryVerticalMoveAndLiesOnLAtTheTop) {
  form.Click(kT);
  DragCTo(300, 150);
  EXPECT_TRUE(Shown(2));
  EXPECT_EQ(Box(kT), 1);
  EXPECT_EQ(EndsOf(form.overlay().constructionF), (Ends{25, 150, 775, 150}));
  EXPECT_EQ(form.overlay().letterF.top, 120);
  EXPECT_EQ(form.overlay().letterF.left, 750);
  DragCTo(200, 500);
  EXPECT_EQ(EndsOf(form.overlay().constructionF), (Ends{25, 500, 775, 500}));
  EXPECT_EQ(form.overlay().letterF.top, 470);
}

// The constructions follow A and B too, not only C.
TEST_F(AuxLines, DAndEFollowDragsOfAAndB) {
  form.Click(kY);
  form.Click(kK);
  Gesture(form, 600, 150, {{500, 150}});  // A to 500: xD = 300 - 200 * 150 / 200
  EXPECT_EQ(form.overlay().constructionD.x2, 150);
  EXPECT_EQ(form.overlay().letterD.left, 140);
  Gesture(form, 500, 500, {{300, 500}});  // B below C: BC is vertical
  EXPECT_EQ(form.overlay().constructionE.x2, 300);
}

// "初期画面" hides the constructions but leaves the boxes as they were; the
// next click of a checked box unchecks it, the one after shows it again.
TEST_F(AuxLines, BoxesKeepTheirValueAcrossTheInitialScreen) {
  form.Click(kY);
  form.Click(kK);
  form.Click(kT);
  DragCTo(400, 300);
  form.Click(Ctl::ResetButton);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Box(ConstructionBox(i)), 1) << i;
    EXPECT_TRUE(Hidden(i)) << i;
  }
  form.Click(kY);
  EXPECT_EQ(Box(kY), 0);
  EXPECT_TRUE(Hidden(0));
  form.Click(kY);
  EXPECT_EQ(Box(kY), 1);
  EXPECT_TRUE(Shown(0));
  EXPECT_EQ(EndsOf(form.overlay().constructionD), (Ends{300, 350, 75, 500})) << "recomputed for the initial figure";
  EXPECT_EQ(form.overlay().letterD.left, 65);
  EXPECT_TRUE(Hidden(1));
  EXPECT_TRUE(Hidden(2));
}

}  // namespace
}  // namespace lesson::support
