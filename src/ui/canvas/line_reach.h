// The pixels a line of the overlay may cover, row by row: those whose
// centres lie within half its width and a margin of its segment. The
// painter's thick lines stay within a fifth of a pixel of that (round caps
// reach no farther); its 1-pixel lines with square caps, walked pixel by
// pixel, within a pixel. So a line that moved is taken off the screen by
// copying the raster back under its reach alone, not under the boxes around
// it (DrawingArea::Band, whose boxes hold the reach).
#pragma once

#include <vector>

#include "controls/layout_rules.h"

namespace lesson::ui {

// How far beyond half the width the reach goes.
inline double ReachMargin(const LineStroke& s) { return s.squareCaps ? 1.5 : 1.0; }

// A row the reach crosses, with its first and last column.
struct ReachRow {
  int y, left, right;
};
// The rows from top to bottom, into `rows` (emptied first).
void RowsOfReach(const LineStroke& s, std::vector<ReachRow>& rows);

}  // namespace lesson::ui
