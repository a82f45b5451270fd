// How large the whole window is drawn on the screen.
//
// The lesson works in the window's own pixels (917 x 687, the canvas 802 x
// 626) whatever the screen; only the picture is scaled. The scaling is Qt's
// own high-DPI scaling with a global factor chosen from the screen before
// the first window exists, rather than a transform in the shell: Qt then
// lays out and paints every widget at the device resolution, so text is
// shaped and lines are drawn at the final size (crisp, not a stretched
// bitmap), the raster is enlarged or reduced pixel by pixel once, and the
// pointer comes in window pixels as exact fractions (device position /
// factor; Qt rounds them for the widgets, the canvas takes the exact ones). A transform of our own would need the
// widgets drawn through a graphics view, costing a second copy of every frame; and a factor set through the environment
// would have to be known before Qt has seen the screen. The price is one private Qt call (QHighDpiScaling), which ties
// the program to the Qt release it was built with (the package says so).
#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include "ui/app/command_line.h"

namespace lesson::ui {

// Room kept for a window manager's frame (borders and title bar) around a
// window shrunk to fit, in the screen's pixels.
inline constexpr QSize kFrameAllowance{8, 36};
// Under Wayland the compositor reports the whole screen as available (its
// panels included) and the window draws its own title bar and borders: room
// for a panel and a title bar on top of that.
inline constexpr QSize kWaylandFrameAllowance{16, 80};

// The room to keep on the platform Qt runs on (QGuiApplication::platformName()).
QSize FrameAllowanceFor(const QString& platform);

// The factor for the window of `client` pixels: Natural is 1, or smaller so
// that the window with `allowance` for its frame fits `available` (the
// screen less its panels); Fit fills `screen` as far as the aspect allows;
// Fixed is the given factor. Never below kMinScale.
double ChooseFactor(const WindowSize& size, QSize client, const QRect& available, const QRect& screen,
                    QSize allowance = kFrameAllowance);

// The factor applied to every window from now on, on top of what the screen
// itself asks for (a desktop at 125 %, QT_SCALE_FACTOR). Call before the
// first window is created; 1 changes nothing.
void ApplyFactor(double factor);

}  // namespace lesson::ui
