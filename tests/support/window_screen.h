// What the window shows on a screen of Qt's offscreen platform, where each
// native window keeps its own image: the main window's, with the canvas's own
// surface above it at its place, in device pixels.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include "ui/canvas/canvas_surface.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/window/main_window.h"

namespace lesson::support {

inline QImage WindowScreen(ui::MainWindow& window) {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  if (ui::CanvasSurface* surface = window.canvas()->surface()) {
    const qreal ratio = window.devicePixelRatio();
    // The platform hands the main window back in window pixels when scaled.
    const QSize device = (QSizeF(window.size()) * ratio).toSize();
    if (shown.size() != device) shown = shown.scaled(device);
    shown.setDevicePixelRatio(1);
    QImage own = surface->image();
    own.setDevicePixelRatio(1);
    const QPointF at = QPointF(window.canvas()->mapTo(&window, QPoint())) * ratio;
    QPainter p(&shown);
    p.drawImage(at.toPoint(), own);
    p.end();
    shown.setDevicePixelRatio(ratio);
  }
  return shown;
}

}  // namespace lesson::support
