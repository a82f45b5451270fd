// The rectangles a frame repaints: every damaged pixel is repainted, there
// are never more than a handful, repainting them never costs more than
// repainting the damage as it came or its bounding box, and far-apart damage
// is not merged into one box that repaints the canvas between.
#include <gtest/gtest.h>

#include <QRegion>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "ui/canvas/damage.h"

namespace lesson::ui {
namespace {

std::int64_t Area(const std::vector<QRect>& rects) {
  std::int64_t a = 0;
  for (const QRect& r : rects) a += std::int64_t(r.width()) * r.height();
  return a;
}

QRegion RegionOf(const std::vector<QRect>& rects) {
  QRegion region;
  for (const QRect& r : rects) region += r;
  return region;
}

// What repainting the rectangles costs, in pixels: their areas, and for each
// rectangle the window system is sent (it cuts them into bands of rows) the
// pixels one is worth.
std::int64_t Cost(const std::vector<QRect>& rects) {
  return Area(rects) + RegionOf(rects).rectCount() * Damage::kRectPixels;
}

// A thin line's chain of boxes, 24 px apart along it, grown by pad.
std::vector<QRect> Chain(QPoint from, QPoint to, int pad) {
  std::vector<QRect> out;
  const int pieces = std::max(1, std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y())) / 24);
  for (int i = 0; i < pieces; ++i) {
    const QPoint a = from + (to - from) * i / pieces, b = from + (to - from) * (i + 1) / pieces;
    out.push_back(QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad));
  }
  return out;
}

TEST(Damage, EveryDamagedPixelIsRepaintedInAHandfulOfRectanglesThatCostLess) {
  struct Case {
    const char* what;
    std::vector<QRect> rects;
    // The repainted area over the damaged area, at most; none where the
    // damage is spread too thin for a handful of rectangles to follow it.
    std::optional<double> maxBlowUp;
  };
  std::vector<QRect> drag;  // a drag step of C: its two segments, old and new, and three marks
  for (const auto& r : Chain({600, 150}, {301, 350}, 4)) drag.push_back(r);
  for (const auto& r : Chain({301, 350}, {450, 500}, 4)) drag.push_back(r);
  drag.push_back({576, 144, 32, 16});
  drag.push_back({448, 480, 48, 32});
  drag.push_back({288, 336, 48, 32});
  std::vector<QRect> scattered;
  std::mt19937 rng(7);
  for (int i = 0; i < 150; ++i)
    scattered.push_back(QRect(int(rng() % 780), int(rng() % 600), 1 + int(rng() % 20), 1 + int(rng() % 20)));
  const Case cases[] = {
      {"one box", {{10, 10, 16, 16}}, 1.0},
      {"boxes inside others", {{0, 0, 100, 100}, {10, 10, 5, 5}, {50, 50, 50, 50}}, 1.0},
      {"two far corners", {{0, 0, 16, 16}, {780, 600, 16, 16}}, 1.0},
      {"a row of neighbouring tiles", {{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16}, {48, 0, 16, 16}}, 1.0},
      {"a diagonal line", Chain({0, 0}, {800, 620}, 3), 4.0},
      {"a drag step", drag, 4.0},
      {"scattered ink", scattered, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Damage d;
    for (const QRect& r : c.rects) d.Add(r);
    const std::vector<QRect> out = d.Rects();
    ASSERT_FALSE(out.empty());
    EXPECT_LE(out.size(), std::size_t(Damage::kMaxRects));
    const QRegion damaged = RegionOf(c.rects);
    EXPECT_TRUE((damaged - RegionOf(out)).isEmpty()) << "pixels left unrepainted";
    EXPECT_LE(Cost(out), Cost(c.rects));
    EXPECT_LE(Cost(out), Cost({damaged.boundingRect()}));
    if (c.maxBlowUp) {
      std::int64_t damagedArea = 0;
      for (const QRect& r : damaged) damagedArea += std::int64_t(r.width()) * r.height();
      EXPECT_LE(double(Area(out)), *c.maxBlowUp * double(damagedArea));
    }
  }
}

TEST(Damage, FarApartDamageStaysApartAndTheDamageIsForgottenWhenCleared) {
  Damage d;
  d.Add({0, 0, 16, 16});
  d.Add({});  // nothing
  d.Add({700, 500, 16, 16});
  EXPECT_EQ(d.Rects(), (std::vector<QRect>{{0, 0, 16, 16}, {700, 500, 16, 16}}));
  d.Clear();
  EXPECT_TRUE(d.Empty());
  d.Add({5, 5, 2, 2});
  EXPECT_EQ(d.Rects(), (std::vector<QRect>{{5, 5, 2, 2}}));
}

// Two boxes far apart in columns but sharing rows would be cut into four
// pieces for the window system; lined up in the same rows they stay two.
TEST(Damage, BoxesSharingRowsAreMergedWhereTheBandsWouldCostMore) {
  Damage d;
  d.Add({0, 0, 40, 40});
  d.Add({60, 20, 40, 40});
  EXPECT_EQ(d.Rects(), (std::vector<QRect>{{0, 0, 100, 60}}));
  Damage apart;
  apart.Add({0, 0, 40, 40});
  apart.Add({600, 20, 40, 40});
  EXPECT_EQ(apart.Rects().size(), 2u);
}

}  // namespace
}  // namespace lesson::ui
