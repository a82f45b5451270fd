#include "app/form1.h"
#include "app/settings.h"
#include "output/platform.h"

namespace lesson {

void Form1::Command6_Click() {
  if (platform_ == nullptr) return;
  const std::string name = platform_->InputBox(kPrintPrompt, kPrintDialogTitle);
  if (name.empty()) return;
  // Nothing changes when there is nowhere to print.
  if (!platform_->HasDefaultPrinter()) {
    platform_->ShowMessage(kNoPrinterMessage);
    return;
  }
  Label7.caption = std::string(kNamePrefix) + name;
  gamen.SetBackgroundFromRaster();
  if (!platform_->PrintWindow()) platform_->ShowMessage(kPrintFailedMessage);
}

void Form1::Command2_Click() {
  if (platform_ != nullptr) platform_->Quit();
}

}  // namespace lesson
