// The real program in a private X server: started, found on the screen,
// driven with real pointer events and looked at through screenshots.
#pragma once

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harness/process.h"
#include "harness/xserver.h"

namespace e2e {

// Where the screenshots of failures and the kept artefacts go.
std::string ArtefactDir();
// Saves image as <ArtefactDir>/<name>.png; returns the path.
std::string SaveArtefact(const QImage& image, const std::string& name);

// Colour tests on screenshot pixels. Text and lines may be smoothed, so the
// tests allow a margin; fills of the raster are exact.
bool IsRed(QRgb c);
bool IsBlue(QRgb c);
bool IsDark(QRgb c);  // black ink
bool IsWhite(QRgb c);
bool Is(QRgb c, int r, int g, int b, int margin = 0);
std::string Describe(QRgb c);
// Pixels of img inside box (clipped) for which pred holds.
int CountIn(const QImage& img, QRect box, const std::function<bool(QRgb)>& pred);
// The lowest r+g+b inside box: how dark the darkest ink there is.
int DarkestIn(const QImage& img, QRect box);

// How a test starts the program and where it expects the window.
struct LessonStart {
  std::string program;            // another build of the program; empty: this one
  std::vector<std::string> args;  // after the program's name
  std::vector<std::string> env;   // "NAME=value", added to the usual ones
  // The size of the top-level window on the screen: the client area of 917 x
  // 687 at scale 1, the whole screen in presentation mode; empty: the first
  // window the program maps, whatever its size.
  QSize window{917, 687};
  // Device pixels per window pixel, and where the window's client area
  // starts inside the top-level window (device pixels, may be fractional).
  // 0: the top-level window is the client area, at whatever scale its width says.
  double scale = 1.0;
  QPointF origin{0, 0};
};

class Lesson {
 public:
  // The layout of the window, client coordinates.
  static constexpr int kClientWidth = 917;
  static constexpr int kClientHeight = 687;
  static constexpr QPoint kCanvasOrigin{10, 50};

  // Starts the program on x. cups_server goes to CUPS_SERVER: the tests never
  // let it reach a print server of the machine.
  Lesson(XServer& x, const std::string& work_dir, const std::string& cups_server, const LessonStart& start = {});
  ~Lesson();
  Lesson(const Lesson&) = delete;
  Lesson& operator=(const Lesson&) = delete;

  XServer& x() { return x_; }
  // The program is about to end by the test's doing; otherwise ending on its
  // own before teardown counts as a failure (a crash).
  void ExpectExit() { expect_exit_ = true; }
  long pid() const;
  bool Running();
  const QRect& client() const { return client_; }  // the top-level window on the screen
  unsigned long window() const { return window_; }
  double scale() const { return start_.scale; }
  // Where the window pixels are: set once a test has measured the window.
  void SetScale(double scale, QPointF origin) {
    start_.scale = scale;
    start_.origin = origin;
  }
  // The screen point of a point of the client area, in window pixels.
  QPoint ScreenPoint(QPointF client) const;
  // The pixel of a shot (of the top-level window) that shows the centre of
  // the window pixel p.
  QRgb ShownPixel(const QImage& shot, QPoint p) const;
  // The device pixels of a shot that show the window pixels of box (every
  // one that shows part of one).
  QRect ShownRect(QRect box) const;
  // What the program wrote to standard output and standard error so far.
  std::string Log() const;

  // The top-level window as it looks now (kClientWidth x kClientHeight at scale 1).
  QImage Shot();
  // Polls screenshots until pred holds (true) or about ten seconds pass
  // (false, and the last screenshot is kept as an artefact named after the test).
  bool WaitFor(const std::function<bool(const QImage&)>& pred, QImage* last = nullptr, const char* what = "condition",
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // The client area once two screenshots in a row are the same (or after
  // about ten seconds): the program has finished painting.
  QImage WaitStable();

  // Waits until the program has handled every event sent so far: two clicks
  // on "nonClear" queue behind them, and its checkmark shows and goes when
  // they have been handled. False when the program stopped taking clicks.
  bool Settle();
  bool NonClearChecked(const QImage& shot) const;

  // Pointer in client coordinates.
  void MoveClient(int x, int y);
  void ClickClient(int x, int y, int button = 1);
  // Pointer in canvas coordinates.
  void MoveCanvas(int x, int y);
  void GlideCanvas(int x, int y, int step = 4);
  void PressCanvas(int x, int y, int button = 1);
  void ReleaseCanvas(int button = 1);
  // A press at from, moves of a few pixels to to, a release there.
  void DragCanvas(QPoint from, QPoint to, int button = 1, int step = 4);

  // Top-level windows of the program other than the main window (dialogs, message boxes).
  std::vector<TopWindow> OtherWindows();
  // Waits for one to be mapped; nullptr after the timeout.
  std::unique_ptr<TopWindow> WaitForOtherWindow();

 private:
  XServer& x_;
  std::unique_ptr<Child> app_;
  unsigned long window_ = 0;
  QRect client_;
  std::string log_path_;
  bool expect_exit_ = false;
  LessonStart start_;
};

// Pixel helpers in canvas coordinates on a client-area screenshot.
inline QRgb CanvasPixel(const QImage& shot, int x, int y) {
  return shot.pixel(x + Lesson::kCanvasOrigin.x(), y + Lesson::kCanvasOrigin.y());
}
inline QRect CanvasBox(int left, int top, int w, int h) {
  return QRect(left + Lesson::kCanvasOrigin.x(), top + Lesson::kCanvasOrigin.y(), w, h);
}

}  // namespace e2e
