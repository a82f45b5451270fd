// The angle marks a, b and c: a shaded sector inside a circle of radius 30 at
// each vertex, and its letter. One routine paints all three from a table of
// the angles (sides, seed rule, colour, letter rule).
//
// Painting works on the raster only and placing the letters on the overlay
// only, so a shell that shows a drag step can have the letters at once and
// the raster when it asks for the next frame: both read only the figure.
#pragma once

#include "controls/overlay.h"
#include "figure/figure.h"
#include "raster/canvas.h"

namespace lesson {

// A measure above 1 and up to 180 degrees is shaded and lettered; c always is.
bool Marked(int measure);

// For each angle: the two sides and the circle in black, the sector filled
// from its seed, then the circle and the sides again in white, so that only
// the shading stays.
void PaintMarks(Canvas& canvas, const Figure& f);

// Shows and places the letters ａ and ｂ (hidden when their angle is not
// marked) and places ｃ.
void PlaceMarkLetters(const Figure& f, Overlay& overlay);

}  // namespace lesson
