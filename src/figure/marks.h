// The angle marks a, b and c: a shaded sector inside a circle of radius 30 at
// each vertex, and its letter. One routine paints all three from a table of
// the angles (sides, seed rule, colour, letter rule).
//
// Painting works on the raster only, and the letters' places are geometry
// the level above puts on the overlay (tools/placement.h), so a shell that shows a drag step can have
// the letters at once and the raster when it asks for the next frame: both
// read only the figure.
#pragma once

#include <array>
#include <optional>

#include "figure/directions.h"
#include "figure/figure.h"
#include "raster/canvas.h"

namespace lesson {

// A measure above 1 and up to 180 degrees is shaded and lettered; c always is.
bool Marked(int measure);

// For each angle: the two sides and the circle in black, the sector filled
// from its seed, then the circle and the sides again in white, so that only
// the shading stays.
void PaintMarks(Canvas& canvas, const Figure& f);

// Where the letters ａ, ｂ and ｃ stand (the top left of each one's box) and
// whether they are shown: ａ and ｂ are shown and placed only while their
// angle is marked (hidden, they keep their place); ｃ is always placed and
// its visibility is not the marks' to say.
struct MarkLetterPlace {
  std::optional<bool> shown;
  std::optional<Point> at;
};
std::array<MarkLetterPlace, 3> MarkLetterPlaces(const Figure& f);

}  // namespace lesson
