/*
 * Draws a straight line by dragging: Press collapses both ends of the current slot's line onto the
 * pointer, and Move and Release carry the second end along.
 */
#include "tools/tools.h"

namespace lesson {

namespace {

constexpr std::uint8_t kLineColours[4] = {kRed, kGreen, kBlue, kBlack};

}  // namespace

std::uint8_t LineColourOf(int option) { return kLineColours[option]; }

void LineHandler::Press(MouseButton button, const PointerStep& p) {
  if (button != MouseButton::Left) return;
  tools.lineDrawing = true;
  // Slots count from 1, so lineSlot must not be 0 here.
  LineObject& l = overlay.lineSlots[static_cast<std::size_t>(tools.lineSlot - 1)];
  l.color = PaletteRgb(tools.lineColour);
  l.x1 = p.x;
  l.y1 = p.y;
  l.x2 = p.x;
  l.y2 = p.y;
}

void LineHandler::Move(const PointerStep& p) {
  if (!tools.lineDrawing) return;
  LineObject& l = overlay.lineSlots[static_cast<std::size_t>(tools.lineSlot - 1)];
  l.x2 = p.x;
  l.y2 = p.y;
}

ToolOutcome LineHandler::Release(const PointerStep& p) {
  if (!tools.lineDrawing) return ToolOutcome::Nothing;
  LineObject& l = overlay.lineSlots[static_cast<std::size_t>(tools.lineSlot - 1)];
  l.x2 = p.x;
  l.y2 = p.y;
  // lineDrawing is still set on return; the caller finishes the line.
  return ToolOutcome::LineFinished;
}

}  // namespace lesson
