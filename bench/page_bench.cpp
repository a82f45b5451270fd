// The printed page, made both ways in one run: as it was made before (the
// window painted onto a 300 dpi printer page, which Qt's PDF writer stores
// as one JPEG picture) and as it is made now (vectors, embedded fonts, the
// raster one lossless image). Prints the median time to make the page and
// its size in bytes, each way, and their ratio now / before.
//   page_bench [runs] [folder]: with a folder, both pages are kept there
//   (before.pdf, now.pdf) to look at with pdfimages -list.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "lesson/platform.h"
#include "ui/print/page_renderer.h"
#include "ui/window/main_window.h"

namespace {

class NoPlatform : public lesson::Platform {
 public:
  void AskName(std::string_view, std::string_view, std::function<void(std::string)> answered) override {
    answered("山田 太郎");
  }
  void CheckPrinter(std::function<void(lesson::PrinterCheck)> checked) override {
    checked(lesson::PrinterCheck::Ready);
  }
  void PrintWindow(std::function<void(lesson::PrintOutcome)>, std::function<void(lesson::JobEnd)>) override {}
  void ShowMessage(std::string_view) override {}
  void Quit() override {}
};

// The page before: what Qt's print engine made of the window for the print
// server, a 300 dpi printer page written as PDF.
qint64 PageBefore(QWidget& window, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  printer.setPageOrientation(QPageLayout::Landscape);
  printer.setColorMode(QPrinter::Color);
  printer.setResolution(300);
  QPainter painter;
  if (!painter.begin(&printer)) return -1;
  const QRect page = painter.viewport();
  const QSize client = window.size();
  const qreal scale = std::min(page.width() / qreal(client.width()), page.height() / qreal(client.height()));
  painter.translate((page.width() - client.width() * scale) / 2, (page.height() - client.height() * scale) / 2);
  painter.scale(scale, scale);
  window.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
  painter.end();
  return QFileInfo(path).size();
}

qint64 PageNow(QWidget& window) {
  return lesson::ui::RenderPagePdf(window, lesson::ui::Sheet{}, QStringLiteral("平行線と角")).size();
}

struct Figures {
  double ms = 0;
  qint64 bytes = 0;
};

Figures Median(const std::function<qint64()>& make, int runs) {
  std::vector<double> times;
  qint64 bytes = 0;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    bytes = make();
    times.push_back(t.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], bytes};
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  NoPlatform platform;
  lesson::ui::MainWindow window(platform);
  window.show();
  // The page as printed: the name label set and the picture taken.
  window.lesson().Click(lesson::Ctl::PrintButton);
  window.Refresh();
  QApplication::processEvents();
  QTemporaryDir dir;
  const QString keep = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path();
  const QString path = keep + QStringLiteral("/before.pdf");
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

  const Figures before = Median([&] { return PageBefore(window, path); }, runs);
  const Figures now = Median([&] { return PageNow(window); }, runs);
  if (argc > 2) {
    QFile file(keep + QStringLiteral("/now.pdf"));
    if (file.open(QIODevice::WriteOnly))
      file.write(lesson::ui::RenderPagePdf(window, lesson::ui::Sheet{}, QStringLiteral("平行線と角")));
  }
  std::printf("page          prepare (median of %d)   bytes\n", runs);
  std::printf("before (JPEG) %10.1f ms          %10lld\n", before.ms, static_cast<long long>(before.bytes));
  std::printf("now (vectors) %10.1f ms          %10lld\n", now.ms, static_cast<long long>(now.bytes));
  std::printf("now / before  %10.2f             %10.3f\n", now.ms / before.ms,
              double(now.bytes) / double(before.bytes));
  return 0;
}
