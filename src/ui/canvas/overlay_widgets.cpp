// The overlay's child widgets; see overlay_widgets.h.
#include "ui/canvas/overlay_widgets.h"

#include <QMouseEvent>
#include <QPainter>

namespace lesson::ui {

// Keeps mouse input over labels and pictures from reaching the canvas, and draws the pictures from
// SVG. A picture's own repaint and its cached image share one drawing routine, so the two match.
OverlayLabel::OverlayLabel(QWidget* parent) : TextLabel(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_NoMousePropagation);
}

void OverlayLabel::paintEvent(QPaintEvent*) {}  // the canvas paints it

void OverlayLabel::mousePressEvent(QMouseEvent* e) { e->accept(); }
void OverlayLabel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void OverlayLabel::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void OverlayLabel::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

LetterPicture::LetterPicture(const QString& resource, QWidget* parent) : QWidget(parent), renderer_(resource) {
  setMouseTracking(true);
  setAttribute(Qt::WA_NoMousePropagation);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LetterPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Draw(p);
}

void LetterPicture::Draw(QPainter& p) {
  // WA_OpaquePaintEvent promises Qt that every pixel gets painted, so this fill must cover the
  // whole rect; it also overwrites the uninitialised pixels of a new image_.
  p.fillRect(rect(), Qt::white);
  p.setRenderHint(QPainter::Antialiasing);
  renderer_.render(&p, QRectF(rect()));
}

const QImage& LetterPicture::Image(QImage::Format format) {
  // The initial null image_ has an invalid format, so the first call draws; later calls redraw
  // only after a resize or a change of format.
  if (image_.size() != size() || image_.format() != format) {
    image_ = QImage(size(), format);
    QPainter p(&image_);
    Draw(p);
  }
  return image_;
}

void LetterPicture::mousePressEvent(QMouseEvent* e) { e->accept(); }
void LetterPicture::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void LetterPicture::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void LetterPicture::mouseDoubleClickEvent(QMouseEvent* e) { e->accept(); }

}  // namespace lesson::ui
