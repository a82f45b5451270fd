// The platform services Form1 asks for, with Qt: the name dialog, the
// default printer, printing the window, messages and quitting.
#pragma once

#include <QRect>
#include <QString>

#include "output/platform.h"

class QPainter;

namespace lesson::ui {

class MainWindow;

class QtPlatform : public Platform {
 public:
  // The window to print and to parent the dialogs; set once it exists.
  void SetWindow(MainWindow* window) { window_ = window; }

  std::string InputBox(std::string_view prompt, std::string_view title) override;
  bool HasDefaultPrinter() override;
  bool PrintWindow() override;
  void ShowMessage(std::string_view text) override;
  void Quit() override;

 private:
  MainWindow* window_ = nullptr;
};

// Draws the window's client area onto a page: scaled to fit `page` (device
// pixels of the painter), centred, the raster enlarged without blur.
void RenderWindowOnPage(MainWindow& window, QPainter& painter, const QRect& page);

// The prompt as the dialog shows it: each carriage return becomes a line break.
QString PromptText(std::string_view prompt);

}  // namespace lesson::ui
