// The window under Wayland, as on Debian's GNOME session where Qt picks its
// Wayland plugin: a private Weston compositor (its X11 backend, drawing its
// output into a window of the test's own Xvfb, which also takes the test's
// XTest input) and the program started with the Wayland plugin and no X
// display of its own. Weston draws its panel and the window's title bar on
// the same screen: on a small screen the whole window with its title bar
// must still be on it, "終了" included. A drag of C follows the pointer, and
// "終了" ends the program.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/lesson.h"

namespace e2e {
namespace {

using std::chrono::seconds;

constexpr QRgb kGround = qRgb(192, 255, 192);  // the window's own ground
constexpr const char* kSocket = "lesson-wayland";

bool Installed(const char* path) { return std::filesystem::exists(path); }

// Weston on the X server, its output the whole X screen.
class Weston {
 public:
  Weston(XServer& x, const std::string& dir, QSize output) : runtime_(dir + "/wayland-runtime") {
    mkdir(runtime_.c_str(), 0700);
    child_ = std::make_unique<Child>(
        std::vector<std::string>{"weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
                                 "--socket=" + std::string(kSocket), "--width=" + std::to_string(output.width()),
                                 "--height=" + std::to_string(output.height())},
        Env{{"DISPLAY=" + x.display_name(), "XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY="}}, dir + "/weston.log");
    if (!WaitUntil([&] { return std::filesystem::exists(runtime_ + "/" + kSocket) || !child_->Running(); },
                   seconds(20)) ||
        !child_->Running())
      throw std::runtime_error("weston did not start: " + ReadFile(dir + "/weston.log"));
  }
  const std::string& runtime() const { return runtime_; }

 private:
  std::string runtime_;
  std::unique_ptr<Child> child_;
};

// Where the lesson's client area is on the screen: the rows and columns
// with a run of its ground (the window's icon in the title bar has a
// little of it too).
QRect GroundBox(const QImage& shot) {
  constexpr int kLeast = 60;
  std::vector<int> rows(static_cast<std::size_t>(shot.height())), columns(static_cast<std::size_t>(shot.width()));
  for (int y = 0; y < shot.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
    for (int x = 0; x < shot.width(); ++x) {
      if ((row[x] & 0xFFFFFF) != (kGround & 0xFFFFFF)) continue;
      ++rows[static_cast<std::size_t>(y)];
      ++columns[static_cast<std::size_t>(x)];
    }
  }
  const auto first = [](const std::vector<int>& v) {
    return static_cast<int>(std::find_if(v.begin(), v.end(), [](int n) { return n >= kLeast; }) - v.begin());
  };
  const auto last = [](const std::vector<int>& v) {
    return static_cast<int>(v.rend() - std::find_if(v.rbegin(), v.rend(), [](int n) { return n >= kLeast; })) - 1;
  };
  const int top = first(rows), bottom = last(rows), left = first(columns), right = last(columns);
  return bottom < top || right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

struct Screen {
  const char* what;
  QSize size;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.what; }

class WaylandTest : public ::testing::TestWithParam<Screen> {
 protected:
  void SetUp() override {
    if (!Installed("/usr/bin/weston")) GTEST_SKIP() << "weston is not installed";
    if (!Installed("/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so") &&
        !Installed("/usr/lib/aarch64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"))
      GTEST_SKIP() << "Qt's Wayland plugin (qt6-wayland) is not installed";
    dir_ = std::make_unique<TempDir>("lesson-e2e-wayland");
    // A strip of X screen below Weston's output: the pointer enters the
    // output from there, as Weston takes pointer input only after it entered.
    const QSize output = GetParam().size;
    x_ = std::make_unique<XServer>(dir_->path(), output + QSize(0, 32));
    weston_ = std::make_unique<Weston>(*x_, dir_->path(), output);
    const std::string home = dir_->path() + "/home";
    mkdir(home.c_str(), 0700);
    // Wayland only: with no X display the program cannot fall back to X.
    app_ = std::make_unique<Child>(
        std::vector<std::string>{LESSON_PROGRAM},
        Env{{"QT_QPA_PLATFORM=wayland", std::string("WAYLAND_DISPLAY=") + kSocket,
             "XDG_RUNTIME_DIR=" + weston_->runtime(), "DISPLAY=", "HOME=" + home,
             "XDG_CONFIG_HOME=" + home + "/.config", "CUPS_SERVER=" + dir_->path() + "/no-cups.sock",
             "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir_->path() + "/no-bus", "NO_AT_BRIDGE=1", "QT_ACCESSIBILITY=0",
             "LANG=C.UTF-8", "LC_ALL=C.UTF-8",
             // Qt's Wayland plugin leaves the Wayland library's objects at
             // exit; the sanitizers' leak check would report only those.
             "LSAN_OPTIONS=detect_leaks=0"}},
        dir_->path() + "/app.log");
    // Shown once the ground stands still at a size.
    QRect before;
    ASSERT_TRUE(WaitUntil(
        [&] {
          const QRect now = GroundBox(x_->Screenshot());
          const bool still = now.width() > 100 && now == before;
          before = now;
          return still || !app_->Running();
        },
        seconds(20)))
        << "the window never showed; log: " << ReadFile(dir_->path() + "/app.log");
    ASSERT_TRUE(app_->Running()) << ReadFile(dir_->path() + "/app.log");
    client_ = before;
    scale_ = client_.width() / double(Lesson::kClientWidth);
    x_->MoveTo(output.width() / 2, output.height() + 16);
    x_->MoveTo(output.width() / 2, output.height() / 2);
  }
  void TearDown() override {
    if (HasFailure() && x_ != nullptr) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      SaveArtefact(x_->Screenshot(), std::string(info->test_suite_name()) + "." + info->name() + "-end");
    }
    app_.reset();
    weston_.reset();
    x_.reset();
    dir_.reset();
  }

  // A point of the client area (window pixels) on the screen.
  QPoint OnScreen(QPointF p) const {
    return QPoint(client_.left() + static_cast<int>(p.x() * scale_), client_.top() + static_cast<int>(p.y() * scale_));
  }
  QRect OnScreen(QRect box) const {
    return QRect(OnScreen(QPointF(box.topLeft())), OnScreen(QPointF(box.bottomRight())));
  }
  int RedIn(const QImage& shot, QRect canvas_box) const {
    return CountIn(shot, OnScreen(canvas_box.translated(Lesson::kCanvasOrigin)), IsRed);
  }

  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<XServer> x_;
  std::unique_ptr<Weston> weston_;
  std::unique_ptr<Child> app_;
  QRect client_;
  double scale_ = 1;
};

TEST_P(WaylandTest, TheWholeWindowFitsADragFollowsAndQuitEnds) {
  const QSize screen = GetParam().size;
  // The whole client area on the screen, not cut off at its bottom or
  // right edge: its ground has the window's own proportions and ends inside.
  EXPECT_LE(scale_, 1.0);
  EXPECT_NEAR(client_.width() / double(client_.height()), Lesson::kClientWidth / double(Lesson::kClientHeight), 0.02)
      << "the window shows " << client_.width() << " x " << client_.height() << " at (" << client_.left() << ", "
      << client_.top() << ") on " << screen.width() << " x " << screen.height();
  EXPECT_LT(client_.bottom(), screen.height() - 1) << "the window runs off the bottom of the screen";
  EXPECT_LT(client_.right(), screen.width() - 1) << "the window runs off the right of the screen";
  // "終了" with its caption in sight.
  const QImage shot = x_->Screenshot();
  EXPECT_GT(CountIn(shot, OnScreen(QRect(824, 640, 81, 33)), IsDark), 10) << "終了 is not on the screen";
  SaveArtefact(shot, std::string("wayland-") + GetParam().what);

  // A drag of C: its red mark goes with it.
  ASSERT_GT(RedIn(shot, QRect(295, 335, 40, 30)), 10) << "no mark of c at C";
  const QPoint from = OnScreen(QPointF(Lesson::kCanvasOrigin + QPoint(300, 350)));
  const QPoint to = OnScreen(QPointF(Lesson::kCanvasOrigin + QPoint(420, 300)));
  x_->MoveTo(from.x(), from.y());
  x_->Press(1);
  x_->Glide(to.x(), to.y(), 3);
  x_->Release(1);
  EXPECT_TRUE(WaitUntil([&] {
    const QImage s = x_->Screenshot();
    return RedIn(s, QRect(415, 285, 40, 30)) > 10 && RedIn(s, QRect(295, 335, 40, 30)) == 0;
  })) << "the mark of c did not follow the drag";

  // "終了" ends the program.
  const QPoint quit = OnScreen(QPointF(824 + 40, 640 + 16));
  x_->MoveTo(quit.x(), quit.y());
  x_->Press(1);
  x_->Release(1);
  EXPECT_TRUE(WaitUntil([&] { return !app_->Running(); })) << "終了 did not end the program";
  EXPECT_EQ(app_->exit_status(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, WaylandTest,
                         ::testing::Values(Screen{"Small800x600", {800, 600}}, Screen{"Large1280x1024", {1280, 1024}}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace e2e
