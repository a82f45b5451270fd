// Window scaling; see window_scale.h.
#include "ui/window_scale.h"

#include <algorithm>
#include <cmath>

#include <QtGui/private/qhighdpiscaling_p.h>

namespace lesson::ui {

// Chooses one scale factor for the window and multiplies it into Qt's global scaling. Fit may
// enlarge or shrink to the screen, while the remaining mode only shrinks to the available area
// less the frame allowance.
double ChooseFactor(const WindowSize& size, QSize client, const QRect& available, const QRect& screen) {
  if (size.mode == WindowSize::Mode::Fixed) return size.factor;
  if (client.isEmpty()) return 1.0;
  double factor = 1.0;
  if (size.mode == WindowSize::Mode::Fit) {
    if (screen.isEmpty()) return 1.0;
    factor = std::min(screen.width() / double(client.width()), screen.height() / double(client.height()));
  } else {
    if (available.isEmpty()) return 1.0;
    const double w = available.width() - kFrameAllowance.width();
    const double h = available.height() - kFrameAllowance.height();
    factor = std::min({1.0, w / client.width(), h / client.height()});
  }
  // An allowance larger than the available area makes the ratio negative; the floor replaces it.
  // Fixed returns earlier, without this floor.
  return std::max(factor, kMinScale);
}

void ApplyFactor(double factor) {
  if (!std::isfinite(factor) || factor <= 0 || factor == 1.0) return;
  // The global factor replaces QT_SCALE_FACTOR's; keep the user's on top.
  const qreal before = QHighDpiScaling::factor(static_cast<const QScreen*>(nullptr));
  QHighDpiScaling::setGlobalFactor(before * factor);
}

}  // namespace lesson::ui
