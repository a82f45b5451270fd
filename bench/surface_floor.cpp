// The least a frame costs when the drawing area is a surface of its own, as
// the program's canvas is: the minimal window's client area in its light
// green, holding at the drawing area's place, inside the canvas's sunken
// frame, a QWindow with its own QBackingStore embedded through
// QWidget::createWindowContainer. Every move over it asks the program's own
// frame pacer for a frame; when the pacer shows one, an N x N square around
// the pointer is written straight into the backing store's buffer, in a
// colour of its own each frame, and exactly that rectangle is flushed, at
// once. The end-to-end measurement (bench/e2e) sets the program against it;
// it keeps the same frame trace.
//
// Usage: surface_floor N   (N, the side of the square, 228 when not given)
#include <QApplication>
#include <QBackingStore>
#include <QExposeEvent>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "controls/controls.h"
#include "controls/layout_rules.h"
#include "ui/canvas/frame_pacer.h"
#include "ui/canvas/frame_trace.h"

namespace {

constexpr QRgb kGround = qRgb(255, 255, 255);  // the drawing area's white
constexpr QRgb kFrameColours[] = {qRgb(192, 255, 192), qRgb(160, 224, 160)};

class Surface : public QWindow {
 public:
  explicit Surface(int square) : square_(square), store_(this), pacer_([this] { Frame(); }) {
    setSurfaceType(QSurface::RasterSurface);
  }

  void FollowScreen() { pacer_.Watch(this); }

 protected:
  void exposeEvent(QExposeEvent*) override {
    if (!isExposed()) return;
    const QRect all(QPoint(), size());
    Paint(all, kGround);
  }
  void resizeEvent(QResizeEvent* event) override { store_.resize(event->size()); }
  void mousePressEvent(QMouseEvent* event) override { Took(event, false); }
  void mouseMoveEvent(QMouseEvent* event) override { Took(event, true); }
  void mouseReleaseEvent(QMouseEvent* event) override { Took(event, false); }

 private:
  void Took(QMouseEvent* event, bool move) {
    event->accept();
    pointer_ = event->position().toPoint();
    if (move) {
      pacer_.Changed();
    } else {
      pacer_.ShowNow();
    }
  }

  void Frame() {
    const QRect square(pointer_.x() - square_ / 2, pointer_.y() - square_ / 2, square_, square_);
    const QRect r = square & QRect(QPoint(), size());
    if (r.isEmpty() || !isExposed()) return;
    Paint(r, kFrameColours[frames_++ % 2]);
    lesson::ui::FrameTrace::Note('F');
  }

  // Writes the rectangle into the buffer and flushes it, now.
  void Paint(const QRect& r, QRgb colour) {
    store_.beginPaint(QRegion(r));
    QPaintDevice* device = store_.paintDevice();
    auto* image = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    if (image != nullptr && image->devicePixelRatio() == 1.0 && image->depth() == 32 &&
        image->format() != QImage::Format_RGBA8888 && image->format() != QImage::Format_RGBX8888) {
      // The window's own pixel format: each row a run of one 32-bit value.
      for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image->scanLine(y)) + r.left(), r.width(), colour);
    } else {
      QPainter p(device);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.fillRect(r, QColor(colour));
    }
    store_.endPaint();
    store_.flush(QRegion(r));
  }

  int square_;
  QBackingStore store_;
  lesson::ui::FramePacer pacer_;
  QPoint pointer_;
  int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QApplication::arguments();
  const int square = args.size() > 1 ? std::max(1, args.at(1).toInt()) : 228;

  QWidget window;
  window.setWindowTitle("surface floor");
  window.setFixedSize(lesson::kWindow.width, lesson::kWindow.height);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(192, 255, 192));
  window.setPalette(palette);
  window.setAutoFillBackground(true);

  // The canvas's sunken frame and, inside it, the drawing area's surface.
  const lesson::ControlLayout& place = lesson::LayoutOf(lesson::Ctl::Canvas);
  const int edge = lesson::kWindow.canvasFrame;
  auto* frame = new QFrame(&window);
  frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  frame->setLineWidth(edge);
  frame->setGeometry(place.left, place.top, place.width, place.height);
  auto* surface = new Surface(square);
  QWidget* container = QWidget::createWindowContainer(surface, frame);
  container->setGeometry(edge, edge, place.width - 2 * edge, place.height - 2 * edge);

  window.show();
  surface->FollowScreen();
  lesson::ui::FrameTrace::InstallFromEnvironment(&window);
  // Pointer input goes to the surface's own native window, past the
  // top-level one the trace watches: it watches the surface too.
  for (QObject* child : window.children())
    if (auto* trace = dynamic_cast<lesson::ui::FrameTrace*>(child)) surface->installEventFilter(trace);
  return app.exec();
}
