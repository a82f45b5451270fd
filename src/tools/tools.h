// The tools around the figure and their state: the mode (figure, memo pen,
// straight line), the pens and erasers, the straight-line slots and the
// grid; and the small pointer handlers of each mode, which the lesson calls
// with one lifecycle: Press, then any number of Move, then Release.
#pragma once

#include <array>
#include <cstdint>

#include "controls/overlay.h"
#include "figure/figure.h"
#include "raster/canvas.h"

namespace lesson {

enum class MouseButton { Left, Right, Middle, Other };

// What left presses and moves on the canvas do. Switching the memo pen or
// the straight-line tool on switches the other off; the grid is apart.
enum class Mode { Figure, Memo, Line };
enum class Vertex { None, A, B, C };

struct Pen {
  std::uint8_t colour;
  int width;
  bool eraser;  // the pen in white, the canvas's own colour, with a cursor
};
// The pen options in order: the thin row (red, green, blue, eraser), then the thick row.
const Pen& PenOf(int option);
// The straight-line colour options in order: red, green, blue, black.
std::uint8_t LineColourOf(int option);

struct Tools {
  Mode mode = Mode::Figure;
  Vertex dragTarget = Vertex::None;
  // Kept across mode switches, like the original pen: a stroke or segment
  // begun before the switch goes on when its mode is back.
  bool penDown = false;
  bool lineDrawing = false;
  std::uint8_t penColour = 0;
  int penWidth = 1;
  std::uint8_t lineColour = 0;
  int lineSlot = 0;  // the slot (1..5) the next straight line goes to; 0 none free
  bool gridOn = false;
};

// The pointer as the handlers see it: this event's place and the last press
// or move before it. y is single precision, as C's y.
struct PointerStep {
  double x;
  float y;
  double lastX;
  float lastY;
};

// What a handler leaves for the lesson to finish.
enum class ToolOutcome { Nothing, FigureMoved, LineFinished };

// Figure mode: a left press picks the vertex within the hit square (C before
// B before A), moves drag it by the pointer's step within the limits, the
// release drops it. The letter of the vertex moves by the same step and
// the segments follow; the lesson refreshes the rest.
struct DragHandler {
  Tools& tools;
  Figure& figure;
  Overlay& overlay;
  void Press(MouseButton button, const PointerStep& p);
  ToolOutcome Move(const PointerStep& p);
  void Release();
};

// Memo mode: a left press puts the pen down, each move paints a segment from
// the last point, any release lifts it.
struct MemoHandler {
  Tools& tools;
  Canvas& canvas;
  void Press(MouseButton button);
  void Move(const PointerStep& p);
  void Release();
};

// Line mode: a left press starts the segment of the current slot at the
// pointer, moves drag its far end, any release puts the end there and
// leaves the finishing (its box, the next slot) to the lesson.
struct LineHandler {
  Tools& tools;
  Overlay& overlay;
  void Press(MouseButton button, const PointerStep& p);
  void Move(const PointerStep& p);
  ToolOutcome Release(const PointerStep& p);
};

// The grid's lines from the layout's first row and column, once, hidden.
void BuildGrid(Overlay& overlay);
void ShowGrid(Overlay& overlay, bool shown);

}  // namespace lesson
