// Circles: the midpoint chain at width 1 (remembered when wholly inside), a
// ring of spans when wider, and the optional fill of the inside.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "raster/canvas.h"
#include "raster/clip.h"
#include "raster/rounding.h"

namespace lesson {

void Canvas::Circle(double cx, double cy, double radius, Stroke stroke, std::optional<std::uint8_t> fill) {
  if (!Finite(cx, cy, radius, 0.0)) return;
  const double limit = 1e6;
  if (std::fabs(cx) > limit || std::fabs(cy) > limit || std::fabs(radius) > limit) return;
  const long x0 = RoundToLong(cx), y0 = RoundToLong(cy);
  const long r = std::labs(RoundToLong(radius));
  stroke.width = std::max(stroke.width, 1);

  if (fill && r > 0) {
    const int width = raster.Width();
    for (long dy = -r; dy <= r; ++dy) {
      const long half = static_cast<long>(std::floor(std::sqrt(static_cast<double>(r * r - dy * dy))));
      if (y0 + dy < 0 || y0 + dy >= raster.Height()) continue;
      const int y = static_cast<int>(y0 + dy);
      const int l = static_cast<int>(std::clamp<long>(x0 - half, -1, width));
      const int rr = static_cast<int>(std::clamp<long>(x0 + half, -1, width));
      raster.FillSpan(y, l, rr, *fill);
    }
  }
  if (stroke.width == 1) return ThinCircle(x0, y0, r, stroke.colour);
  WideCircle(x0, y0, r, stroke);
}

void Canvas::ThinCircle(long x0, long y0, long r, std::uint8_t colour) {
  const int width = raster.Width(), height = raster.Height();
  const bool inside = raster.Contains(static_cast<int>(x0 - r), static_cast<int>(y0 - r)) &&
                      raster.Contains(static_cast<int>(x0 + r), static_cast<int>(y0 + r));
  const ChainCache::Key key{x0, y0, r, -1};
  if (inside) {
    if (ChainCache::Chain* known = chains_.Find(key)) {
      ChainCache::Paint(*known, raster, colour);
      return;
    }
  }
  ChainCache::Chain* chain = inside ? &chains_.Start(key) : nullptr;
  // Pieces per row of the chain, top row first.
  std::vector<std::uint64_t>& rows = circleRows_;
  rows.assign(chain != nullptr ? static_cast<std::size_t>(2 * r + 1) : 0, 0);
  // A chain is written through a plain pointer into room for the most the
  // walk can take (eight pixels a step, at most r + 1 steps), then cut to
  // what it took: a push per pixel would store the vector's end each time.
  std::uint32_t* offset = nullptr;
  if (chain != nullptr) {
    chain->rows.clear();
    chain->offsets.resize(static_cast<std::size_t>(8 * (r + 1)));
    offset = chain->offsets.data();
  }
  // Midpoint circle: a closed chain, each pixel touching the next.
  long x = r, y = 0, err = 1 - r;
  while (x >= y) {
    const long pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& p : pts) {
      const long px = x0 + p[0], py = y0 + p[1];
      if (chain != nullptr) {
        *offset++ = static_cast<std::uint32_t>(py * width + px);
        // Inside the area: the piece comes from an unsigned shift.
        rows[static_cast<std::size_t>(p[1] + r)] |= std::uint64_t{1}
                                                    << (static_cast<unsigned long>(px) / Raster::kTile);
      } else if (px >= 0 && py >= 0 && px < width && py < height) {
        raster.PlotInside(static_cast<int>(px), static_cast<int>(py), colour);
      }
    }
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
  if (chain == nullptr) return;
  chain->offsets.resize(static_cast<std::size_t>(offset - chain->offsets.data()));
  for (long j = 0; j <= 2 * r; ++j) {
    const std::uint64_t pieces = rows[static_cast<std::size_t>(j)];
    if (pieces != 0) chain->rows.emplace_back(static_cast<int>(y0 - r + j), pieces);
  }
  ChainCache::Seal(*chain);
  ChainCache::Paint(*chain, raster, colour);
}

// The ring of pixels within width / 2 of the circle.
void Canvas::WideCircle(long x0, long y0, long r, Stroke stroke) {
  const double half = stroke.width / 2.0 + 1e-9;
  const double o = (stroke.width % 2 == 0) ? 0.5 : 0.0;
  const double outer = r + half, inner = std::max(0.0, r - half);
  const int width = raster.Width();
  for (long j = static_cast<long>(std::floor(y0 - outer - o)); j <= static_cast<long>(std::ceil(y0 + outer - o)); ++j) {
    if (j < 0 || j >= raster.Height()) continue;
    const double h = j + o - y0;
    if (std::fabs(h) > outer) continue;
    const double so = std::sqrt(outer * outer - h * h);
    const double si = std::fabs(h) < inner ? std::sqrt(inner * inner - h * h) : -1.0;
    auto span = [&](double l, double rr) {
      const double first = std::ceil(l - o), last = std::floor(rr - o);
      if (first > last || last < 0 || first > width - 1) return;
      const int a = static_cast<int>(std::max(first, 0.0)), b = static_cast<int>(std::min(last, width - 1.0));
      raster.FillSpan(static_cast<int>(j), a, b, stroke.colour);
    };
    if (si < 0) {
      span(x0 - so, x0 + so);
    } else {
      span(x0 - so, x0 - si);
      span(x0 + si, x0 + so);
    }
  }
}

}  // namespace lesson
