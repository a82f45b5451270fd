// The constructions through C.
#include "figure/figure.h"

namespace lesson {

namespace {

// The line from C through P produced to the line y = toY; none with C level with P.
std::optional<double> Produced(double cx, float cy, double px, double py, double toY) {
  if (cy == py) return std::nullopt;
  return cx + (cx - px) * (toY - cy) / (cy - py);
}

}  // namespace

ConstructionEnds ConstructionPoints(const Figure& f) {
  return {Produced(f.c.x, f.c.y, f.a.x, f.a.y, f.b.y), Produced(f.c.x, f.c.y, f.b.x, f.b.y, f.a.y)};
}

}  // namespace lesson
