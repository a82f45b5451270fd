// The figure's overlay objects placed from its geometry: ℓ, m, the segments,
// the letters, the pictures, the arrow heads, the marks' letters and the
// constructions. The figure says where things are; this puts the objects there.
#pragma once

#include <array>

#include "controls/overlay.h"
#include "figure/figure.h"

namespace lesson {

// Places ℓ, m, the segments AC and CB, the vertex letters, the pictures and
// the arrow heads for the figure as it stands (the initial screen).
void PlaceFigure(const Figure& f, Overlay& overlay);
// The two segments of C follow the vertices (every drag step).
void PlaceSegments(const Figure& f, Overlay& overlay);
// Shows and places the letters ａ and ｂ (hidden when their angle is not
// marked) and places ｃ.
void PlaceMarkLetters(const Figure& f, Overlay& overlay);
// The three constructions through C (ConstructionPoints). D with no point
// (C on ℓ), E with none (C on m) is hidden with its letter, and its entry in
// the result is true (the caller unchecks its box).
std::array<bool, 3> PlaceConstructions(const Figure& f, Overlay& overlay);

}  // namespace lesson
