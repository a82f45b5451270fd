// The canvas's own window surface; see canvas_surface.h.
#include "ui/canvas/canvas_surface.h"

#include <qpa/qplatformbackingstore.h>
#include <qpa/qplatformwindow.h>
#include <QExposeEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <utility>

#include "ui/canvas/frame_trace.h"

namespace lesson::ui {

CanvasSurface::CanvasSurface(Paint paint, std::function<void(QEvent*)> input)
    : paint_(std::move(paint)), input_(std::move(input)), store_(this) {
  setSurfaceType(QSurface::RasterSurface);
  setFlag(Qt::WindowDoesNotAcceptFocus);
}

void CanvasSurface::Repaint(const QRegion& asked) {
  if (!isExposed()) {
    painted_ = false;  // what is asked now is lost: the exposure paints it all
    return;
  }
  const QRect all(QPoint(), size());
  if (store_.size() != size()) {
    store_.resize(size());
    painted_ = false;
  }
  const QRegion region = painted_ ? asked.intersected(all) : QRegion(all);
  if (region.isEmpty()) return;
  store_.beginPaint(region);
  QPaintDevice* device = store_.paintDevice();
  {
    QPainter p(device);
    QImage* buffer = nullptr;
    if (device->devType() == QInternal::Image) {
      auto* image = static_cast<QImage*>(device);
      if (image->devicePixelRatio() == 1.0) buffer = image;
    }
    MatchParent(p, device->devicePixelRatio());
    paint_(p, buffer, region);
  }
  store_.endPaint();
  store_.flush(region);
  painted_ = true;
  FrameTrace::Note('F');
}

// At a factor that puts the surface's corner between device pixels (a
// window fitted to a screen), the window system places it on the pixel
// nearest, and its own pixel ratio is its rounded size over its size. Drawn
// with the main window's ratio from where the corner really lies, every
// pixel comes out as the main window would have drawn it there.
void CanvasSurface::MatchParent(QPainter& p, qreal ratio) const {
  const QWindow* main = parent();
  if (main == nullptr || handle() == nullptr || ratio <= 0) return;
  const qreal mainRatio = main->devicePixelRatio();
  const QPointF shift = QPointF(position()) * mainRatio - QPointF(handle()->geometry().topLeft());
  if (mainRatio == ratio && shift.isNull()) return;
  const qreal k = mainRatio / ratio;
  p.setWorldTransform(QTransform(k, 0, 0, k, shift.x() / ratio, shift.y() / ratio));
}

QImage CanvasSurface::image() const {
  QPaintDevice* device = const_cast<QBackingStore&>(store_).paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return {};
  return static_cast<QImage*>(device)->copy();
}

bool CanvasSurface::IntoWindowImage(QWidget& w, QPainter& p) {
  QBackingStore* store = w.backingStore();
  if (store == nullptr || store->handle() == nullptr || p.paintEngine() == nullptr) return false;
  // The platform's own image: the store's device may be a view of it at the
  // window's pixel ratio, and is not there before the window's first paint.
  const QPaintDevice* own = store->handle()->paintDevice();
  const QPaintDevice* target = p.paintEngine()->paintDevice();
  if (own == nullptr || target == nullptr) return false;
  if (own == target) return true;
  if (own->devType() != QInternal::Image || target->devType() != QInternal::Image) return false;
  return static_cast<const QImage*>(own)->constBits() == static_cast<const QImage*>(target)->constBits();
}

bool CanvasSurface::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: input_(e); return true;
    default: return QWindow::event(e);
  }
}

// The buffer still holds the last frame: it is shown again as it was.
void CanvasSurface::exposeEvent(QExposeEvent*) {
  if (!isExposed()) return;
  if (!painted_ || store_.size() != size()) {
    Repaint(QRegion());
    return;
  }
  store_.flush(QRect(QPoint(), size()));
}

void CanvasSurface::resizeEvent(QResizeEvent*) { painted_ = false; }

}  // namespace lesson::ui
