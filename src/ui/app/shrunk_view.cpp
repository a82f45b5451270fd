// The reduced window; see shrunk_view.h.
#include "ui/app/shrunk_view.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <cmath>

#include "ui/window/main_window.h"

namespace lesson::ui {

ShrunkView::ShrunkView(MainWindow& window, double factor) {
  setObjectName(QStringLiteral("ShrunkView"));
  auto* scene = new QGraphicsScene(this);
  scene->setSceneRect(0, 0, window.width(), window.height());
  // The name dialog and the messages are windows of their own, at their
  // natural size, not scenery of the view: Qt would embed the windows of an
  // embedded widget, unless the widget says no.
  window.setWindowFlag(Qt::BypassGraphicsProxyWidget);
  proxy_ = scene->addWidget(&window);
  setScene(scene);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setBackgroundBrush(window.palette().color(QPalette::Window));
  // The raster reduced pixel by pixel, like the widgets' own painting.
  setRenderHint(QPainter::SmoothPixmapTransform, false);
  setRenderHint(QPainter::TextAntialiasing, true);
  setOptimizationFlags(QGraphicsView::DontSavePainterState | QGraphicsView::DontAdjustForAntialiasing);
  setTransform(QTransform::fromScale(factor, factor));
  setFixedSize(static_cast<int>(std::ceil(window.width() * factor)),
               static_cast<int>(std::ceil(window.height() * factor)));
  setWindowTitle(window.windowTitle());
}

ShrunkView::~ShrunkView() {
  // Unembedded, the window is not deleted with the proxy.
  if (proxy_ != nullptr) proxy_->setWidget(nullptr);
}

}  // namespace lesson::ui
