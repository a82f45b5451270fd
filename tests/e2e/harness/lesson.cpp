/*
 * Starts the program under test on an X server, drives it with pointer events and judges it by
 * screenshots. The Lesson constructor launches the process and returns only once its window is
 * mapped and the canvas painted, so a test can click at once. Input goes from canvas to client to
 * screen coordinates, while ShownPixel and ShownRect turn client coordinates into screenshot
 * pixels with the same origin and scale. Checks poll fresh screenshots until a predicate holds,
 * and the destructor turns an early exit or a sanitizer report into a test failure.
 */
#include "harness/lesson.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace e2e {

std::string ArtefactDir() { return LESSON_E2E_ARTEFACT_DIR; }

std::string SaveArtefact(const QImage& image, const std::string& name) {
  // Names of parameterised cases hold slashes ("Keys/KeyTest.Case/Space").
  std::string file = name;
  // A slash in the file name would be taken as a folder, so "Keys/KeyTest.Case/Space" is saved as
  // "Keys-KeyTest.Case-Space.png".
  for (char& c : file)
    if (c == '/') c = '-';
  const std::string path = ArtefactDir() + "/" + file + ".png";
  image.save(QString::fromStdString(path), "PNG");
  return path;
}

// The margin is inclusive and applies to each channel by itself: 192 with a margin of 40 accepts
// 152 to 232.
bool Is(QRgb c, int r, int g, int b, int margin) {
  return std::abs(qRed(c) - r) <= margin && std::abs(qGreen(c) - g) <= margin && std::abs(qBlue(c) - b) <= margin;
}
bool IsRed(QRgb c) { return qRed(c) >= 200 && qGreen(c) <= 60 && qBlue(c) <= 60; }
bool IsBlue(QRgb c) { return qBlue(c) >= 200 && qRed(c) <= 60 && qGreen(c) <= 60; }
// Judged by the sum of the channels: grey (66, 66, 66) gives 198 and is dark, pure red gives 255
// and is not.
bool IsDark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) <= 200; }
bool IsWhite(QRgb c) { return Is(c, 255, 255, 255, 0); }

std::string Describe(QRgb c) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "(%d, %d, %d)", qRed(c), qGreen(c), qBlue(c));
  return buf;
}

int CountIn(const QImage& img, QRect box, const std::function<bool(QRgb)>& pred) {
  // Clipping keeps pixel() inside the image; a box wholly outside becomes empty and counts 0.
  box = box.intersected(img.rect());
  int n = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) n += pred(img.pixel(x, y)) ? 1 : 0;
  return n;
}

int DarkestIn(const QImage& img, QRect box) {
  box = box.intersected(img.rect());
  // The sum for white, which is also the result when the box misses the image.
  int best = 3 * 255;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) {
      const QRgb c = img.pixel(x, y);
      best = std::min(best, qRed(c) + qGreen(c) + qBlue(c));
    }
  return best;
}

namespace {

std::string CurrentTestName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // No test is current while a suite is being set up, yet a Lesson built there may still have to
  // name a screenshot.
  if (info == nullptr) return "setup";
  return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace

Lesson::Lesson(XServer& x, const std::string& work_dir, const std::string& cups_server, const LessonStart& start)
    : x_(x), start_(start) {
  const std::string home = work_dir + "/home";
  const std::string runtime = work_dir + "/runtime";
  mkdir(home.c_str(), 0700);
  mkdir(runtime.c_str(), 0700);
  Env env{{"DISPLAY=" + x.display_name(), "QT_QPA_PLATFORM=xcb", "HOME=" + home, "XDG_RUNTIME_DIR=" + runtime,
           "XDG_CONFIG_HOME=" + home + "/.config", "CUPS_SERVER=" + cups_server,
           // No session bus: nothing may start one on the machine's behalf.
           "DBUS_SESSION_BUS_ADDRESS=unix:path=" + work_dir + "/no-bus", "NO_AT_BRIDGE=1", "QT_ACCESSIBILITY=0",
           "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}};
  // A variable of the test's replaces the usual one of the same name.
  for (const std::string& e : start.env) {
    // Whole names are compared, so "LANG=C" replaces LANG and leaves LC_ALL alone.
    const std::string name = e.substr(0, e.find('='));
    std::erase_if(env.vars, [&](const std::string& v) { return v.substr(0, v.find('=')) == name; });
    env.vars.push_back(e);
  }
  log_path_ = work_dir + "/app.log";
  std::vector<std::string> argv{start.program.empty() ? std::string(LESSON_APP_PATH) : start.program};
  argv.insert(argv.end(), start.args.begin(), start.args.end());
  app_ = std::make_unique<Child>(argv, env, log_path_);

  std::string seen;
  // The wait also ends when the program exits, so its result alone does not prove there is a
  // window; window_ tells the two apart. Windows of another size are passed over and listed in the
  // error, and an empty start_.window accepts the first window that has an area.
  const bool mapped = WaitUntil(
      [&] {
        std::ostringstream s;
        for (const auto& w : x_.WindowsOf(app_->pid())) {
          s << " " << w.rect.width() << "x" << w.rect.height();
          if (w.rect.size() == start_.window || (start_.window.isEmpty() && !w.rect.isEmpty())) {
            window_ = w.id;
            client_ = w.rect;
            return true;
          }
        }
        seen = s.str();
        return !app_->Running();
      },
      std::chrono::seconds(20));
  if (!mapped || window_ == 0)
    throw std::runtime_error("the window of " LESSON_APP_PATH " was not mapped with a size of " +
                             std::to_string(start_.window.width()) + " x " + std::to_string(start_.window.height()) +
                             " (seen:" + seen + "); log: " + ReadFile(work_dir + "/app.log"));
  // Without a given scale it follows from the window's width: twice kClientWidth gives 2.0.
  if (start_.scale <= 0) start_.scale = client_.width() / double(kClientWidth);
  // Ready when the canvas shows the line ℓ on white: the first paint has
  // happened (a window not yet painted is all black).
  if (!WaitFor(
          [this](const QImage& s) {
            return IsDark(ShownPixel(s, kCanvasOrigin + QPoint(100, 150))) &&
                   IsWhite(ShownPixel(s, kCanvasOrigin + QPoint(100, 100)));
          },
          nullptr, "first paint"))
    throw std::runtime_error("the window never showed the line l on its canvas");
}

Lesson::~Lesson() {
  // Both values are read before reset() destroys the Child. The log is read after it, so that
  // output written while the program ends is searched too.
  const bool ended_early = !app_->Running();
  const int status = app_->exit_status();
  app_.reset();
  const std::string log = ReadFile(log_path_);
  if (ended_early && !expect_exit_)
    ADD_FAILURE() << "the program ended by itself (wait status " << status << "); its output:\n" << log;
  // A build with sanitizers reports what it found on the program's stderr.
  for (const char* report : {"ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer"})
    if (log.find(report) != std::string::npos) ADD_FAILURE() << "the program reported a fault:\n" << log;
}

long Lesson::pid() const { return app_->pid(); }

QPoint Lesson::ScreenPoint(QPointF client) const {
  return client_.topLeft() + QPoint(static_cast<int>(std::lround(start_.origin.x() + client.x() * start_.scale)),
                                    static_cast<int>(std::lround(start_.origin.y() + client.y() * start_.scale)));
}

// Samples the middle of the client pixel: with origin 0 and scale 2, x = 100 covers device pixels
// 200 and 201 and 201 is read; at scale 1 it stays 100.
QRgb Lesson::ShownPixel(const QImage& shot, QPoint p) const {
  const QPoint at(static_cast<int>(std::floor(start_.origin.x() + (p.x() + 0.5) * start_.scale)),
                  static_cast<int>(std::floor(start_.origin.y() + (p.y() + 0.5) * start_.scale)));
  return shot.pixel(at);
}

// Rounds outwards so that partly covered device pixels are included. QRect's right edge is
// inclusive, hence the + 1 before scaling and the - 1 after: with origin 0 and scale 1.5, columns
// 1 to 2 become 1 to 4.
QRect Lesson::ShownRect(QRect box) const {
  const auto device = [this](double window, double origin) {
    return static_cast<int>(std::floor(origin + window * start_.scale));
  };
  const QPoint top_left(device(box.left(), start_.origin.x()), device(box.top(), start_.origin.y()));
  const QPoint past(static_cast<int>(std::ceil(start_.origin.x() + (box.right() + 1) * start_.scale)),
                    static_cast<int>(std::ceil(start_.origin.y() + (box.bottom() + 1) * start_.scale)));
  return QRect(top_left, past - QPoint(1, 1));
}

std::string Lesson::Log() const { return ReadFile(log_path_); }
bool Lesson::Running() { return app_->Running(); }

QImage Lesson::Shot() { return x_.Screenshot().copy(client_); }

bool Lesson::WaitFor(const std::function<bool(const QImage&)>& pred, QImage* last, const char* what,
                     std::chrono::milliseconds timeout) {
  // Kept outside the lambda so that the image handed back or saved is the very one the predicate
  // judged last, also after a timeout.
  QImage shot;
  const bool ok = WaitUntil(
      [&] {
        shot = Shot();
        return pred(shot);
      },
      timeout);
  if (last != nullptr) *last = shot;
  if (!ok) {
    const std::string path = SaveArtefact(shot, CurrentTestName() + "-" + what);
    std::fprintf(stderr, "waited in vain for %s; screenshot: %s\n", what, path.c_str());
  }
  return ok;
}

// Stable means two successive screenshots are equal. A program that has not yet reacted looks
// stable too, so clicks still under way call for Settle first. On a timeout the latest screenshot
// is returned with no sign of it.
QImage Lesson::WaitStable() {
  QImage previous = Shot(), now;
  WaitUntil([&] {
    now = Shot();
    const bool same = now == previous;
    previous = now;
    return same;
  });
  return now;
}

namespace {
const QRect kNonClearMark{832, 546, 16, 21};  // the indicator of "nonClear", client coordinates
}  // namespace

bool Lesson::NonClearChecked(const QImage& s) const { return CountIn(s, kNonClearMark, IsDark) > 8; }

// The click lands at (839, 556), inside the box. Once its change shows, the input sent before it
// has been handled as well, and the second click restores the old state. The wait between them is
// needed: two clicks painted in one frame would show no change.
bool Lesson::Settle() {
  const int x = kNonClearMark.left() + 7, y = kNonClearMark.center().y();
  const bool was = NonClearChecked(Shot());
  ClickClient(x, y);
  if (!WaitFor([&](const QImage& s) { return NonClearChecked(s) != was; }, nullptr, "settle-1")) return false;
  ClickClient(x, y);
  return WaitFor([&](const QImage& s) { return NonClearChecked(s) == was; }, nullptr, "settle-2");
}

void Lesson::MoveClient(int x, int y) {
  const QPoint p = ScreenPoint(QPointF(x, y));
  x_.MoveTo(p.x(), p.y());
}

void Lesson::ClickClient(int x, int y, int button) {
  MoveClient(x, y);
  x_.Press(button);
  x_.Release(button);
}

void Lesson::MoveCanvas(int x, int y) { MoveClient(x + kCanvasOrigin.x(), y + kCanvasOrigin.y()); }

void Lesson::GlideCanvas(int x, int y, int step) {
  const QPoint p = ScreenPoint(QPointF(kCanvasOrigin + QPoint(x, y)));
  x_.Glide(p.x(), p.y(), step);
}

void Lesson::PressCanvas(int x, int y, int button) {
  MoveCanvas(x, y);
  x_.Press(button);
}

void Lesson::ReleaseCanvas(int button) { x_.Release(button); }

// GlideCanvas takes no starting point and sets out from where the pointer is, so the press has to
// come first.
void Lesson::DragCanvas(QPoint from, QPoint to, int button, int step) {
  PressCanvas(from.x(), from.y(), button);
  GlideCanvas(to.x(), to.y(), step);
  ReleaseCanvas(button);
}

std::vector<TopWindow> Lesson::OtherWindows() {
  std::vector<TopWindow> out;
  for (const auto& w : x_.WindowsOf(pid()))
    if (w.id != window_) out.push_back(w);
  return out;
}

// Returns null if no other window appears in time; of several, the first one listed is taken.
std::unique_ptr<TopWindow> Lesson::WaitForOtherWindow() {
  std::unique_ptr<TopWindow> found;
  WaitUntil([&] {
    auto others = OtherWindows();
    if (!others.empty()) found = std::make_unique<TopWindow>(others.front());
    return found != nullptr;
  });
  return found;
}

}  // namespace e2e
