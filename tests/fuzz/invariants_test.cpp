// The fuzzer is only as good as its rules: each rule must pass on the states
// the lesson reaches and fail on a state that breaks it. Each case breaks one
// thing in a started window, as a fault in the core would, and expects the
// rule that names it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fuzz/invariants.h"
#include "raster/palette.h"
#include "support/arrange.h"

namespace lesson::fuzz {
namespace {

// Passing runs guard against rules that are too strict. CheckState runs after each stage, while
// the raster checks are chosen by what the preceding events painted.
TEST(FuzzRules, HoldAfterStartUpAndAfterTheUsualGestures) {
  Lesson f;
  f.Load();
  EXPECT_EQ(CheckState(f, true), "");
  EXPECT_EQ(CheckRasterFull(f), "");
  EXPECT_EQ(CheckCleanMarks(f), "");

  // A drag of C, the constructions and the value display, a memo stroke.
  f.Click(Ctl::MeasuresBox);
  // The boxes are ticked before the drag, so C moves while the constructions and the values are
  // shown and they have to follow it.
  f.Click(ConstructionBox(0));
  f.Click(ConstructionBox(2));
  // The press lands on C's starting point. Twenty steps of (7, -3) bring the pointer to (440,
  // 290), the release point, and stay inside C's limits.
  f.Press(MouseButton::Left, 300, 350);
  for (int i = 1; i <= 20; ++i) f.Move(300 + 7 * i, 350 - 3 * i);
  f.Release(MouseButton::Left, 440, 290);
  EXPECT_EQ(CheckState(f, true), "");
  // This has to come before the memo stroke: a drag step clears and repaints the raster, but a
  // stroke leaves red pixels outside the sector of c.
  EXPECT_EQ(CheckCleanMarks(f), "");
  // From here only the palette rule can be asked of the raster, since the stroke stays on it.
  f.Click(Ctl::MemoButton);
  f.Press(MouseButton::Left, 100, 100);
  f.Move(200, 140);
  f.Release(MouseButton::Left, 200, 140);
  EXPECT_EQ(CheckState(f, true), "");
  EXPECT_EQ(CheckRasterFull(f), "");
}

// One row of the table below: breakIt edits a freshly loaded lesson, and what becomes the readable
// parameter in test output.
struct Breakage {
  const char* what;
  std::function<void(Lesson&)> breakIt;
  const char* expected;  // part of the message of the rule that must fail
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const Breakage& b, std::ostream* os) { *os << b.what; }

class FuzzRuleFails : public ::testing::TestWithParam<Breakage> {};

// CheckState reports only the first broken rule, so a case also fails when its change trips an
// earlier rule with another message. An empty result fails too, as the expected text is not found
// in it.
TEST_P(FuzzRuleFails, WhenTheStateBreaksIt) {
  Lesson f;
  f.Load();
  GetParam().breakIt(f);
  const std::string problem = CheckState(f, true);
  EXPECT_NE(problem.find(GetParam().expected), std::string::npos) << "got: \"" << problem << "\"";
}

// The cases write through TestArrangement, past the lesson's own updates, so nothing else follows
// the change. Limit cases sit just outside: x = 80 for A and x = 60 for C are excluded bounds,
// while y = 500 is still allowed for C, hence 500.5.
std::vector<Breakage> Breakages() {
  return {
      {"A off ℓ", [](Lesson& f) { TestArrangement::FigureOf(f).a.y = 151; }, "A or B left its line"},
      {"A at its left limit", [](Lesson& f) { TestArrangement::FigureOf(f).a.x = 80; }, "ax out of"},
      {"C below m", [](Lesson& f) { TestArrangement::FigureOf(f).c.y = 500.5f; }, "cy out of"},
      {"C at x = 60", [](Lesson& f) { TestArrangement::FigureOf(f).c.x = 60; }, "cx out of"},
      {"segment AC behind C", [](Lesson& f) { TestArrangement::OverlayOf(f).segmentAC.x2 += 1; }, "segment AC"},
      {"segment CB not at B", [](Lesson& f) { TestArrangement::OverlayOf(f).segmentCB.x2 -= 1; }, "segment CB"},
      {"letter C a pixel off", [](Lesson& f) { TestArrangement::OverlayOf(f).letterC.top += 1; }, "letter Ｃ"},
      {"letter A a pixel off", [](Lesson& f) { TestArrangement::OverlayOf(f).letterA.left += 1; }, "letter Ａ"},
      {"a mode that is none of the three", [](Lesson& f) { TestArrangement::ToolsOf(f).mode = static_cast<Mode>(3); },
       "none of figure"},
      {"line mode with no slot",
       [](Lesson& f) {
         // Line mode has to be on first, because the slot number counts from 1 only while a slot
         // is in use.
         f.Click(Ctl::LineToolButton);
         TestArrangement::ToolsOf(f).lineSlot = 0;
       },
       "lineSlot 0"},
      {"two option buttons selected", [](Lesson& f) { TestArrangement::ControlOf(f, PenOption(2)).selected = true; },
       "2 of the twelve"},
      {"c not a + b",
       [](Lesson& f) {
         // Caption and stored measure change together, so they still agree and only the sum is
         // wrong.
         TestArrangement::ControlOf(f, MeasureLabel(2)).caption = " 70";
         TestArrangement::FigureOf(f).measures.c = 70;
       },
       "is not a + b"},
      {"caption not the measure", [](Lesson& f) { TestArrangement::ControlOf(f, MeasureLabel(1)).caption = " 38"; },
       "are not the measures"},
      {"measure without its blank", [](Lesson& f) { TestArrangement::ControlOf(f, MeasureLabel(0)).caption = "34"; },
       "a blank and digits"},
      {"pen width 1 left by the marks", [](Lesson& f) { TestArrangement::ToolsOf(f).penWidth = 1; }, "pen width 1"},
      {"memo caption bold with memo off", [](Lesson& f) { TestArrangement::ControlOf(f, Ctl::MemoButton).bold = true; },
       "メモ"},
      {"pen buttons enabled with memo off",
       [](Lesson& f) { TestArrangement::ControlOf(f, PenOption(5)).enabled = true; }, "pen option 5"},
      {"eraser cursor shown with memo off",
       [](Lesson& f) { TestArrangement::OverlayOf(f).eraserCursor.visible = true; }, "eraser cursor"},
      {"a free slot not parked", [](Lesson& f) { TestArrangement::OverlayOf(f).lineSlots[2].x1 = 300; }, "free slot 3"},
      {"one grid line shown", [](Lesson& f) { TestArrangement::OverlayOf(f).gridRows[4].visible = true; }, "grid row"},
      {"letter a hidden while a is marked",
       [](Lesson& f) { TestArrangement::OverlayOf(f).markLetterA.visible = false; }, "letter ａ"},
      {"letter c off the bisector", [](Lesson& f) { TestArrangement::OverlayOf(f).markLetterC.left += 2; },
       "letter ｃ"},
      {"value display half shown", [](Lesson& f) { TestArrangement::ControlOf(f, MeasureLabel(1)).visible = true; },
       "value display"},
      {"direction of 360", [](Lesson& f) { TestArrangement::FigureOf(f).dirCA = 360; }, "dirCA"},
      {"D shown but stale",
       [](Lesson& f) {
         // The click shows D in its current place, so the shift alone makes it stale.
         f.Click(ConstructionBox(0));
         TestArrangement::OverlayOf(f).constructionD.x2 += 5;
       },
       "D not current"},
      {"F shown off C",
       [](Lesson& f) {
         // Both ends go to y = 300 while C is still at y = 350.
         f.Click(ConstructionBox(2));
         TestArrangement::OverlayOf(f).constructionF.y1 = TestArrangement::OverlayOf(f).constructionF.y2 = 300;
       },
       "F not current"},
  };
}

// Each row becomes a test of its own, numbered by its position in the list.
INSTANTIATE_TEST_SUITE_P(Each, FuzzRuleFails, ::testing::ValuesIn(Breakages()));

TEST(FuzzRules, RasterRulesFailOnStrayPixels) {
  Lesson f;
  f.Load();
  // A colour outside the palette, anywhere.
  TestArrangement::CanvasOf(f).raster.FillSpan(600, 790, 790, 3);
  // FillSpan takes the row first and includes both end columns, whereas the message gives x before
  // y.
  EXPECT_NE(CheckRasterFull(f).find("(790, 600) holds 3"), std::string::npos);

  // Blue far from A and B, and red beside the sector of c.
  Lesson g;
  // A new lesson per case keeps the earlier stray pixel from being the one reported.
  g.Load();
  TestArrangement::CanvasOf(g).raster.FillSpan(400, 700, 700, kBlue);
  EXPECT_NE(CheckCleanMarks(g).find("(700, 400) is 9"), std::string::npos);
  Lesson h;
  h.Load();
  // C (300, 350) opens towards A (upper right) and B (lower right): left of C is outside.
  TestArrangement::CanvasOf(h).raster.FillSpan(350, 280, 280, kRed);
  // The pixel is 20 left of C, within the radius of 30, so only the sector test can reject it.
  EXPECT_NE(CheckCleanMarks(h).find("(280, 350) is 12"), std::string::npos);
}

}  // namespace
}  // namespace lesson::fuzz
