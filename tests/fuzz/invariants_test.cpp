// The fuzzer is only as good as its rules: each rule must pass on the states
// the lesson reaches and fail on a state that breaks it. Each case breaks one
// thing in a started window, as a fault in the core would, and expects the
// rule that names it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/palette.h"
#include "fuzz/invariants.h"

namespace lesson::fuzz {
namespace {

TEST(FuzzRules, HoldAfterStartUpAndAfterTheUsualGestures) {
  Form1 f;
  f.Load();
  EXPECT_EQ(CheckState(f, true), "");
  EXPECT_EQ(CheckRasterFull(f), "");
  EXPECT_EQ(CheckCleanMarks(f), "");

  // A drag of C, the constructions and the value display, a memo stroke.
  f.Click(Ctl::Check2);
  f.Click(Check4(0));
  f.Click(Check4(2));
  f.MouseDown(MouseButton::Left, 300, 350);
  for (int i = 1; i <= 20; ++i) f.MouseMove(300 + 7 * i, 350 - 3 * i);
  f.MouseUp(MouseButton::Left, 440, 290);
  EXPECT_EQ(CheckState(f, true), "");
  EXPECT_EQ(CheckCleanMarks(f), "");
  f.Click(Ctl::Command3);
  f.MouseDown(MouseButton::Left, 100, 100);
  f.MouseMove(200, 140);
  f.MouseUp(MouseButton::Left, 200, 140);
  EXPECT_EQ(CheckState(f, true), "");
  EXPECT_EQ(CheckRasterFull(f), "");
}

struct Breakage {
  const char* what;
  std::function<void(Form1&)> breakIt;
  const char* expected;  // part of the message of the rule that must fail
};

void PrintTo(const Breakage& b, std::ostream* os) { *os << b.what; }

class FuzzRuleFails : public ::testing::TestWithParam<Breakage> {};

TEST_P(FuzzRuleFails, WhenTheStateBreaksIt) {
  Form1 f;
  f.Load();
  GetParam().breakIt(f);
  const std::string problem = CheckState(f, true);
  EXPECT_NE(problem.find(GetParam().expected), std::string::npos) << "got: \"" << problem << "\"";
}

std::vector<Breakage> Breakages() {
  return {
      {"A off ℓ", [](Form1& f) { f.ay = 151; }, "A or B left its line"},
      {"A at its left limit", [](Form1& f) { f.ax = 80; }, "ax out of"},
      {"C below m", [](Form1& f) { f.cy = 500.5f; }, "cy out of"},
      {"C at x = 60", [](Form1& f) { f.cx = 60; }, "cx out of"},
      {"segment AC behind C", [](Form1& f) { f.Line1[2].x2 += 1; }, "Line1(2)"},
      {"segment CB not at B", [](Form1& f) { f.Line1[3].x2 -= 1; }, "Line1(3)"},
      {"letter C a pixel off", [](Form1& f) { f.Label2[2].top += 1; }, "letter Ｃ"},
      {"letter A a pixel off", [](Form1& f) { f.Label2[0].left += 1; }, "letter Ａ"},
      {"both modes on", [](Form1& f) { f.memoMode = f.lineMode = 1; }, "both on"},
      {"line mode with no slot",
       [](Form1& f) {
         f.Click(Ctl::Command5);
         f.lineSlot = 0;
       },
       "lineSlot 0"},
      {"two option buttons selected", [](Form1& f) { f.ctl(Option1(2)).selected = true; }, "2 of the twelve"},
      {"c not a + b", [](Form1& f) { f.ctl(Label5(2)).caption = " 70"; }, "is not a + b"},
      {"measure without its blank", [](Form1& f) { f.ctl(Label5(0)).caption = "34"; }, "a blank and digits"},
      {"pen width 1 left by the marks", [](Form1& f) { f.tools.penWidth = 1; }, "pen width 1"},
      {"fill mode left solid", [](Form1& f) { f.gamen.SetFillSolid(true); }, "fill mode"},
      {"memo caption bold with memo off", [](Form1& f) { f.ctl(Ctl::Command3).bold = true; }, "メモ"},
      {"pen buttons enabled with memo off", [](Form1& f) { f.ctl(Option1(5)).enabled = true; }, "Option1(5)"},
      {"eraser cursor shown with memo off", [](Form1& f) { f.Shape1.visible = true; }, "eraser cursor"},
      {"a free slot not parked", [](Form1& f) { f.Line4[2].x1 = 300; }, "free slot 3"},
      {"one grid line shown", [](Form1& f) { f.Line2[4].visible = true; }, "grid row"},
      {"letter a hidden while a is marked", [](Form1& f) { f.Label8[0].visible = false; }, "letter ａ"},
      {"letter c off the bisector", [](Form1& f) { f.Label8[2].left += 2; }, "letter ｃ"},
      {"value display half shown", [](Form1& f) { f.ctl(Label5(1)).visible = true; }, "value display"},
      {"direction of 360", [](Form1& f) { f.dirCA = 360; }, "dirCA"},
      {"D shown but stale",
       [](Form1& f) {
         f.Click(Check4(0));
         f.Line5[0].x2 += 5;
       },
       "D not current"},
      {"F shown off C",
       [](Form1& f) {
         f.Click(Check4(2));
         f.Line5[2].y1 = f.Line5[2].y2 = 300;
       },
       "F not current"},
  };
}

INSTANTIATE_TEST_SUITE_P(Each, FuzzRuleFails, ::testing::ValuesIn(Breakages()));

TEST(FuzzRules, RasterRulesFailOnStrayPixels) {
  Form1 f;
  f.Load();
  // A colour outside the palette, anywhere.
  f.gamen.raster.FillSpan(600, 790, 790, 3);
  EXPECT_NE(CheckRasterFull(f).find("(790, 600) holds 3"), std::string::npos);

  // Blue far from A and B, and red beside the sector of c.
  Form1 g;
  g.Load();
  g.gamen.raster.FillSpan(400, 700, 700, kBlue);
  EXPECT_NE(CheckCleanMarks(g).find("(700, 400) is 9"), std::string::npos);
  Form1 h;
  h.Load();
  // C (300, 350) opens towards A (upper right) and B (lower right): left of C is outside.
  h.gamen.raster.FillSpan(350, 280, 280, kRed);
  EXPECT_NE(CheckCleanMarks(h).find("(280, 350) is 12"), std::string::npos);
}

}  // namespace
}  // namespace lesson::fuzz
