// Window scaling; see window_scale.h.
#include "ui/app/window_scale.h"

#include <algorithm>
#include <cmath>

#include <QtGui/private/qhighdpiscaling_p.h>

namespace lesson::ui {

namespace {

// Whether a screen side of `device` pixels, taken into window pixels at
// `factor` and back (Qt rounds both ways), is `device` pixels again.
bool RoundTrips(int device, double factor) { return std::lround(std::lround(device / factor) * factor) == device; }

// The largest factor up to `factor` at which the screen's size in window
// pixels comes back to its device pixels exactly, so that a window of the
// screen's size covers it to the last device pixel and not one beyond.
double WholeScreenFactor(double factor, const QRect& screen) {
  double best = 0;
  for (const int side : {screen.width(), screen.height()}) {
    const long first = static_cast<long>(std::ceil(side / factor - 1e-9));
    for (long k = first; k < first + 64; ++k) {
      const double f = side / double(k);
      if (f <= best) break;
      if (RoundTrips(screen.width(), f) && RoundTrips(screen.height(), f)) {
        best = f;
        break;
      }
    }
  }
  return best > 0 ? best : factor;
}

}  // namespace

QSize FrameAllowanceFor(const QString& platform) {
  return platform.startsWith(QLatin1String("wayland")) ? kWaylandFrameAllowance : kFrameAllowance;
}

double ChooseFactor(const WindowSize& size, QSize client, const QRect& available, const QRect& screen,
                    QSize allowance) {
  if (size.mode == WindowSize::Mode::Fixed) return size.factor;
  if (client.isEmpty()) return 1.0;
  double factor = 1.0;
  if (size.mode == WindowSize::Mode::Fit) {
    if (screen.isEmpty()) return 1.0;
    factor = std::min(screen.width() / double(client.width()), screen.height() / double(client.height()));
    // Below 1 the window is drawn reduced on a stage of the screen's own size.
    if (factor > 1.0) factor = WholeScreenFactor(factor, screen);
  } else {
    if (available.isEmpty()) return 1.0;
    const double w = available.width() - allowance.width();
    const double h = available.height() - allowance.height();
    factor = std::min({1.0, w / client.width(), h / client.height()});
  }
  return std::max(factor, kMinScale);
}

void ApplyFactor(double factor) {
  if (!std::isfinite(factor) || factor <= 0 || factor == 1.0) return;
  // The global factor replaces QT_SCALE_FACTOR's; keep the user's on top.
  const qreal before = QHighDpiScaling::factor(static_cast<const QScreen*>(nullptr));
  QHighDpiScaling::setGlobalFactor(before * factor);
}

}  // namespace lesson::ui
