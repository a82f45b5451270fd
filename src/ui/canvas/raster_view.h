// The raster as the screen shows it: an image of the raster's palette
// indices with the palette as its colour table (what the printed page
// embeds and a scaled window samples), and beside it the same pixels in
// 32-bit RGB, the window buffer's own format (Writes): each pixel is
// converted once when it changes, and a repaint is a plain copy of rows
// (converting at every repaint costs more: a moved line or letter repaints
// the raster under it, unchanged). The model reports
// which rectangles it wrote, and a mark redrawn in place writes mostly the
// same pixels again: only the reported rows are compared, and only the
// boxes of the pixels that changed are repainted.
#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/canvas/damage.h"

namespace lesson::ui {

class RasterView {
 public:
  using Palette = std::array<QRgb, 256>;
  // Changed pixels are boxed this many rows at a time.
  static constexpr int kBandRows = 16;

  // Every pixel starts as index `fill` (the raster's own start, white).
  RasterView(int width, int height, const Palette& palette, std::uint8_t fill = 15);

  // Takes the pixels of r (clipped to the image) from the indices at
  // `pixels`, row y starting at pixels + y * stride, and adds to damage the
  // box of the changed pixels of each band of rows.
  void Copy(const std::uint8_t* pixels, std::size_t stride, const QRect& r, Damage& damage);

  // The palette indices, with the palette as the colour table.
  const QImage& image() const { return image_; }
  // The same pixels in 32-bit RGB.
  const QImage& screen() const { return screen_; }
  // The buffers screen()'s rows are copied into as they are: 32-bit RGB,
  // with an opaque alpha or none.
  static bool Writes(QImage::Format f) {
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied || f == QImage::Format_ARGB32;
  }

  // Copies screen()'s pixels under the union of `pieces` (within screen()'s
  // rectangle) into `to`, a buffer Writes takes, each pixel once however the
  // pieces overlap: pixel (x, y) goes to (x, y) + offset, which must lie in
  // `to`. The pieces are left in an unspecified order.
  void CopyScreen(std::vector<QRect>& pieces, QImage& to, QPoint offset);

 private:
  Palette palette_;
  QImage image_;
  QImage screen_;
  // CopyScreen's scratch, kept for its room: the bands' edges, and the
  // columns of one band.
  std::vector<int> edges_;
  std::vector<std::pair<int, int>> runs_;
};

}  // namespace lesson::ui
