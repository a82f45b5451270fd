// The services the lesson asks of the platform. Every call returns at once;
// what the user or the print system answers comes back later, on the UI
// thread, through the continuation given. The Qt shell implements them;
// tests use a fake that answers at once and records the calls.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lesson {

enum class PrinterCheck { Ready, NoPrinter };
enum class PrintOutcome { Printed, Failed };

class Platform {
 public:
  virtual ~Platform() = default;
  // Opens the name dialog and returns; `answered` runs later on the UI thread
  // with the text ("" = cancel/empty).
  virtual void AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) = 0;
  // Whether the print system has a default printer to send a page to.
  virtual void CheckPrinter(std::function<void(PrinterCheck)> checked) = 0;
  // Prints the window as shown now (the shell takes the frame first) on one
  // landscape page of the default printer; `done` runs once.
  virtual void PrintWindow(std::function<void(PrintOutcome)> done) = 0;
  // A short message; returns at once.
  virtual void ShowMessage(std::string_view text) = 0;
  // Ends the program; the window closes and nothing is asked.
  virtual void Quit() = 0;
};

}  // namespace lesson
