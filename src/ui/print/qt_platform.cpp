// Qt services of the lesson; see qt_platform.h.
#include "ui/print/qt_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>

#include "ui/print/page_renderer.h"
#include "ui/window/convert.h"
#include "ui/window/main_window.h"

namespace lesson::ui {

namespace {

// Fixed, so a pupil's name never shows in the print queue.
const QString kDocumentName = QStringLiteral("平行線と角");

PrinterCheck CheckOf(PrinterStatus::Kind kind) {
  switch (kind) {
    case PrinterStatus::Kind::Ready: return PrinterCheck::Ready;
    case PrinterStatus::Kind::NoPrinter: return PrinterCheck::NoPrinter;
    case PrinterStatus::Kind::NotAnswering: return PrinterCheck::ServerSilent;
    case PrinterStatus::Kind::Stopped: return PrinterCheck::PrinterStopped;
  }
  return PrinterCheck::ServerSilent;
}

PrintOutcome OutcomeOf(SubmitResult r) {
  switch (r) {
    case SubmitResult::Accepted: return PrintOutcome::Accepted;
    case SubmitResult::NotAnswering: return PrintOutcome::ServerSilent;
    case SubmitResult::NoPrinter: return PrintOutcome::NoPrinter;
    case SubmitResult::Stopped: return PrintOutcome::PrinterStopped;
    case SubmitResult::Refused: return PrintOutcome::Refused;
  }
  return PrintOutcome::Refused;
}

JobEnd EndOf(JobResult r) {
  switch (r) {
    case JobResult::Completed: return JobEnd::Completed;
    case JobResult::Failed: return JobEnd::Failed;
    case JobResult::Cancelled: return JobEnd::Cancelled;
    case JobResult::PrinterStopped: return JobEnd::PrinterStopped;
    case JobResult::NotFinished: return JobEnd::NotFinished;
    case JobResult::NotAnswering: return JobEnd::ServerSilent;
  }
  return JobEnd::NotFinished;
}

}  // namespace

QtPlatform::QtPlatform() : service_(std::make_unique<PrintService>()) {}
QtPlatform::~QtPlatform() = default;

QString PromptText(std::string_view prompt) {
  QString text = ToQString(prompt);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// Modal to the whole program as before, but shown and returned from at once:
// the window's own event loop runs the dialog, and nothing else runs inside
// the event that opened it.
void QtPlatform::ShowModal(QDialog& dialog) {
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
}

void QtPlatform::KeepIcons(QWidget& dialog) {
  for (auto* box : dialog.findChildren<QDialogButtonBox*>()) {
    for (QAbstractButton* button : box->buttons()) {
      const auto [kept, first] = button_icons_.try_emplace(box->standardButton(button), button->icon());
      if (!first) button->setIcon(kept->second);
    }
  }
}

QPixmap QtPlatform::MessageIcon() {
  if (message_icon_.isNull()) {
    // What a message box of kind Information shows, at its size.
    const QStyle* style = window_ != nullptr ? window_->style() : QApplication::style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, window_);
    message_icon_ = style->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, window_)
                        .pixmap(QSize(size, size), window_ != nullptr ? window_->devicePixelRatioF() : 1.0);
  }
  return message_icon_;
}

void QtPlatform::AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) {
  auto* dialog = new QInputDialog(window_);
  dialog->setObjectName(QStringLiteral("nameDialog"));
  dialog->setInputMode(QInputDialog::TextInput);
  dialog->setWindowTitle(ToQString(title));
  dialog->setLabelText(PromptText(prompt));
  dialog->setTextValue(QString());
  // Japanese like the rest of the window, without depending on Qt's translations.
  dialog->setOkButtonText(QStringLiteral("OK"));
  dialog->setCancelButtonText(QStringLiteral("キャンセル"));
  for (QLabel* label : dialog->findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  KeepIcons(*dialog);
  // The answer comes from the event loop, after the click that asked has
  // ended; a dialog that goes with its window answers nothing.
  QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answered = std::move(answered)](int result) {
    const std::string name = result == QDialog::Accepted ? dialog->textValue().toStdString() : std::string();
    dialog->deleteLater();
    answered(name);
  });
  ShowModal(*dialog);
}

void QtPlatform::CheckPrinter(std::function<void(PrinterCheck)> checked) {
  service_->CheckPrinter([this, checked = std::move(checked)](const PrinterStatus& status) {
    printer_ = status;
    checked(CheckOf(status.kind));
  });
}

void QtPlatform::PrintWindow(std::function<void(PrintOutcome)> done, std::function<void(JobEnd)> finished) {
  if (window_ == nullptr) {
    done(PrintOutcome::NotPrepared);
    return;
  }
  // The name label and the background picture were set just before.
  window_->Refresh();
  QByteArray pdf = RenderPagePdf(*window_, printer_.sheet, kDocumentName);
  if (pdf.isEmpty()) {
    done(PrintOutcome::NotPrepared);
    return;
  }
  service_->Submit(
      printer_, std::move(pdf), kDocumentName, [done = std::move(done)](SubmitResult r) { done(OutcomeOf(r)); },
      [finished = std::move(finished)](JobResult r) { finished(EndOf(r)); });
}

void QtPlatform::ShowMessage(std::string_view text) {
  auto* box = new QMessageBox(QMessageBox::NoIcon, window_ != nullptr ? window_->windowTitle() : QString(),
                              ToQString(text), QMessageBox::Ok, window_);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setIconPixmap(MessageIcon());
  KeepIcons(*box);
  box->setTextFormat(Qt::PlainText);
  // Selectable, also with Tab, Ctrl+A and Ctrl+C, so that a teacher can pass
  // the exact words on to whoever looks after the printer. OK keeps the
  // focus first, so Return still closes the message.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) label->setFocusPolicy(Qt::StrongFocus);
  if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->setFocus();
  ShowModal(*box);
}

void QtPlatform::Quit() { QCoreApplication::quit(); }

}  // namespace lesson::ui
