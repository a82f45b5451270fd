// Qt services of the lesson; see qt_platform.h.
#include "ui/qt_platform.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#include "ui/convert.h"
#include "ui/main_window.h"

namespace lesson::ui {

namespace {

// Fixed, so a pupil's name never shows in the print queue.
const QString kDocumentName = QStringLiteral("平行線と角");
constexpr int kMaxDpi = 300;

}  // namespace

void RenderWindowOnPage(MainWindow& window, QPainter& painter, const QRect& page) {
  const QSize client = window.size();
  const qreal scale = std::min(page.width() / qreal(client.width()), page.height() / qreal(client.height()));
  painter.save();
  painter.translate(page.x() + (page.width() - client.width() * scale) / 2,
                    page.y() + (page.height() - client.height() * scale) / 2);
  painter.scale(scale, scale);
  // Qt draws a widget onto a printer through one pixmap of the page at the
  // printer's resolution, so the raster is enlarged pixel by pixel there.
  window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  painter.restore();
}

QString PromptText(std::string_view prompt) {
  QString text = ToQString(prompt);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

void QtPlatform::AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) {
  QInputDialog dialog(window_);
  dialog.setObjectName(QStringLiteral("nameDialog"));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(ToQString(title));
  dialog.setLabelText(PromptText(prompt));
  dialog.setTextValue(QString());
  // Japanese like the rest of the window, without depending on Qt's translations.
  dialog.setOkButtonText(QStringLiteral("OK"));
  dialog.setCancelButtonText(QStringLiteral("キャンセル"));
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  answered(accepted ? dialog.textValue().toStdString() : std::string());
}

void QtPlatform::CheckPrinter(std::function<void(PrinterCheck)> checked) {
  checked(QPrinterInfo::defaultPrinter().isNull() ? PrinterCheck::NoPrinter : PrinterCheck::Ready);
}

void QtPlatform::PrintWindow(std::function<void(PrintOutcome)> done) {
  done(Print() ? PrintOutcome::Printed : PrintOutcome::Failed);
}

bool QtPlatform::Print() {
  if (window_ == nullptr) return false;
  // The name label and the background picture were set just before.
  window_->Refresh();

  QPrinter printer(QPrinter::HighResolution);
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) printer.setPrinterName(info.printerName());
  printer.setDocName(kDocumentName);
  printer.setCreator(kDocumentName);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setCopyCount(1);
  // The marks are told apart by colour; Qt would print grey on a queue that
  // does not announce colour. A monochrome printer still converts it itself.
  printer.setColorMode(QPrinter::Color);
  // That page pixmap is what a print costs: at 1200 dpi half a gigabyte, at
  // 300 dpi 40 MB, which is still 3.6 dots per pixel of the window.
  if (printer.resolution() > kMaxDpi) printer.setResolution(kMaxDpi);

  QPainter painter;
  if (!painter.begin(&printer)) return false;
  RenderWindowOnPage(*window_, painter, painter.viewport());
  const bool ended = painter.end();
  return ended && printer.printerState() != QPrinter::Error;
}

void QtPlatform::ShowMessage(std::string_view text) {
  QMessageBox box(QMessageBox::Information, window_ != nullptr ? window_->windowTitle() : QString(), ToQString(text),
                  QMessageBox::Ok, window_);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void QtPlatform::Quit() { QCoreApplication::quit(); }

}  // namespace lesson::ui
