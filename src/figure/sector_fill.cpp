#include "figure/sector_fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "figure/constants.h"
#include "raster/palette.h"
#include "raster/rounding.h"

namespace lesson {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A pixel whose centre is farther than half a pixel from a drawn 1-pixel side
// lies on its own side of that chain of pixels.
constexpr double kSideMargin = 0.5;

double DistanceToSegment(double px, double py, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

Point Rounded(Point p) { return {RoundHalfAway(p.x), RoundHalfAway(p.y)}; }

// A side of zero length once the points are rounded as the test rounds them.
bool Degenerate(Point vertex, Point start, Point end) {
  const Point v = Rounded(vertex), a = Rounded(start), b = Rounded(end);
  return (a.x == v.x && a.y == v.y) || (b.x == v.x && b.y == v.y);
}

class SectorTest {
 public:
  // `start` and `end` are points on the two sides; the sides are the rays.
  SectorTest(const Canvas& canvas, Point vertex, Point start, Point end)
      : canvas_(canvas), v_(Rounded(vertex)), a_(Rounded(start)), b_(Rounded(end)) {
    startAngle_ = std::atan2(-(a_.y - v_.y), a_.x - v_.x);
    const double endAngle = std::atan2(-(b_.y - v_.y), b_.x - v_.x);
    sweep_ = std::fmod(endAngle - startAngle_ + 2 * kTwoPi, kTwoPi);
  }

  bool StrictlyInside(double px, double py) const {
    if (!canvas_.raster.Contains(static_cast<int>(px), static_cast<int>(py))) return false;
    if (canvas_.raster.At(static_cast<int>(px), static_cast<int>(py)) == kBlack) return false;
    const double dx = px - v_.x, dy = -(py - v_.y);
    const double r = std::hypot(dx, dy);
    if (r <= 0 || r > fig::kMarkInnerRadius) return false;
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

// The point where the ray from v through p leaves the disc, a little beyond
// the arc; p itself when it lies beyond already.
Point OnRayBeyondArc(Point v, Point p) {
  const double d = std::hypot(p.x - v.x, p.y - v.y);
  if (d >= fig::kMarkReach || d <= 0) return p;
  return {v.x + (p.x - v.x) * fig::kMarkReach / d, v.y + (p.y - v.y) * fig::kMarkReach / d};
}

// A side shorter than the radius (C a few pixels from A or B) ends inside the
// disc, and the fill would run round its end into the rest of the disc. For
// the fill such a side is carried on along its ray to the circle in black;
// afterwards those pixels get their colours back.
class SideExtensions {
 public:
  SideExtensions(Canvas& canvas, const Sector& s) : canvas_(canvas) {
    const Point starts[2] = {s.start, s.end};
    for (const Point p : starts) {
      const Point q = OnRayBeyondArc(s.vertex, p);
      if (q.x != p.x || q.y != p.y) pieces_[count_++] = {p, q};
    }
    if (count_ == 0) return;
    left_ = std::max(0, static_cast<int>(std::floor(s.vertex.x - fig::kMarkReach)) - 1);
    top_ = std::max(0, static_cast<int>(std::floor(s.vertex.y - fig::kMarkReach)) - 1);
    right_ = std::min(canvas_.raster.Width() - 1, static_cast<int>(std::ceil(s.vertex.x + fig::kMarkReach)) + 1);
    bottom_ = std::min(canvas_.raster.Height() - 1, static_cast<int>(std::ceil(s.vertex.y + fig::kMarkReach)) + 1);
    if (left_ > right_ || top_ > bottom_) {
      count_ = 0;
      return;
    }
    for (int y = top_; y <= bottom_; ++y) {
      const std::uint8_t* row = canvas_.raster.Row(y);
      saved_.insert(saved_.end(), row + left_, row + right_ + 1);
    }
    for (int i = 0; i < count_; ++i) {
      canvas_.Segment(pieces_[i].from.x, pieces_[i].from.y, pieces_[i].to.x, pieces_[i].to.y, {kBlack, 1});
    }
  }
  SideExtensions(const SideExtensions&) = delete;
  SideExtensions& operator=(const SideExtensions&) = delete;

  // The fill never paints black, so what is black now and was not before is
  // the extension.
  ~SideExtensions() {
    if (count_ == 0) return;
    std::size_t i = 0;
    for (int y = top_; y <= bottom_; ++y) {
      for (int x = left_; x <= right_; ++x, ++i) {
        if (canvas_.raster.At(x, y) == kBlack && saved_[i] != kBlack) canvas_.raster.FillSpan(y, x, x, saved_[i]);
      }
    }
  }

 private:
  Canvas& canvas_;
  struct Piece {
    Point from, to;
  };
  Piece pieces_[2] = {};
  int count_ = 0;
  int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
  std::vector<std::uint8_t> saved_;
};

}  // namespace

void FillSector(Canvas& canvas, const Sector& sector, Point seed, double theta, std::uint8_t colour) {
  if (!Representable(seed) || !Representable(sector.vertex)) return;
  // Seed pixels round to the nearest pixel, halves to the even neighbour.
  const double sx = std::nearbyint(seed.x), sy = std::nearbyint(seed.y);
  // With a side of zero length there is no sector to keep the fill in.
  if (Degenerate(sector.vertex, sector.start, sector.end)) {
    canvas.FloodFill(static_cast<int>(sx), static_cast<int>(sy), kBlack, colour);
    return;
  }
  const SideExtensions extensions(canvas, sector);
  const SectorTest test(canvas, sector.vertex, OnRayBeyondArc(sector.vertex, sector.start),
                        OnRayBeyondArc(sector.vertex, sector.end));
  if (test.StrictlyInside(sx, sy)) {
    canvas.FloodFill(static_cast<int>(sx), static_cast<int>(sy), kBlack, colour);
    return;
  }
  for (double r = fig::kSeedDistance; r <= fig::kMarkInnerRadius; r += 0.5) {
    const Point p = AlongDirection(sector.vertex.x, sector.vertex.y, r, theta);
    const double px = std::nearbyint(p.x), py = std::nearbyint(p.y);
    if (test.StrictlyInside(px, py)) {
      canvas.FloodFill(static_cast<int>(px), static_cast<int>(py), kBlack, colour);
      return;
    }
  }
}

}  // namespace lesson
