// What a shell's pointer input means to the lesson, written once for every
// shell: the pixel under the pointer, the buttons as bits, and the numbers of
// a finger's hold. The contract itself (which events start, end or are
// ignored) is Lesson's pointer input, described in lesson.h.
#pragma once

#include <cmath>

#include "tools/tools.h"

namespace lesson {

// The pixel of the drawing area under a pointer given in real window pixels
// (a scaled shell's device position divided by its scale): the one a window
// shown 1:1 reports for that place on the screen. A position a hair short of
// a pixel's edge counts as on it: a device pixel that starts exactly on the
// edge comes out of the division by the scale (1.1, 0.436, a browser's
// layout in single precision) that much short, and must not fall into the
// pixel before.
inline constexpr double kPixelEdgeTolerance = 1.0 / 256;
inline double WindowPixel(double v) { return std::floor(v + kPixelEdgeTolerance); }

// Buttons as bits, laid out as Qt's and the browser's `buttons` are: every
// bit above the middle button's is one of the others.
using ButtonSet = unsigned;
inline constexpr ButtonSet kLeftBit = 1, kRightBit = 2, kMiddleBit = 4, kOtherBit = 8;
inline constexpr ButtonSet BitOf(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return kLeftBit;
    case MouseButton::Right: return kRightBit;
    case MouseButton::Middle: return kMiddleBit;
    case MouseButton::Other: break;
  }
  return kOtherBit;
}
// The buttons a toolkit shows held, in the lesson's four bits.
inline constexpr ButtonSet ShownButtons(ButtonSet toolkitBits) {
  return (toolkitBits & (kLeftBit | kRightBit | kMiddleBit)) | ((toolkitBits & ~7u) != 0 ? kOtherBit : 0u);
}

// A finger is a pointer with one button: it is the right button when held
// still this long, and still while it stays within this many screen pixels
// (not window pixels: the wander of a finger is the same at any scale).
inline constexpr double kFingerHoldMs = 600;
inline constexpr double kFingerSlop = 10;

}  // namespace lesson
