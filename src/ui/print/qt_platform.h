// The platform services the lesson asks for, with Qt: the name dialog, the
// default printer, printing the window, messages and quitting. The print
// system is asked through PrintService, never on the window's thread.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <map>
#include <memory>

#include "lesson/platform.h"
#include "ui/print/print_service.h"

class QDialog;
class QWidget;

namespace lesson::ui {

class MainWindow;

class QtPlatform : public Platform {
 public:
  QtPlatform();
  ~QtPlatform() override;
  // The window to print and to parent the dialogs; set once it exists.
  // The dialogs and messages are opened and returned from at once; the name
  // comes back through AskName's continuation when the dialog is closed.
  void SetWindow(MainWindow* window) { window_ = window; }

  void AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) override;
  void CheckPrinter(std::function<void(PrinterCheck)> checked) override;
  void PrintWindow(std::function<void(PrintOutcome)> done, std::function<void(JobEnd)> finished) override;
  void ShowMessage(std::string_view text) override;
  void Quit() override;

 private:
  // Each dialog is made afresh (Qt keeps what a window shown again and again
  // gathers), but the icons on its buttons and beside a message are made
  // once: Qt's pixmap cache keeps a copy of every new icon it has drawn,
  // under a key of its own, so a new icon per dialog is memory kept per dialog.
  void KeepIcons(QWidget& dialog);
  static void ShowModal(QDialog& dialog);
  QPixmap MessageIcon();

  std::map<int, QIcon> button_icons_;  // by standard button
  QPixmap message_icon_;
  MainWindow* window_ = nullptr;
  std::unique_ptr<PrintService> service_;
  PrinterStatus printer_;  // from the last check: where the job goes and on what sheet
};

// The prompt as the dialog shows it: each carriage return becomes a line break.
QString PromptText(std::string_view prompt);

}  // namespace lesson::ui
