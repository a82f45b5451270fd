/*
 * Drags the figure's vertices: Press chooses dragTarget, Move adds the pointer's step to that
 * vertex and its letter and then lays the segments again, and Release clears the choice. A and B
 * slide along x only, while C moves both ways. The choice lives in the shared tools, and while it
 * is None a Move changes nothing.
 */
#include <cmath>

#include "tools/placement.h"
#include "tools/tools.h"

namespace lesson {

namespace {

bool Within(double pointer, double vertex) { return std::fabs(pointer - vertex) <= fig::kHitHalfSide; }

}  // namespace

void DragHandler::Press(MouseButton button, const PointerStep& p) {
  if (button != MouseButton::Left) return;
  // Three independent tests: where squares overlap the later vertex wins.
  tools.dragTarget = Vertex::None;
  if (Within(p.x, figure.a.x) && Within(p.y, figure.a.y)) tools.dragTarget = Vertex::A;
  if (Within(p.x, figure.b.x) && Within(p.y, figure.b.y)) tools.dragTarget = Vertex::B;
  if (Within(p.x, figure.c.x) && Within(p.y, figure.c.y)) tools.dragTarget = Vertex::C;
}

ToolOutcome DragHandler::Move(const PointerStep& p) {
  const double dx = p.x - p.lastX;
  const float dy = p.y - p.lastY;
  switch (tools.dragTarget) {
    case Vertex::A:
      // The limits are strict, and a step that would reach one is dropped whole, before vertex or
      // letter changes, so the two stay together.
      if (!(fig::kDragMinAB < figure.a.x + dx && figure.a.x + dx < fig::kDragMaxX)) return ToolOutcome::Nothing;
      figure.a.x = figure.a.x + dx;
      // Letters move by adding each step, not from the vertex, so rounding
      // accumulates in them as it does in the vertex.
      overlay.letterA.left += dx;
      break;
    case Vertex::B:
      if (!(fig::kDragMinAB < figure.b.x + dx && figure.b.x + dx < fig::kDragMaxX)) return ToolOutcome::Nothing;
      figure.b.x = figure.b.x + dx;
      overlay.letterB.left += dx;
      break;
    case Vertex::C: {
      // The sum is single precision and the line limits are cast to match, so C can rest exactly
      // on either line. Failing on one axis refuses the step on both.
      const float ny = figure.c.y + dy;
      if (!(ny >= static_cast<float>(fig::kLineLY) && ny <= static_cast<float>(fig::kLineMY) &&
            fig::kDragMinC < figure.c.x + dx && figure.c.x + dx < fig::kDragMaxX)) {
        return ToolOutcome::Nothing;
      }
      figure.c.x = figure.c.x + dx;
      figure.c.y = ny;
      overlay.letterC.left += dx;
      overlay.letterC.top += dy;
      break;
    }
    case Vertex::None: return ToolOutcome::Nothing;
  }
  PlaceSegments(figure, overlay);
  return ToolOutcome::FigureMoved;
}

void DragHandler::Release() { tools.dragTarget = Vertex::None; }

}  // namespace lesson
