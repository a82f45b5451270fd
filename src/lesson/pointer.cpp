// Pointer events of the canvas, handed by mode to the tools' handlers.
#include "figure/marks.h"
#include "lesson/lesson.h"

namespace lesson {

void Lesson::Press(MouseButton button, double x, double y) {
  EndKeyChoice();  // the mouse and the keys never hold a gesture at once
  Settle();
  const PointerStep p{x, static_cast<float>(y), pointer.x, pointer.y};
  switch (tools.mode) {
    case Mode::Figure: DragHandler{tools, figure, overlay}.Press(button, p); break;
    case Mode::Memo: MemoHandler{tools, canvas_}.Press(button); break;
    case Mode::Line: LineHandler{tools, overlay}.Press(button, p); break;
  }
  // In any mode: the marks afresh on a clean raster.
  if (button == MouseButton::Right) {
    canvas_.raster.Clear();
    DrawAngleMarks();
  }
  pointer = {p.x, p.y};
}

void Lesson::Move(double x, double y) {
  const PointerStep p{x, static_cast<float>(y), pointer.x, pointer.y};
  ShapeObject& cursor = overlay.eraserCursor;
  cursor.top = p.y - cursor.height / 2;
  cursor.left = x - cursor.width / 2;
  switch (tools.mode) {
    case Mode::Figure:
      if (DragHandler{tools, figure, overlay}.Move(p) == ToolOutcome::FigureMoved) RefreshAfterStep();
      break;
    case Mode::Memo: MemoHandler{tools, canvas_}.Move(p); break;
    case Mode::Line: LineHandler{tools, overlay}.Move(p); break;
  }
  pointer = {p.x, p.y};
}

void Lesson::Release(MouseButton /*button: any ends the gesture*/, double x, double y) {
  Settle();
  const PointerStep p{x, static_cast<float>(y), pointer.x, pointer.y};
  switch (tools.mode) {
    case Mode::Figure: DragHandler{tools, figure, overlay}.Release(); break;
    case Mode::Memo: MemoHandler{tools, canvas_}.Release(); break;
    case Mode::Line:
      if (LineHandler{tools, overlay}.Release(p) == ToolOutcome::LineFinished) FinishLine();
      break;
  }
}

void Lesson::EndGesture() { Release(MouseButton::Left, pointer.x, pointer.y); }

// After every accepted drag step: the clear (unless "nonClear"), the
// measures, the marks and the constructions. With "nonClear" off the clear
// and the marks wait for the next settle, as only the last step's can be
// seen; with it on every step's marks stay, so they are painted at once.
void Lesson::RefreshAfterStep() {
  MeasureAngles();
  if (controls[Ctl::NonClearBox].checked) {
    PaintMarks(canvas_, figure);
    PlaceMarkLetters(figure, overlay);
  } else {
    PlaceMarkLetters(figure, overlay);
    marksPending_ = true;
  }
  UpdateConstructions();
}

}  // namespace lesson
