// Start-up and the initial screen: what the window shows after Load and after
// "初期画面" from every mode the user can leave it in.
#include <gtest/gtest.h>

#include <string>

#include "app/form1.h"
#include "app/palette.h"
#include "support/form_helpers.h"
#include "support/raster_helpers.h"

namespace lesson {
namespace {

using formtest::Drag;
using formtest::Observable;

// Each test gets its own form that has just been loaded, which is the state the tests take as the
// initial screen.
class Started : public ::testing::Test {
 protected:
  void SetUp() override { f.Load(); }
  Form1 f;
};

// Exact comparison works because the expected coordinates are whole numbers. The name goes into
// each message, since the same four checks serve many lines.
void ExpectLine(const LineObject& l, double x1, double y1, double x2, double y2, const char* name) {
  EXPECT_EQ(l.x1, x1) << name;
  EXPECT_EQ(l.y1, y1) << name;
  EXPECT_EQ(l.x2, x2) << name;
  EXPECT_EQ(l.y2, y2) << name;
}

// Every placement of the initial screen, checked on a form in that state.
void ExpectInitialPlacements(const Form1& f) {
  EXPECT_EQ(f.ax, 600);
  EXPECT_EQ(f.ay, 150);
  EXPECT_EQ(f.bx, 500);
  EXPECT_EQ(f.by, 500);
  EXPECT_EQ(f.cx, 300);
  EXPECT_EQ(f.cy, 350.0f);

  // Line1(0) and Line1(1) are the horizontals through A at y 150 and through B at y 500. Line1(2)
  // joins A to C and Line1(3) joins C to B, so their ends must agree with the six coordinates
  // above.
  ExpectLine(f.Line1[0], 25, 150, 775, 150, "Line1(0)");
  ExpectLine(f.Line1[1], 25, 500, 775, 500, "Line1(1)");
  ExpectLine(f.Line1[2], 600, 150, 300, 350, "Line1(2)");
  ExpectLine(f.Line1[3], 300, 350, 500, 500, "Line1(3)");
  for (const LineObject& l : f.Line1) {
    EXPECT_TRUE(l.visible);
    EXPECT_EQ(l.width, 4);
    EXPECT_EQ(l.color, (Rgb{0, 0, 0}));
  }

  // A left of -1 means that the left edge is not checked. The visible letters sit at fixed offsets
  // from their points: C at (300, 350) has its letter at 300 - 50 = 250 and 350 - 15 = 335.
  struct LetterPlace {
    int index;
    double left, top;
    bool visible;
    const char* caption;
  };
  // The left edges of Ｄ and Ｅ are the constructions' to set: only their tops here.
  for (const LetterPlace& p : {LetterPlace{0, 590, 115, true, "Ａ"}, LetterPlace{1, 490, 505, true, "Ｂ"},
                               LetterPlace{2, 250, 335, true, "Ｃ"}, LetterPlace{3, -1, 505, false, "Ｄ"},
                               LetterPlace{4, -1, 115, false, "Ｅ"}, LetterPlace{5, 750, 320, false, "Ｆ"}}) {
    const LabelObject& l = f.Label2[p.index];
    SCOPED_TRACE(p.caption);
    EXPECT_EQ(l.caption, p.caption);
    if (p.left >= 0) {
      EXPECT_EQ(l.left, p.left);
    }
    EXPECT_EQ(l.top, p.top);
    EXPECT_EQ(l.visible, p.visible);
  }

  EXPECT_EQ(f.Picture1.left, 750);
  EXPECT_EQ(f.Picture1.top, 114);
  EXPECT_EQ(f.Picture2.left, 750);
  EXPECT_EQ(f.Picture2.top, 474);

  // Two strokes form each arrowhead. They share the tip at x 715 and run back 15 to the left,
  // ending 10 above and 10 below the horizontal, for example at y 140 and 160 around 150.
  ExpectLine(f.Line6[0], 715, 150, 700, 140, "Line6(0)");
  ExpectLine(f.Line6[1], 715, 150, 700, 160, "Line6(1)");
  ExpectLine(f.Line6[2], 715, 500, 700, 490, "Line6(2)");
  ExpectLine(f.Line6[3], 715, 500, 700, 510, "Line6(3)");
  for (const LineObject& l : f.Line6) {
    EXPECT_TRUE(l.visible);
    EXPECT_EQ(l.color, (Rgb{0, 0, 255}));
    EXPECT_EQ(l.width, 2);
  }

  // Both ends at x 1000 put the line to the right of the canvas, which is 806 wide. Only x is
  // checked, because a reset leaves the y values of a line drawn earlier as they were.
  for (const LineObject& l : f.Line4) {
    EXPECT_EQ(l.x1, 1000);
    EXPECT_EQ(l.x2, 1000);
  }
  for (const LineObject& l : f.Line5) EXPECT_FALSE(l.visible);
  EXPECT_FALSE(f.Shape1.visible);
  for (const Ctl c : {Ctl::Command3, Ctl::Command4, Ctl::Command5}) EXPECT_FALSE(f.ctl(c).bold);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(f.ctl(Option1(i)).enabled);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.ctl(Option2(i)).enabled);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.ctl(Check1(i)).value, 0);
  for (const LineObject& l : f.Line2) EXPECT_FALSE(l.visible);
  for (const LineObject& l : f.Line3) EXPECT_FALSE(l.visible);
  EXPECT_EQ(f.memoMode, 0);
  EXPECT_EQ(f.lineMode, 0);
  EXPECT_EQ(f.lineSlot, 0);
  EXPECT_EQ(f.dragTarget, 0);
  EXPECT_EQ(f.gridOn, 0);
  EXPECT_EQ(f.gamen.PenWidth(), 3);
  // The numbers fit the coordinates. From A to C the offsets are 300 and 200, which gives 33.7
  // degrees; from B to C they are 200 and 150, which gives 36.9. Their sum, 70.6, rounds to 71.
  // The leading space is part of the caption.
  EXPECT_EQ(f.ctl(Label5(0)).caption, " 34");
  EXPECT_EQ(f.ctl(Label5(1)).caption, " 37");
  EXPECT_EQ(f.ctl(Label5(2)).caption, " 71");
  for (const LabelObject& l : f.Label8) EXPECT_TRUE(l.visible);
}

// The same helper checks the screen after a reset, so start-up and reset are held to one
// definition of the initial state.
TEST_F(Started, ShowsTheInitialScreen) { ExpectInitialPlacements(f); }

TEST_F(Started, StateAfterStartUp) {
  EXPECT_FALSE(f.caption.empty());
  int selected = 0;
  for (const Control& c : f.controls) selected += c.selected;
  // Exactly one control is selected across both option arrays, and the next check shows that it is
  // Option2(3), although all options are still disabled.
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(f.ctl(Option2(3)).selected);
  EXPECT_FALSE(f.ctl(Option1(0)).selected);
  EXPECT_EQ(f.penColor, 12);
  EXPECT_EQ(f.lineColor, 0);
  EXPECT_EQ(f.angleShown, 0);
  EXPECT_EQ(f.penDown, 0);
  EXPECT_EQ(f.lineDrawing, 0);
  EXPECT_EQ(f.lastX, 0);
  EXPECT_EQ(f.lastY, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(f.ctl(Label3(i)).visible);
    EXPECT_FALSE(f.ctl(Label5(i)).visible);
    EXPECT_FALSE(f.ctl(Label6(i)).visible);
  }
  // Nothing else of the right column is hidden or checked.
  for (const Ctl c : {Ctl::Check2, Ctl::Check3, Check4(0), Check4(1), Check4(2)}) {
    EXPECT_TRUE(f.ctl(c).visible);
    EXPECT_TRUE(f.ctl(c).enabled);
    EXPECT_EQ(f.ctl(c).value, 0);
  }
  EXPECT_FALSE(f.gamen.FillSolid());
  EXPECT_EQ(f.gamen.FillColor(), kRed);
  // With no background picture a reset leaves just the marks on white; the last test covers the
  // case where one has been set.
  EXPECT_FALSE(f.gamen.raster.HasBackground());
}

TEST_F(Started, TheGridIsBuiltHiddenAtItsPlaces) {
  // 26 horizontals at 25 apart reach 25 x 25 = 625 and 33 verticals reach 32 x 25 = 800, which are
  // the far ends of the lines checked below. The sizes are asserted first because the loops would
  // pass on empty containers.
  ASSERT_EQ(f.Line2.size(), 26u);
  ASSERT_EQ(f.Line3.size(), 33u);
  for (std::size_t i = 0; i < f.Line2.size(); ++i) {
    const double y = 25.0 * i;
    // The temporary string lives until the call has returned, so the pointer from c_str() is valid
    // for the whole of ExpectLine.
    ExpectLine(f.Line2[i], 0, y, 800, y, ("Line2(" + std::to_string(i) + ")").c_str());
    EXPECT_EQ(f.Line2[i].color, (Rgb{192, 192, 192}));
    EXPECT_EQ(f.Line2[i].width, 1);
  }
  for (std::size_t i = 0; i < f.Line3.size(); ++i) {
    const double x = 25.0 * i;
    ExpectLine(f.Line3[i], x, 0, x, 625, ("Line3(" + std::to_string(i) + ")").c_str());
    EXPECT_EQ(f.Line3[i].color, (Rgb{192, 192, 192}));
    EXPECT_EQ(f.Line3[i].width, 1);
  }
}

TEST_F(Started, TheRasterHoldsOnlyTheMarks) {
  // White, blue and red only: the temporary black outlines are gone.
  const std::set<rastertest::XY> blue = rastertest::OfColour(f.gamen.raster, kBlue);
  const std::set<rastertest::XY> red = rastertest::OfColour(f.gamen.raster, kRed);
  EXPECT_FALSE(blue.empty());
  EXPECT_FALSE(red.empty());
  // If the three counts add up to the whole raster, no pixel can have a fourth colour. The cast
  // comes before the multiplication so that it is done in size_t.
  EXPECT_EQ(blue.size() + red.size() + rastertest::CountOfColour(f.gamen.raster, kWhite),
            static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight);
  // Blue pixels must lie within 30 of A or B and red ones within 30 of C, so a mark drawn at the
  // wrong corner fails even when the totals are right.
  for (const auto& [x, y] : blue)
    EXPECT_TRUE(std::hypot(x - 600, y - 150) < 30 || std::hypot(x - 500, y - 500) < 30) << x << "," << y;
  for (const auto& [x, y] : red) EXPECT_LT(std::hypot(x - 300, y - 350), 30) << x << "," << y;
}

TEST_F(Started, TheOverlayObjectsLookAsDesigned) {
  const char* const letters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ"};
  const int widths[] = {24, 22, 23, 25, 22, 21};
  for (int i = 0; i < 6; ++i) {
    const LabelObject& l = f.Label2[i];
    EXPECT_EQ(l.caption, letters[i]);
    EXPECT_EQ(l.style.face, Face::PMincho);
    EXPECT_EQ(l.style.points, 21.75);
    EXPECT_TRUE(l.style.bold);
    EXPECT_FALSE(l.opaque);
    EXPECT_EQ(l.fore, (Rgb{0, 0, 0}));
    EXPECT_EQ(l.layoutWidth, widths[i]);
    EXPECT_EQ(l.layoutHeight, 29);
  }
  // In the order a, b, c: the letters take the colours of the marks in the raster, blue at A and B
  // and red at C.
  const Rgb letterColours[] = {{0, 0, 255}, {0, 0, 255}, {255, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.Label8[i].style.face, Face::Kyokasho);
    EXPECT_TRUE(f.Label8[i].style.bold && f.Label8[i].style.italic);
    EXPECT_EQ(f.Label8[i].fore, letterColours[i]);
    EXPECT_FALSE(f.Label8[i].opaque);
  }
  EXPECT_TRUE(f.Label7.opaque);
  EXPECT_EQ(f.Label7.back, (Rgb{255, 255, 255}));
  EXPECT_EQ(f.Label7.caption, "");
  EXPECT_EQ(f.Label7.left, 8);
  EXPECT_EQ(f.Label7.top, 8);
  for (const LineObject& l : f.Line5) {
    EXPECT_EQ(l.color, (Rgb{0, 128, 0}));
    EXPECT_EQ(l.width, 4);
  }
  for (const LineObject& l : f.Line4) {
    EXPECT_EQ(l.color, (Rgb{255, 0, 0}));
    EXPECT_EQ(l.width, 4);
  }
  EXPECT_EQ(f.Picture1.width, 24);
  EXPECT_EQ(f.Picture1.height, 34);
  EXPECT_EQ(f.Picture2.width, 35);
  EXPECT_EQ(f.Picture2.height, 24);
  EXPECT_EQ(f.Shape1.outline, (Rgb{192, 192, 192}));
}

TEST_F(Started, WhatTheResetLeavesAlone) {
  // The line colours are disabled until line mode is on, so without this click the next one would
  // be ignored.
  f.Click(Ctl::Command5);
  f.Click(Option2(2));  // a blue straight line in slot 1
  Drag(f, 100, 120, 300, 140);
  f.Click(Ctl::Check3);
  f.Label7.caption = "名前：はなこ";
  // Comes after the drag, so that 123, 456 is the last position the form has seen before the
  // reset.
  f.MouseMove(123, 456);

  f.Click(Ctl::Command1);
  // The reset only moves the line out of view through x. Its colour and its y values, 120 and 140
  // from the drag, remain in the slot.
  EXPECT_EQ(f.Line4[0].color, (Rgb{0, 0, 255}));
  EXPECT_EQ(f.Line4[0].y1, 120);
  EXPECT_EQ(f.Line4[0].y2, 140);
  EXPECT_EQ(f.Line4[0].x1, 1000);
  EXPECT_TRUE(f.ctl(Option2(2)).selected);
  EXPECT_EQ(f.lineColor, 9);
  EXPECT_EQ(f.ctl(Ctl::Check3).value, 1);
  EXPECT_EQ(f.Label7.caption, "名前：はなこ");
  EXPECT_EQ(f.lastX, 123);
  EXPECT_EQ(f.lastY, 456);
}

// --- "初期画面" -------------------------------------------------------------

// A messy session: every tool used, the figure dragged, boxes checked.
void Mess(Form1& f) {
  // The figure is dragged before any mode is switched on, because in line mode a drag draws a line
  // and in memo mode a stroke.
  Drag(f, 300, 350, 420, 260);  // C
  Drag(f, 600, 150, 650, 150);  // A
  f.Click(Ctl::Check2);
  f.Click(Check4(0));
  f.Click(Ctl::Command4);  // grid
  f.Click(Ctl::Command5);  // line mode: one straight line
  Drag(f, 100, 100, 200, 130);
  f.Click(Ctl::Command3);  // memo mode, thick green pen
  // Has to follow the click on Command3, since the pens ignore clicks until memo mode enables
  // them.
  f.Click(Option1(5));
  Drag(f, 50, 400, 700, 420);
}

TEST_F(Started, TwoResetsEqualOne) {
  Mess(f);
  f.Click(Ctl::Command1);
  const std::string once = Observable(f);
  // Held by value, because the comparison needs the pixels as they were before the second reset.
  const auto pixelsOnce = f.gamen.raster.Pixels();
  f.Click(Ctl::Command1);
  EXPECT_EQ(Observable(f), once);
  EXPECT_EQ(f.gamen.raster.Pixels(), pixelsOnce);
  ExpectInitialPlacements(f);

  // And from the start-up screen a reset changes nothing at all.
  Form1 fresh;
  fresh.Load();
  // Compared only with the same form after its own reset, not with the string from the messy
  // session: checked boxes and the chosen pen survive a reset, so those two may differ while the
  // pixels must not.
  const std::string started = Observable(fresh);
  const auto pixelsStarted = fresh.gamen.raster.Pixels();
  fresh.Click(Ctl::Command1);
  EXPECT_EQ(Observable(fresh), started);
  EXPECT_EQ(fresh.gamen.raster.Pixels(), pixelsStarted);
  EXPECT_EQ(pixelsOnce, pixelsStarted);  // the same marks after any session
}

TEST_F(Started, MemoModeWithStrokesEndsAndTheStrokesGo) {
  const auto initial = f.gamen.raster.Pixels();
  f.Click(Ctl::Command3);
  f.Click(Option1(3));  // the eraser shows its cursor
  ASSERT_TRUE(f.Shape1.visible);
  f.Click(Option1(4));
  Drag(f, 100, 100, 400, 300);
  // Going back to the eraser leaves its cursor showing when the reset comes, so the later check
  // that Shape1 is hidden has something to prove.
  f.Click(Option1(3));
  // Without this guard the comparison after the reset would also pass if the drag had drawn
  // nothing.
  ASSERT_NE(f.gamen.raster.Pixels(), initial);
  ASSERT_EQ(f.memoMode, 1);

  f.Click(Ctl::Command1);
  EXPECT_EQ(f.memoMode, 0);
  EXPECT_FALSE(f.ctl(Ctl::Command3).bold);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(f.ctl(Option1(i)).enabled);
  EXPECT_FALSE(f.Shape1.visible);
  EXPECT_EQ(f.gamen.raster.Pixels(), initial);
  EXPECT_EQ(f.gamen.PenWidth(), 3);  // whatever pen was chosen
  // The choice itself stays, greyed.
  EXPECT_TRUE(f.ctl(Option1(3)).selected);
  // Colour and width part ways here: penColor keeps the eraser's 15 while the canvas width goes
  // from 25 back to 3.
  EXPECT_EQ(f.penColor, 15);
}

TEST_F(Started, GridShownIsHiddenAndOneClickShowsItAgain) {
  f.Click(Ctl::Command4);
  ASSERT_EQ(f.gridOn, 1);
  f.Click(Ctl::Command1);
  EXPECT_EQ(f.gridOn, 0);
  EXPECT_FALSE(f.ctl(Ctl::Command4).bold);
  for (const LineObject& l : f.Line2) EXPECT_FALSE(l.visible);
  for (const LineObject& l : f.Line3) EXPECT_FALSE(l.visible);
  // One click is enough only if the reset cleared gridOn together with the lines. A flag left at 1
  // over hidden lines could turn this click into switching the grid off.
  f.Click(Ctl::Command4);
  EXPECT_EQ(f.gridOn, 1);
  EXPECT_TRUE(f.ctl(Ctl::Command4).bold);
  for (const LineObject& l : f.Line2) EXPECT_TRUE(l.visible);
  for (const LineObject& l : f.Line3) EXPECT_TRUE(l.visible);
}

TEST_F(Started, AShownValueDisplayStaysShownWithTheInitialMeasures) {
  f.Click(Ctl::Check2);
  Drag(f, 300, 350, 700, 350, 40);
  // Makes sure that the drag changed the measure, so that the return to 34 below is the work of
  // the reset.
  ASSERT_NE(f.ctl(Label5(0)).caption, " 34");
  f.Click(Ctl::Command1);
  // Whether the display is shown survives the reset, so flag, box and labels must still agree on
  // shown; only the measures return.
  EXPECT_EQ(f.angleShown, 1);
  EXPECT_EQ(f.ctl(Ctl::Check2).value, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(f.ctl(Label3(i)).visible);
    EXPECT_TRUE(f.ctl(Label5(i)).visible);
    EXPECT_TRUE(f.ctl(Label6(i)).visible);
  }
  EXPECT_EQ(f.ctl(Label5(0)).caption, " 34");
  EXPECT_EQ(f.ctl(Label5(1)).caption, " 37");
  EXPECT_EQ(f.ctl(Label5(2)).caption, " 71");
}

TEST_F(Started, AfterCWasDraggedTheFigureComesBack) {
  const auto initial = f.gamen.raster.Pixels();
  Drag(f, 300, 350, 700, 350, 40);
  ASSERT_EQ(f.cx, 700);
  // The letter follows its point at the usual offset, 700 - 50 = 650, and has to come back along
  // with it.
  ASSERT_EQ(f.Label2[2].left, 650);
  f.Click(Ctl::Command1);
  EXPECT_EQ(f.cx, 300);
  EXPECT_EQ(f.cy, 350.0f);
  EXPECT_EQ(f.Label2[2].left, 250);
  EXPECT_EQ(f.Label2[2].top, 335);
  ExpectLine(f.Line1[2], 600, 150, 300, 350, "Line1(2)");
  ExpectLine(f.Line1[3], 300, 350, 500, 500, "Line1(3)");
  EXPECT_EQ(f.gamen.raster.Pixels(), initial);
}

TEST_F(Started, ChecksOfTheConstructionsAndNonClearStay) {
  f.Click(Check4(0));
  f.Click(Ctl::Check3);
  ASSERT_TRUE(f.Line5[0].visible);
  f.Click(Ctl::Command1);
  EXPECT_EQ(f.ctl(Check4(0)).value, 1);
  EXPECT_EQ(f.ctl(Ctl::Check3).value, 1);
  // After a reset the box and its construction no longer agree: the value stays 1 while the line
  // and its letter are hidden. Code that needs to know what is on screen cannot go by the value
  // alone.
  EXPECT_FALSE(f.Line5[0].visible);
  EXPECT_FALSE(f.Label2[3].visible);
}

TEST_F(Started, AfterABackgroundPictureTheResetShowsItUnderTheMarks) {
  // Taken before any background exists, so every pixel here that is not white belongs to a mark.
  const auto marksOnly = f.gamen.raster.Pixels();
  f.Click(Ctl::Command3);  // a green memo far from the marks, then "printed"
  f.Click(Option1(1));
  Drag(f, 40, 580, 300, 600);
  // From here on the raster as it stands, marks and green stroke together, is the background that
  // a reset brings back.
  f.gamen.SetBackgroundFromRaster();
  const auto picture = f.gamen.raster.Pixels();
  Drag(f, 40, 30, 300, 60);  // a later stroke that is not in the picture

  f.Click(Ctl::Command1);
  const auto& now = f.gamen.raster.Pixels();
  for (int y = 0; y < Raster::kHeight; ++y) {
    for (int x = 0; x < Raster::kWidth; ++x) {
      const std::size_t i = rastertest::At(x, y);
      // The marks where there are marks, the picture everywhere else.
      const std::uint8_t expected = marksOnly[i] != kWhite ? marksOnly[i] : picture[i];
      // Stops at the first wrong pixel instead of reporting each one in the raster.
      ASSERT_EQ(now[i], expected) << x << "," << y;
    }
  }
  // Both points are midpoints of strokes: (40 + 300) / 2 = 170 and (580 + 600) / 2 = 590 for the
  // one in the picture, 170 and 45 for the later one, which must be gone.
  EXPECT_EQ(now[rastertest::At(170, 590)], kGreen);
  EXPECT_EQ(now[rastertest::At(170, 45)], kWhite);
}

}  // namespace
}  // namespace lesson
