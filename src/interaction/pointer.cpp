/*
 * Routes mouse events to vertex dragging, the memo pen or the line tool, according to memoMode and
 * lineMode. A press picks dragTarget, each move applies the difference from lastX and lastY to
 * that vertex, and a release in the plain mode drops it. A step that is accepted ends in
 * RefreshAfterStep, which measures and redraws everything that depends on the vertices.
 */
#include <cmath>

#include "app/form1.h"

namespace lesson {

namespace {

constexpr double kHitHalfSide = 50;

bool Within(double pointer, double vertex) { return std::fabs(pointer - vertex) <= kHitHalfSide; }

}  // namespace

void Form1::MouseDown(MouseButton button, double x, double y) {
  const float fy = static_cast<float>(y);
  if (button == MouseButton::Left) {
    // Three independent tests, not alternatives.
    if (memoMode == 0 && lineMode == 0) HitTest(x, fy);
    if (memoMode == 1) MemoPenDown();
    if (lineMode == 1) LineStart(x, fy);
  }
  if (button == MouseButton::Right) {
    gamen.Clear();
    DrawAngleMarks();
  }
  // Stored last, because the first DragStep measures its movement from this position.
  lastX = x;
  lastY = fy;
}

void Form1::MouseMove(double x, double y) {
  const float fy = static_cast<float>(y);
  Shape1.top = fy - Shape1.height / 2;
  Shape1.left = x - Shape1.width / 2;
  if (memoMode == 0 && lineMode == 0) {
    if (dragTarget != 0) DragStep(x, fy);
  } else {
    if (memoMode == 1 && penDown == 1) MemoStroke(x, fy);
    if (lineMode == 1 && lineDrawing == 1) LineRubberBand(x, fy);
  }
  // Updated after DragStep, which needs the previous position, and even when the step was refused.
  // With ax at 735, a move of +10 is refused, and moving back by 10 then takes ax to 725.
  lastX = x;
  lastY = fy;
}

void Form1::MouseUp(MouseButton /*button: not consulted*/, double x, double y) {
  const float fy = static_cast<float>(y);
  if (memoMode == 0 && lineMode == 0) {
    dragTarget = 0;
    return;
  }
  if (memoMode == 1 && penDown == 1) MemoPenUp();
  if (lineMode == 1 && lineDrawing == 1) LineFinish(x, fy);
}

void Form1::HitTest(double x, float y) {
  // The later test wins where the squares overlap, so 3 takes precedence over 2, and 2 over 1.
  dragTarget = 0;
  if (Within(x, ax) && Within(y, ay)) dragTarget = 1;
  if (Within(x, bx) && Within(y, by)) dragTarget = 2;
  if (Within(x, cx) && Within(y, cy)) dragTarget = 3;
}

void Form1::DragStep(double x, float y) {
  const double dx = x - lastX;
  const float dy = y - lastY;
  switch (dragTarget) {
    case 1:
      // A step beyond the limits is dropped whole, not clamped, and nothing is redrawn.
      if (!(80 < ax + dx && ax + dx < 740)) return;
      ax = ax + dx;
      Label2[0].left += dx;
      Line1[2].x1 = ax;
      Line1[2].y1 = ay;
      break;
    case 2:
      if (!(80 < bx + dx && bx + dx < 740)) return;
      bx = bx + dx;
      Label2[1].left += dx;
      Line1[3].x2 = bx;
      Line1[3].y2 = by;
      break;
    case 3: {
      const float ny = cy + dy;
      // Both coordinates must be allowed, or neither changes. The y limits are inclusive, the x
      // limits exclusive.
      if (!(ny >= 150.0f && ny <= 500.0f && 60 < cx + dx && cx + dx < 740)) return;
      cx = cx + dx;
      cy = ny;
      Label2[2].left += dx;
      Label2[2].top += dy;
      Line1[2].x2 = cx;
      Line1[2].y2 = cy;
      Line1[3].x1 = cx;
      Line1[3].y1 = cy;
      break;
    }
    default:
      return;
  }
  RefreshAfterStep();
}

void Form1::RefreshAfterStep() {
  // With Check3 set the canvas is not cleared, so earlier drawing stays as a trace.
  if (ctl(Ctl::Check3).value == 0) gamen.Clear();
  // Must precede DrawAngleMarks, which uses the directions and captions written here.
  MeasureAngles();
  DrawAngleMarks();
  UpdateAuxLines();
}

}  // namespace lesson
