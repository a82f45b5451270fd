// The least a Qt window can do with the same pointer input as the program:
// a top-level widget of the program's client size, in its light green, that
// takes every press, move and release and does nothing with them. The
// end-to-end measurement compares the program with it; it keeps the same
// frame trace.
//
// With --frames N it also shows what a frame costs in Qt alone: every move
// asks for a frame through the program's own frame pacer, and each frame
// repaints an N x N square around the pointer in a colour of its own (a fill,
// the least a paint can do), so that as many pixels reach the X server as the
// program sends while C is dragged.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <memory>

#include "ui/canvas/frame_pacer.h"
#include "ui/canvas/frame_trace.h"

namespace {

class MinimalWindow : public QWidget {
 public:
  explicit MinimalWindow(int square) : square_(square) {
    if (square_ <= 0) return;
    pacer_ = std::make_unique<lesson::ui::FramePacer>([this] { update(Square()); });
    // Each frame fills what it repaints, and nothing else: no background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  // Frames follow the refresh rate of the window's screen, as the program's do.
  void FollowScreen() {
    if (pacer_) pacer_->Watch(windowHandle());
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { Took(event, false); }
  void mouseMoveEvent(QMouseEvent* event) override { Took(event, true); }
  void mouseReleaseEvent(QMouseEvent* event) override { Took(event, false); }
  void paintEvent(QPaintEvent* event) override {
    if (!pacer_) return QWidget::paintEvent(event);
    QPainter p(this);
    p.fillRect(event->rect(), frames_++ % 2 == 0 ? QColor(192, 255, 192) : QColor(160, 224, 160));
  }

 private:
  void Took(QMouseEvent* event, bool move) {
    event->accept();
    if (!pacer_) return;
    pointer_ = event->position().toPoint();
    if (move) {
      pacer_->Changed();
    } else {
      pacer_->ShowNow();
    }
  }
  QRect Square() const { return {pointer_.x() - square_ / 2, pointer_.y() - square_ / 2, square_, square_}; }

  int square_;
  QPoint pointer_;
  int frames_ = 0;
  std::unique_ptr<lesson::ui::FramePacer> pacer_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int square = 0;
  const QStringList args = QApplication::arguments();
  const qsizetype at = args.indexOf(QStringLiteral("--frames"));
  if (at >= 0 && at + 1 < args.size()) square = args.at(at + 1).toInt();
  MinimalWindow window(square);
  window.setWindowTitle("minimal window");
  window.setFixedSize(917, 687);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(192, 255, 192));
  window.setPalette(palette);
  window.setAutoFillBackground(square == 0);
  window.show();
  window.FollowScreen();
  lesson::ui::FrameTrace::InstallFromEnvironment(&window);
  return app.exec();
}
