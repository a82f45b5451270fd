// The primitives the lesson paints with, over a raster: segments, circles and
// the border flood fill. Each takes its stroke and fill as arguments and
// keeps no drawing state between calls; what it wrote is in the raster's own
// record (Raster::TakeDamage), the one the lesson reports to the shells.
//
// Coordinates are raster pixels, origin top-left, y down; real coordinates
// are rounded to whole pixels and everything is clipped to the area. What a
// Canvas keeps besides the raster is scratch that only makes repeated work
// cheaper (the remembered chains, the fill's visited bits): the pixels are
// the same whether it is warm or cold.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "raster/chain_cache.h"
#include "raster/raster.h"

namespace lesson {

struct Stroke {
  std::uint8_t colour = 0;
  int width = 1;  // below 1 counts as 1
};

class Canvas {
 public:
  Canvas(int width, int height) : raster(width, height) {}

  Raster raster;

  // Both ends included. At width 1 a gapless 8-connected chain (Bresenham);
  // wider strokes paint every pixel within width / 2 of the segment, so the
  // ends are round and consecutive segments join smoothly.
  void Segment(double x1, double y1, double x2, double y2, Stroke stroke);
  // The whole outline with the stroke; at width 1 a closed 8-connected chain.
  // With a fill colour the inside is painted with it first.
  void Circle(double cx, double cy, double radius, Stroke stroke, std::optional<std::uint8_t> fill = {});
  // Border flood fill: paints with `fill` the 4-connected region of pixels not
  // of `border` that holds the seed. Nothing when the seed is outside the
  // area or on a border pixel.
  void FloodFill(int seedX, int seedY, std::uint8_t border, std::uint8_t fill);

 private:
  void ThinLine(long x0, long y0, long x1, long y1, std::uint8_t colour);
  void WideLine(double x0, double y0, double x1, double y1, Stroke stroke);
  void ThinCircle(long x0, long y0, long r, std::uint8_t colour);
  void WideCircle(long x0, long y0, long r, Stroke stroke);

  ChainCache chains_;
  std::vector<std::uint64_t> circleRows_;  // a circle chain's pieces per row while it is made

  // Flood fill scratch: one visited bit per pixel, all clear between fills
  // (each fill clears the bits it set).
  struct Span {
    int y, x0, x1;
  };
  // A pixel still to look at, with the span it was found from (row fromY,
  // columns fromL..fromR): that stretch of row fromY is taken already.
  struct Seed {
    int y, x, fromY, fromL, fromR;
  };
  std::vector<std::uint64_t> visited_;
  std::vector<Span> spans_;
  std::vector<Seed> pending_;
};

}  // namespace lesson
