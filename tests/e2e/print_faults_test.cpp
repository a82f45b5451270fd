// Printing through a print server that misbehaves, as a teacher meets it:
// stopped or killed, a queue that rejects, is disabled or denies the user, a
// backend that fails or hangs, a job cancelled at the printer, a temporary
// folder nobody can write to, no print library to load. Each case asserts the one message shown (its
// exact text, copied from the message box) or that none comes, what the
// window shows afterwards, that it takes clicks again, and that it answered
// the window manager's pings all the way through.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "harness/cups.h"
#include "harness/lesson.h"
#include "harness/pinger.h"
#include "lesson/texts.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr QPoint kPrint{840 + 32, 584 + 16};  // "印刷"
constexpr QPoint kGrid{840 + 32, 64 + 16};    // "方眼"
const QRect kNameLabel = CanvasBox(8, 8, 150, 16);

// The program's deadlines, shortened: the server has this long to answer a
// request, and an accepted job is followed this long.
constexpr int kAnswerSeconds = 5;
constexpr int kFollowSeconds = 8;
// Longer than any wait of the window's own, far shorter than a call that
// waits for the print server: such a call would hold the window for at least
// the whole answer time.
constexpr milliseconds kLongestPingSilence{2000};
// A server that holds every request is given up once the answer time has
// passed since it fell silent: the message comes after that, and well
// before a second answer time has gone by.
constexpr double kSilenceMargin = 4.0;

enum class Queue { None, Capture, Failing, Hanging };
enum class When { BeforePrint, NameDialogOpen, JobAtServer };

struct FaultCase {
  const char* what;
  Queue queue;
  When when;
  void (*fault)(CupsServer&);  // null: none
  std::string_view message;    // empty: no message may come
  bool name_shown;             // "名前：…" on the canvas afterwards
  bool printed;                // the job reached the printer
  bool tmpdir_unwritable = false;
  bool given_up_after_answer_time = false;  // the server holds every request from the fault on
  bool print_library_missing = false;       // the program finds no libcups to load
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

void Freeze(CupsServer& cups) { cups.Freeze(); }
void Kill(CupsServer& cups) { cups.Kill(); }
void Reject(CupsServer& cups) { cups.Reject("testq"); }
void Disable(CupsServer& cups) { cups.Disable("testq"); }
void Deny(CupsServer& cups) { cups.DenyEveryone("testq"); }
void Cancel(CupsServer& cups) { cups.CancelAll("testq"); }

class PrintFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the private print server runs its capture backend as root";
    dir_ = std::make_unique<TempDir>("lesson-e2e-print-fault");
    cups_ = std::make_unique<CupsServer>(dir_->path());
  }
  void TearDown() override {
    if (HasFailure() && app_ != nullptr) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      SaveArtefact(x_->Screenshot(), std::string(info->test_suite_name()) + "." + info->name() + "-end");
    }
    pinger_.reset();
    app_.reset();
    x_.reset();
    cups_.reset();
    dir_.reset();
  }

  std::unique_ptr<TopWindow> WaitForWindowOtherThan(unsigned long id, milliseconds timeout) {
    std::unique_ptr<TopWindow> found;
    WaitUntil(
        [&] {
          for (const auto& w : app_->OtherWindows())
            if (w.id != id) found = std::make_unique<TopWindow>(w);
          return found != nullptr;
        },
        timeout);
    return found;
  }

  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<CupsServer> cups_;
  std::unique_ptr<XServer> x_;
  std::unique_ptr<Lesson> app_;
  std::unique_ptr<Pinger> pinger_;
};

TEST_P(PrintFaultTest, TheCauseIsToldOnceAndTheWindowNeverStops) {
  const FaultCase& c = GetParam();
  switch (c.queue) {
    case Queue::None: break;
    case Queue::Capture: cups_->AddCaptureQueue("testq"); break;
    case Queue::Failing: cups_->AddCaptureQueue("testq", true, 1); break;
    case Queue::Hanging: cups_->AddHangingQueue("testq"); break;
  }
  // A teacher's account, not root: the print server lets root past any list of users.
  LessonStart start;
  start.env = {"LESSON_PRINT_ANSWER_SECONDS=" + std::to_string(kAnswerSeconds),
               "LESSON_PRINT_FOLLOW_SECONDS=" + std::to_string(kFollowSeconds), "CUPS_USER=teacher"};
  if (c.tmpdir_unwritable) {
    // A file where the folder should be: nothing can be made inside it, not even by root.
    const std::string blocked = dir_->path() + "/not-a-folder";
    WriteFile(blocked, "");
    start.env.push_back("TMPDIR=" + blocked);
  }
  if (c.print_library_missing) start.env.push_back("LESSON_CUPS_LIBRARY=" + dir_->path() + "/no-such/libcups.so.2");
  x_ = std::make_unique<XServer>(dir_->path());
  app_ = std::make_unique<Lesson>(*x_, dir_->path(), cups_->socket(), start);
  pinger_ = std::make_unique<Pinger>(x_->display_name(), app_->window());
  if (c.fault != nullptr && c.when == When::BeforePrint) c.fault(*cups_);

  app_->ClickClient(kPrint.x(), kPrint.y());
  app_->MoveClient(819, 400);
  auto dialog = app_->WaitForOtherWindow();
  ASSERT_NE(dialog, nullptr) << "no name dialog after 印刷";
  if (c.fault != nullptr && c.when == When::NameDialogOpen) c.fault(*cups_);
  x_->Focus(dialog->id);
  x_->TypeUtf8("Hanako");
  x_->Key("Return");
  const Clock::time_point confirmed = Clock::now();
  // When the server fell silent, as far as this print is concerned.
  Clock::time_point silent_from = confirmed;

  if (c.fault != nullptr && c.when == When::JobAtServer) {
    ASSERT_TRUE(WaitUntil([&] { return cups_->PendingJobs("testq") > 0; }, seconds(60)))
        << "the job never reached the server:\n"
        << cups_->ErrorLog();
    silent_from = Clock::now();
    c.fault(*cups_);
  }

  std::unique_ptr<TopWindow> message;
  double seconds_to_message = 0, seconds_from_fault = 0;
  if (!c.message.empty()) {
    // Every cause is known within the answer time or, for a job, the follow time.
    message = WaitForWindowOtherThan(dialog->id, seconds(kAnswerSeconds + kFollowSeconds + 30));
    ASSERT_NE(message, nullptr) << "no message came; jobs printed: " << cups_->CapturedJobs().size()
                                << "; scheduler log:\n"
                                << cups_->ErrorLog();
    const Clock::time_point shown = Clock::now();
    seconds_to_message = std::chrono::duration<double>(shown - confirmed).count();
    seconds_from_fault = std::chrono::duration<double>(shown - silent_from).count();
    if (c.given_up_after_answer_time) {
      // The one look in flight when the server stopped was sent a little before.
      EXPECT_GE(seconds_from_fault, kAnswerSeconds - 0.5) << "given up before the server had its answer time";
      EXPECT_LT(seconds_from_fault, kAnswerSeconds + kSilenceMargin) << "the message waited far past the answer time";
    }
    // The text is selectable: Tab to it, select it all and copy it. Nothing
    // else in the test puts anything on the clipboard.
    std::string copied;
    x_->Focus(message->id);
    for (int tabs = 1; tabs <= 3 && copied.empty(); ++tabs) {
      x_->Key("Tab");
      x_->ControlKey("a");
      x_->ControlKey("c");
      WaitUntil([&] { return !(copied = x_->ConvertSelection("CLIPBOARD", "UTF8_STRING").toStdString()).empty(); },
                seconds(2));
    }
    EXPECT_EQ(copied, c.message);
    EXPECT_EQ(app_->OtherWindows().size(), 1u) << "more than the one message is open";
  } else {
    ASSERT_TRUE(cups_->WaitForJobs(1)) << "the job was not printed:\n" << cups_->ErrorLog();
    // The job is done at the server; the program learns it within a look or two.
    ASSERT_TRUE(WaitUntil([&] { return cups_->CompletedJobs() >= 1; }, seconds(30)));
    EXPECT_FALSE(WaitForWindowOtherThan(dialog->id, seconds(3)) != nullptr) << "a message came for a good print";
  }

  // What the window shows: the name only once the page went to the printer.
  const QImage shown = app_->Shot();
  if (c.name_shown)
    EXPECT_GT(CountIn(shown, kNameLabel, IsDark), 30) << "the name label shows no name";
  else
    EXPECT_EQ(CountIn(shown, kNameLabel, IsDark), 0) << "the name label shows a name although nothing was sent";
  EXPECT_EQ(cups_->CapturedJobs().size(), c.printed ? 1u : 0u);

  if (message != nullptr) {
    x_->Focus(message->id);
    x_->Key("Return");
    ASSERT_TRUE(WaitUntil([&] { return app_->OtherWindows().empty(); })) << "the message did not close";
  }
  // The window takes clicks again.
  app_->ClickClient(kGrid.x(), kGrid.y());
  EXPECT_TRUE(app_->WaitFor([](const QImage& s) { return Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8); }, nullptr,
                            "grid-after-print"))
      << "the window does not take clicks after the print";
  EXPECT_TRUE(WaitUntil([&] { return app_->OtherWindows().empty(); }, seconds(2))) << "a second message came";

  const milliseconds silence = pinger_->LongestSilence();
  EXPECT_TRUE(WaitUntil([&] { return pinger_->Answered() >= 3; })) << "the pings went unanswered";
  EXPECT_LT(silence, kLongestPingSilence)
      << "the window did not answer the window manager for " << silence.count() << " ms";
  // One row of the table of faults in the log.
  std::printf("fault | %s | %s | %.1f s after OK, %.1f s after the fault | %lld ms\n", c.what,
              c.message.empty() ? "(none)" : std::string(c.message.substr(0, c.message.find('\n'))).c_str(),
              seconds_to_message, seconds_from_fault, static_cast<long long>(silence.count()));
}

const FaultCase kFaults[] = {
    {"Printed", Queue::Capture, When::BeforePrint, nullptr, {}, true, true},
    {"NoQueue", Queue::None, When::BeforePrint, nullptr, lesson::kNoPrinterMessage, false, false},
    {"ServerStopped", Queue::Capture, When::BeforePrint, Freeze, lesson::kPrintServerSilentMessage, false, false, false,
     true},
    {"ServerKilledWhileAskingTheName", Queue::Capture, When::NameDialogOpen, Kill, lesson::kPrintServerSilentMessage,
     false, false},
    {"QueueRejects", Queue::Capture, When::BeforePrint, Reject, lesson::kPrinterStoppedMessage, false, false},
    {"QueueDisabled", Queue::Capture, When::BeforePrint, Disable, lesson::kPrinterStoppedMessage, false, false},
    {"UserDenied", Queue::Capture, When::BeforePrint, Deny, lesson::kPrintRefusedMessage, true, false},
    {"BackendFails", Queue::Failing, When::BeforePrint, nullptr, lesson::kPrintFailedMessage, true, false},
    {"BackendHangs", Queue::Hanging, When::BeforePrint, nullptr, lesson::kPrintNotFinishedMessage, true, false},
    {"CancelledAtThePrinter", Queue::Hanging, When::JobAtServer, Cancel, lesson::kPrintCancelledMessage, true, false},
    {"DisabledWhilePrinting", Queue::Hanging, When::JobAtServer, Disable, lesson::kPrintWaitingMessage, true, false},
    // The page was handed over: it may come out, and the message says so.
    {"ServerStoppedWhilePrinting", Queue::Hanging, When::JobAtServer, Freeze,
     lesson::kPrintServerSilentAfterSendMessage, true, false, false, true},
    {"TemporaryFolderUnwritable", Queue::Capture, When::BeforePrint, nullptr, {}, true, true, true},
    // A machine without the print system's library: a working queue, but
    // nothing to speak to it with.
    {"PrintLibraryMissing", Queue::Capture, When::BeforePrint, nullptr, lesson::kNoPrinterMessage, false, false, false,
     false, true},
};

INSTANTIATE_TEST_SUITE_P(Faults, PrintFaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace e2e
