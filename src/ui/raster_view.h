// The raster as the screen shows it: an image of the raster's palette
// indices with the palette as its colour table, which the canvas paints
// from; the table converts only the pixels a frame repaints. The model
// reports which rectangles it wrote, and a mark redrawn in place writes
// mostly the same pixels again: only the reported rows are compared, and
// only the boxes of the pixels that changed are repainted.
#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/damage.h"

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

  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

}  // namespace lesson::ui
