// A Platform that answers from a script and records every call in order.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output/platform.h"

namespace lesson::tooltest {

class FakePlatform : public Platform {
 public:
  std::string answer;          // what InputBox gives back
  bool hasPrinter = true;      // what HasDefaultPrinter says
  bool printSucceeds = true;   // what PrintWindow says
  std::function<void()> onPrint;  // runs inside PrintWindow, to look at the window then

  std::vector<std::string> calls;     // "InputBox", "HasDefaultPrinter", "PrintWindow", "ShowMessage", "Quit"
  std::vector<std::string> prompts;   // prompt and title of every InputBox
  std::vector<std::string> messages;  // text of every ShowMessage

  std::string InputBox(std::string_view prompt, std::string_view title) override {
    calls.emplace_back("InputBox");
    prompts.emplace_back(prompt);
    prompts.emplace_back(title);
    return answer;
  }
  bool HasDefaultPrinter() override {
    calls.emplace_back("HasDefaultPrinter");
    return hasPrinter;
  }
  bool PrintWindow() override {
    calls.emplace_back("PrintWindow");
    if (onPrint) onPrint();
    return printSucceeds;
  }
  void ShowMessage(std::string_view text) override {
    calls.emplace_back("ShowMessage");
    messages.emplace_back(text);
  }
  void Quit() override { calls.emplace_back("Quit"); }
};

}  // namespace lesson::tooltest
