// Copying the figure; see figure_copy.h.
#include "ui/canvas/figure_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

#include "ui/canvas/drawing_area.h"

namespace lesson::ui {

// Each time the window's Copy shortcut fires, the drawing area is rendered into a new image, which
// goes to the clipboard.
QImage FigureImage(DrawingArea& area) {
  QImage image(area.size(), QImage::Format_RGB32);
  image.setDevicePixelRatio(1.0);
  image.fill(Qt::white);
  // Drawn afresh at 1:1, children (letters, pictures) included.
  area.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void InstallFigureCopy(QWidget& window, DrawingArea& area) {
  auto* shortcut = new QShortcut(QKeySequence::Copy, &window);
  shortcut->setContext(Qt::WindowShortcut);
  // The lambda holds area by reference, so area must still exist whenever the shortcut can fire.
  QObject::connect(shortcut, &QShortcut::activated, &window,
                   [&area] { QGuiApplication::clipboard()->setImage(FigureImage(area)); });
}

}  // namespace lesson::ui
