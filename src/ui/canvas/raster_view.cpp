// The raster as shown; see raster_view.h.
#include "ui/canvas/raster_view.h"

#include <QList>
#include <algorithm>
#include <cstring>
#include <utility>

namespace lesson::ui {

RasterView::RasterView(int width, int height, const Palette& palette, std::uint8_t fill)
    : palette_(palette), image_(width, height, QImage::Format_Indexed8), screen_(width, height, QImage::Format_RGB32) {
  image_.setColorTable(QList<QRgb>(palette.begin(), palette.end()));
  image_.fill(fill);
  screen_.fill(palette[fill]);
}

void RasterView::Copy(const std::uint8_t* pixels, std::size_t stride, const QRect& r, Damage& damage) {
  const QRect area = r.intersected(image_.rect());
  if (area.isEmpty()) return;
  // Written straight into the image's rows: one detach check, not one per row.
  uchar* bits = image_.bits();
  uchar* rgbBits = screen_.bits();
  const auto line = static_cast<std::size_t>(image_.bytesPerLine());
  const auto rgbLine = static_cast<std::size_t>(screen_.bytesPerLine());
  const auto count = static_cast<std::size_t>(area.width());
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    const int bottom = std::min(area.bottom(), top + kBandRows - 1);
    int left = area.right() + 1, right = area.left() - 1, first = -1, last = -1;
    for (int y = top; y <= bottom; ++y) {
      const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * stride;
      std::uint8_t* dst = bits + static_cast<std::size_t>(y) * line;
      if (std::memcmp(src + area.left(), dst + area.left(), count) == 0) continue;
      int rowLeft = area.left(), rowRight = area.right();
      while (src[rowLeft] == dst[rowLeft]) ++rowLeft;
      while (src[rowRight] == dst[rowRight]) --rowRight;
      std::memcpy(dst + rowLeft, src + rowLeft, static_cast<std::size_t>(rowRight - rowLeft + 1));
      auto* rgb = reinterpret_cast<QRgb*>(rgbBits + static_cast<std::size_t>(y) * rgbLine);
      for (int x = rowLeft; x <= rowRight; ++x) rgb[x] = palette_[src[x]];
      left = std::min(left, rowLeft);
      right = std::max(right, rowRight);
      if (first < 0) first = y;
      last = y;
    }
    if (first >= 0) damage.Add(QRect(QPoint(left, first), QPoint(right, last)));
  }
}

// A frame's pieces overlap (a line's chain of boxes, a label over a changed
// piece): cut into bands of rows at every piece's top and bottom, each band
// copies the merged runs of the pieces that cross it. No region is built: a
// region's union of a few dozen pieces costs more than the copy itself.
void RasterView::CopyScreen(std::vector<QRect>& pieces, QImage& to, QPoint offset) {
  const QRect bounds = screen_.rect();
  edges_.clear();
  std::size_t kept = 0;
  for (const QRect& piece : pieces) {
    const QRect r = piece.intersected(bounds);
    if (r.isEmpty()) continue;
    pieces[kept++] = r;
    edges_.push_back(r.top());
    edges_.push_back(r.bottom() + 1);
  }
  pieces.resize(kept);
  if (pieces.empty()) return;
  std::sort(edges_.begin(), edges_.end());
  edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
  uchar* into = to.bits();
  const qsizetype toLine = to.bytesPerLine();
  const uchar* from = screen_.constBits();
  const qsizetype fromLine = screen_.bytesPerLine();
  for (std::size_t i = 0; i + 1 < edges_.size(); ++i) {
    const int top = edges_[i], end = edges_[i + 1];
    runs_.clear();
    for (const QRect& r : pieces)
      if (r.top() <= top && r.bottom() >= top) runs_.emplace_back(r.left(), r.right());
    if (runs_.empty()) continue;
    std::sort(runs_.begin(), runs_.end());
    std::size_t n = 0;
    for (const auto& run : runs_) {
      if (n > 0 && run.first <= runs_[n - 1].second + 1)
        runs_[n - 1].second = std::max(runs_[n - 1].second, run.second);
      else
        runs_[n++] = run;
    }
    for (std::size_t k = 0; k < n; ++k) {
      const qsizetype left = runs_[k].first;
      const auto bytes = static_cast<std::size_t>(runs_[k].second - runs_[k].first + 1) * 4;
      for (int y = top; y < end; ++y) {
        const uchar* src = from + y * fromLine + left * 4;
        uchar* dst = into + (y + offset.y()) * toLine + (left + offset.x()) * 4;
        std::memcpy(dst, src, bytes);
      }
    }
  }
}

}  // namespace lesson::ui
