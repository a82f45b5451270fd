// The canvas's frame; see canvas_widget.h.
#include "ui/canvas/canvas_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>
#include <utility>

#include "controls/layout_rules.h"
#include "ui/canvas/canvas_surface.h"
#include "ui/window/convert.h"

namespace lesson::ui {

CanvasWidget::CanvasWidget(Lesson& lesson, std::function<void(bool move)> afterEvent, QWidget* parent)
    : QFrame(parent) {
  setObjectName(ToQString(LayoutOf(Ctl::Canvas).name));
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kWindow.canvasFrame);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  area_ = new DrawingArea(lesson, std::move(afterEvent), this);
  area_->move(kWindow.canvasFrame, kWindow.canvasFrame);
}

void CanvasWidget::paintEvent(QPaintEvent* e) {
  if (surface_ != nullptr) {
    // Painted into the window's image the frame is not seen: the surface
    // above shows it (a grab and the printed page paint it).
    QPainter probe(this);
    if (CanvasSurface::IntoWindowImage(*this, probe)) return;
  }
  if (!area_->hasFocus()) return QFrame::paintEvent(e);
  QPainter p(this);
  PaintFocusMark(p);
}

void CanvasWidget::PaintFocusMark(QPainter& p) const {
  const QColor mark = ToQColor(kFocusMark);
  const QRect r = rect();
  const int kFrame = kWindow.canvasFrame;
  p.fillRect(QRect(r.left(), r.top(), r.width(), kFrame), mark);
  p.fillRect(QRect(r.left(), r.bottom() - kFrame + 1, r.width(), kFrame), mark);
  p.fillRect(QRect(r.left(), r.top(), kFrame, r.height()), mark);
  p.fillRect(QRect(r.right() - kFrame + 1, r.top(), kFrame, r.height()), mark);
}

// The surface is made when the window is first shown as a window of its own;
// inside a graphics view (the reduced window) a native window cannot be. At
// a factor that puts the canvas's corner between device pixels (a window
// fitted to its screen) a window of its own would sit on the pixel nearest,
// and its edges would fall a pixel from where the main window draws them:
// the canvas stays among the widgets there.
void CanvasWidget::showEvent(QShowEvent* e) {
  QFrame::showEvent(e);
  if (surface_ == nullptr && window()->graphicsProxyWidget() == nullptr && OnWholeDevicePixels()) MakeSurface();
}

bool CanvasWidget::OnWholeDevicePixels() const {
  const qreal ratio = window()->devicePixelRatio();
  const QPointF corner = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
  const auto whole = [](qreal v) { return std::abs(v - std::round(v)) < 1e-6; };
  return whole(corner.x()) && whole(corner.y());
}

void CanvasWidget::MakeSurface() {
  surface_ = new CanvasSurface([this](QPainter& p, QImage* buffer, const QRegion& r) { PaintSurface(p, buffer, r); },
                               [this](QEvent* e) { Input(e); });
  container_ = QWidget::createWindowContainer(surface_, this);
  container_->setObjectName(QStringLiteral("canvasSurface"));
  container_->setFocusPolicy(Qt::NoFocus);
  container_->setMouseTracking(true);
  // Input the window gives the container itself (a window system that
  // delivers to the top-level window only, Qt's offscreen platform) is
  // routed as the surface's own is.
  container_->installEventFilter(this);
  container_->setGeometry(rect());
  container_->show();
  area_->UseSurface(surface_, area_->pos());
}

// Bottom to top: the frame where asked, then the area's layers.
void CanvasWidget::PaintSurface(QPainter& p, QImage* buffer, const QRegion& region) {
  // Asked before anything is painted.
  const bool keeps = buffer != nullptr && Keeps(p, *buffer, region);
  // As the widget paints itself: its ground, then the frame or the focus mark.
  const QRegion ring = region.subtracted(area_->geometry());
  if (!ring.isEmpty()) {
    p.save();
    p.setClipRegion(ring);
    if (area_->hasFocus()) {
      PaintFocusMark(p);
    } else {
      p.fillRect(rect(), palette().brush(QPalette::Window));
      drawFrame(&p);
    }
    p.restore();
  }
  const QRegion inside = region.intersected(area_->geometry());
  if (inside.isEmpty()) return;
  p.save();
  p.translate(area_->pos());
  area_->PaintLayers(p, inside.translated(-area_->pos()), buffer, keeps, true);
  p.restore();
}

// Whether the buffer still holds the frame before where it is repainted: a
// backing store clears what it repaints in a buffer whose alpha it uses, and
// leaves it in one that is opaque, whatever its format (Qt's xcb store hands
// an opaque window a buffer with alpha, which blends faster, and clears
// nothing). Every pixel of a frame is opaque, so a cleared one shows it.
bool CanvasWidget::Keeps(QPainter& p, const QImage& buffer, const QRegion& region) {
  if (!buffer.hasAlphaChannel()) return true;
  if (region.isEmpty()) return false;
  const QPoint probe = p.deviceTransform().map(region.begin()->topLeft());
  return buffer.rect().contains(probe) && qAlpha(buffer.pixel(probe)) != 0;
}

void CanvasWidget::Input(QEvent* e) {
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      // Keys a window system hands the surface belong to the widget with the focus.
      QWidget* to = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : area_;
      QCoreApplication::sendEvent(to, e);
      break;
    }
    default: {
      const auto* m = static_cast<QMouseEvent*>(e);
      // A click in a window asks the window system to make it the active
      // one (Qt asks for a window that takes the focus, which the surface
      // does not): the main window, as a click on any of its widgets does.
      if (e->type() == QEvent::MouseButtonPress && !isActiveWindow()) activateWindow();
      area_->RoutePointer(*m, m->position() - QPointF(area_->pos()));
      break;
    }
  }
}

bool CanvasWidget::eventFilter(QObject* watched, QEvent* e) {
  if (watched != container_) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: Input(e); return true;
    default: return false;
  }
}

}  // namespace lesson::ui
