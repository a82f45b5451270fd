// The straight-line tool: five slots, the colours, switching on and off, and
// segments drawn with the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "support/lesson_helpers.h"

namespace lesson::support {
namespace {

constexpr Rgb kBlackRgb{0, 0, 0}, kRedRgb{255, 0, 0}, kGreenRgb{0, 255, 0}, kBlueRgb{0, 0, 255};

class StraightLine : public StartedLesson {
 protected:
  // Press, one move and release: a segment from (x1, y1) to (x2, y2).
  void Draw(double x1, double y1, double x2, double y2) { Gesture(form, x1, y1, {{x2, y2}}); }
  std::vector<int> Boxes() const {
    std::vector<int> v;
    for (int i = 0; i < 5; ++i) v.push_back(form.ctl(SlotBox(i)).checked);
    return v;
  }
  bool Parked(int i) const { return form.overlay().lineSlots[i].x1 == 1000 && form.overlay().lineSlots[i].x2 == 1000; }
  std::vector<bool> ColoursEnabled() const { return Enabled(form, LineColourOption, 4); }
};

const std::vector<bool> kFourOn(4, true), kFourOff(4, false);

TEST_F(StraightLine, SwitchingOnStartsInBlackAtTheFirstFreeSlot) {
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(Parked(i)) << i;
  form.Click(Ctl::LineToolButton);
  EXPECT_EQ(form.tools().mode, Mode::Line);
  EXPECT_EQ(form.tools().lineSlot, 1);
  EXPECT_TRUE(form.ctl(Ctl::LineToolButton).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOn);
  EXPECT_EQ(Enabled(form, PenOption, 8), std::vector<bool>(8, false));
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{LineColourOption(3)});
  EXPECT_EQ(form.tools().lineColour, kBlack);

  form.Click(Ctl::LineToolButton);
  EXPECT_NE(form.tools().mode, Mode::Line);
  EXPECT_FALSE(form.ctl(Ctl::LineToolButton).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
}

// A segment follows the pointer from the press on and keeps the release point.
TEST_F(StraightLine, RubberBandFollowsMovesAndReleaseFixesTheEnd) {
  form.Move(50, 50);  // before any press: nothing follows
  form.Click(Ctl::LineToolButton);
  form.Move(60, 60);
  EXPECT_TRUE(Parked(0));

  form.Press(MouseButton::Left, 100, 200);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 200, 100, 200}));
  EXPECT_EQ(form.tools().lineDrawing, 1);
  for (const auto& [x, y] : {std::pair{150.0, 220.0}, {-30.0, 700.0}, {400.0, 100.0}}) {
    form.Move(x, y);
    EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 200, x, y}));
  }
  form.Release(MouseButton::Left, 410, 90);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 200, 410, 90}));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(form.tools().lineSlot, 2);
  EXPECT_EQ(form.tools().lineDrawing, 0);
  // Idle again: moves leave the finished segment alone.
  form.Move(500, 500);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 200, 410, 90}));
  EXPECT_TRUE(Parked(1));
}

// Segments are overlay objects: the raster is not drawn on, and a press on a
// vertex starts a segment instead of a drag.
TEST_F(StraightLine, DrawingTouchesNeitherTheRasterNorTheFigure) {
  const std::vector<std::uint8_t> raster = form.raster().Pixels();
  form.Click(Ctl::LineToolButton);
  Draw(300, 350, 400, 400);
  EXPECT_EQ(form.figure().c.x, 300);
  EXPECT_EQ(form.figure().c.y, 350.0f);
  EXPECT_EQ(form.raster().Pixels(), raster);
  form.Press(MouseButton::Right, 0, 0);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{300, 350, 400, 400})) << "a right press leaves segments";
}

TEST_F(StraightLine, ColourButtonsColourTheNextSegment) {
  struct Case {
    int option;
    int colour;
    Rgb rgb;
  };
  form.Click(Ctl::LineToolButton);
  int slot = 0;
  for (const Case& c :
       {Case{0, kRed, kRedRgb}, Case{1, kGreen, kGreenRgb}, Case{2, kBlue, kBlueRgb}, Case{3, kBlack, kBlackRgb}}) {
    form.Click(LineColourOption(c.option));
    EXPECT_EQ(form.tools().lineColour, c.colour);
    Draw(100, 100 + 50 * slot, 200, 100 + 50 * slot);
    EXPECT_EQ(form.overlay().lineSlots[slot].color, c.rgb) << c.option;
    ++slot;
  }
  // The colour is taken at the press: changing it afterwards changes nothing drawn.
  form.Click(LineColourOption(0));
  EXPECT_EQ(form.overlay().lineSlots[1].color, kGreenRgb);
}

TEST_F(StraightLine, ZeroLengthSegmentOccupiesItsSlot) {
  form.Click(Ctl::LineToolButton);
  form.Press(MouseButton::Left, 200, 300);
  form.Release(MouseButton::Left, 200, 300);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{200, 300, 200, 300}));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(form.tools().lineSlot, 2);
}

// The release that fills the last free slot switches the tool off.
TEST_F(StraightLine, FifthSegmentSwitchesTheToolOff) {
  form.Click(Ctl::LineToolButton);
  for (int i = 0; i < 4; ++i) Draw(100, 100 + 40 * i, 300, 100 + 40 * i);
  ASSERT_EQ(form.tools().mode, Mode::Line);
  ASSERT_EQ(form.tools().lineSlot, 5);
  Draw(100, 260, 300, 260);
  ASSERT_NE(form.tools().mode, Mode::Line);
  ASSERT_EQ(form.tools().lineSlot, 0);
  EXPECT_FALSE(form.ctl(Ctl::LineToolButton).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(Boxes(), std::vector<int>(5, 1));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(EndsOf(form.overlay().lineSlots[i]), (Ends{100, 100.0 + 40 * i, 300, 100.0 + 40 * i}));

  // Figure mode again: a press on C drags it and no segment moves.
  Gesture(form, 300, 350, {{310, 360}});
  EXPECT_EQ(form.figure().c.x, 310);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[4]), (Ends{100, 260, 300, 260}));
}

// With every slot taken, "直線" is refused and memo mode stays as it was.
TEST_F(StraightLine, AllBoxesCheckedRefusesTheSwitchOn) {
  for (int i = 0; i < 5; ++i) form.Click(SlotBox(i));
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(7));
  form.Click(Ctl::LineToolButton);
  EXPECT_EQ(form.tools().lineSlot, 0);
  EXPECT_NE(form.tools().mode, Mode::Line);
  EXPECT_FALSE(form.ctl(Ctl::LineToolButton).bold);
  EXPECT_EQ(form.tools().mode, Mode::Memo);
  EXPECT_TRUE(form.ctl(Ctl::MemoButton).bold);
  EXPECT_EQ(Enabled(form, PenOption, 8), std::vector<bool>(8, true));
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{PenOption(7)});
  EXPECT_TRUE(form.overlay().eraserCursor.visible);
  EXPECT_EQ(form.tools().penColour, kWhite);
  // Memo mode still draws.
  Gesture(form, 100, 580, {{200, 580}});
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Parked(i));
}

TEST_F(StraightLine, SwitchingOnEndsMemoModeWhenASlotIsFree) {
  form.Click(Ctl::MemoButton);
  form.Click(PenOption(3));
  form.Click(Ctl::LineToolButton);
  EXPECT_NE(form.tools().mode, Mode::Memo);
  EXPECT_EQ(form.tools().mode, Mode::Line);
  EXPECT_FALSE(form.ctl(Ctl::MemoButton).bold);
  EXPECT_TRUE(form.ctl(Ctl::LineToolButton).bold);
  EXPECT_EQ(Enabled(form, PenOption, 8), std::vector<bool>(8, false));
  EXPECT_EQ(ColoursEnabled(), kFourOn);
  EXPECT_FALSE(form.overlay().eraserCursor.visible);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{LineColourOption(3)});
  // A press now starts a segment and draws no stroke.
  const std::vector<std::uint8_t> raster = form.raster().Pixels();
  Draw(100, 580, 200, 580);
  EXPECT_EQ(form.raster().Pixels(), raster);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 580, 200, 580}));
}

// A slot freed while the tool is on is taken by a later search, not at once.
TEST_F(StraightLine, FreedSlotIsTakenAfterTheCurrentOne) {
  form.Click(Ctl::LineToolButton);
  for (int i = 0; i < 3; ++i) Draw(100, 100 + 40 * i, 300, 100 + 40 * i);
  ASSERT_EQ(form.tools().lineSlot, 4);
  form.Click(SlotBox(0));
  EXPECT_EQ(form.tools().lineSlot, 4);
  EXPECT_TRUE(Parked(0));

  Draw(400, 100, 500, 100);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[3]), (Ends{400, 100, 500, 100}));
  EXPECT_EQ(form.tools().lineSlot, 1);
  Draw(400, 200, 500, 200);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{400, 200, 500, 200}));
  EXPECT_EQ(form.tools().lineSlot, 5);
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 1, 1, 1, 0}));
}

// A box checked by hand makes its slot occupied, drawn or not.
TEST_F(StraightLine, BoxCheckedByHandIsSkipped) {
  form.Click(SlotBox(0));
  form.Click(SlotBox(2));
  form.Click(Ctl::LineToolButton);
  EXPECT_EQ(form.tools().lineSlot, 2);
  Draw(100, 100, 200, 100);
  EXPECT_EQ(form.tools().lineSlot, 4);
  Draw(100, 140, 200, 140);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[3]), (Ends{100, 140, 200, 140}));
  EXPECT_TRUE(Parked(0));
  EXPECT_TRUE(Parked(2));
  // Unchecking the empty slot's box again changes nothing visible.
  form.Click(SlotBox(2));
  EXPECT_TRUE(Parked(2));
  EXPECT_EQ(form.tools().lineSlot, 5);
}

// Checking the box lineSlot points to does not move the next segment away.
TEST_F(StraightLine, BoxOfTheCurrentSlotCheckedByHandStillTakesTheNextSegment) {
  form.Click(Ctl::LineToolButton);
  ASSERT_EQ(form.tools().lineSlot, 1);
  form.Click(SlotBox(0));
  Draw(100, 100, 200, 150);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 100, 200, 150}));
  EXPECT_EQ(form.tools().lineSlot, 2);
}

// Every box checked by hand while the tool is on: the next segment still goes
// to the current slot, and then no slot is left, so the tool switches off.
TEST_F(StraightLine, AllBoxesCheckedByHandWhileOnLeaveOneLastSegment) {
  form.Click(Ctl::LineToolButton);
  Draw(100, 100, 200, 100);
  ASSERT_EQ(form.tools().lineSlot, 2);
  for (int i = 1; i < 5; ++i) form.Click(SlotBox(i));
  EXPECT_EQ(form.tools().mode, Mode::Line);
  Draw(100, 140, 200, 140);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[1]), (Ends{100, 140, 200, 140}));
  ASSERT_NE(form.tools().mode, Mode::Line);
  EXPECT_EQ(form.tools().lineSlot, 0);
  EXPECT_FALSE(form.ctl(Ctl::LineToolButton).bold);
  for (int i = 2; i < 5; ++i) EXPECT_TRUE(Parked(i)) << i;
}

TEST_F(StraightLine, UncheckingParksTheSegmentKeepingItsHeight) {
  form.Click(Ctl::LineToolButton);
  form.Click(LineColourOption(2));
  Draw(100, 200, 300, 400);
  Draw(150, 250, 350, 450);
  form.Click(Ctl::LineToolButton);  // removing works with the tool off too
  form.Click(SlotBox(0));
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{1000, 200, 1000, 400}));
  EXPECT_EQ(form.overlay().lineSlots[0].color, kBlueRgb);
  EXPECT_TRUE(form.overlay().lineSlots[0].visible);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[1]), (Ends{150, 250, 350, 450}));
  EXPECT_EQ(Boxes(), (std::vector<int>{0, 1, 0, 0, 0}));
}

TEST_F(StraightLine, SwitchingOffAndOnResetsTheColourToBlack) {
  form.Click(Ctl::LineToolButton);
  form.Click(LineColourOption(1));
  ASSERT_EQ(form.tools().lineColour, kGreen);
  form.Click(Ctl::LineToolButton);
  EXPECT_EQ(form.tools().lineColour, kGreen) << "switching off keeps the colour";
  EXPECT_EQ(form.tools().lineSlot, 1) << "switching off keeps the slot";
  form.Click(Ctl::LineToolButton);
  EXPECT_EQ(form.tools().lineColour, kBlack);
  EXPECT_EQ(SelectedOptions(form), std::vector<Ctl>{LineColourOption(3)});
  Draw(100, 100, 200, 100);
  EXPECT_EQ(form.overlay().lineSlots[0].color, kBlackRgb);
}

// A right release while the left button is held finishes the segment there;
// the later left release is ignored.
TEST_F(StraightLine, RightReleaseFinishesTheSegmentDuringALeftDrag) {
  form.Click(Ctl::LineToolButton);
  form.Press(MouseButton::Left, 100, 100);
  form.Move(150, 120);
  form.Press(MouseButton::Right, 160, 130);
  EXPECT_EQ(form.tools().lineDrawing, 1) << "a right press starts and ends nothing";
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 100, 150, 120}));
  form.Release(MouseButton::Right, 170, 140);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 100, 170, 140}));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 0, 0}));

  form.Move(200, 200);
  form.Release(MouseButton::Left, 210, 210);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 100, 170, 140}));
  EXPECT_TRUE(Parked(1));
  EXPECT_EQ(Boxes(), (std::vector<int>{1, 0, 0, 0, 0}));
  EXPECT_EQ(form.tools().lineSlot, 2);
}

// Only the left button starts a segment.
TEST_F(StraightLine, RightAndMiddlePressesStartNoSegment) {
  form.Click(Ctl::LineToolButton);
  for (const MouseButton b : {MouseButton::Right, MouseButton::Middle}) {
    Gesture(form, 100, 100, {{200, 200}}, b);
    EXPECT_TRUE(Parked(0));
    EXPECT_EQ(Boxes(), std::vector<int>(5, 0));
  }
}

TEST_F(StraightLine, InitialScreenRemovesEverySegment) {
  form.Click(Ctl::LineToolButton);
  for (int i = 0; i < 3; ++i) Draw(100, 100 + 40 * i, 300, 110 + 40 * i);
  form.Click(Ctl::ResetButton);
  EXPECT_NE(form.tools().mode, Mode::Line);
  EXPECT_EQ(form.tools().lineSlot, 0);
  EXPECT_FALSE(form.ctl(Ctl::LineToolButton).bold);
  EXPECT_EQ(ColoursEnabled(), kFourOff);
  EXPECT_EQ(Boxes(), std::vector<int>(5, 0));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Parked(i)) << i;
  EXPECT_EQ(form.overlay().lineSlots[2].y1, 180);
  EXPECT_EQ(form.overlay().lineSlots[2].y2, 190);

  form.Click(Ctl::LineToolButton);
  EXPECT_EQ(form.tools().lineSlot, 1);
  Draw(400, 400, 500, 500);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{400, 400, 500, 500}));
}

}  // namespace
}  // namespace lesson::support
