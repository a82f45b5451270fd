#include "app/canvas.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>
#include <cstdlib>

namespace lesson {

namespace {

// Far enough outside the area that clipping there changes nothing visible,
// small enough that the integer arithmetic below cannot overflow.
constexpr double kClipMargin = 64.0;

bool Finite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Liang-Barsky: clips the segment to the area grown by `margin`; false when
// nothing of it is left. Ends that need no clipping stay exactly as given, and
// a clipped end lies exactly on the boundary it was clipped at: with far ends
// x0 + t * dx keeps none of the digits that matter near the area. The
// differences are taken at half scale so that they cannot overflow.
bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double margin) {
  const double xmin = -margin, ymin = -margin;
  const double xmax = Raster::kWidth - 1 + margin, ymax = Raster::kHeight - 1 + margin;
  double t0 = 0.0, t1 = 1.0;
  int enter = -1, leave = -1;  // the boundary that set t0, t1
  const double dx = x1 * 0.5 - x0 * 0.5, dy = y1 * 0.5 - y0 * 0.5;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 * 0.5 - xmin * 0.5, xmax * 0.5 - x0 * 0.5, y0 * 0.5 - ymin * 0.5, ymax * 0.5 - y0 * 0.5};
  const double bound[4] = {xmin, xmax, ymin, ymax};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      if (t > t1) return false;
      if (t > t0) {
        t0 = t;
        enter = i;
      }
    } else {
      if (t < t0) return false;
      if (t < t1) {
        t1 = t;
        leave = i;
      }
    }
  }
  auto at = [&](double t, int boundary, double& x, double& y) {
    x = 2 * (x0 * 0.5 + t * dx);
    y = 2 * (y0 * 0.5 + t * dy);
    (boundary < 2 ? x : y) = bound[boundary];
  };
  double nx0 = x0, ny0 = y0, nx1 = x1, ny1 = y1;
  if (enter >= 0) at(t0, enter, nx0, ny0);
  if (leave >= 0) at(t1, leave, nx1, ny1);
  x0 = nx0;
  y0 = ny0;
  x1 = nx1;
  y1 = ny1;
  return true;
}

long RoundPixel(double v) { return std::lround(v); }

bool Inside(long x, long y) { return x >= 0 && y >= 0 && x < Raster::kWidth && y < Raster::kHeight; }

}  // namespace

void Canvas::Plot(long x, long y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= Raster::kWidth || y >= Raster::kHeight) return;
  raster.Plot(static_cast<int>(x), static_cast<int>(y), colour);
}

const Canvas::Chain* Canvas::FindChain(const std::array<long, 4>& key) const {
  for (const Chain& c : chains_) {
    // Element by element: this runs a dozen times per mark, and a library
    // compare costs more than the four longs.
    if (c.used && c.key[0] == key[0] && c.key[1] == key[1] && c.key[2] == key[2] && c.key[3] == key[3]) return &c;
  }
  return nullptr;
}

Canvas::Chain& Canvas::NewChain(const std::array<long, 4>& key) {
  Chain& c = chains_[nextChain_];
  nextChain_ = (nextChain_ + 1) % chains_.size();
  c.used = true;
  c.key = key;
  c.offsets.clear();
  c.rows.clear();
  c.tiles.clear();
  return c;
}

void Canvas::Replay(const Chain& chain, std::uint8_t colour) {
  std::uint8_t* pixels = raster.RowForWriting(0);
  for (const std::uint32_t o : chain.offsets) pixels[o] = colour;
  for (const auto& [y, pieces] : chain.rows) raster.MarkRowWritten(y, pieces);
  for (const auto& [tileRow, pieces] : chain.tiles) raster.MarkTilesWritten(tileRow, pieces);
}

// The rows of a recorded chain come in order; their pieces are merged per
// row of tiles once, so a replay marks the damage tile row by tile row.
void Canvas::SealChain(Chain& chain) {
  for (const auto& [y, pieces] : chain.rows) {
    const int tileRow = y / Raster::kTile;
    if (!chain.tiles.empty() && chain.tiles.back().first == tileRow) {
      chain.tiles.back().second |= pieces;
    } else {
      chain.tiles.emplace_back(tileRow, pieces);
    }
  }
}

void Canvas::ThinLine(long x0, long y0, long x1, long y1, std::uint8_t colour) {
  // Always walk from the same end, so a segment drawn again in another colour
  // (the mark outlines are drawn black, then white) covers the same pixels.
  if (y1 < y0 || (y1 == y0 && x1 < x0)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  if (y0 == y1) {  // one row: the chain is that span
    PlotRun(x0, x1, y0, colour);
    return;
  }
  if (x0 == x1) {  // one column: a pixel per row
    for (long y = y0; y <= y1; ++y) Plot(x0, y, colour);
    return;
  }
  const long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
  const long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long err = dx + dy;
  if (Inside(x0, y0) && Inside(x1, y1)) {
    // The whole chain is inside (every outline of the marks): no clipping.
    const std::array<long, 4> key{x0, y0, x1, y1};
    if (const Chain* known = FindChain(key)) {
      Replay(*known, colour);
      return;
    }
    Chain& chain = NewChain(key);
    int x = static_cast<int>(x0), y = static_cast<int>(y0);
    const int ix = static_cast<int>(sx);
    std::uint32_t offset = static_cast<std::uint32_t>(y) * Raster::kWidth;
    std::uint64_t pieces = 0;
    // The chain has max(dx, |dy|) + 1 pixels: one step along the major axis each.
    for (long left = std::max(dx, -dy);; --left) {
      chain.offsets.push_back(offset + static_cast<std::uint32_t>(x));
      pieces |= std::uint64_t{1} << (static_cast<unsigned>(x) / Raster::kTile);
      if (left == 0) break;
      const long e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += ix;
      }
      if (e2 <= dx) {
        err += dx;
        chain.rows.emplace_back(y, pieces);
        pieces = 0;
        ++y;
        offset += Raster::kWidth;
      }
    }
    chain.rows.emplace_back(y, pieces);
    SealChain(chain);
    Replay(chain, colour);
    return;
  }
  // Pixels that follow each other on one row go out as one span.
  long runFirst = x0;
  for (;;) {
    if (x0 == x1 && y0 == y1) break;
    const long e2 = 2 * err;
    const long x = x0;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      PlotRun(runFirst, x, y0, colour);
      y0 += sy;
      runFirst = x0;
    }
  }
  PlotRun(runFirst, x0, y0, colour);
}

void Canvas::PlotRun(long xa, long xb, long y, std::uint8_t colour) {
  if (xa == xb) {
    Plot(xa, y, colour);
  } else if (y >= 0 && y < Raster::kHeight) {
    raster.FillSpan(static_cast<int>(y), static_cast<int>(std::clamp<long>(xa, -1, Raster::kWidth)),
                    static_cast<int>(std::clamp<long>(xb, -1, Raster::kWidth)), colour);
  }
}

void Canvas::WideLine(double x0, double y0, double x1, double y1, std::uint8_t colour) {
  // Pixel (i, j) is painted when its sample point (i + o, j + o) lies within
  // r of the segment. The half-pixel offset for even widths makes a horizontal
  // or vertical stroke exactly `width` pixels across.
  const double r = penWidth_ / 2.0 + 1e-9;
  const double o = (penWidth_ % 2 == 0) ? 0.5 : 0.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double len2 = dx * dx + dy * dy;
  const double len = std::sqrt(len2);
  const int rowFirst = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - r - o)));
  const int rowLast = std::min(Raster::kHeight - 1, static_cast<int>(std::ceil(std::max(y0, y1) + r - o)));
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
    if (last < 0.0 || first > Raster::kWidth - 1) continue;
    raster.FillSpan(j, static_cast<int>(std::max(first, 0.0)),
                    static_cast<int>(std::min(last, Raster::kWidth - 1.0)), colour);
  }
}

void Canvas::Segment(double x1, double y1, double x2, double y2, int colour) {
  if (!Finite(x1, y1, x2, y2)) return;
  const double margin = kClipMargin + penWidth_;
  if (!ClipSegment(x1, y1, x2, y2, margin)) return;
  const auto c = static_cast<std::uint8_t>(colour);
  const double rx1 = RoundPixel(x1), ry1 = RoundPixel(y1), rx2 = RoundPixel(x2), ry2 = RoundPixel(y2);
  if (penWidth_ <= 1) {
    ThinLine(static_cast<long>(rx1), static_cast<long>(ry1), static_cast<long>(rx2), static_cast<long>(ry2), c);
  } else {
    WideLine(rx1, ry1, rx2, ry2, c);
  }
}

void Canvas::Circle(double cx, double cy, double radius, int colour) {
  if (!Finite(cx, cy, radius, 0.0)) return;
  const double limit = 1e6;
  if (std::fabs(cx) > limit || std::fabs(cy) > limit || std::fabs(radius) > limit) return;
  const long x0 = RoundPixel(cx), y0 = RoundPixel(cy);
  const long r = std::labs(RoundPixel(radius));
  const auto c = static_cast<std::uint8_t>(colour);

  if (fillSolid_ && r > 0) {
    const auto fill = static_cast<std::uint8_t>(fillColor_);
    for (long dy = -r; dy <= r; ++dy) {
      const long half = static_cast<long>(std::floor(std::sqrt(static_cast<double>(r * r - dy * dy))));
      if (y0 + dy < 0 || y0 + dy >= Raster::kHeight) continue;
      raster.FillSpan(static_cast<int>(y0 + dy), static_cast<int>(std::clamp<long>(x0 - half, -1, Raster::kWidth)),
                      static_cast<int>(std::clamp<long>(x0 + half, -1, Raster::kWidth)), fill);
    }
  }

  if (penWidth_ <= 1) {
    // Midpoint circle: a closed chain, each pixel touching the next.
    const bool inside = Inside(x0 - r, y0 - r) && Inside(x0 + r, y0 + r);
    const std::array<long, 4> key{x0, y0, r, -1};
    if (inside) {
      if (const Chain* known = FindChain(key)) {
        Replay(*known, c);
        return;
      }
    }
    Chain* chain = inside ? &NewChain(key) : nullptr;
    if (chain != nullptr) circleRows_.assign(static_cast<std::size_t>(2 * r + 1), 0);
    long x = r, y = 0, err = 1 - r;
    while (x >= y) {
      const long pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
      if (chain != nullptr) {
        for (const auto& p : pts) {
          const long px = x0 + p[0], py = y0 + p[1];
          chain->offsets.push_back(static_cast<std::uint32_t>(py * Raster::kWidth + px));
          circleRows_[static_cast<std::size_t>(p[1] + r)] |= std::uint64_t{1} << (px / Raster::kTile);
        }
      } else {
        for (const auto& p : pts) Plot(x0 + p[0], y0 + p[1], c);
      }
      ++y;
      if (err < 0) {
        err += 2 * y + 1;
      } else {
        --x;
        err += 2 * (y - x) + 1;
      }
    }
    if (chain != nullptr) {
      for (long j = 0; j <= 2 * r; ++j) {
        const std::uint64_t pieces = circleRows_[static_cast<std::size_t>(j)];
        if (pieces != 0) chain->rows.emplace_back(static_cast<int>(y0 - r + j), pieces);
      }
      SealChain(*chain);
      Replay(*chain, c);
    }
    return;
  }
  // Wide outline: the ring of pixels within width / 2 of the circle.
  const double half = penWidth_ / 2.0 + 1e-9;
  const double o = (penWidth_ % 2 == 0) ? 0.5 : 0.0;
  const double outer = r + half, inner = std::max(0.0, r - half);
  for (long j = static_cast<long>(std::floor(y0 - outer - o)); j <= static_cast<long>(std::ceil(y0 + outer - o)); ++j) {
    if (j < 0 || j >= Raster::kHeight) continue;
    const double h = j + o - y0;
    if (std::fabs(h) > outer) continue;
    const double so = std::sqrt(outer * outer - h * h);
    const double si = std::fabs(h) < inner ? std::sqrt(inner * inner - h * h) : -1.0;
    auto span = [&](double l, double rr) {
      const double first = std::ceil(l - o), last = std::floor(rr - o);
      if (first > last || last < 0 || first > Raster::kWidth - 1) return;
      raster.FillSpan(static_cast<int>(j), static_cast<int>(std::max(first, 0.0)),
                      static_cast<int>(std::min(last, Raster::kWidth - 1.0)), c);
    };
    if (si < 0) {
      span(x0 - so, x0 + so);
    } else {
      span(x0 - so, x0 - si);
      span(x0 + si, x0 + so);
    }
  }
}

namespace {

// Bits a..b (both included, 0 <= a <= b <= 63) set.
constexpr std::uint64_t Bits(int a, int b) {
  return (b == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (b + 1)) - 1) & (~std::uint64_t{0} << a);
}

// Sets (or clears) bits l..r of a row of visited bits.
void MarkVisited(std::uint64_t* row, int l, int r, bool set) {
  for (int w = l / 64; w <= r / 64; ++w) {
    const std::uint64_t bits = Bits(w == l / 64 ? l % 64 : 0, w == r / 64 ? r % 64 : 63);
    row[w] = set ? row[w] | bits : row[w] & ~bits;
  }
}

// Bit i set when pixel 8 g + i of the row exists and is not `border`: eight
// pixels at a time, as the fill's scans go along whole rows of a sector.
unsigned NotBorder8(const std::uint8_t* row, int g, std::uint8_t border) {
  const int x0 = 8 * g;
  if (x0 + 8 > Raster::kWidth) {
    unsigned mask = 0;
    for (int x = x0; x < Raster::kWidth; ++x) mask |= static_cast<unsigned>(row[x] != border) << (x - x0);
    return mask;
  }
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kHigh = 0x8080808080808080ull;
  std::uint64_t v;
  std::memcpy(&v, row + x0, 8);
  v ^= 0x0101010101010101ull * border;  // a zero byte: a border pixel
  const std::uint64_t nonZero = (((v & kLow7) + kLow7) | v) & kHigh;
  return static_cast<unsigned>(((nonZero >> 7) * 0x0102040810204080ull) >> 56);  // byte k's flag to bit k
}

}  // namespace

void Canvas::FloodFill(int seedX, int seedY, int border) {
  if (!fillSolid_ || !Raster::Contains(seedX, seedY)) return;
  const auto b = static_cast<std::uint8_t>(border);
  if (raster.At(seedX, seedY) == b) return;

  if (visited_.empty()) visited_.assign(static_cast<std::size_t>(kVisitedWords) * Raster::kHeight, 0);
  auto visitedRow = [&](int y) { return visited_.data() + static_cast<std::size_t>(y) * kVisitedWords; };
  // Pixels 8 g .. 8 g + 7 of a row that the region may still take in.
  auto open = [&](const std::uint8_t* pixels, const std::uint64_t* seen, int g) {
    return NotBorder8(pixels, g, b) & ~static_cast<unsigned>(seen[g / 8] >> (8 * (g % 8))) & 0xFFu;
  };
  constexpr int kLastGroup = (Raster::kWidth - 1) / 8;
  auto groupBits = [](int a, int z) { return (0xFFu >> (7 - z)) & (0xFFu << a); };  // bits a..z of a group

  // First find the region's spans, then paint them, so the scan reads the
  // raster as it was whatever the fill colour.
  spans_.clear();
  pending_.clear();
  pending_.push_back({seedY, seedX, -1, 1, 0});
  while (!pending_.empty()) {
    const Seed s = pending_.back();
    pending_.pop_back();
    const int x = s.x;
    const int y = s.y;
    const std::uint8_t* pixels = raster.Row(y);
    std::uint64_t* seen = visitedRow(y);
    const int g = x / 8, bit = x % 8;
    const unsigned here = open(pixels, seen, g);
    if (((here >> bit) & 1u) == 0) continue;
    // The span reaches left to just after the nearest closed pixel, or to 0...
    int l = 0;
    unsigned closed = ~here & ((1u << bit) - 1);
    for (int v = g; v >= 0; --v) {
      if (v != g) closed = ~open(pixels, seen, v) & 0xFFu;
      if (closed != 0) {
        l = 8 * v + 32 - std::countl_zero(closed);
        break;
      }
    }
    // ... and right to just before the nearest closed one; past the last
    // pixel everything counts as closed.
    int r = Raster::kWidth - 1;
    closed = ~here & 0xFFu & ~((2u << bit) - 1);
    for (int v = g; v <= kLastGroup; ++v) {
      if (v != g) closed = ~open(pixels, seen, v) & 0xFFu;
      if (closed != 0) {
        r = 8 * v + std::countr_zero(closed) - 1;
        break;
      }
    }
    MarkVisited(seen, l, r, true);
    spans_.push_back({y, l, r});
    // One seed for each run of open pixels above and below the span; where
    // the span came from, only the columns beyond that span can be open.
    auto scan = [&](int ny, int from, int to) {
      if (from > to) return;
      const std::uint8_t* nPixels = raster.Row(ny);
      const std::uint64_t* nSeen = visitedRow(ny);
      unsigned carry = 0;
      for (int v = from / 8; v <= to / 8; ++v) {
        const unsigned o = open(nPixels, nSeen, v) & groupBits(v == from / 8 ? from % 8 : 0, v == to / 8 ? to % 8 : 7);
        unsigned starts = o & ~((o << 1) | carry);
        carry = o >> 7;
        while (starts != 0) {
          pending_.push_back({ny, 8 * v + std::countr_zero(starts), y, l, r});
          starts &= starts - 1;
        }
      }
    };
    for (const int ny : {y - 1, y + 1}) {
      if (ny < 0 || ny >= Raster::kHeight) continue;
      if (ny == s.fromY) {
        scan(ny, l, std::min(r, s.fromL - 1));
        scan(ny, std::max(l, s.fromR + 1), r);
      } else {
        scan(ny, l, r);
      }
    }
  }
  const auto fill = static_cast<std::uint8_t>(fillColor_);
  for (const Span& s : spans_) {
    raster.FillSpan(s.y, s.x0, s.x1, fill);
    MarkVisited(visitedRow(s.y), s.x0, s.x1, false);
  }
}

}  // namespace lesson
