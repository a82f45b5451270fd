// The raster as shown; see raster_view.h.
#include "ui/raster_view.h"

#include <algorithm>

namespace lesson::ui {

RasterView::RasterView(int width, int height, const Palette& palette)
    : image_(width, height, QImage::Format_RGB32), palette_(palette) {
  image_.fill(Qt::white);
}

void RasterView::Copy(const std::uint8_t* pixels, std::size_t stride, const QRect& r, Damage& damage) {
  // Clipping comes first because the loops below index both buffers with these coordinates and
  // check no bounds themselves.
  const QRect area = r.intersected(image_.rect());
  if (area.isEmpty()) return;
  // Written straight into the image's rows: one detach check, not one per row.
  uchar* bits = image_.bits();
  const auto line = static_cast<std::size_t>(image_.bytesPerLine());
  for (int top = area.top(); top <= area.bottom(); top += kBandRows) {
    // The last band may be shorter: rows 5 to 30 give bands 5–20 and 21–30.
    const int bottom = std::min(area.bottom(), top + kBandRows - 1);
    // The box starts inside out, so the first changed row sets both sides; first stays -1 while
    // the band has no change.
    int left = area.right() + 1, right = area.left() - 1, first = -1, last = -1;
    for (int y = top; y <= bottom; ++y) {
      const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * stride;
      auto* dst = reinterpret_cast<QRgb*>(bits + static_cast<std::size_t>(y) * line);
      int rowLeft = -1, rowRight = -1;
      for (int x = area.left(); x <= area.right(); ++x) {
        const QRgb c = palette_[src[x]];
        // Colours are compared after the palette lookup, so a different index with the same colour
        // adds no damage.
        if (dst[x] == c) continue;
        dst[x] = c;
        if (rowLeft < 0) rowLeft = x;
        rowRight = x;
      }
      // An unchanged row between two changed ones still falls inside the band's box.
      if (rowLeft < 0) continue;
      left = std::min(left, rowLeft);
      right = std::max(right, rowRight);
      if (first < 0) first = y;
      last = y;
    }
    if (first >= 0) damage.Add(QRect(QPoint(left, first), QPoint(right, last)));
  }
}

}  // namespace lesson::ui
