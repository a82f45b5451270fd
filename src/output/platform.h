// The few services Form1 asks of the platform. The Qt shell implements them;
// tests use a fake that records the calls.
#pragma once

#include <string>
#include <string_view>

namespace lesson {

class Platform {
 public:
  virtual ~Platform() = default;
  // A modal text-input dialog; the typed text on confirm, "" on cancel.
  virtual std::string InputBox(std::string_view prompt, std::string_view title) = 0;
  // Whether the print system has a default printer to send a page to.
  virtual bool HasDefaultPrinter() = 0;
  // Prints the window's client area as it looks now, on one landscape page of
  // the default printer, and ends the document. False when the print system
  // reports a failure.
  virtual bool PrintWindow() = 0;
  // A short modal message; returns when the user has read it.
  virtual void ShowMessage(std::string_view text) = 0;
  // Ends the program; the window closes and nothing is asked.
  virtual void Quit() = 0;
};

}  // namespace lesson
