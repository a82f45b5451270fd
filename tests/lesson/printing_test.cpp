// Printing under a pupil's name and quitting, with a platform that records
// what the window asked of it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/texts.h"
#include "support/arrange.h"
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
    support::CanvasOf(form).Segment(100, 590, 200, 590, {kGreen, 6});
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
  EXPECT_EQ(form.overlay().nameLabel.caption, "");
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
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：" + name);
}

INSTANTIATE_TEST_SUITE_P(Answers, Names,
                         ::testing::Values(NameCase{"blanks", "   "}, NameCase{"markup", "<b>x</b>"},
                                           NameCase{"long", std::string(10000, 'n')}, NameCase{"japanese", "山田 太郎"},
                                           NameCase{"one_letter", "a"},
                                           NameCase{"leading_and_trailing_blanks", " 花子 "}));

// The label and the snapshot are in place before the page is printed.
TEST_F(Printing, WindowIsLabelledAndSnapshotTakenBeforeThePrint) {
  bool looked = false;
  platform.onPrint = [&] {
    looked = true;
    EXPECT_EQ(form.overlay().nameLabel.caption, "名前：山田 太郎");
    EXPECT_TRUE(form.raster().HasBackground());
    EXPECT_EQ(form.raster().BaseAt(150, 590), kGreen);
  };
  Print("山田 太郎");
  EXPECT_TRUE(looked);
  EXPECT_EQ(platform.calls, kPrinted);
}

TEST_F(Printing, NoDefaultPrinterShowsOneMessageAndChangesNothing) {
  platform.check = PrinterCheck::NoPrinter;
  Print("山田");
  EXPECT_EQ(platform.calls, (Calls{"AskName", "CheckPrinter", "ShowMessage"}));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0], kNoPrinterMessage);
  EXPECT_EQ(form.overlay().nameLabel.caption, "");
  EXPECT_FALSE(form.raster().HasBackground());
  EXPECT_EQ(AfterRightPressAt(150, 590), kWhite);
}

// A failed print is reported once; the window keeps the label and the
// snapshot and goes on working.
TEST_F(Printing, FailedPrintShowsOneMessageAndKeepsLabelAndSnapshot) {
  platform.jobEnd = JobEnd::Failed;
  Print("山田");
  EXPECT_EQ(platform.calls, (Calls{"AskName", "CheckPrinter", "PrintWindow", "ShowMessage"}));
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0], kPrintFailedMessage);
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：山田");
  EXPECT_EQ(AfterRightPressAt(150, 590), kGreen);
  Gesture(form, 300, 350, {{320, 350}});
  EXPECT_EQ(form.figure().c.x, 320);
}

TEST_F(Printing, SecondPrintShowsTheSecondNameAndTakesANewSnapshot) {
  Print("一郎");
  form.Press(MouseButton::Right, 0, 0);
  support::CanvasOf(form).Segment(100, 610, 200, 610, {kBlue, form.tools().penWidth});
  std::string labelAtSecondPrint;
  platform.onPrint = [&] { labelAtSecondPrint = form.overlay().nameLabel.caption; };
  Print("二郎");
  EXPECT_EQ(labelAtSecondPrint, "名前：二郎");
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：二郎");
  EXPECT_EQ(platform.calls,
            (Calls{"AskName", "CheckPrinter", "PrintWindow", "AskName", "CheckPrinter", "PrintWindow"}));
  EXPECT_EQ(AfterRightPressAt(150, 610), kBlue);
  EXPECT_EQ(form.raster().At(150, 590), kGreen);
}

// After a print the raster of that moment comes back under the current marks,
// at a right press, a drag step and the initial screen; the name stays.
TEST_F(Printing, SnapshotComesBackUnderTheCurrentMarks) {
  Print("山田");
  support::CanvasOf(form).Segment(100, 610, 200, 610, {kBlue, form.tools().penWidth});  // drawn after the print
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
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：山田");
}

TEST_F(Printing, PrintingLeavesTheRestOfTheWindowAlone) {
  form.Click(Ctl::LineToolButton);
  Gesture(form, 100, 100, {{200, 200}});
  form.Click(Ctl::GridButton);
  const std::vector<std::uint8_t> raster = form.raster().Pixels();
  Print("山田");
  EXPECT_EQ(form.raster().Pixels(), raster);
  EXPECT_EQ(form.tools().mode, Mode::Line);
  EXPECT_EQ(form.tools().lineSlot, 2);
  EXPECT_EQ(EndsOf(form.overlay().lineSlots[0]), (Ends{100, 100, 200, 200}));
  EXPECT_EQ(form.tools().gridOn, 1);
}

// Every fault the print system reports before the job: one message that
// names the cause, and the window stays as it was (no name, no snapshot).
struct CheckCase {
  const char* what;
  PrinterCheck check;
  std::string_view message;
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class PrinterFaults : public Printing, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PrinterFaults, OneMessageWithTheCauseAndNothingChanges) {
  platform.check = GetParam().check;
  bool checkedBeforeLabel = false;
  platform.onCheck = [&] {
    checkedBeforeLabel = form.overlay().nameLabel.caption.empty() && !form.raster().HasBackground();
  };
  Print("山田");
  EXPECT_TRUE(checkedBeforeLabel) << "the label or the snapshot came before the printer check";
  EXPECT_EQ(platform.calls, (Calls{"AskName", "CheckPrinter", "ShowMessage"}));
  EXPECT_EQ(platform.messages, std::vector<std::string>{std::string(GetParam().message)});
  EXPECT_EQ(form.overlay().nameLabel.caption, "");
  EXPECT_FALSE(form.raster().HasBackground());
  EXPECT_EQ(AfterRightPressAt(150, 590), kWhite);
  // The next print goes ahead once the printer is back.
  platform.check = PrinterCheck::Ready;
  Print("山田");
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：山田");
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PrinterFaults,
    ::testing::Values(CheckCase{"NoPrinter", PrinterCheck::NoPrinter, kNoPrinterMessage},
                      CheckCase{"ServerSilent", PrinterCheck::ServerSilent, kPrintServerSilentMessage},
                      CheckCase{"PrinterStopped", PrinterCheck::PrinterStopped, kPrinterStoppedMessage}),
    [](const auto& info) { return std::string(info.param.what); });

// Handing the job over failed: the label and the snapshot were already in
// place for the page; one message names the cause, and nothing follows.
struct HandOverCase {
  const char* what;
  PrintOutcome outcome;
  std::string_view message;
};
void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.what; }

class HandOverFaults : public Printing, public ::testing::WithParamInterface<HandOverCase> {};

TEST_P(HandOverFaults, OneMessageWithTheCause) {
  platform.outcome = GetParam().outcome;
  Print("山田");
  EXPECT_EQ(platform.calls, (Calls{"AskName", "CheckPrinter", "PrintWindow", "ShowMessage"}));
  EXPECT_EQ(platform.messages, std::vector<std::string>{std::string(GetParam().message)});
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：山田");
  EXPECT_EQ(AfterRightPressAt(150, 590), kGreen);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, HandOverFaults,
    ::testing::Values(HandOverCase{"NotPrepared", PrintOutcome::NotPrepared, kPrintNotPreparedMessage},
                      HandOverCase{"ServerSilent", PrintOutcome::ServerSilent, kPrintServerSilentAfterSendMessage},
                      HandOverCase{"NoPrinter", PrintOutcome::NoPrinter, kNoPrinterMessage},
                      HandOverCase{"PrinterStopped", PrintOutcome::PrinterStopped, kPrinterStoppedMessage},
                      HandOverCase{"Refused", PrintOutcome::Refused, kPrintRefusedMessage}),
    [](const auto& info) { return std::string(info.param.what); });

// What became of an accepted job: silence when it printed, else one message.
struct JobCase {
  const char* what;
  JobEnd end;
  std::string_view message;  // empty: none
};
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.what; }

class JobEnds : public Printing, public ::testing::WithParamInterface<JobCase> {};

TEST_P(JobEnds, SilentWhenPrintedElseOneMessageWithTheCause) {
  platform.jobEnd = GetParam().end;
  Print("山田");
  std::vector<std::string> expected;
  if (!GetParam().message.empty()) expected.emplace_back(GetParam().message);
  EXPECT_EQ(platform.messages, expected);
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：山田");
}

INSTANTIATE_TEST_SUITE_P(Causes, JobEnds,
                         ::testing::Values(JobCase{"Completed", JobEnd::Completed, {}},
                                           JobCase{"Failed", JobEnd::Failed, kPrintFailedMessage},
                                           JobCase{"Cancelled", JobEnd::Cancelled, kPrintCancelledMessage},
                                           JobCase{"PrinterStopped", JobEnd::PrinterStopped, kPrintWaitingMessage},
                                           JobCase{"NotFinished", JobEnd::NotFinished, kPrintNotFinishedMessage},
                                           JobCase{"ServerSilent", JobEnd::ServerSilent,
                                                   kPrintServerSilentAfterSendMessage}),
                         [](const auto& info) { return std::string(info.param.what); });

// Each cause has a message of its own, except where the cause is the same.
const std::string_view kAllMessages[] = {
    kNoPrinterMessage,        kPrintServerSilentMessage, kPrinterStoppedMessage, kPrintServerSilentAfterSendMessage,
    kPrintNotPreparedMessage, kPrintRefusedMessage,      kPrintFailedMessage,    kPrintCancelledMessage,
    kPrintWaitingMessage,     kPrintNotFinishedMessage};

TEST(PrintMessages, DifferentCausesSayDifferentThings) {
  const std::vector<std::string_view> all(std::begin(kAllMessages), std::end(kAllMessages));
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = i + 1; j < all.size(); ++j) EXPECT_NE(all[i], all[j]) << i << " and " << j;
}

// The guide quotes every message as the window shows it (its line break
// left out), so a teacher finds the words on the screen in it.
TEST(PrintMessages, TheGuideQuotesEachOneExactly) {
  std::ifstream in(LESSON_GUIDE_PATH);
  ASSERT_TRUE(in) << LESSON_GUIDE_PATH;
  const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::string_view message : kAllMessages) {
    std::string quoted = "「";
    for (char ch : message)
      if (ch != '\n') quoted += ch;
    quoted += "」";
    EXPECT_NE(guide.find(quoted), std::string::npos) << "the guide does not quote " << quoted;
  }
}

// While a job is being prepared or handed over, "印刷" takes no second one;
// once it is handed over, the next print goes ahead, and the report on the
// first job still comes.
TEST_F(Printing, NoSecondJobWhileOneIsHandedOver) {
  platform.holdPrint = true;
  Print("一郎");
  ASSERT_EQ(platform.calls, kPrinted);
  Print("二郎");
  form.Click(Ctl::PrintButton);
  EXPECT_EQ(platform.calls, kPrinted) << "a second print started while the first was under way";
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：一郎");

  auto finishFirst = platform.heldFinished;
  platform.heldDone(PrintOutcome::Accepted);
  Print("二郎");
  EXPECT_EQ(platform.calls,
            (Calls{"AskName", "CheckPrinter", "PrintWindow", "AskName", "CheckPrinter", "PrintWindow"}));
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：二郎");
  finishFirst(JobEnd::Failed);
  EXPECT_EQ(platform.messages, std::vector<std::string>{std::string(kPrintFailedMessage)});
}

// A refused hand-over frees "印刷" as well.
TEST_F(Printing, AFailedHandOverFreesTheButton) {
  platform.holdPrint = true;
  Print("一郎");
  platform.heldDone(PrintOutcome::ServerSilent);
  platform.holdPrint = false;
  Print("二郎");
  EXPECT_EQ(form.overlay().nameLabel.caption, "名前：二郎");
  EXPECT_EQ(platform.messages, std::vector<std::string>{std::string(kPrintServerSilentAfterSendMessage)});
}

// The print system may answer after the window has gone: nothing happens.
TEST(PrintingAfterTheWindow, LateAnswersDoNothing) {
  FakePlatform platform;
  platform.holdPrint = true;
  auto form = std::make_unique<Lesson>(&platform);
  form->Load();
  platform.answer = "山田";
  form->Click(Ctl::PrintButton);
  ASSERT_TRUE(platform.heldDone && platform.heldFinished);
  form.reset();
  platform.heldDone(PrintOutcome::Refused);
  platform.heldFinished(JobEnd::Failed);
  EXPECT_TRUE(platform.messages.empty());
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
  EXPECT_EQ(f.overlay().nameLabel.caption, "");
  EXPECT_FALSE(f.raster().HasBackground());
}

}  // namespace
}  // namespace lesson::support
