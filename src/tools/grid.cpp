#include "app/form1.h"

namespace lesson {

namespace {

constexpr int kSpacing = 25;
constexpr int kRows = 26;     // y = 0 .. 625
constexpr int kColumns = 33;  // x = 0 .. 800

}  // namespace

void Form1::BuildGrid() {
  // Element 0 of each array comes with the layout; the others take its look.
  Line2.resize(1);
  Line2[0].x1 = 0, Line2[0].y1 = 0, Line2[0].x2 = 800, Line2[0].y2 = 0;
  Line2[0].visible = false;
  for (int i = 1; i < kRows; ++i) {
    LineObject l = Line2[0];
    l.y1 = l.y2 = kSpacing * i;
    Line2.push_back(l);
  }
  Line3.resize(1);
  Line3[0].x1 = 0, Line3[0].y1 = 0, Line3[0].x2 = 0, Line3[0].y2 = 625;
  Line3[0].visible = false;
  for (int i = 1; i < kColumns; ++i) {
    LineObject l = Line3[0];
    l.x1 = l.x2 = kSpacing * i;
    Line3.push_back(l);
  }
}

void Form1::GridOff() {
  for (LineObject& l : Line2) l.visible = false;
  for (LineObject& l : Line3) l.visible = false;
  ctl(Ctl::Command4).bold = false;
  gridOn = 0;
}

void Form1::Command4_Click() {
  if (gridOn == 0) {
    for (LineObject& l : Line2) l.visible = true;
    for (LineObject& l : Line3) l.visible = true;
    ctl(Ctl::Command4).bold = true;
    gridOn = 1;
  } else {
    GridOff();
  }
}

}  // namespace lesson
