// Pointer events of the canvas, handed by mode to the tools' handlers, and
// the gesture contract in front of them.
#include <cmath>

#include "figure/marks.h"
#include "lesson/lesson.h"
#include "tools/placement.h"

namespace lesson {

void Lesson::Press(MouseButton button, double x, double y) {
  EndKeyChoice();  // the mouse and the keys never hold a gesture at once
  Settle();
  const PointerStep p{x, static_cast<float>(y), pointer_.x, pointer_.y};
  switch (tools_.mode) {
    case Mode::Figure: DragHandler{tools_, figure_, overlay_}.Press(button, p); break;
    case Mode::Memo: MemoHandler{tools_, canvas_}.Press(button); break;
    case Mode::Line: LineHandler{tools_, overlay_}.Press(button, p); break;
  }
  // In any mode: the marks afresh on a clean raster.
  if (button == MouseButton::Right) {
    canvas_.raster.Clear();
    DrawAngleMarks();
  }
  pointer_ = {p.x, p.y};
}

void Lesson::Move(double x, double y) {
  const PointerStep p{x, static_cast<float>(y), pointer_.x, pointer_.y};
  ShapeObject& cursor = overlay_.eraserCursor;
  cursor.top = p.y - cursor.height / 2;
  cursor.left = x - cursor.width / 2;
  switch (tools_.mode) {
    case Mode::Figure:
      if (DragHandler{tools_, figure_, overlay_}.Move(p) == ToolOutcome::FigureMoved) RefreshAfterStep();
      break;
    case Mode::Memo: MemoHandler{tools_, canvas_}.Move(p); break;
    case Mode::Line: LineHandler{tools_, overlay_}.Move(p); break;
  }
  pointer_ = {p.x, p.y};
}

void Lesson::Release(MouseButton /*button: any ends the gesture*/, double x, double y) {
  Settle();
  const PointerStep p{x, static_cast<float>(y), pointer_.x, pointer_.y};
  switch (tools_.mode) {
    case Mode::Figure: DragHandler{tools_, figure_, overlay_}.Release(); break;
    case Mode::Memo: MemoHandler{tools_, canvas_}.Release(); break;
    case Mode::Line:
      if (LineHandler{tools_, overlay_}.Release(p) == ToolOutcome::LineFinished) FinishLine();
      break;
  }
}

// --- The gesture contract (lesson.h) ---------------------------------------

void Lesson::PointerPress(MouseButton button, double x, double y) {
  const ButtonSet bit = BitOf(button);
  if ((held_ & bit) != 0) return;
  held_ |= bit;
  Press(button, WindowPixel(x), WindowPixel(y));
}

void Lesson::PointerMove(ButtonSet shown, double x, double y) {
  if ((held_ & ~ShownButtons(shown)) != 0) EndGesture();
  Move(WindowPixel(x), WindowPixel(y));
}

bool Lesson::PointerRelease(MouseButton button, double x, double y) {
  const ButtonSet bit = BitOf(button);
  if ((held_ & bit) == 0) return false;
  held_ &= ~bit;
  Release(button, WindowPixel(x), WindowPixel(y));
  return true;
}

bool Lesson::EndGesture() {
  const bool under = held_ != 0 || (finger_.down && finger_.pressed);
  held_ = 0;
  finger_.down = false;
  // One release, whichever buttons were held: any release ends the gesture.
  if (under) Release(MouseButton::Left, pointer_.x, pointer_.y);
  return under;
}

int Lesson::FingerDown(int finger, double x, double y, double screenX, double screenY) {
  if (finger_.down) return 0;
  finger_ = {true, finger, ++touches_, WindowPixel(x), WindowPixel(y), screenX, screenY, false, false};
  return finger_.touch;
}

void Lesson::FingerHeld(int touch) {
  Finger& f = finger_;
  if (!f.down || f.touch != touch || f.pressed || f.heldStill) return;
  f.heldStill = true;
  Press(MouseButton::Right, f.x, f.y);
  Release(MouseButton::Right, f.x, f.y);
}

void Lesson::FingerMove(int finger, double x, double y, double screenX, double screenY) {
  Finger& f = finger_;
  if (!f.down || f.id != finger || f.heldStill) return;
  if (!f.pressed) {
    if (std::hypot(screenX - f.screenX, screenY - f.screenY) < kFingerSlop) return;
    f.pressed = true;
    Press(MouseButton::Left, f.x, f.y);
  }
  Move(WindowPixel(x), WindowPixel(y));
}

void Lesson::FingerUp(int finger, double x, double y) {
  const Finger f = finger_;
  if (!f.down || f.id != finger) return;
  finger_.down = false;
  if (f.heldStill) return;
  if (!f.pressed) Press(MouseButton::Left, f.x, f.y);
  Release(MouseButton::Left, WindowPixel(x), WindowPixel(y));
}

void Lesson::FingerCancel(int finger) {
  if (!finger_.down || finger_.id != finger) return;
  finger_.down = false;
  // Taken by the system, with no place of its own: it ends where it last was.
  if (finger_.pressed) Release(MouseButton::Left, pointer_.x, pointer_.y);
}

// After every accepted drag step: the clear (unless "nonClear"), the
// measures, the marks and the constructions. With "nonClear" off the clear
// and the marks wait for the next settle, as only the last step's can be
// seen; with it on every step's marks stay, so they are painted at once.
void Lesson::RefreshAfterStep() {
  MeasureAngles();
  if (ctl(Ctl::NonClearBox).checked) {
    PaintMarks(canvas_, figure_);
    PlaceMarkLetters(figure_, overlay_);
  } else {
    PlaceMarkLetters(figure_, overlay_);
    marksPending_ = true;
  }
  UpdateConstructions();
}

}  // namespace lesson
