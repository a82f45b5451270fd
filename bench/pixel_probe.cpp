// Helper of the end-to-end measurement: connected to the X server once, it
// answers requests read from stdin, one a line:
//   wait X Y R G B TIMEOUT_MS [X Y R G B]...
//                               polls the screen pixel at (X, Y) until it has
//                               that colour, and every further pixel named
//                               after the timeout its own, all in one look;
//                               prints "ok NS" with the wall-clock time
//                               (CLOCK_REALTIME, ns) it first saw them so, or
//                               "timeout R G B" with the last colour seen of
//                               the first pixel that was not yet right.
//   gone X Y R G B TIMEOUT_MS   the same until the pixel no longer has that
//                               colour (a window that was there is gone).
// Staying connected keeps its own start-up out of the times it reports.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

long long WallNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) {
    std::puts("no screen");
    return 1;
  }
  std::puts("ready");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream in(line);
    std::string verb;
    struct Pixel {
      int x = 0, y = 0;
      QColor colour;
    };
    std::vector<Pixel> pixels;
    int x = 0, y = 0, r = 0, g = 0, b = 0, timeoutMs = 0;
    in >> verb >> x >> y >> r >> g >> b >> timeoutMs;
    if (verb != "wait" && verb != "gone") {
      std::puts("unknown request");
      std::fflush(stdout);
      continue;
    }
    pixels.push_back({x, y, QColor(r, g, b)});
    while (verb == "wait" && in >> x >> y >> r >> g >> b) pixels.push_back({x, y, QColor(r, g, b)});
    const bool gone = verb == "gone";
    const long long deadline = WallNs() + static_cast<long long>(timeoutMs) * 1000000;
    for (;;) {
      QColor last;
      bool all = true;
      for (const Pixel& p : pixels) {
        const QImage image = screen->grabWindow(0, p.x, p.y, 1, 1).toImage();
        last = image.isNull() ? QColor() : image.pixelColor(0, 0);
        if ((last == p.colour) == gone) {
          all = false;
          break;
        }
      }
      const long long now = WallNs();
      if (all) {
        std::printf("ok %lld\n", now);
        break;
      }
      if (now > deadline) {
        std::printf("timeout %d %d %d\n", last.red(), last.green(), last.blue());
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fflush(stdout);
  }
  return 0;
}
