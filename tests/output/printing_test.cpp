// Printing under a pupil's name and quitting, with a platform that records
// what the window asked of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "support/fake_platform.h"
#include "support/tool_form.h"

namespace lesson::tooltest {
namespace {

using Calls = std::vector<std::string>;
const Calls kPrinted{"InputBox", "HasDefaultPrinter", "PrintWindow"};

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Load();
    // Memo-like content in the raster, to find again in the snapshot.
    form.gamen.SetPenWidth(6);
    form.gamen.Segment(100, 590, 200, 590, kGreen);
    form.gamen.SetPenWidth(3);
  }
  void Print(const std::string& answer) {
    platform.answer = answer;
    form.Click(Ctl::Command6);
  }
  // What a right press shows: the base of the raster under the current marks.
  std::uint8_t AfterRightPressAt(int x, int y) {
    form.MouseDown(MouseButton::Right, 0, 0);
    form.MouseUp(MouseButton::Right, 0, 0);
    return form.gamen.raster.At(x, y);
  }
  FakePlatform platform;
  Form1 form{&platform};
};

TEST_F(Printing, DialogAsksForTheNameWithItsTitleAndPrompt) {
  Print("");
  ASSERT_EQ(platform.prompts.size(), 2u);
  EXPECT_EQ(platform.prompts[0], "名前を入力してください。\r\r名前を入力しないと印刷できません。");
  EXPECT_EQ(platform.prompts[1], "印刷");
}

// Cancelling or confirming an empty field is the same: nothing at all happens.
TEST_F(Printing, EmptyAnswerChangesNothing) {
  const std::vector<std::uint8_t> raster = form.gamen.raster.Pixels();
  Print("");
  EXPECT_EQ(platform.calls, Calls{"InputBox"});
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(form.Label7.caption, "");
  EXPECT_EQ(form.gamen.raster.Pixels(), raster);
  EXPECT_EQ(AfterRightPressAt(150, 590), kWhite) << "no snapshot was taken";
}

struct NameCase {
  const char* title;
  std::string name;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.title; }

class Names : public Printing, public ::testing::WithParamInterface<NameCase> {};

// Any text that is not empty is a name, written exactly as typed.
TEST_P(Names, NameIsWrittenAsTypedAndThePageIsPrinted) {
  const std::string name = GetParam().name;
  Print(name);
  EXPECT_EQ(platform.calls, kPrinted);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(form.Label7.caption, "名前：" + name);
}

INSTANTIATE_TEST_SUITE_P(Answers, Names,
                         ::testing::Values(NameCase{"blanks", "   "}, NameCase{"markup", "<b>x</b>"},
                                           NameCase{"long", std::string(10000, 'n')},
                                           NameCase{"japanese", "山田 太郎"}, NameCase{"one_letter", "a"},
                                           NameCase{"leading_and_trailing_blanks", " 花子 "}));

// The label and the snapshot are in place before the page is printed.
TEST_F(Printing, WindowIsLabelledAndSnapshotTakenBeforeThePrint) {
  bool looked = false;
  platform.onPrint = [&] {
    looked = true;
    EXPECT_EQ(form.Label7.caption, "名前：山田 太郎");
    EXPECT_TRUE(form.gamen.raster.HasBackground());
    EXPECT_EQ(form.gamen.raster.BaseAt(150, 590), kGreen);
  };
  Print("山田 太郎");
  EXPECT_TRUE(looked);
  EXPECT_EQ(platform.calls, kPrinted);
}

TEST_F(Printing, NoDefaultPrinterShowsOneMessageAndChangesNothing) {
  platform.hasPrinter = false;
  Print("山田");
  EXPECT_EQ(platform.calls, (Calls{"InputBox", "HasDefaultPrinter", "ShowMessage"}));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0], kNoPrinterMessage);
  EXPECT_EQ(form.Label7.caption, "");
  EXPECT_FALSE(form.gamen.raster.HasBackground());
  EXPECT_EQ(AfterRightPressAt(150, 590), kWhite);
}

// A failed print is reported once; the window keeps the label and the
// snapshot and goes on working.
TEST_F(Printing, FailedPrintShowsOneMessageAndKeepsLabelAndSnapshot) {
  platform.printSucceeds = false;
  Print("山田");
  EXPECT_EQ(platform.calls, (Calls{"InputBox", "HasDefaultPrinter", "PrintWindow", "ShowMessage"}));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0], kPrintFailedMessage);
  EXPECT_EQ(form.Label7.caption, "名前：山田");
  EXPECT_EQ(AfterRightPressAt(150, 590), kGreen);
  Gesture(form, 300, 350, {{320, 350}});
  EXPECT_EQ(form.cx, 320);
}

TEST_F(Printing, SecondPrintShowsTheSecondNameAndTakesANewSnapshot) {
  Print("一郎");
  form.MouseDown(MouseButton::Right, 0, 0);
  form.gamen.Segment(100, 610, 200, 610, kBlue);
  std::string labelAtSecondPrint;
  platform.onPrint = [&] { labelAtSecondPrint = form.Label7.caption; };
  Print("二郎");
  EXPECT_EQ(labelAtSecondPrint, "名前：二郎");
  EXPECT_EQ(form.Label7.caption, "名前：二郎");
  EXPECT_EQ(platform.calls, (Calls{"InputBox", "HasDefaultPrinter", "PrintWindow", "InputBox",
                                   "HasDefaultPrinter", "PrintWindow"}));
  EXPECT_EQ(AfterRightPressAt(150, 610), kBlue);
  EXPECT_EQ(form.gamen.raster.At(150, 590), kGreen);
}

// After a print the raster of that moment comes back under the current marks,
// at a right press, a drag step and the initial screen; the name stays.
TEST_F(Printing, SnapshotComesBackUnderTheCurrentMarks) {
  Print("山田");
  form.gamen.Segment(100, 610, 200, 610, kBlue);  // drawn after the print
  EXPECT_EQ(AfterRightPressAt(150, 610), kWhite);
  EXPECT_EQ(form.gamen.raster.At(150, 590), kGreen);

  // Drag C far right: its new mark is drawn over the snapshot, which still
  // holds the mark of the old place.
  Gesture(form, 300, 350, {{500, 350}});
  EXPECT_EQ(form.gamen.raster.At(150, 590), kGreen);
  EXPECT_GT(AroundVertex(form.gamen.raster, 300, 350, kRed), kMarkShown) << "old mark from the snapshot";
  EXPECT_GT(AroundVertex(form.gamen.raster, 500, 350, kRed), kMarkShown) << "new mark";

  form.Click(Ctl::Command1);
  EXPECT_EQ(form.gamen.raster.At(150, 590), kGreen);
  EXPECT_EQ(form.Label7.caption, "名前：山田");
}

TEST_F(Printing, PrintingLeavesTheRestOfTheWindowAlone) {
  form.Click(Ctl::Command5);
  Gesture(form, 100, 100, {{200, 200}});
  form.Click(Ctl::Command4);
  const std::vector<std::uint8_t> raster = form.gamen.raster.Pixels();
  Print("山田");
  EXPECT_EQ(form.gamen.raster.Pixels(), raster);
  EXPECT_EQ(form.lineMode, 1);
  EXPECT_EQ(form.lineSlot, 2);
  EXPECT_EQ(EndsOf(form.Line4[0]), (Ends{100, 100, 200, 200}));
  EXPECT_EQ(form.gridOn, 1);
}

TEST_F(Printing, ExitQuitsOnceAndAsksNothing) {
  form.Click(Ctl::Command2);
  EXPECT_EQ(platform.calls, Calls{"Quit"});
}

// Without a platform the buttons do nothing rather than fail.
TEST(PrintingWithoutPlatform, ButtonsAreHarmless) {
  Form1 f;
  f.Load();
  f.Click(Ctl::Command6);
  f.Click(Ctl::Command2);
  EXPECT_EQ(f.Label7.caption, "");
  EXPECT_FALSE(f.gamen.raster.HasBackground());
}

}  // namespace
}  // namespace lesson::tooltest
