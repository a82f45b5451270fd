// Bresenham's walk from (x0, y0) to (x1, y1), both ends included: the one
// walk of thin lines, whether painted straight or remembered as a chain.
#pragma once

#include <cstdlib>
#include <utility>

namespace lesson {

// Calls run(y, xFirst, xLast) for each row's stretch of the chain, in walking
// order (xFirst is where the walk entered the row, so xFirst > xLast when it
// goes left). The walk always starts at the upper end (the left one on a
// row), so a segment walked again, from either end, covers the same pixels:
// the mark outlines are drawn black, then white, over each other.
template <class Run>
void WalkLine(long x0, long y0, long x1, long y1, Run run) {
  if (y1 < y0 || (y1 == y0 && x1 < x0)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
  const long sx = x0 < x1 ? 1 : -1;
  long err = dx + dy;
  long runFirst = x0;
  for (;;) {
    if (x0 == x1 && y0 == y1) break;
    const long e2 = 2 * err;
    const long x = x0;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      run(y0, runFirst, x);
      ++y0;
      runFirst = x0;
    }
  }
  run(y0, runFirst, x0);
}

}  // namespace lesson
