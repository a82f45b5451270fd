#include <memory>

#include "app/form1.h"
#include "app/settings.h"
#include "output/platform.h"

namespace lesson {

namespace {

std::string_view MessageFor(PrinterCheck check) {
  switch (check) {
    case PrinterCheck::Ready: break;
    case PrinterCheck::NoPrinter: return kNoPrinterMessage;
    case PrinterCheck::ServerSilent: return kPrintServerSilentMessage;
    case PrinterCheck::PrinterStopped: return kPrinterStoppedMessage;
  }
  return {};
}

std::string_view MessageFor(PrintOutcome outcome) {
  switch (outcome) {
    case PrintOutcome::Accepted: break;
    case PrintOutcome::NotPrepared: return kPrintNotPreparedMessage;
    case PrintOutcome::ServerSilent: return kPrintServerSilentMessage;
    case PrintOutcome::NoPrinter: return kNoPrinterMessage;
    case PrintOutcome::PrinterStopped: return kPrinterStoppedMessage;
    case PrintOutcome::Refused: return kPrintRefusedMessage;
  }
  return {};
}

std::string_view MessageFor(JobEnd end) {
  switch (end) {
    case JobEnd::Completed: break;
    case JobEnd::Failed: return kPrintFailedMessage;
    case JobEnd::Cancelled: return kPrintCancelledMessage;
    case JobEnd::PrinterStopped: return kPrintWaitingMessage;
    case JobEnd::NotFinished: return kPrintNotFinishedMessage;
    case JobEnd::ServerSilent: return kPrintServerSilentMessage;
  }
  return {};
}

}  // namespace

// The name, then the printer, then the name label and the background, then
// the job; each step waits for the platform's answer, and "印刷" takes no
// second job until the job has been handed over. A continuation that comes
// after the window is gone does nothing.
void Form1::Command6_Click() {
  if (platform_ == nullptr || printing_) return;
  printing_ = true;
  const std::weak_ptr<Form1*> self = self_;
  platform_->AskName(kPrintPrompt, kPrintDialogTitle, [self](std::string name) {
    const auto alive = self.lock();
    if (!alive) return;
    Form1& f = **alive;
    if (name.empty()) {
      f.printing_ = false;
      return;
    }
    f.platform_->CheckPrinter([self, name = std::move(name)](PrinterCheck check) {
      const auto alive = self.lock();
      if (!alive) return;
      Form1& f = **alive;
      // Nothing changes when there is nowhere to print.
      if (check != PrinterCheck::Ready) {
        f.printing_ = false;
        f.platform_->ShowMessage(MessageFor(check));
        return;
      }
      f.Label7.caption = std::string(kNamePrefix) + name;
      f.gamen.SetBackgroundFromRaster();
      f.platform_->PrintWindow(
          [self](PrintOutcome outcome) {
            const auto alive = self.lock();
            if (!alive) return;
            Form1& f = **alive;
            f.printing_ = false;
            if (outcome != PrintOutcome::Accepted) f.platform_->ShowMessage(MessageFor(outcome));
          },
          [self](JobEnd end) {
            const auto alive = self.lock();
            if (!alive) return;
            if (end != JobEnd::Completed) (**alive).platform_->ShowMessage(MessageFor(end));
          });
    });
  });
}

void Form1::Command2_Click() {
  if (platform_ != nullptr) platform_->Quit();
}

}  // namespace lesson
