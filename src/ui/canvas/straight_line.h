// A horizontal or vertical line of the overlay is, but for its ends, a
// rectangle of whole pixels (its ends and widths lie on whole pixels or
// pixel centres, StrokeOf): that part is written straight into a 32-bit
// buffer, without the painter's stroker, which turns every line into a
// polygon with curved caps and fills it. The ends, where the caps are, are
// left to the painter, and the pixels come out as it draws the whole line.
#pragma once

#include <QImage>
#include <QRect>

#include "controls/layout_rules.h"

namespace lesson::ui {

// The pixels of the stroke that are a plain rectangle, a pixel short of
// where its caps begin (body, empty for a slanted line and a dot), and the
// parts of `bounds` (the line's reach) beyond it along the line, where the
// ends are: beside the body the line has no pixels.
struct StraightParts {
  QRect body, head, tail;
};
StraightParts StraightPartsOf(const LineStroke& s, const QRect& bounds);

// Fills r (clipped to the buffer once moved by offset) in one colour.
void FillBuffer(QImage& buffer, QPoint offset, const QRect& r, QRgb colour);

}  // namespace lesson::ui
