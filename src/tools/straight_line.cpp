/*
 * Runs the straight-line tool: its button looks for a free slot, LineStart, LineRubberBand and
 * LineFinish shape that slot's line, and finishing moves on to the next free slot or switches the
 * tool off. The check boxes record which slots are taken, and lineSlot carries the choice between
 * calls.
 */
#include "app/form1.h"
#include "app/palette.h"

namespace lesson {

namespace {

constexpr int kLineColours[4] = {kRed, kGreen, kBlue, kBlack};
constexpr double kParkedX = 1000;  // right of the 802-pixel drawing area

}  // namespace

void Form1::SlotSearch() {
  lineSlot = 0;
  for (int i = 0; i < 5; ++i) {
    if (ctl(Check1(i)).value == 0) {
      // With only the first two boxes checked the loop stops at i = 2 and gives slot 3, leaving 0
      // to mean none free.
      lineSlot = static_cast<std::int16_t>(i + 1);
      return;
    }
  }
}

void Form1::Command5_Click() {
  if (lineMode == 0) {
    SlotSearch();
    if (lineSlot == 0) return;  // every slot taken: the tool stays off
    for (int i = 0; i < 4; ++i) ctl(Option2(i)).enabled = true;
    for (int i = 0; i < 8; ++i) ctl(Option1(i)).enabled = false;
    SelectOption(Option2(3));  // every switch-on starts in black
    lineMode = 1;
    ctl(Ctl::Command5).bold = true;
    ctl(Ctl::Command3).bold = false;
    Shape1.visible = false;
    memoMode = 0;
  } else {
    for (int i = 0; i < 4; ++i) ctl(Option2(i)).enabled = false;
    lineMode = 0;
    ctl(Ctl::Command5).bold = false;
  }
}

void Form1::Option2_Click(int index) {
  Shape1.visible = false;
  lineColor = kLineColours[index];
}

void Form1::Check1_Click(int index) {
  if (ctl(Check1(index)).value == 0) {
    // Both ends get the same x and keep their y.
    Line4[index].x1 = kParkedX;
    Line4[index].x2 = kParkedX;
  }
}

void Form1::LineStart(double x, float y) {
  lineDrawing = 1;
  LineObject& l = Line4[lineSlot - 1];
  l.color = PaletteRgb(lineColor);
  l.x1 = x;
  l.y1 = y;
  l.x2 = x;
  l.y2 = y;
}

void Form1::LineRubberBand(double x, float y) {
  LineObject& l = Line4[lineSlot - 1];
  l.x2 = x;
  l.y2 = y;
}

void Form1::LineFinish(double x, float y) {
  LineObject& l = Line4[lineSlot - 1];
  l.x2 = x;
  l.y2 = y;
  // The box must be checked before SlotSearch, which would otherwise choose the slot just filled.
  SetValue(Check1(lineSlot - 1), 1);
  lineDrawing = 0;
  SlotSearch();
  if (lineSlot == 0) Command5_Click();  // the last slot is filled: the tool switches itself off
}

}  // namespace lesson
