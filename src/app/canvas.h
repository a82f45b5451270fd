// The canvas model of `gamen`: the raster with its drawing state (pen width,
// fill mode and fill colour) and the raster operations the lesson paints with.
// Coordinates are canvas pixels, origin top-left, y down; real coordinates are
// rounded to whole pixels when painted and everything is clipped to the area.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/raster.h"

namespace lesson {

class Canvas {
 public:
  Raster raster;

  int PenWidth() const { return penWidth_; }
  void SetPenWidth(int width) { penWidth_ = width < 1 ? 1 : width; }
  bool FillSolid() const { return fillSolid_; }
  void SetFillSolid(bool solid) { fillSolid_ = solid; }
  int FillColor() const { return fillColor_; }
  void SetFillColor(int colour) { fillColor_ = colour; }

  // Both ends included. At width 1 a gapless 8-connected chain (Bresenham);
  // wider pens paint every pixel within width / 2 of the segment, so the ends
  // are round and consecutive segments join smoothly.
  void Segment(double x1, double y1, double x2, double y2, int colour);
  // The whole outline with the pen width; at width 1 a closed 8-connected
  // chain. In solid fill mode the inside is painted with the fill colour first.
  void Circle(double cx, double cy, double radius, int colour);
  // Border flood fill: paints with the fill colour the 4-connected region of
  // pixels not of `border` that holds the seed. Nothing when the seed is outside
  // the area, on a border pixel, or the fill mode is transparent.
  void FloodFill(int seedX, int seedY, int border);

  void Clear() { raster.Clear(); }
  void SetBackgroundFromRaster() { raster.SetBackgroundFromRaster(); }

 private:
  struct Span {
    int y, x0, x1;
  };
  void ThinLine(long x0, long y0, long x1, long y1, std::uint8_t colour);
  void WideLine(double x0, double y0, double x1, double y1, std::uint8_t colour);
  void Plot(long x, long y, std::uint8_t colour);
  // Pixels xa..xb (either order) of row y.
  void PlotRun(long xa, long xb, long y, std::uint8_t colour);

  int penWidth_ = 1;
  bool fillSolid_ = false;
  int fillColor_ = 0;

  // Flood fill scratch: one visited bit per pixel (64 KB, small enough to stay
  // in cache), all clear between fills: each fill clears the bits it set.
  static constexpr int kVisitedWords = (Raster::kWidth + 63) / 64;  // per row
  std::vector<std::uint64_t> visited_;

  // Thin chains wholly inside the area, remembered by their geometry: the
  // marks draw every outline black and then white, and through a drag of C
  // the sides and circles at A and B stay where they are, so most chains are
  // painted again from here instead of being stepped out once more.
  struct Chain {
    bool used = false;
    std::array<long, 4> key{};                        // x0, y0, x1, y1; a circle: x, y, r, -1
    std::vector<std::uint32_t> offsets;               // pixel indices, in painting order
    std::vector<std::pair<int, std::uint64_t>> rows;   // per row, the pieces written
    std::vector<std::pair<int, std::uint64_t>> tiles;  // the same, per row of tiles
  };
  static void SealChain(Chain& chain);
  const Chain* FindChain(const std::array<long, 4>& key) const;
  Chain& NewChain(const std::array<long, 4>& key);
  void Replay(const Chain& chain, std::uint8_t colour);
  std::array<Chain, 8> chains_;
  std::size_t nextChain_ = 0;
  std::vector<std::uint64_t> circleRows_;  // scratch: pieces per row of a circle
  std::vector<Span> spans_;
  // A pixel still to look at, with the span it was found from (row fromY,
  // columns fromL..fromR): that stretch of row fromY is taken already.
  struct Seed {
    int y, x, fromY, fromL, fromR;
  };
  std::vector<Seed> pending_;
};

}  // namespace lesson
