/*
 * Turns vertex positions into ray directions, and those into whole-degree measures. MeasureAngles
 * passes each stored direction back in as the fallback for coinciding points, so a Figure carries
 * state between calls. Run it after moving a vertex, MoveToStart included, or the measures stay
 * stale.
 */
#include <cmath>
#include <string>

#include "figure/directions.h"
#include "figure/figure.h"

namespace lesson {

double CounterClockwiseDirection(double px, double py, double qx, double qy, double previous) {
  if (px < qx) {
    if (py == qy) return 0;
    const double d = std::atan((py - qy) / (qx - px)) * 180 / kPi;
    // A ray pointing down gives a negative atan, so -30 becomes 330.
    return py > qy ? d : d + 360;
  }
  if (px == qx) {
    if (py > qy) return 90;
    if (py < qy) return 270;
    return previous;
  }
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

std::string MeasureCaption(int measure) {
  std::string text(1, ' ');
  text += std::to_string(measure);
  return text;
}

void Figure::MoveToStart() {
  a = {fig::kStartAX, fig::kLineLY};
  b = {fig::kStartBX, fig::kLineMY};
  c = {fig::kStartCX, fig::kStartCY};
}

void MeasureAngles(Figure& f) {
  f.dirAL = CounterClockwiseDirection(f.a.x, f.a.y, fig::kReferenceX, fig::kLineLY, f.dirAL);
  f.dirAC = CounterClockwiseDirection(f.a.x, f.a.y, f.c.x, f.c.y, f.dirAC);
  // At the start AC points to 213.7 and AL to 180: 33.7 rounds to 34. A negative difference wraps
  // by 360.
  const double d = f.dirAC - f.dirAL;
  // Both directions lie in [0, 360), so each measure lies in [0, 360].
  f.measures.a = static_cast<int>(std::floor(d >= 0 ? d + 0.5 : d + 360.5));

  // Taken from C to B: by alternate angles this equals the angle at B between BC and m's left
  // side, 36.9 at the start.
  f.angB = ClockwiseDirection(f.c.x, f.c.y, f.b.x, f.b.y, f.angB);
  f.measures.b = static_cast<int>(std::floor(f.angB + 0.5));

  f.dirCA = CounterClockwiseDirection(f.c.x, f.c.y, f.a.x, f.a.y, f.dirCA);
  f.dirCB = static_cast<float>(CounterClockwiseDirection(f.c.x, f.c.y, f.b.x, f.b.y, f.dirCB));

  // Adding rounded values keeps the captions consistent: 34 + 37 = 71.
  f.measures.c = f.measures.a + f.measures.b;
}

}  // namespace lesson
