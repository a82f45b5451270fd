/*
 * Paints memo strokes as one canvas segment per pointer move while the pen is down, with colour
 * and width read afresh for each segment.
 */
#include "tools/tools.h"

namespace lesson {

namespace {

constexpr Pen kPens[8] = {
    {kRed, 3, false}, {kGreen, 3, false}, {kBlue, 3, false}, {kWhite, 15, true},
    {kRed, 6, false}, {kGreen, 6, false}, {kBlue, 6, false}, {kWhite, 25, true},
};

}  // namespace

const Pen& PenOf(int option) { return kPens[option]; }

void MemoHandler::Press(MouseButton button) {
  if (button == MouseButton::Left) tools.penDown = true;
}

void MemoHandler::Move(const PointerStep& p) {
  // Joining the last point to this one keeps the stroke unbroken.
  if (tools.penDown) canvas.Segment(p.lastX, p.lastY, p.x, p.y, {tools.penColour, tools.penWidth});
}

void MemoHandler::Release() { tools.penDown = false; }

}  // namespace lesson
