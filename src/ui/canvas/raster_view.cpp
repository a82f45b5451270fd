// The raster as shown; see raster_view.h.
#include "ui/canvas/raster_view.h"

#include <QList>
#include <algorithm>
#include <cstring>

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
  const auto rgbLine = static_cast<std::size_t>(screen_.bytesPerLine());
  const auto line = static_cast<std::size_t>(image_.bytesPerLine());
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

}  // namespace lesson::ui
