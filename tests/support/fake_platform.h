// A Platform that answers at once from a script and records every call in order.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lesson/platform.h"

namespace lesson::support {

class FakePlatform : public Platform {
 public:
  std::string answer;             // what the name dialog gives back
  bool hasPrinter = true;         // what CheckPrinter says
  bool printSucceeds = true;      // what PrintWindow says
  std::function<void()> onPrint;  // runs inside PrintWindow, to look at the window then

  std::vector<std::string> calls;     // "AskName", "CheckPrinter", "PrintWindow", "ShowMessage", "Quit"
  std::vector<std::string> prompts;   // prompt and title of every AskName
  std::vector<std::string> messages;  // text of every ShowMessage

  void AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) override {
    calls.emplace_back("AskName");
    prompts.emplace_back(prompt);
    prompts.emplace_back(title);
    answered(answer);
  }
  void CheckPrinter(std::function<void(PrinterCheck)> checked) override {
    calls.emplace_back("CheckPrinter");
    checked(hasPrinter ? PrinterCheck::Ready : PrinterCheck::NoPrinter);
  }
  void PrintWindow(std::function<void(PrintOutcome)> done) override {
    calls.emplace_back("PrintWindow");
    if (onPrint) onPrint();
    done(printSucceeds ? PrintOutcome::Printed : PrintOutcome::Failed);
  }
  void ShowMessage(std::string_view text) override {
    calls.emplace_back("ShowMessage");
    messages.emplace_back(text);
  }
  void Quit() override { calls.emplace_back("Quit"); }
};

}  // namespace lesson::support
