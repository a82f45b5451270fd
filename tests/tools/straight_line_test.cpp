// The straight-line tool: five slots, the colours, switching on and off, and
// segments drawn with the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "support/tool_form.h"

namespace lesson::tooltest {
namespace {

constexpr Rgb kBlackRgb{0, 0, 0}, kRedRgb{255, 0, 0}, kGreenRgb{0, 255, 0}, kBlueRgb{0, 0, 255};

class StraightLine : public StartedForm {
 protected:
  // Press, one move and release: a segment from (x1, y1) to (x2, y2).
  void Draw(double x1, double y1, double x2, double y2) { Gesture(form, x1, y1, {{x2, y2}}); }
  std::vector<int> Boxes() const {
    std::vector<int> v;
    for (int i = 0; i < 5; ++i) v.push_back(form.ctl(Check1(i)).value);
    return v;
  }
  bool Parked(int i) const { return form.Line4[i].x1 == 1000 && form.Line4[i].x2 == 1000; }
  std::vector<bool> ColoursEnabled() const { return Enabled(form, Option2, 4); }
};

const std::vector<bool> kFourOn(4, true), kFourOff(4, false);

TEST_F(StraightLine, SwitchingOnStartsInBlackAtTheFirstFreeSlot) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Parked(i)) << i;
  form.Click(Ctl::Command5);
  EXPECT_EQ(form.lineMode, 1);
  EXPECT_EQ(form.lineSlot, 1);
  EXPECT_TRUE(form.ctl(Ctl::Command5).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOn);
  EXPECT_EQ(Enabled(form, Option1, 8), std::vector<bool>(8, false));
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{Option2(3)});
  EXPECT_EQ(form.lineColor, kBlack);

  form.Click(Ctl::Command5);
  EXPECT_EQ(form.lineMode, 0);
  EXPECT_FALSE(form.ctl(Ctl::Command5).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
}

// A segment follows the pointer from the press on and keeps the release point.
TEST_F(StraightLine, RubberBandFollowsMovesAndReleaseFixesTheEnd) {
  form.MouseMove(50, 50);  // before any press: nothing follows
  form.Click(Ctl::Command5);
  form.MouseMove(60, 60);
  EXPECT_TRUE(Parked(0));

  form.MouseDown(MouseButton::Left, 100, 200);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 200, 100, 200}));
  EXPECT_EQ(form.lineDrawing, 1);
  for (const auto& [x, y] : {std::pair{150.0, 220.0}, {-30.0, 700.0}, {400.0, 100.0}}) {
    form.MouseMove(x, y);
    EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 200, x, y}));
  }
  form.MouseUp(MouseButton::Left, 410, 90);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 200, 410, 90}));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(form.lineSlot, 2);
  EXPECT_EQ(form.lineDrawing, 0);
  // Idle again: moves leave the finished segment alone.
  form.MouseMove(500, 500);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 200, 410, 90}));
  EXPECT_TRUE(Parked(1));
}

// Segments are overlay objects: the raster is not drawn on, and a press on a
// vertex starts a segment instead of a drag.
TEST_F(StraightLine, DrawingTouchesNeitherTheRasterNorTheFigure) {
  const std::vector<std::uint8_t> raster = form.gamen.raster.Pixels();
  form.Click(Ctl::Command5);
  Draw(300, 350, 400, 400);
  EXPECT_EQ(form.cx, 300);
  EXPECT_EQ(form.cy, 350.0f);
  EXPECT_EQ(form.gamen.raster.Pixels(), raster);
  form.MouseDown(MouseButton::Right, 0, 0);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{300, 350, 400, 400})) << "a right press leaves segments";
}

TEST_F(StraightLine, ColourButtonsColourTheNextSegment) {
  struct Case {
    int option;
    int colour;
    Rgb rgb;
  };
  form.Click(Ctl::Command5);
  int slot = 0;
  for (const Case& c : {Case{0, kRed, kRedRgb}, Case{1, kGreen, kGreenRgb}, Case{2, kBlue, kBlueRgb},
                        Case{3, kBlack, kBlackRgb}}) {
    form.Click(Option2(c.option));
    EXPECT_EQ(form.lineColor, c.colour);
    Draw(100, 100 + 50 * slot, 200, 100 + 50 * slot);
    EXPECT_EQ(form.Line4[slot].color, c.rgb) << c.option;
    ++slot;
  }
  // The colour is taken at the press: changing it afterwards changes nothing drawn.
  form.Click(Option2(0));
  EXPECT_EQ(form.Line4[1].color, kGreenRgb);
}

TEST_F(StraightLine, ZeroLengthSegmentOccupiesItsSlot) {
  form.Click(Ctl::Command5);
  form.MouseDown(MouseButton::Left, 200, 300);
  form.MouseUp(MouseButton::Left, 200, 300);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{200, 300, 200, 300}));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(form.lineSlot, 2);
}

// The release that fills the last free slot switches the tool off.
TEST_F(StraightLine, FifthSegmentSwitchesTheToolOff) {
  form.Click(Ctl::Command5);
  for (int i = 0; i < 4; ++i) Draw(100, 100 + 40 * i, 300, 100 + 40 * i);
  ASSERT_EQ(form.lineMode, 1);
  ASSERT_EQ(form.lineSlot, 5);
  Draw(100, 260, 300, 260);
  ASSERT_EQ(form.lineMode, 0);
  ASSERT_EQ(form.lineSlot, 0);
  EXPECT_FALSE(form.ctl(Ctl::Command5).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(Boxes(), std::vector<int>(5, 1));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(EndsOf(form.Line4[i]), (Ends{100, 100.0 + 40 * i, 300, 100.0 + 40 * i}));

  // Figure mode again: a press on C drags it and no segment moves.
  Gesture(form, 300, 350, {{310, 360}});
  EXPECT_EQ(form.cx, 310);
  EXPECT_EQ(EndsOf(form.Line4[4]), (Ends{100, 260, 300, 260}));
}

// With every slot taken, "直線" is refused and memo mode stays as it was.
TEST_F(StraightLine, AllBoxesCheckedRefusesTheSwitchOn) {
  for (int i = 0; i < 5; ++i) form.Click(Check1(i));
  form.Click(Ctl::Command3);
  form.Click(Option1(7));
  form.Click(Ctl::Command5);
  EXPECT_EQ(form.lineSlot, 0);
  EXPECT_EQ(form.lineMode, 0);
  EXPECT_FALSE(form.ctl(Ctl::Command5).bold);
  EXPECT_EQ(form.memoMode, 1);
  EXPECT_TRUE(form.ctl(Ctl::Command3).bold);
  EXPECT_EQ(Enabled(form, Option1, 8), std::vector<bool>(8, true));
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{Option1(7)});
  EXPECT_TRUE(form.Shape1.visible);
  EXPECT_EQ(form.penColor, kWhite);
  // Memo mode still draws.
  Gesture(form, 100, 580, {{200, 580}});
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Parked(i));
}

TEST_F(StraightLine, SwitchingOnEndsMemoModeWhenASlotIsFree) {
  form.Click(Ctl::Command3);
  form.Click(Option1(3));
  form.Click(Ctl::Command5);
  EXPECT_EQ(form.memoMode, 0);
  EXPECT_EQ(form.lineMode, 1);
  EXPECT_FALSE(form.ctl(Ctl::Command3).bold);
  EXPECT_TRUE(form.ctl(Ctl::Command5).bold);
  EXPECT_EQ(Enabled(form, Option1, 8), std::vector<bool>(8, false));
  EXPECT_EQ(ColoursEnabled(), kFourOn);
  EXPECT_FALSE(form.Shape1.visible);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{Option2(3)});
  // A press now starts a segment and draws no stroke.
  const std::vector<std::uint8_t> raster = form.gamen.raster.Pixels();
  Draw(100, 580, 200, 580);
  EXPECT_EQ(form.gamen.raster.Pixels(), raster);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 580, 200, 580}));
}

// A slot freed while the tool is on is taken by a later search, not at once.
TEST_F(StraightLine, FreedSlotIsTakenAfterTheCurrentOne) {
  form.Click(Ctl::Command5);
  for (int i = 0; i < 3; ++i) Draw(100, 100 + 40 * i, 300, 100 + 40 * i);
  ASSERT_EQ(form.lineSlot, 4);
  form.Click(Check1(0));
  EXPECT_EQ(form.lineSlot, 4);
  EXPECT_TRUE(Parked(0));

  Draw(400, 100, 500, 100);
  EXPECT_EQ(EndsOf(form.Line4[3]), (Ends{400, 100, 500, 100}));
  EXPECT_EQ(form.lineSlot, 1);
  Draw(400, 200, 500, 200);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{400, 200, 500, 200}));
  EXPECT_EQ(form.lineSlot, 5);
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 1, 1, 1, 0}));
}

// A box checked by hand makes its slot occupied, drawn or not.
TEST_F(StraightLine, BoxCheckedByHandIsSkipped) {
  form.Click(Check1(0));
  form.Click(Check1(2));
  form.Click(Ctl::Command5);
  EXPECT_EQ(form.lineSlot, 2);
  Draw(100, 100, 200, 100);
  EXPECT_EQ(form.lineSlot, 4);
  Draw(100, 140, 200, 140);
  EXPECT_EQ(EndsOf(form.Line4[3]), (Ends{100, 140, 200, 140}));
  EXPECT_TRUE(Parked(0));
  EXPECT_TRUE(Parked(2));
  // Unchecking the empty slot's box again changes nothing visible.
  form.Click(Check1(2));
  EXPECT_TRUE(Parked(2));
  EXPECT_EQ(form.lineSlot, 5);
}

// Checking the box lineSlot points to does not move the next segment away.
TEST_F(StraightLine, BoxOfTheCurrentSlotCheckedByHandStillTakesTheNextSegment) {
  form.Click(Ctl::Command5);
  ASSERT_EQ(form.lineSlot, 1);
  form.Click(Check1(0));
  Draw(100, 100, 200, 150);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 100, 200, 150}));
  EXPECT_EQ(form.lineSlot, 2);
}

// Every box checked by hand while the tool is on: the next segment still goes
// to the current slot, and then no slot is left, so the tool switches off.
TEST_F(StraightLine, AllBoxesCheckedByHandWhileOnLeaveOneLastSegment) {
  form.Click(Ctl::Command5);
  Draw(100, 100, 200, 100);
  ASSERT_EQ(form.lineSlot, 2);
  for (int i = 1; i < 5; ++i) form.Click(Check1(i));
  EXPECT_EQ(form.lineMode, 1);
  Draw(100, 140, 200, 140);
  EXPECT_EQ(EndsOf(form.Line4[1]), (Ends{100, 140, 200, 140}));
  ASSERT_EQ(form.lineMode, 0);
  EXPECT_EQ(form.lineSlot, 0);
  EXPECT_FALSE(form.ctl(Ctl::Command5).bold);
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(Parked(i)) << i;
}

TEST_F(StraightLine, UncheckingParksTheSegmentKeepingItsHeight) {
  form.Click(Ctl::Command5);
  form.Click(Option2(2));
  Draw(100, 200, 300, 400);
  Draw(150, 250, 350, 450);
  form.Click(Ctl::Command5);  // removing works with the tool off too
  form.Click(Check1(0));
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{1000, 200, 1000, 400}));
  EXPECT_EQ(form.Line4[0].color, kBlueRgb);
  EXPECT_TRUE(form.Line4[0].visible);
  EXPECT_EQ(EndsOf(form.Line4[1]), (Ends{150, 250, 350, 450}));
  EXPECT_EQ(Boxes(), (std::vector<int>{0, 1, 0, 0, 0}));
}

TEST_F(StraightLine, SwitchingOffAndOnResetsTheColourToBlack) {
  form.Click(Ctl::Command5);
  form.Click(Option2(1));
  ASSERT_EQ(form.lineColor, kGreen);
  form.Click(Ctl::Command5);
  EXPECT_EQ(form.lineColor, kGreen) << "switching off keeps the colour";
  EXPECT_EQ(form.lineSlot, 1) << "switching off keeps the slot";
  form.Click(Ctl::Command5);
  EXPECT_EQ(form.lineColor, kBlack);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{Option2(3)});
  Draw(100, 100, 200, 100);
  EXPECT_EQ(form.Line4[0].color, kBlackRgb);
}

// A right release while the left button is held finishes the segment there;
// the later left release is ignored.
TEST_F(StraightLine, RightReleaseFinishesTheSegmentDuringALeftDrag) {
  form.Click(Ctl::Command5);
  form.MouseDown(MouseButton::Left, 100, 100);
  form.MouseMove(150, 120);
  form.MouseDown(MouseButton::Right, 160, 130);
  EXPECT_EQ(form.lineDrawing, 1) << "a right press starts and ends nothing";
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 100, 150, 120}));
  form.MouseUp(MouseButton::Right, 170, 140);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 100, 170, 140}));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 0, 0}));

  form.MouseMove(200, 200);
  form.MouseUp(MouseButton::Left, 210, 210);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 100, 170, 140}));
  EXPECT_TRUE(Parked(1));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(form.lineSlot, 2);
}

// Only the left button starts a segment.
TEST_F(StraightLine, RightAndMiddlePressesStartNoSegment) {
  form.Click(Ctl::Command5);
  for (const MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
    Gesture(form, 100, 100, {{200, 200}}, b);
    EXPECT_TRUE(Parked(0));
    EXPECT_EQ(Boxes(), std::vector<int>(5, 0));
  }
}

TEST_F(StraightLine, InitialScreenRemovesEverySegment) {
  form.Click(Ctl::Command5);
  for (int i = 0; i < 3; ++i) Draw(100, 100 + 40 * i, 300, 110 + 40 * i);
  form.Click(Ctl::Command1);
  EXPECT_EQ(form.lineMode, 0);
  EXPECT_EQ(form.lineSlot, 0);
  EXPECT_FALSE(form.ctl(Ctl::Command5).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(Boxes(), std::vector<int>(5, 0));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Parked(i)) << i;
  EXPECT_EQ(form.Line4[2].y1, 180);
  EXPECT_EQ(form.Line4[2].y2, 190);

  form.Click(Ctl::Command5);
  EXPECT_EQ(form.lineSlot, 1);
  Draw(400, 400, 500, 500);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{400, 400, 500, 500}));
}

}  // namespace
}  // namespace lesson::tooltest
