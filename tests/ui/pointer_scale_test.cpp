// The pointer at any scale of the window: a device pixel on the screen
// reaches the lesson as the window pixel its place shows, the one a 1:1
// window reports there. The events come as a device reports them, in whole
// device pixels, through the window system interface: at Qt's high-DPI
// factor (run with QT_SCALE_FACTOR, as --scale and --fit set it) and in the
// reduced view of a small screen.
#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "ui/app/shrunk_view.h"
#include "ui/window/main_window.h"

namespace lesson::ui {
namespace {

constexpr int kAreaLeft = 10, kAreaTop = 50;  // the drawing area in the window

// One way of showing the window: device pixels per window pixel as a
// fraction (so the test knows exactly which window pixel a device pixel's
// corner lies in), and the window the device's events go to.
class Shown {
 public:
  Shown(support::FakePlatform& platform, int num, int den, bool reduced) : num_(num), den_(den) {
    window_ = std::make_unique<MainWindow>(platform);
    if (reduced) {
      view_ = std::make_unique<ShrunkView>(*window_, static_cast<double>(num) / den);
      view_->show();
      target_ = view_->windowHandle();
    } else {
      window_->show();
      target_ = window_->windowHandle();
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(target_));
  }
  ~Shown() {
    view_.reset();  // hands the window back first
  }

  Lesson& lesson() { return window_->lesson(); }
  std::string Name() const { return std::to_string(num_) + "/" + std::to_string(den_); }

  // The window pixel whose area holds device pixel d's corner.
  int PixelOf(int d) const { return static_cast<int>(std::floor(static_cast<double>(d) * den_ / num_)); }
  // The first and the last device pixel whose corner lies in window pixel p
  // (first > last where no device pixel starts inside it).
  int First(int p) const { return (p * num_ + den_ - 1) / den_; }
  int Last(int p) const { return First(p + 1) - 1; }

  // Device pixels of the drawing area's pixel x: the first or the last.
  int DeviceX(int x, bool last) const { return last ? Last(x + kAreaLeft) : First(x + kAreaLeft); }
  int DeviceY(int y, bool last) const { return last ? Last(y + kAreaTop) : First(y + kAreaTop); }
  int AreaX(int d) const { return PixelOf(d) - kAreaLeft; }
  int AreaY(int d) const { return PixelOf(d) - kAreaTop; }

  void Send(QEvent::Type type, int dx, int dy, Qt::MouseButton button) {
    if (type == QEvent::MouseButtonPress) buttons_ |= button;
    if (type == QEvent::MouseButtonRelease) buttons_ &= ~button;
    const QPointF local(dx, dy);
    const QPointF global = local + QPointF(target_->geometry().topLeft()) * target_->devicePixelRatio();
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
        target_, local, global, buttons_, type == QEvent::MouseMove ? Qt::NoButton : button, type);
    QCoreApplication::processEvents();
  }
  void Press(int dx, int dy) { Send(QEvent::MouseButtonPress, dx, dy, Qt::LeftButton); }
  void Move(int dx, int dy) { Send(QEvent::MouseMove, dx, dy, Qt::LeftButton); }
  void Release(int dx, int dy) { Send(QEvent::MouseButtonRelease, dx, dy, Qt::LeftButton); }

 private:
  int num_, den_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<ShrunkView> view_;
  QWindow* target_ = nullptr;
  Qt::MouseButtons buttons_;
};

// The scales this run shows the window at: Qt's factor for the process
// (1 unless QT_SCALE_FACTOR is set), and at 1 also two reduced views.
struct Scale {
  int num, den;
  bool reduced;
};
std::vector<Scale> Scales() {
  const double factor =
      qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0;
  const int num = static_cast<int>(std::lround(factor * 20));
  if (num == 20) return {{1, 1, false}, {4, 5, true}, {3, 5, true}};
  return {{num, 20, false}};
}

class PointerScale : public ::testing::Test {
 protected:
  support::FakePlatform platform;
};

// A press exactly at the bounds of a vertex's hit square, 50 window pixels
// away in x and in y, picks it at every scale; one pixel further does not.
// The press is made at the device pixel farthest out that still shows the
// bound's pixel, then the pointer moves 20 window pixels right.
TEST_F(PointerScale, APressAtTheHitBoundOfAVertexPicksItAtEveryScale) {
  struct Vertex {
    const char* name;
    int x, y;
  };
  const Vertex vertices[] = {{"A", 600, 150}, {"B", 500, 500}, {"C", 300, 350}};
  for (const Scale& sc : Scales()) {
    for (const Vertex& v : vertices) {
      for (const int side : {+1, -1}) {
        for (const bool beyond : {false, true}) {
          Shown shown(platform, sc.num, sc.den, sc.reduced);
          // The device pixel farthest out that still shows the bound's
          // pixel (the last of a bound to the right or below, the first of
          // one to the left or above), or the next one out.
          const int bx = v.x + side * 50, by = v.y + side * 50;
          int px = shown.DeviceX(bx, side > 0), py = shown.DeviceY(by, side > 0);
          ASSERT_EQ(shown.AreaX(px), bx);
          ASSERT_EQ(shown.AreaY(py), by);
          if (beyond) {
            px += side;
            py += side;
          }
          SCOPED_TRACE(shown.Name() + " " + v.name + (side > 0 ? " +" : " -") + (beyond ? " beyond" : "") +
                       " at device " + std::to_string(px) + "," + std::to_string(py));
          if (beyond) {
            ASSERT_NE(shown.AreaX(px), bx);
          }
          const int step = 20 * sc.num / sc.den;  // 20 window pixels, in whole device pixels here
          ASSERT_EQ(step * sc.den, 20 * sc.num);
          shown.Press(px, py);
          shown.Move(px + step, py);
          shown.Release(px + step, py);
          const Figure& f = shown.lesson().figure();
          const double x = v.name[0] == 'A' ? f.a.x : v.name[0] == 'B' ? f.b.x : f.c.x;
          EXPECT_EQ(x, beyond ? v.x : v.x + 20);
        }
      }
    }
  }
}

// A memo stroke through device pixels at the start, the middle and the end
// of window pixels leaves the raster a 1:1 window leaves for the same places.
TEST_F(PointerScale, AMemoStrokeLeavesTheRasterOfOneToOne) {
  for (const Scale& sc : Scales()) {
    Shown shown(platform, sc.num, sc.den, sc.reduced);
    SCOPED_TRACE(shown.Name());
    Lesson& lesson = shown.lesson();
    lesson.Click(Ctl::MemoButton);
    lesson.Click(PenOption(4));  // the thick red pen: its edges show every half pixel
    Lesson oneToOne;
    oneToOne.Load();
    oneToOne.Click(Ctl::MemoButton);
    oneToOne.Click(PenOption(4));

    struct Place {
      int x, y;
      bool lastX, lastY;
    };
    const Place path[] = {{100, 200, true, true},
                          {130, 201, false, true},
                          {160, 215, true, false},
                          {180, 240, true, true},
                          {181, 260, false, false}};
    for (std::size_t i = 0; i < std::size(path); ++i) {
      const int dx = shown.DeviceX(path[i].x, path[i].lastX), dy = shown.DeviceY(path[i].y, path[i].lastY);
      const double x = shown.AreaX(dx), y = shown.AreaY(dy);
      if (i == 0) {
        shown.Press(dx, dy);
        oneToOne.Press(MouseButton::Left, x, y);
      } else {
        shown.Move(dx, dy);
        oneToOne.Move(x, y);
      }
      if (i + 1 == std::size(path)) {
        shown.Release(dx, dy);
        oneToOne.Release(MouseButton::Left, x, y);
      }
    }
    int differing = 0;
    for (std::size_t i = 0; i < oneToOne.raster().Pixels().size(); ++i)
      differing += lesson.raster().Pixels()[i] != oneToOne.raster().Pixels()[i];
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
}  // namespace lesson::ui
