// The raster as the screen shows it: its palette indices converted to
// colours through a table, kept in an image the canvas paints from. The model
// reports which rectangles it wrote, and a mark redrawn in place writes
// mostly the same pixels again: only the reported pixels are converted, and
// only the boxes of those whose colour changed are repainted.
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

  // The image starts white; copying the whole raster once brings it up to
  // date (the window's first paint shows all of it in any case).
  RasterView(int width, int height, const Palette& palette);

  // Converts the pixels of r (clipped to the image) from the indices at
  // `pixels`, row y starting at pixels + y * stride, and adds to damage the
  // box of the changed pixels of each band of rows.
  void Copy(const std::uint8_t* pixels, std::size_t stride, const QRect& r, Damage& damage);

  const QImage& image() const { return image_; }

 private:
  QImage image_;
  Palette palette_;
};

}  // namespace lesson::ui
