// The one Platform of the tests: it answers as the test sets it and records
// every call in order. By default it answers at once, inside the call, as a
// user would before the next event; with `holdPrint` it keeps the
// continuations of PrintWindow so a test can answer them later.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/platform.h"

namespace lesson::support {

class FakePlatform : public Platform {
 public:
  // What the platform answers.
  std::deque<std::string> answers;                   // the name dialog's answers, one a call, in turn
  std::string answer;                                // its answer once `answers` is used up; empty: cancel
  PrinterCheck check = PrinterCheck::Ready;          // what CheckPrinter says
  PrintOutcome outcome = PrintOutcome::Accepted;     // what PrintWindow says
  std::optional<JobEnd> jobEnd = JobEnd::Completed;  // what follows an accepted job, none: nothing yet
  bool holdPrint = false;                            // keep PrintWindow's continuations instead of answering
  std::function<void()> onPrint;                     // runs inside PrintWindow, to look at the window then
  std::function<void()> onCheck;                     // runs inside CheckPrinter

  // What the lesson asked.
  std::vector<std::string> calls;     // "AskName", "CheckPrinter", "PrintWindow", "ShowMessage", "Quit"
  std::vector<std::string> prompts;   // prompt and title of every AskName
  std::vector<std::string> given;     // what every AskName answered
  std::vector<std::string> messages;  // text of every ShowMessage

  // PrintWindow's continuations while holdPrint is set.
  std::function<void(PrintOutcome)> heldDone;
  std::function<void(JobEnd)> heldFinished;

  long Count(std::string_view call) const { return std::count(calls.begin(), calls.end(), call); }

  void AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) override {
    calls.emplace_back("AskName");
    prompts.emplace_back(prompt);
    prompts.emplace_back(title);
    if (answers.empty()) {
      given.push_back(answer);
    } else {
      given.push_back(std::move(answers.front()));
      answers.pop_front();
    }
    answered(given.back());
  }
  void CheckPrinter(std::function<void(PrinterCheck)> checked) override {
    calls.emplace_back("CheckPrinter");
    if (onCheck) onCheck();
    checked(check);
  }
  void PrintWindow(std::function<void(PrintOutcome)> done, std::function<void(JobEnd)> finished) override {
    calls.emplace_back("PrintWindow");
    if (onPrint) onPrint();
    if (holdPrint) {
      heldDone = std::move(done);
      heldFinished = std::move(finished);
      return;
    }
    done(outcome);
    if (outcome == PrintOutcome::Accepted && jobEnd) finished(*jobEnd);
  }
  void ShowMessage(std::string_view text) override {
    calls.emplace_back("ShowMessage");
    messages.emplace_back(text);
  }
  void Quit() override { calls.emplace_back("Quit"); }
};

}  // namespace lesson::support
