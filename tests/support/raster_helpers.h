// Reading the raster back in the core's foundation tests: slow, obvious
// references (a pixel-by-pixel fill, connectivity of a pixel set) to hold the
// fast raster operations against, and small queries on pixel sets.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "figure/constants.h"
#include "raster/canvas.h"
#include "raster/raster.h"

namespace lesson::support {

using Pixels = std::vector<std::uint8_t>;
using XY = std::pair<int, int>;

// Pixel vectors here are of the lesson's canvas unless a width is given.
inline std::size_t At(int x, int y, int width = fig::kCanvasWidth) { return static_cast<std::size_t>(y) * width + x; }
inline bool Contains(int x, int y, int width = fig::kCanvasWidth, int height = fig::kCanvasHeight) {
  return x >= 0 && y >= 0 && x < width && y < height;
}

// Border flood fill the slow way: a walk over the four direct neighbours of
// every pixel reached, on a copy of the pixels.
inline Pixels ReferenceFill(Pixels p, int sx, int sy, std::uint8_t border, std::uint8_t fill,
                            int width = fig::kCanvasWidth, int height = fig::kCanvasHeight) {
  const auto At = [width](int x, int y) { return support::At(x, y, width); };
  const auto Contains = [width, height](int x, int y) { return support::Contains(x, y, width, height); };
  if (!Contains(sx, sy) || p[At(sx, sy)] == border) return p;
  std::vector<std::uint8_t> seen(p.size(), 0);
  std::vector<XY> todo{{sx, sy}};
  seen[At(sx, sy)] = 1;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    p[At(x, y)] = fill;
    const XY next[4] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : next) {
      if (!Contains(nx, ny) || seen[At(nx, ny)] || p[At(nx, ny)] == border) continue;
      seen[At(nx, ny)] = 1;
      todo.push_back({nx, ny});
    }
  }
  return p;
}

// Every pixel where `after` differs from `before`.
inline std::vector<XY> Changed(const Pixels& before, const Pixels& after, int width = fig::kCanvasWidth) {
  std::vector<XY> out;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) out.push_back({static_cast<int>(i % width), static_cast<int>(i / width)});
  return out;
}

// Every pixel that is not `colour` (the background of a test, usually white).
inline std::set<XY> NotOfColour(const Raster& r, std::uint8_t colour) {
  std::set<XY> out;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x)
      if (r.At(x, y) != colour) out.insert({x, y});
  return out;
}

// Pixels of `colour` inside [x0, x1] x [y0, y1], clipped to the raster.
inline int CountColour(const Raster& r, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (r.Contains(x, y) && r.At(x, y) == colour) ++n;
    }
  }
  return n;
}
// Pixels of `colour` in the whole raster.
inline int CountColour(const Raster& r, std::uint8_t colour) {
  return CountColour(r, 0, 0, r.Width() - 1, r.Height() - 1, colour);
}

inline std::set<XY> OfColour(const Raster& r, std::uint8_t colour) {
  std::set<XY> out;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x)
      if (r.At(x, y) == colour) out.insert({x, y});
  return out;
}

// Whether the set is one piece when pixels touching by an edge or a corner join.
inline bool EightConnected(const std::set<XY>& s) {
  if (s.empty()) return true;
  std::set<XY> seen{*s.begin()};
  std::deque<XY> todo{*s.begin()};
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop_front();
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const XY n{x + dx, y + dy};
        if (s.count(n) && !seen.count(n)) {
          seen.insert(n);
          todo.push_back(n);
        }
      }
  }
  return seen.size() == s.size();
}

// Distance from a pixel's centre to the segment (x1, y1)-(x2, y2).
inline double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

// Pixels of colour `colour` within `radius` of (cx, cy).
inline std::vector<XY> OfColourNear(const Raster& r, std::uint8_t colour, double cx, double cy, double radius) {
  std::vector<XY> out;
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - radius)));
  const int y1 = std::min(r.Height() - 1, static_cast<int>(std::ceil(cy + radius)));
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - radius)));
  const int x1 = std::min(r.Width() - 1, static_cast<int>(std::ceil(cx + radius)));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (r.At(x, y) == colour && std::hypot(x - cx, y - cy) <= radius) out.push_back({x, y});
  return out;
}

}  // namespace lesson::support
