// The least a Qt window can do with the same pointer input as the program:
// a top-level widget of the program's client size, in its light green, that
// takes every press, move and release and does nothing with them. The
// end-to-end measurement compares the program with it; it keeps the same
// frame trace.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "ui/frame_trace.h"

namespace {

class MinimalWindow : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  MinimalWindow window;
  window.setWindowTitle("minimal window");
  window.setFixedSize(917, 687);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(192, 255, 192));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.show();
  lesson::ui::FrameTrace::InstallFromEnvironment(&window);
  return app.exec();
}
