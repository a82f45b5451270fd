// The canvas model of `gamen`: the raster with its drawing state (pen width,
// fill mode and fill colour) and the raster operations the lesson paints with.
// Coordinates are canvas pixels, origin top-left, y down; real coordinates are
// rounded to whole pixels when painted and everything is clipped to the area.
#pragma once

#include <cstdint>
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
  std::vector<Span> spans_;
  std::vector<Span> pending_;
};

}  // namespace lesson
