// Filling one angle mark: the sector at vertex V turning counter-clockwise on
// the screen from the side V->start to the side V->end, inside the mark's
// circle whose black outline, with the two sides, is already on the raster.
#pragma once

#include <cstdint>

#include "figure/directions.h"
#include "raster/canvas.h"

namespace lesson {

struct Sector {
  Point vertex, start, end;  // as drawn: rounded to whole pixels by the raster
};

// Flood-fills the sector with `colour` from `seed` (rounded half to even) when
// that pixel lies strictly inside it. Otherwise the first pixel strictly
// inside along the bisector `theta`, from the seed distance out to the inner
// radius, is used; with none, nothing is
// painted. A seed beside a thin sector would otherwise fill the rest of the disc.
// A side that ends inside the disc (two vertices closer than the radius) is
// carried on along its ray for the fill only, so the paint cannot run round
// its end; the pixels it covered get their colours back.
void FillSector(Canvas& canvas, const Sector& sector, Point seed, double theta, std::uint8_t colour);

}  // namespace lesson
