// Segments: thin ones by the line walk (remembered as chains when wholly
// inside), wide ones row by row.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "raster/canvas.h"
#include "raster/clip.h"
#include "raster/line_walk.h"
#include "raster/rounding.h"

namespace lesson {

void Canvas::ThinLine(long x0, long y0, long x1, long y1, std::uint8_t colour) {
  const int width = raster.Width(), height = raster.Height();
  auto inside = [&](long x, long y) { return x >= 0 && y >= 0 && x < width && y < height; };
  // Pixels xa..xb (either order) of row y, clipped.
  auto paintRun = [&](long y, long xa, long xb) {
    if (y < 0 || y >= height) return;
    if (xa == xb) {
      if (inside(xa, y)) raster.PlotInside(static_cast<int>(xa), static_cast<int>(y), colour);
      return;
    }
    raster.FillSpan(static_cast<int>(y), static_cast<int>(std::clamp<long>(xa, -1, width)),
                    static_cast<int>(std::clamp<long>(xb, -1, width)), colour);
  };
  // One row or one column: a span, or a pixel per row, without the walk.
  if (y0 == y1) {
    paintRun(y0, x0, x1);
    return;
  }
  if (x0 == x1) {
    for (long y = std::min(y0, y1); y <= std::max(y0, y1); ++y) paintRun(y, x0, x0);
    return;
  }
  if (!inside(x0, y0) || !inside(x1, y1)) {
    WalkLine(x0, y0, x1, y1, paintRun);
    return;
  }
  // The whole chain is inside (every outline of the marks): remembered.
  if (y1 < y0 || (y1 == y0 && x1 < x0)) {  // the key of the walk's own direction
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const ChainCache::Key key{x0, y0, x1, y1};
  if (ChainCache::Chain* known = chains_.Find(key)) {
    ChainCache::Paint(*known, raster, colour);
    return;
  }
  ChainCache::Chain& chain = chains_.Start(key);
  // The walk takes one pixel per step along the longer axis and one row per
  // step down, so the chain's size is known first and it is written through
  // plain pointers (a push per pixel would store the vector's end each time).
  chain.offsets.resize(static_cast<std::size_t>(std::max(std::labs(x1 - x0), y1 - y0) + 1));
  chain.rows.resize(static_cast<std::size_t>(y1 - y0 + 1));
  std::uint32_t* offset = chain.offsets.data();
  std::pair<int, std::uint64_t>* rowPieces = chain.rows.data();
  WalkLine(x0, y0, x1, y1, [&](long y, long xa, long xb) {
    const std::uint32_t row = static_cast<std::uint32_t>(y) * static_cast<std::uint32_t>(width);
    const long step = xa <= xb ? 1 : -1;
    for (long x = xa;; x += step) {
      *offset++ = row + static_cast<std::uint32_t>(x);
      if (x == xb) break;
    }
    // Inside the area, so the pieces come from unsigned shifts.
    const auto pieceOf = [](long x) { return static_cast<int>(static_cast<unsigned long>(x) / Raster::kTile); };
    *rowPieces++ = {static_cast<int>(y), BitRange(pieceOf(std::min(xa, xb)), pieceOf(std::max(xa, xb)))};
  });
  ChainCache::Seal(chain);
  ChainCache::Paint(chain, raster, colour);
}

void Canvas::WideLine(double x0, double y0, double x1, double y1, Stroke stroke) {
  const int penWidth = stroke.width;
  const std::uint8_t colour = stroke.colour;
  const int width = raster.Width();
  // Pixel (i, j) is painted when its sample point (i + o, j + o) lies within
  // r of the segment. The half-pixel offset for even widths makes a horizontal
  // or vertical stroke exactly `width` pixels across.
  const double r = penWidth / 2.0 + 1e-9;
  const double o = (penWidth % 2 == 0) ? 0.5 : 0.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  const double len = std::sqrt(len2);
  const int rowFirst = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - r - o)));
  const int rowLast = std::min(raster.Height() - 1, static_cast<int>(std::ceil(std::max(y0, y1) + r - o)));
  for (int j = rowFirst; j <= rowLast; ++j) {
    const double Y = j + o;
    double left = HUGE_VAL, right = -HUGE_VAL;
    auto unite = [&](double l, double rr) {
      if (l > rr) return;
      left = std::min(left, l);
      right = std::max(right, rr);
    };
    for (const auto& [px, py] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
      const double h = Y - py;
      if (std::fabs(h) <= r) {
        const double s = std::sqrt(std::max(0.0, r * r - h * h));
        unite(px - s, px + s);
      }
    }
    if (len2 > 0.0) {
      // The band of points whose projection falls on the segment, within r of it.
      double bandL = -HUGE_VAL, bandR = HUGE_VAL;
      const double h = Y - y0;
      if (dy != 0.0) {
        double a = x0 + (dx * h - r * len) / dy, b = x0 + (dx * h + r * len) / dy;
        if (a > b) std::swap(a, b);
        bandL = std::max(bandL, a);
        bandR = std::min(bandR, b);
      } else if (std::fabs(dx * h) > r * len) {
        bandL = HUGE_VAL;
      }
      if (dx != 0.0) {
        double a = x0 - dy * h / dx, b = x0 + (len2 - dy * h) / dx;
        if (a > b) std::swap(a, b);
        bandL = std::max(bandL, a);
        bandR = std::min(bandR, b);
      } else if (dy * h < 0.0 || dy * h > len2) {
        bandL = HUGE_VAL;
      }
      unite(bandL, bandR);
    }
    if (left > right) continue;
    const double first = std::ceil(left - o), last = std::floor(right - o);
    if (last < 0.0 || first > width - 1) continue;
    const int l = static_cast<int>(std::max(first, 0.0)), r = static_cast<int>(std::min(last, width - 1.0));
    // l and r are inside the area, in either order (a span of two when the
    // band is narrower than a pixel).
    const int spanL = std::min(l, r), spanR = std::max(l, r);
    raster.FillSpanInside(j, spanL, spanR, colour);
  }
}

void Canvas::Segment(double x1, double y1, double x2, double y2, Stroke stroke) {
  if (!Finite(x1, y1, x2, y2)) return;
  stroke.width = std::max(stroke.width, 1);
  const double margin = kClipMargin + stroke.width;
  if (!ClipSegment(x1, y1, x2, y2, raster.Width(), raster.Height(), margin)) return;
  const long rx1 = RoundToLong(x1), ry1 = RoundToLong(y1), rx2 = RoundToLong(x2), ry2 = RoundToLong(y2);
  if (stroke.width == 1) return ThinLine(rx1, ry1, rx2, ry2, stroke.colour);
  WideLine(static_cast<double>(rx1), static_cast<double>(ry1), static_cast<double>(rx2), static_cast<double>(ry2),
           stroke);
}

}  // namespace lesson
