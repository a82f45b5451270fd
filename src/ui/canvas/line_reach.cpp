// A line's reach, row by row; see line_reach.h.
#include "ui/canvas/line_reach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lesson::ui {

namespace {

// Where a row's centre line meets the reach, widened by the interval [lo, hi].
struct Span {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void Add(double a, double b) {
    lo = std::min(lo, std::min(a, b));
    hi = std::max(hi, std::max(a, b));
  }
};

// The disc of radius r round (cx, cy) on the line y = at.
void Disc(Span& span, double cx, double cy, double r, double at) {
  const double dy = at - cy;
  if (std::abs(dy) > r) return;
  const double h = std::sqrt(r * r - dy * dy);
  span.Add(cx - h, cx + h);
}

}  // namespace

void RowsOfReach(const LineStroke& s, std::vector<ReachRow>& rows) {
  rows.clear();
  const double r = s.width / 2.0 + ReachMargin(s);
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  const double length2 = dx * dx + dy * dy, length = std::sqrt(length2);
  const int top = static_cast<int>(std::floor(std::min(s.y1, s.y2) - r - 0.5));
  const int bottom = static_cast<int>(std::ceil(std::max(s.y1, s.y2) + r - 0.5));
  for (int y = top; y <= bottom; ++y) {
    const double at = y + 0.5;
    Span span;
    // The reach is convex: the ends' discs and the band between them, each
    // met in one interval, make one interval.
    Disc(span, s.x1, s.y1, r, at);
    Disc(span, s.x2, s.y2, r, at);
    if (length > 0) {
      // Across: |dx (at - y1) - dy (x - x1)| <= r length; along:
      // 0 <= dx (x - x1) + dy (at - y1) <= length2.
      double lo = -std::numeric_limits<double>::infinity(), hi = std::numeric_limits<double>::infinity();
      bool met = true;
      const double across = dx * (at - s.y1);
      if (dy != 0) {
        const double a = s.x1 + (across - r * length) / dy, b = s.x1 + (across + r * length) / dy;
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
      } else {
        met = std::abs(across) <= r * length;
      }
      const double along = dy * (at - s.y1);
      if (dx != 0) {
        const double a = s.x1 - along / dx, b = s.x1 + (length2 - along) / dx;
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
      } else {
        met = met && along >= 0 && along <= length2;
      }
      if (met && lo <= hi) span.Add(lo, hi);
    }
    if (span.lo > span.hi) continue;
    // The columns whose centres lie within.
    const int left = static_cast<int>(std::ceil(span.lo - 0.5));
    const int right = static_cast<int>(std::floor(span.hi - 0.5));
    if (left <= right) rows.push_back({y, left, right});
  }
}

}  // namespace lesson::ui
