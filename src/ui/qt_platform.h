// The platform services the lesson asks for, with Qt: the name dialog, the
// default printer, printing the window, messages and quitting. The dialogs
// are still modal here: each continuation runs when its dialog has closed.
#pragma once

#include <QRect>
#include <QString>

#include "lesson/platform.h"

class QPainter;

namespace lesson::ui {

class MainWindow;

class QtPlatform : public Platform {
 public:
  // The window to print and to parent the dialogs; set once it exists.
  void SetWindow(MainWindow* window) { window_ = window; }

  void AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) override;
  void CheckPrinter(std::function<void(PrinterCheck)> checked) override;
  void PrintWindow(std::function<void(PrintOutcome)> done) override;
  void ShowMessage(std::string_view text) override;
  void Quit() override;

 private:
  // Prints the window as it is now; false when the print system reports a failure.
  bool Print();
  MainWindow* window_ = nullptr;
};

// Draws the window's client area onto a page: scaled to fit `page` (device
// pixels of the painter), centred, the raster enlarged without blur.
void RenderWindowOnPage(MainWindow& window, QPainter& painter, const QRect& page);

// The prompt as the dialog shows it: each carriage return becomes a line break.
QString PromptText(std::string_view prompt);

}  // namespace lesson::ui
