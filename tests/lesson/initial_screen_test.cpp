// Start-up and the initial screen: what the window shows after Load and after
// "初期画面" from every mode the user can leave it in.
#include <gtest/gtest.h>

#include <string>

#include "lesson/lesson.h"
#include "raster/palette.h"
#include "support/arrange.h"
#include "support/initial_screen.h"
#include "support/lesson_helpers.h"
#include "support/raster_helpers.h"

namespace lesson {
namespace {

using support::Drag;
using support::kInitialScreen;
using support::Observable;

// GoogleTest builds a new fixture object for each test, so every test here starts from a Lesson of
// its own that has just been loaded and carries nothing over from the one before.
class Started : public ::testing::Test {
 protected:
  void SetUp() override { f.Load(); }
  Lesson f;
};

// Coordinates are compared exactly, without a tolerance. That holds because the places used here
// are whole numbers, which a double stores without rounding. The name goes into the failure text,
// since many lines share these four checks.
void ExpectLine(const LineObject& l, double x1, double y1, double x2, double y2, const char* name) {
  EXPECT_EQ(l.x1, x1) << name;
  EXPECT_EQ(l.y1, y1) << name;
  EXPECT_EQ(l.x2, x2) << name;
  EXPECT_EQ(l.y2, y2) << name;
}

// Every placement of the initial screen, checked on a form in that state.
void ExpectInitialPlacements(const Lesson& f) {
  const support::InitialScreen& s = kInitialScreen;
  // The shared helper answers with a description of what is wrong, or an empty string. The checks
  // that follow repeat the places one by one, so a failure also names the value that differs.
  EXPECT_EQ(support::InitialScreenProblem(f), "");
  EXPECT_EQ(f.figure().a.x, s.ax);
  EXPECT_EQ(f.figure().a.y, s.ay);
  EXPECT_EQ(f.figure().b.x, s.bx);
  EXPECT_EQ(f.figure().b.y, s.by);
  EXPECT_EQ(f.figure().c.x, s.cx);
  EXPECT_EQ(f.figure().c.y, s.cy);

  ExpectLine(f.overlay().lineL, 25, 150, 775, 150, "ℓ");
  ExpectLine(f.overlay().lineM, 25, 500, 775, 500, "m");
  // The ends repeat the vertices: A (600, 150) lies on the upper line at y 150, B (500, 500) on
  // the lower one at y 500, and C (300, 350) is the end both segments share. Moving an initial
  // vertex means changing these numbers too.
  ExpectLine(f.overlay().segmentAC, 600, 150, 300, 350, "AC");
  ExpectLine(f.overlay().segmentCB, 300, 350, 500, 500, "CB");
  // The braced list holds copies of the four objects, which is enough for reading. A change made
  // through l would not reach the overlay.
  for (const LineObject& l : {f.overlay().lineL, f.overlay().lineM, f.overlay().segmentAC, f.overlay().segmentCB}) {
    EXPECT_TRUE(l.visible);
    EXPECT_EQ(l.width, 4);
    EXPECT_EQ(l.color, (Rgb{0, 0, 0}));
  }

  struct LetterPlace {
    int index;
    // A negative left means that the left edge is not compared. The other places follow the
    // vertices: C at (300, 350) has its letter at (250, 335), so 50 to the left and 15 up.
    double left, top;
    bool visible;
    const char* caption;
  };
  // The left edges of Ｄ and Ｅ are the constructions' to set: only their tops here.
  for (const LetterPlace& p : {LetterPlace{0, 590, 115, true, "Ａ"}, LetterPlace{1, 490, 505, true, "Ｂ"},
                               LetterPlace{2, 250, 335, true, "Ｃ"}, LetterPlace{3, -1, 505, false, "Ｄ"},
                               LetterPlace{4, -1, 115, false, "Ｅ"}, LetterPlace{5, 750, 320, false, "Ｆ"}}) {
    const LabelObject& l = f.overlay().VertexLetter(p.index);
    SCOPED_TRACE(p.caption);
    EXPECT_EQ(l.caption, p.caption);
    if (p.left >= 0) {
      EXPECT_EQ(l.left, p.left);
    }
    EXPECT_EQ(l.top, p.top);
    EXPECT_EQ(l.visible, p.visible);
  }

  EXPECT_EQ(f.overlay().pictureL.left, 750);
  EXPECT_EQ(f.overlay().pictureL.top, 114);
  EXPECT_EQ(f.overlay().pictureM.left, 750);
  EXPECT_EQ(f.overlay().pictureM.top, 474);

  // Two strokes form one arrowhead with its tip on the line: from (715, 150) back to (700, 140)
  // and (700, 160). Marks 0 and 1 belong to the upper line, 2 and 3 to the lower one.
  ExpectLine(f.overlay().parallelMarks[0], 715, 150, 700, 140, "arrow 0");
  ExpectLine(f.overlay().parallelMarks[1], 715, 150, 700, 160, "arrow 1");
  ExpectLine(f.overlay().parallelMarks[2], 715, 500, 700, 490, "arrow 2");
  ExpectLine(f.overlay().parallelMarks[3], 715, 500, 700, 510, "arrow 3");
  for (const LineObject& l : f.overlay().parallelMarks) {
    EXPECT_TRUE(l.visible);
    EXPECT_EQ(l.color, (Rgb{0, 0, 255}));
    EXPECT_EQ(l.width, 2);
  }

  // An unused line slot is parked by its x alone. Its y values are left out on purpose, because a
  // reset keeps those of the last line drawn there, as WhatTheResetLeavesAlone shows.
  for (const LineObject& l : f.overlay().lineSlots) {
    EXPECT_EQ(l.x1, s.parkedX);
    EXPECT_EQ(l.x2, s.parkedX);
  }
  for (const LineObject& l : {f.overlay().constructionD, f.overlay().constructionE, f.overlay().constructionF})
    EXPECT_FALSE(l.visible);
  EXPECT_FALSE(f.overlay().eraserCursor.visible);
  for (const Ctl c : {Ctl::MemoButton, Ctl::GridButton, Ctl::LineToolButton}) EXPECT_FALSE(f.ctl(c).bold);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(f.ctl(PenOption(i)).enabled);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(f.ctl(LineColourOption(i)).enabled);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f.ctl(SlotBox(i)).checked, 0);
  for (const LineObject& l : f.overlay().gridRows) EXPECT_FALSE(l.visible);
  for (const LineObject& l : f.overlay().gridColumns) EXPECT_FALSE(l.visible);
  // The mode is only required to be neither Memo nor Line, so this helper fits both start-up and a
  // reset, whichever remaining value the tools hold.
  EXPECT_NE(f.tools().mode, Mode::Memo);
  EXPECT_NE(f.tools().mode, Mode::Line);
  EXPECT_EQ(f.tools().lineSlot, 0);
  EXPECT_EQ(f.tools().dragTarget, Vertex::None);
  EXPECT_EQ(f.tools().gridOn, 0);
  EXPECT_EQ(f.tools().penWidth, s.penWidth);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.ctl(MeasureLabel(i)).caption, s.measures[static_cast<std::size_t>(i)]) << i;
  for (const LabelObject& l : {f.overlay().markLetterA, f.overlay().markLetterB, f.overlay().markLetterC})
    EXPECT_TRUE(l.visible);
}

TEST_F(Started, ShowsTheInitialScreen) { ExpectInitialPlacements(f); }

TEST_F(Started, StateAfterStartUp) {
  EXPECT_FALSE(f.title().empty());
  int selected = 0;
  // Exactly one option among all controls is selected, and the next check says which. No pen
  // option is selected, although penColour already has a value.
  for (const ControlState& c : f.controls().States()) selected += c.selected;
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(f.ctl(LineColourOption(3)).selected);
  EXPECT_FALSE(f.ctl(PenOption(0)).selected);
  EXPECT_EQ(f.tools().penColour, 12);
  EXPECT_EQ(f.tools().lineColour, 0);
  EXPECT_EQ(f.measuresShown(), 0);
  EXPECT_EQ(f.tools().penDown, 0);
  EXPECT_EQ(f.tools().lineDrawing, 0);
  EXPECT_EQ(f.pointer().x, 0);
  EXPECT_EQ(f.pointer().y, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(f.ctl(AngleName(i)).visible);
    EXPECT_FALSE(f.ctl(MeasureLabel(i)).visible);
    EXPECT_FALSE(f.ctl(DegreeLabel(i)).visible);
  }
  // Nothing else of the right column is hidden or checked.
  for (const Ctl c : {Ctl::MeasuresBox, Ctl::NonClearBox, ConstructionBox(0), ConstructionBox(1), ConstructionBox(2)}) {
    EXPECT_TRUE(f.ctl(c).visible);
    EXPECT_TRUE(f.ctl(c).enabled);
    EXPECT_EQ(f.ctl(c).checked, 0);
  }
  // No background exists until a print takes one, so a redraw at this point has plain white under
  // the marks.
  EXPECT_FALSE(f.raster().HasBackground());
}

TEST_F(Started, TheGridIsBuiltHiddenAtItsPlaces) {
  // Both border lines count: 26 rows at a spacing of 25 run from 0 to 25 * 25 = 625, and 33
  // columns run from 0 to 32 * 25 = 800. These are also the lengths of the crossing lines.
  ASSERT_EQ(f.overlay().gridRows.size(), 26u);
  ASSERT_EQ(f.overlay().gridColumns.size(), 33u);
  for (std::size_t i = 0; i < f.overlay().gridRows.size(); ++i) {
    const double y = 25.0 * i;
    // The temporary string behind c_str() lives until the call has returned, so the pointer stays
    // valid for as long as ExpectLine uses it.
    ExpectLine(f.overlay().gridRows[i], 0, y, 800, y, ("Line2(" + std::to_string(i) + ")").c_str());
    EXPECT_EQ(f.overlay().gridRows[i].color, (Rgb{192, 192, 192}));
    EXPECT_EQ(f.overlay().gridRows[i].width, 1);
  }
  for (std::size_t i = 0; i < f.overlay().gridColumns.size(); ++i) {
    const double x = 25.0 * i;
    ExpectLine(f.overlay().gridColumns[i], x, 0, x, 625, ("Line3(" + std::to_string(i) + ")").c_str());
    EXPECT_EQ(f.overlay().gridColumns[i].color, (Rgb{192, 192, 192}));
    EXPECT_EQ(f.overlay().gridColumns[i].width, 1);
  }
}

TEST_F(Started, TheRasterHoldsOnlyTheMarks) {
  // White, blue and red only: the temporary black outlines are gone.
  const std::set<support::XY> blue = support::OfColour(f.raster(), kBlue);
  const std::set<support::XY> red = support::OfColour(f.raster(), kRed);
  EXPECT_FALSE(blue.empty());
  EXPECT_FALSE(red.empty());
  // The three counts must add up to the whole canvas, so a single pixel of another colour makes
  // the sum too small. This also shows that the black lines of the figure are overlay objects and
  // are not painted into the raster.
  EXPECT_EQ(blue.size() + red.size() + support::CountColour(f.raster(), kWhite),
            static_cast<std::size_t>(fig::kCanvasWidth) * fig::kCanvasHeight);
  // Blue pixels must lie within 30 of A or B, and red ones within 30 of C. A mark drawn at the
  // wrong vertex fails here even if the colour counts are right.
  for (const auto& [x, y] : blue)
    EXPECT_TRUE(std::hypot(x - 600, y - 150) < 30 || std::hypot(x - 500, y - 500) < 30) << x << "," << y;
  for (const auto& [x, y] : red) EXPECT_LT(std::hypot(x - 300, y - 350), 30) << x << "," << y;
}

TEST_F(Started, TheOverlayObjectsLookAsDesigned) {
  const char* const letters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ"};
  const int widths[] = {24, 22, 23, 25, 22, 21};
  for (int i = 0; i < 6; ++i) {
    const LabelObject& l = f.overlay().VertexLetter(i);
    EXPECT_EQ(l.caption, letters[i]);
    EXPECT_EQ(l.style.face, Face::PMincho);
    // 21.75 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(l.style.points, 21.75);
    EXPECT_TRUE(l.style.bold);
    EXPECT_FALSE(l.opaque);
    EXPECT_EQ(l.fore, (Rgb{0, 0, 0}));
    // Each letter has a layout width of its own, while the height of 29 is common to all six.
    EXPECT_EQ(l.layoutWidth, widths[i]);
    EXPECT_EQ(l.layoutHeight, 29);
  }
  const Rgb letterColours[] = {{0, 0, 255}, {0, 0, 255}, {255, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.overlay().MarkLetter(i).style.face, Face::Kyokasho);
    EXPECT_TRUE(f.overlay().MarkLetter(i).style.bold && f.overlay().MarkLetter(i).style.italic);
    EXPECT_EQ(f.overlay().MarkLetter(i).fore, letterColours[i]);
    EXPECT_FALSE(f.overlay().MarkLetter(i).opaque);
  }
  EXPECT_TRUE(f.overlay().nameLabel.opaque);
  EXPECT_EQ(f.overlay().nameLabel.back, (Rgb{255, 255, 255}));
  EXPECT_EQ(f.overlay().nameLabel.caption, "");
  EXPECT_EQ(f.overlay().nameLabel.left, 8);
  EXPECT_EQ(f.overlay().nameLabel.top, 8);
  // The construction lines are still hidden at this point. Their colour and width must be set
  // already, not only when a box is checked.
  for (const LineObject& l : {f.overlay().constructionD, f.overlay().constructionE, f.overlay().constructionF}) {
    EXPECT_EQ(l.color, (Rgb{0, 128, 0}));
    EXPECT_EQ(l.width, 4);
  }
  for (const LineObject& l : f.overlay().lineSlots) {
    EXPECT_EQ(l.color, (Rgb{255, 0, 0}));
    EXPECT_EQ(l.width, 4);
  }
  EXPECT_EQ(f.overlay().pictureL.width, 24);
  EXPECT_EQ(f.overlay().pictureL.height, 34);
  EXPECT_EQ(f.overlay().pictureM.width, 35);
  EXPECT_EQ(f.overlay().pictureM.height, 24);
  EXPECT_EQ(f.overlay().eraserCursor.outline, (Rgb{192, 192, 192}));
}

TEST_F(Started, WhatTheResetLeavesAlone) {
  // The line colour options are disabled outside line mode, so the tool is chosen before the
  // colour.
  f.Click(Ctl::LineToolButton);
  f.Click(LineColourOption(2));  // a blue straight line in slot 1
  Drag(f, 100, 120, 300, 140);
  f.Click(Ctl::NonClearBox);
  support::SetNameCaption(f, "名前：はなこ");
  // This move puts the pointer at a place that nothing else in the test uses, so finding 123 and
  // 456 after the reset shows that the reset did not touch it.
  f.Move(123, 456);

  f.Click(Ctl::ResetButton);
  EXPECT_EQ(f.overlay().lineSlots[0].color, (Rgb{0, 0, 255}));
  // The reset moves only the x values of the slot, from 100 and 300 to 1000, past the grid's right
  // edge at 800. The heights 120 and 140 and the blue colour remain.
  EXPECT_EQ(f.overlay().lineSlots[0].y1, 120);
  EXPECT_EQ(f.overlay().lineSlots[0].y2, 140);
  EXPECT_EQ(f.overlay().lineSlots[0].x1, 1000);
  EXPECT_TRUE(f.ctl(LineColourOption(2)).selected);
  EXPECT_EQ(f.tools().lineColour, 9);
  EXPECT_EQ(f.ctl(Ctl::NonClearBox).checked, 1);
  EXPECT_EQ(f.overlay().nameLabel.caption, "名前：はなこ");
  EXPECT_EQ(f.pointer().x, 123);
  EXPECT_EQ(f.pointer().y, 456);
}

// --- "初期画面" -------------------------------------------------------------

// A messy session: every tool used, the figure dragged, boxes checked.
void Mess(Lesson& f) {
  // The vertices are dragged first, because in line or memo mode a drag draws instead. Each drag
  // has to start where its vertex lies at that moment, here the initial place.
  Drag(f, 300, 350, 420, 260);  // C
  Drag(f, 600, 150, 650, 150);  // A
  f.Click(Ctl::MeasuresBox);
  f.Click(ConstructionBox(0));
  f.Click(Ctl::GridButton);      // grid
  f.Click(Ctl::LineToolButton);  // line mode: one straight line
  Drag(f, 100, 100, 200, 130);
  // Memo mode is entered straight from line mode and is still on when the function returns, so the
  // caller's reset has to end a mode as well as restore the figure.
  f.Click(Ctl::MemoButton);  // memo mode, thick green pen
  f.Click(PenOption(5));
  Drag(f, 50, 400, 700, 420);
}

TEST_F(Started, TwoResetsEqualOne) {
  Mess(f);
  f.Click(Ctl::ResetButton);
  const std::string once = Observable(f);
  // auto without a reference makes a copy, which the next reset cannot alter. The same holds for
  // the other pixel snapshots taken before a change.
  const auto pixelsOnce = f.raster().Pixels();
  f.Click(Ctl::ResetButton);
  EXPECT_EQ(Observable(f), once);
  EXPECT_EQ(f.raster().Pixels(), pixelsOnce);
  ExpectInitialPlacements(f);

  // And from the start-up screen a reset changes nothing at all.
  Lesson fresh;
  fresh.Load();
  const std::string started = Observable(fresh);
  const auto pixelsStarted = fresh.raster().Pixels();
  fresh.Click(Ctl::ResetButton);
  EXPECT_EQ(Observable(fresh), started);
  EXPECT_EQ(fresh.raster().Pixels(), pixelsStarted);
  // Only the pixels are compared across the two lessons. The observable texts may differ, since a
  // reset keeps the checks that the messy session set.
  EXPECT_EQ(pixelsOnce, pixelsStarted);  // the same marks after any session
}

TEST_F(Started, MemoModeWithStrokesEndsAndTheStrokesGo) {
  const auto initial = f.raster().Pixels();
  f.Click(Ctl::MemoButton);
  f.Click(PenOption(3));  // the eraser shows its cursor
  ASSERT_TRUE(f.overlay().eraserCursor.visible);
  f.Click(PenOption(4));
  Drag(f, 100, 100, 400, 300);
  // The eraser is chosen again after the stroke, so its cursor is showing when the reset comes and
  // the check that it disappears has something to prove.
  f.Click(PenOption(3));
  // Without this check, a drag that drew nothing would let the later comparison with the initial
  // raster pass for no reason.
  ASSERT_NE(f.raster().Pixels(), initial);
  ASSERT_EQ(f.tools().mode, Mode::Memo);

  f.Click(Ctl::ResetButton);
  EXPECT_NE(f.tools().mode, Mode::Memo);
  EXPECT_FALSE(f.ctl(Ctl::MemoButton).bold);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(f.ctl(PenOption(i)).enabled);
  EXPECT_FALSE(f.overlay().eraserCursor.visible);
  EXPECT_EQ(f.raster().Pixels(), initial);
  EXPECT_EQ(f.tools().penWidth, 3);  // whatever pen was chosen
  // The choice itself stays, greyed.
  EXPECT_TRUE(f.ctl(PenOption(3)).selected);
  EXPECT_EQ(f.tools().penColour, 15);
}

TEST_F(Started, GridShownIsHiddenAndOneClickShowsItAgain) {
  f.Click(Ctl::GridButton);
  ASSERT_EQ(f.tools().gridOn, 1);
  f.Click(Ctl::ResetButton);
  EXPECT_EQ(f.tools().gridOn, 0);
  EXPECT_FALSE(f.ctl(Ctl::GridButton).bold);
  for (const LineObject& l : f.overlay().gridRows) EXPECT_FALSE(l.visible);
  for (const LineObject& l : f.overlay().gridColumns) EXPECT_FALSE(l.visible);
  // A single click must be enough, so the reset has to clear gridOn together with the lines and
  // the bold button. State and display must not drift apart.
  f.Click(Ctl::GridButton);
  EXPECT_EQ(f.tools().gridOn, 1);
  EXPECT_TRUE(f.ctl(Ctl::GridButton).bold);
  for (const LineObject& l : f.overlay().gridRows) EXPECT_TRUE(l.visible);
  for (const LineObject& l : f.overlay().gridColumns) EXPECT_TRUE(l.visible);
}

TEST_F(Started, AShownValueDisplayStaysShownWithTheInitialMeasures) {
  f.Click(Ctl::MeasuresBox);
  Drag(f, 300, 350, 700, 350, 40);
  // Makes sure that the drag changed the angle, so that " 34" after the reset is a restored value
  // and not one that was never updated.
  ASSERT_NE(f.ctl(MeasureLabel(0)).caption, " 34");
  f.Click(Ctl::ResetButton);
  EXPECT_EQ(f.measuresShown(), 1);
  EXPECT_EQ(f.ctl(Ctl::MeasuresBox).checked, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(f.ctl(AngleName(i)).visible);
    EXPECT_TRUE(f.ctl(MeasureLabel(i)).visible);
    EXPECT_TRUE(f.ctl(DegreeLabel(i)).visible);
  }
  // The captions are padded to three characters. At A the segment falls 200 over 300, which is
  // 33.7 degrees; at B it rises 150 over 200, which is 36.9. The angle at C is their sum, 70.6,
  // shown as 71.
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, " 34");
  EXPECT_EQ(f.ctl(MeasureLabel(1)).caption, " 37");
  EXPECT_EQ(f.ctl(MeasureLabel(2)).caption, " 71");
}

TEST_F(Started, AfterCWasDraggedTheFigureComesBack) {
  const auto initial = f.raster().Pixels();
  Drag(f, 300, 350, 700, 350, 40);
  ASSERT_EQ(f.figure().c.x, 700);
  // The letter keeps its distance of 50 to the left of C: 700 - 50 = 650, and 300 - 50 = 250 after
  // the reset.
  ASSERT_EQ(f.overlay().letterC.left, 650);
  f.Click(Ctl::ResetButton);
  EXPECT_EQ(f.figure().c.x, 300);
  EXPECT_EQ(f.figure().c.y, 350.0f);
  EXPECT_EQ(f.overlay().letterC.left, 250);
  EXPECT_EQ(f.overlay().letterC.top, 335);
  ExpectLine(f.overlay().segmentAC, 600, 150, 300, 350, "AC");
  ExpectLine(f.overlay().segmentCB, 300, 350, 500, 500, "CB");
  EXPECT_EQ(f.raster().Pixels(), initial);
}

TEST_F(Started, ChecksOfTheConstructionsAndNonClearStay) {
  f.Click(ConstructionBox(0));
  f.Click(Ctl::NonClearBox);
  ASSERT_TRUE(f.overlay().constructionD.visible);
  f.Click(Ctl::ResetButton);
  // The box stays checked although its line and letter are hidden, so after a reset the check
  // alone does not tell whether a construction is on the screen.
  EXPECT_EQ(f.ctl(ConstructionBox(0)).checked, 1);
  EXPECT_EQ(f.ctl(Ctl::NonClearBox).checked, 1);
  EXPECT_FALSE(f.overlay().constructionD.visible);
  EXPECT_FALSE(f.overlay().letterD.visible);
}

TEST_F(Started, AfterABackgroundPictureTheResetShowsItUnderTheMarks) {
  const auto marksOnly = f.raster().Pixels();
  f.Click(Ctl::MemoButton);  // a green memo far from the marks, then "printed"
  f.Click(PenOption(1));
  Drag(f, 40, 580, 300, 600);
  // This lesson has no platform, so the print button would do nothing. The background is therefore
  // taken directly from the canvas, with the memo and the marks in it.
  support::CanvasOf(f).raster.SetBackgroundFromRaster();
  const auto picture = f.raster().Pixels();
  Drag(f, 40, 30, 300, 60);  // a later stroke that is not in the picture

  f.Click(Ctl::ResetButton);
  // A reference is enough here, because nothing draws after the reset.
  const auto& now = f.raster().Pixels();
  for (int y = 0; y < fig::kCanvasHeight; ++y) {
    for (int x = 0; x < fig::kCanvasWidth; ++x) {
      const std::size_t i = support::At(x, y);
      // The marks where there are marks, the picture everywhere else.
      const std::uint8_t expected = marksOnly[i] != kWhite ? marksOnly[i] : picture[i];
      // ASSERT stops at the first wrong pixel, where EXPECT could report every pixel of the
      // canvas.
      ASSERT_EQ(now[i], expected) << x << "," << y;
    }
  }
  // Both points are the middles of their strokes: (40, 580) to (300, 600) gives (170, 590), which
  // was in the picture, and (40, 30) to (300, 60) gives (170, 45), which was drawn later and must
  // be gone.
  EXPECT_EQ(now[support::At(170, 590)], kGreen);
  EXPECT_EQ(now[support::At(170, 45)], kWhite);
}

}  // namespace
}  // namespace lesson
