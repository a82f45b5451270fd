#include "geometry/sector_fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "app/palette.h"

namespace lesson {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A pixel whose centre is farther than half a pixel from a drawn 1-pixel side
// lies on its own side of that chain of pixels.
constexpr double kSideMargin = 0.5;
constexpr double kOuterRadius = 29.0;

double DistanceToSegment(double px, double py, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

Point Rounded(Point p) { return {std::round(p.x), std::round(p.y)}; }

class SectorTest {
 public:
  SectorTest(const Canvas& canvas, const Sector& s)
      : canvas_(canvas), v_(Rounded(s.vertex)), a_(Rounded(s.start)), b_(Rounded(s.end)) {
    startAngle_ = std::atan2(-(a_.y - v_.y), a_.x - v_.x);
    const double endAngle = std::atan2(-(b_.y - v_.y), b_.x - v_.x);
    sweep_ = std::fmod(endAngle - startAngle_ + 2 * kTwoPi, kTwoPi);
  }

  bool Degenerate() const { return (a_.x == v_.x && a_.y == v_.y) || (b_.x == v_.x && b_.y == v_.y); }

  bool StrictlyInside(double px, double py) const {
    if (!Raster::Contains(static_cast<int>(px), static_cast<int>(py))) return false;
    if (canvas_.raster.At(static_cast<int>(px), static_cast<int>(py)) == kBlack) return false;
    const double dx = px - v_.x, dy = -(py - v_.y);
    const double r = std::hypot(dx, dy);
    if (r <= 0 || r > kOuterRadius) return false;
    const double delta = std::fmod(std::atan2(dy, dx) - startAngle_ + 2 * kTwoPi, kTwoPi);
    if (!(delta > 0 && delta < sweep_)) return false;
    return DistanceToSegment(px, py, v_, a_) > kSideMargin && DistanceToSegment(px, py, v_, b_) > kSideMargin;
  }

 private:
  const Canvas& canvas_;
  Point v_, a_, b_;
  double startAngle_ = 0, sweep_ = 0;
};

bool Representable(Point p) { return std::fabs(p.x) < 1e6 && std::fabs(p.y) < 1e6; }

}  // namespace

void FillSector(Canvas& canvas, const Sector& sector, Point seed, double theta) {
  if (!Representable(seed) || !Representable(sector.vertex)) return;
  // Seed pixels round to the nearest pixel, halves to the even neighbour.
  const double sx = std::nearbyint(seed.x), sy = std::nearbyint(seed.y);
  const SectorTest test(canvas, sector);
  // With a side of zero length there is no sector to keep the fill in.
  if (test.Degenerate() || test.StrictlyInside(sx, sy)) {
    canvas.FloodFill(static_cast<int>(sx), static_cast<int>(sy), kBlack);
    return;
  }
  for (double r = 10; r <= kOuterRadius; r += 0.5) {
    const Point p = AlongDirection(sector.vertex.x, sector.vertex.y, r, theta);
    const double px = std::nearbyint(p.x), py = std::nearbyint(p.y);
    if (test.StrictlyInside(px, py)) {
      canvas.FloodFill(static_cast<int>(px), static_cast<int>(py), kBlack);
      return;
    }
  }
}

}  // namespace lesson
