/*
 * Turns the positions of the vertices into directions in degrees and the directions into the three
 * measures on the labels. The direction functions work in pixels, where y grows downward, and take
 * the last known direction as a fallback for coincident points, so the stored directions are both
 * input and result of a measurement. The third measure is read back from the captions of the first
 * two, which therefore have to be written first.
 */
#include <cmath>
#include <string>

#include "app/form1.h"
#include "geometry/directions.h"

namespace lesson {

// Since y grows downward, py - qy is the rise. From (0, 0) to (1, 1) the arctangent gives -45,
// which becomes 315. Coincident points have no direction, so previous is returned.
double CounterClockwiseDirection(double px, double py, double qx, double qy, double previous) {
  if (px < qx) {
    if (py == qy) return 0;
    const double d = std::atan((py - qy) / (qx - px)) * 180 / kPi;
    return py > qy ? d : d + 360;
  }
  if (px == qx) {
    if (py > qy) return 90;
    if (py < qy) return 270;
    return previous;
  }
  // Here qx - px is negative and the arctangent is half a turn off: from (10, 10) to (0, 0) it
  // gives -45, and adding 180 makes 135.
  return std::atan((py - qy) / (qx - px)) * 180 / kPi + 180;
}

double ClockwiseDirection(double px, double py, double qx, double qy, double previous) {
  if (px < qx) {
    if (py == qy) return 0;
    const double d = std::atan((qy - py) / (qx - px)) * 180 / kPi;
    return py < qy ? d : d + 360;
  }
  if (px == qx) {
    if (py < qy) return 90;
    if (py > qy) return 270;
    return previous;
  }
  return std::atan((qy - py) / (qx - px)) * 180 / kPi + 180;
}

Point AlongDirection(double vx, double vy, double r, double theta) {
  const double t = theta * kPi / 180;
  return {vx + r * std::cos(t), vy - r * std::sin(t)};
}

// Skips leading blanks and stops at the first character that is not a digit; a caption without
// digits reads as 0.
int CaptionValue(const std::string& caption) {
  std::size_t i = 0;
  while (i < caption.size() && caption[i] == ' ') ++i;
  long v = 0;
  for (; i < caption.size() && caption[i] >= '0' && caption[i] <= '9'; ++i) {
    v = v * 10 + (caption[i] - '0');
    if (v > 1000000) break;  // measures never come near; keeps the arithmetic bounded
  }
  return static_cast<int>(v);
}

namespace {

// One blank for the sign, then the digits: " 34".
std::string MeasureText(long value) {
  std::string text(1, ' ');
  text += std::to_string(value);
  return text;
}

}  // namespace

void Form1::MeasureAngles() {
  dirAL = CounterClockwiseDirection(ax, ay, 50, 150, dirAL);
  dirAC = CounterClockwiseDirection(ax, ay, cx, cy, dirAC);
  const double d = dirAC - dirAL;
  // A negative difference has wrapped past 0 and gains a full turn: -20 becomes 340. Adding 0.5
  // before floor rounds halves up.
  const long a = static_cast<long>(std::floor(d >= 0 ? d + 0.5 : d + 360.5));
  ctl(Label5(0)).caption = MeasureText(a);

  angB = ClockwiseDirection(cx, cy, bx, by, angB);
  const long b = static_cast<long>(std::floor(angB + 0.5));
  ctl(Label5(1)).caption = MeasureText(b);

  dirCA = CounterClockwiseDirection(cx, cy, ax, ay, dirCA);
  dirCB = static_cast<float>(CounterClockwiseDirection(cx, cy, bx, by, dirCB));

  // Adds the rounded numbers, so the captions agree with each other: 34.4 and 50.4 show as 34 and
  // 50, and this as 84, not 85.
  const long c = CaptionValue(ctl(Label5(1)).caption) + CaptionValue(ctl(Label5(0)).caption);
  ctl(Label5(2)).caption = MeasureText(c);
}

void Form1::Check2_Click() {
  // The toggle follows angleShown, not the value of the box.
  const bool show = angleShown == 0;
  for (int i = 0; i < 3; ++i) {
    ctl(Label3(i)).visible = show;
    ctl(Label5(i)).visible = show;
    ctl(Label6(i)).visible = show;
  }
  if (show) {
    MeasureAngles();
    angleShown = 1;
  } else {
    angleShown = 0;
  }
}

}  // namespace lesson
