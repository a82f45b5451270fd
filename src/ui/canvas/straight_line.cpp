// The straight part of a horizontal or vertical line; see straight_line.h.
#include "ui/canvas/straight_line.h"

#include <algorithm>
#include <cmath>

namespace lesson::ui {

StraightParts StraightPartsOf(const LineStroke& s, const QRect& bounds) {
  const bool horizontal = s.y1 == s.y2, vertical = s.x1 == s.x2;
  if (horizontal == vertical) return {};
  // Across: the pixels whose centres lie within half the width of the line.
  // Along: those whose centres lie between the ends, less a pixel each side.
  const double half = s.width / 2.0;
  const double across = horizontal ? s.y1 : s.x1;
  const int first = static_cast<int>(std::ceil(across - half - 0.5));
  const int last = static_cast<int>(std::floor(across + half - 0.5));
  const double from = horizontal ? std::min(s.x1, s.x2) : std::min(s.y1, s.y2);
  const double to = horizontal ? std::max(s.x1, s.x2) : std::max(s.y1, s.y2);
  const int start = static_cast<int>(std::ceil(from - 0.5)) + 1;
  const int end = static_cast<int>(std::floor(to - 0.5)) - 1;
  if (last < first || end < start) return {};
  if (horizontal)
    return {QRect(QPoint(start, first), QPoint(end, last)),
            QRect(QPoint(bounds.left(), bounds.top()), QPoint(start - 1, bounds.bottom())),
            QRect(QPoint(end + 1, bounds.top()), QPoint(bounds.right(), bounds.bottom()))};
  return {QRect(QPoint(first, start), QPoint(last, end)),
          QRect(QPoint(bounds.left(), bounds.top()), QPoint(bounds.right(), start - 1)),
          QRect(QPoint(bounds.left(), end + 1), QPoint(bounds.right(), bounds.bottom()))};
}

void FillBuffer(QImage& buffer, QPoint offset, const QRect& r, QRgb colour) {
  const QRect into = r.translated(offset).intersected(buffer.rect());
  if (into.isEmpty()) return;
  uchar* bits = buffer.bits();
  const qsizetype line = buffer.bytesPerLine();
  for (int y = into.top(); y <= into.bottom(); ++y)
    std::fill_n(reinterpret_cast<QRgb*>(bits + y * line) + into.left(), into.width(), colour);
}

}  // namespace lesson::ui
