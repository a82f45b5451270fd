#include "raster/clip.h"

#include <cmath>

namespace lesson {

bool Finite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The differences are taken at half scale so that they cannot overflow; with
// far ends x0 + t * dx keeps none of the digits that matter near the area.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, int width, int height, double margin) {
  const double xmin = -margin, ymin = -margin;
  const double xmax = width - 1 + margin, ymax = height - 1 + margin;
  // Both ends within the bounds (every memo stroke): nothing to cut, and the
  // divisions below would give t0 = 0 and t1 = 1 exactly.
  if (x0 >= xmin && x0 <= xmax && x1 >= xmin && x1 <= xmax && y0 >= ymin && y0 <= ymax && y1 >= ymin && y1 <= ymax) {
    return true;
  }
  double t0 = 0.0, t1 = 1.0;
  int enter = -1, leave = -1;  // the boundary that set t0, t1
  const double dx = x1 * 0.5 - x0 * 0.5, dy = y1 * 0.5 - y0 * 0.5;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 * 0.5 - xmin * 0.5, xmax * 0.5 - x0 * 0.5, y0 * 0.5 - ymin * 0.5, ymax * 0.5 - y0 * 0.5};
  const double bound[4] = {xmin, xmax, ymin, ymax};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      if (t > t0) {
        t0 = t;
        enter = i;
      }
    } else {
      if (t < t0) return false;
      if (t < t1) {
        t1 = t;
        leave = i;
      }
    }
  }
  auto at = [&](double t, int boundary, double& x, double& y) {
    x = 2 * (x0 * 0.5 + t * dx);
    y = 2 * (y0 * 0.5 + t * dy);
    (boundary < 2 ? x : y) = bound[boundary];
  };
  double nx0 = x0, ny0 = y0, nx1 = x1, ny1 = y1;
  if (enter >= 0) at(t0, enter, nx0, ny0);
  if (leave >= 0) at(t1, leave, nx1, ny1);
  x0 = nx0;
  y0 = ny0;
  x1 = nx1;
  y1 = ny1;
  return true;
}

}  // namespace lesson
