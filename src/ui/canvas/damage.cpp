// Damage; see damage.h.
#include "ui/canvas/damage.h"

#include <limits>

namespace lesson::ui {

namespace {

std::int64_t Area(const QRect& r) { return r.isEmpty() ? 0 : std::int64_t(r.width()) * r.height(); }

// The pixels repainted beyond a and b when their bounding box is repainted
// in their place; below zero where they overlap.
std::int64_t Extra(const QRect& a, const QRect& b) { return Area(a.united(b)) - Area(a) - Area(b); }

// The rectangles the window system is sent for a and b together: it cuts
// them into bands of rows, each band into runs of columns.
int Pieces(const QRect& a, const QRect& b) {
  const bool rowsApart = a.bottom() < b.top() || b.bottom() < a.top();
  if (rowsApart || (a.top() == b.top() && a.bottom() == b.bottom())) return 2;
  const bool columnsMeet = a.left() <= b.right() + 1 && b.left() <= a.right() + 1;
  return columnsMeet ? 3 : 4;
}

// Their bounding box costs less than the two as they are.
bool Pays(const QRect& a, const QRect& b) { return Extra(a, b) <= (Pieces(a, b) - 1) * Damage::kRectPixels; }

void MergeInto(std::vector<QRect>& rects, std::size_t i, std::size_t j) {
  rects[i] = rects[i].united(rects[j]);
  rects[j] = rects.back();
  rects.pop_back();
}

}  // namespace

void Damage::Add(const QRect& r) {
  if (r.isEmpty()) return;
  rects_.push_back(r);
  merged_ = false;
}

const std::vector<QRect>& Damage::Rects(Merge merge) {
  if (merged_ || merge == Merge::No) return rects_;
  merged_ = true;
  // Every merge that pays for itself, until none is left: a grown box may
  // reach another.
  for (bool again = true; again;) {
    again = false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
      for (std::size_t j = i + 1; j < rects_.size();) {
        if (Pays(rects_[i], rects_[j])) {
          MergeInto(rects_, i, j);
          again = true;
        } else {
          ++j;
        }
      }
    }
  }
  // Then the least wasteful pairs, down to a handful.
  while (rects_.size() > kMaxRects) {
    std::size_t bi = 0, bj = 1;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < rects_.size(); ++i)
      for (std::size_t j = i + 1; j < rects_.size(); ++j) {
        const std::int64_t extra = Extra(rects_[i], rects_[j]);
        if (extra < best) best = extra, bi = i, bj = j;
      }
    MergeInto(rects_, bi, bj);
  }
  return rects_;
}

}  // namespace lesson::ui
