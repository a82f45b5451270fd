#include "app/form1.h"

namespace lesson {

namespace {

// The letter of each construction: Ｄ, Ｅ, Ｆ.
constexpr int kLetterOf[] = {3, 4, 5};

}  // namespace

void Form1::Check4_Click(int index) {
  const bool checked = ctl(Check4(index)).value != 0;
  Line5[index].visible = checked;
  Label2[kLetterOf[index]].visible = checked;
  if (checked) UpdateAuxLines();
}

void Form1::UpdateAuxLines() {
  // D: AC produced beyond C to m. With C on ℓ the line is parallel to m and
  // the construction is withdrawn; unchecking the box runs its click nested.
  Line5[0].x1 = cx;
  Line5[0].y1 = cy;
  Line5[0].y2 = by;
  if (cy != ay) {
    const double xD = cx + (cx - ax) * (by - cy) / (cy - ay);
    Line5[0].x2 = xD;
    Label2[3].left = Line5[0].x2 - 10;
  } else {
    Line5[0].visible = false;
    Label2[3].visible = false;
    SetValue(Check4(0), 0);
  }

  // E: BC produced beyond C to ℓ; withdrawn with C on m.
  Line5[1].x1 = cx;
  Line5[1].y1 = cy;
  Line5[1].y2 = ay;
  if (cy != by) {
    const double xE = cx + (cx - bx) * (ay - cy) / (cy - by);
    Line5[1].x2 = xE;
    Label2[4].left = Line5[1].x2 - 10;
  } else {
    Line5[1].visible = false;
    Label2[4].visible = false;
    SetValue(Check4(1), 0);
  }

  // F: the parallel through C.
  Line5[2].x1 = 25;
  Line5[2].y1 = cy;
  Line5[2].x2 = 775;
  Line5[2].y2 = cy;
  Label2[5].top = cy - 30.0f;
}

}  // namespace lesson
