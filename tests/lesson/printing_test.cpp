// Printing under a pupil's name and quitting, with a platform that records
// what the window asked of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lesson/texts.h"
#include "support/fake_platform.h"
#include "support/lesson_helpers.h"

namespace lesson::support {
namespace {

using Calls = std::vector<std::string>;
const Calls kPrinted{"AskName", "CheckPrinter", "PrintWindow"};

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Load();
    // Memo-like content in the raster, to find again in the snapshot.
    form.tools.penWidth = 6;
    form.canvas().Segment(100, 590, 200, 590, {kGreen, form.tools.penWidth});
    form.tools.penWidth = 3;
  }
  void Print(const std::string& answer) {
    platform.answer = answer;
    form.Click(Ctl::PrintButton);
  }
  // What a right press shows: the base of the raster under the current marks.
  std::uint8_t AfterRightPressAt(int x, int y) {
    form.Press(MouseButton::Right, 0, 0);
    form.Release(MouseButton::Right, 0, 0);
    return form.raster().At(x, y);
  }
  FakePlatform platform;
  Lesson form{&platform};
};

TEST_F(Printing, DialogAsksForTheNameWithItsTitleAndPrompt) {
  Print("");
  ASSERT_EQ(platform.prompts.size(), 2u);
  EXPECT_EQ(platform.prompts[0], "名前を入力してください。\r\r名前を入力しないと印刷できません。");
  EXPECT_EQ(platform.prompts[1], "印刷");
}

// Cancelling or confirming an empty field is the same: nothing at all happens.
TEST_F(Printing, EmptyAnswerChangesNothing) {
  const std::vector<std::uint8_t> raster = form.raster().Pixels();
  Print("");
  EXPECT_EQ(platform.calls, Calls{"AskName"});
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(form.overlay.nameLabel.caption, "");
  EXPECT_EQ(form.raster().Pixels(), raster);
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
  EXPECT_EQ(form.overlay.nameLabel.caption, "名前：" + name);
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
    EXPECT_EQ(form.overlay.nameLabel.caption, "名前：山田 太郎");
    EXPECT_TRUE(form.raster().HasBackground());
    EXPECT_EQ(form.raster().BaseAt(150, 590), kGreen);
  };
  Print("山田 太郎");
  EXPECT_TRUE(looked);
  EXPECT_EQ(platform.calls, kPrinted);
}

TEST_F(Printing, NoDefaultPrinterShowsOneMessageAndChangesNothing) {
  platform.hasPrinter = false;
  Print("山田");
  EXPECT_EQ(platform.calls, (Calls{"AskName", "CheckPrinter", "ShowMessage"}));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0], kNoPrinterMessage);
  EXPECT_EQ(form.overlay.nameLabel.caption, "");
  EXPECT_FALSE(form.raster().HasBackground());
  EXPECT_EQ(AfterRightPressAt(150, 590), kWhite);
}

// A failed print is reported once; the window keeps the label and the
// snapshot and goes on working.
TEST_F(Printing, FailedPrintShowsOneMessageAndKeepsLabelAndSnapshot) {
  platform.printSucceeds = false;
  Print("山田");
  EXPECT_EQ(platform.calls, (Calls{"AskName", "CheckPrinter", "PrintWindow", "ShowMessage"}));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0], kPrintFailedMessage);
  EXPECT_EQ(form.overlay.nameLabel.caption, "名前：山田");
  EXPECT_EQ(AfterRightPressAt(150, 590), kGreen);
  Gesture(form, 300, 350, {{320, 350}});
  EXPECT_EQ(form.figure.c.x, 320);
}

TEST_F(Printing, SecondPrintShowsTheSecondNameAndTakesANewSnapshot) {
  Print("一郎");
  form.Press(MouseButton::Right, 0, 0);
  form.canvas().Segment(100, 610, 200, 610, {kBlue, form.tools.penWidth});
  std::string labelAtSecondPrint;
  platform.onPrint = [&] { labelAtSecondPrint = form.overlay.nameLabel.caption; };
  Print("二郎");
  EXPECT_EQ(labelAtSecondPrint, "名前：二郎");
  EXPECT_EQ(form.overlay.nameLabel.caption, "名前：二郎");
  EXPECT_EQ(platform.calls, (Calls{"AskName", "CheckPrinter", "PrintWindow", "AskName",
                                   "CheckPrinter", "PrintWindow"}));
  EXPECT_EQ(AfterRightPressAt(150, 610), kBlue);
  EXPECT_EQ(form.raster().At(150, 590), kGreen);
}

// After a print the raster of that moment comes back under the current marks,
// at a right press, a drag step and the initial screen; the name stays.
TEST_F(Printing, SnapshotComesBackUnderTheCurrentMarks) {
  Print("山田");
  form.canvas().Segment(100, 610, 200, 610, {kBlue, form.tools.penWidth});  // drawn after the print
  EXPECT_EQ(AfterRightPressAt(150, 610), kWhite);
  EXPECT_EQ(form.raster().At(150, 590), kGreen);

  // Drag C far right: its new mark is drawn over the snapshot, which still
  // holds the mark of the old place.
  Gesture(form, 300, 350, {{500, 350}});
  EXPECT_EQ(form.raster().At(150, 590), kGreen);
  EXPECT_GT(AroundVertex(form.raster(), 300, 350, kRed), kMarkShown) << "old mark from the snapshot";
  EXPECT_GT(AroundVertex(form.raster(), 500, 350, kRed), kMarkShown) << "new mark";

  form.Click(Ctl::ResetButton);
  EXPECT_EQ(form.raster().At(150, 590), kGreen);
  EXPECT_EQ(form.overlay.nameLabel.caption, "名前：山田");
}

TEST_F(Printing, PrintingLeavesTheRestOfTheWindowAlone) {
  form.Click(Ctl::LineToolButton);
  Gesture(form, 100, 100, {{200, 200}});
  form.Click(Ctl::GridButton);
  const std::vector<std::uint8_t> raster = form.raster().Pixels();
  Print("山田");
  EXPECT_EQ(form.raster().Pixels(), raster);
  EXPECT_EQ(form.tools.mode, Mode::Line);
  EXPECT_EQ(form.tools.lineSlot, 2);
  EXPECT_EQ(EndsOf(form.overlay.lineSlots[0]), (Ends{100, 100, 200, 200}));
  EXPECT_EQ(form.tools.gridOn, 1);
}

TEST_F(Printing, ExitQuitsOnceAndAsksNothing) {
  form.Click(Ctl::ExitButton);
  EXPECT_EQ(platform.calls, Calls{"Quit"});
}

// Without a platform the buttons do nothing rather than fail.
TEST(PrintingWithoutPlatform, ButtonsAreHarmless) {
  Lesson f;
  f.Load();
  f.Click(Ctl::PrintButton);
  f.Click(Ctl::ExitButton);
  EXPECT_EQ(f.overlay.nameLabel.caption, "");
  EXPECT_FALSE(f.raster().HasBackground());
}

}  // namespace
}  // namespace lesson::support
