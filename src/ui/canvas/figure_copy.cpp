// Copying the figure; see figure_copy.h.
#include "ui/canvas/figure_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

#include "ui/canvas/canvas_widget.h"
#include "ui/window/main_window.h"

namespace lesson::ui {

QImage FigureImage(MainWindow& window) {
  DrawingArea* area = window.canvas()->area();
  QImage image(area->size(), QImage::Format_RGB32);
  image.setDevicePixelRatio(1.0);
  image.fill(Qt::white);
  // Drawn afresh at 1:1, children (letters, pictures) included.
  area->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void InstallFigureCopy(MainWindow& window) {
  auto* shortcut = new QShortcut(QKeySequence::Copy, &window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, &window,
                   [&window] { QGuiApplication::clipboard()->setImage(FigureImage(window)); });
}

}  // namespace lesson::ui
