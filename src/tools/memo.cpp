#include "app/form1.h"
#include "app/palette.h"

namespace lesson {

namespace {

struct Pen {
  int colour;
  int width;
  bool eraser;
};
// Option1(0..3): the thin row; Option1(4..7): the thick row. The eraser is the
// pen in white, the canvas's own colour.
constexpr Pen kPens[8] = {
    {kRed, 3, false}, {kGreen, 3, false}, {kBlue, 3, false}, {kWhite, 15, true},
    {kRed, 6, false}, {kGreen, 6, false}, {kBlue, 6, false}, {kWhite, 25, true},
};

}  // namespace

void Form1::Command3_Click() {
  if (memoMode == 0) {
    for (int i = 0; i < 8; ++i) ctl(Option1(i)).enabled = true;
    for (int i = 0; i < 4; ++i) ctl(Option2(i)).enabled = false;
    SelectOption(Option1(0));  // every switch-on starts with the thin red pen
    memoMode = 1;
    ctl(Ctl::Command3).bold = true;
    ctl(Ctl::Command5).bold = false;
    lineMode = 0;
  } else {
    for (int i = 0; i < 8; ++i) ctl(Option1(i)).enabled = false;
    memoMode = 0;
    ctl(Ctl::Command3).bold = false;
    Shape1.visible = false;
    lineMode = 0;
  }
}

void Form1::Option1_Click(int index) {
  Shape1.visible = false;
  const Pen& pen = kPens[index];
  penColor = pen.colour;
  gamen.SetPenWidth(pen.width);
  if (pen.eraser) {
    Shape1.visible = true;
    Shape1.width = pen.width;
    Shape1.height = pen.width;
  }
}

void Form1::MemoPenDown() { penDown = 1; }

void Form1::MemoStroke(double x, float y) { gamen.Segment(lastX, lastY, x, y, penColor); }

void Form1::MemoPenUp() { penDown = 0; }

}  // namespace lesson
