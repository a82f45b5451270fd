/*
 * Sets up the form's drawn objects and start state, and routes control events to their handlers.
 * The constructor fixes looks such as colours, widths and fonts; Load does the one-time start work
 * and ends in InitScreen, which a button can run again to restore the first picture. Click,
 * SetValue and SelectOption change a control's live state first and then call RunClick, so a
 * handler already finds the new state.
 */
#include "app/form1.h"

#include "app/settings.h"

namespace lesson {

namespace {

LabelObject Letter(const char* caption, TextStyle style, Rgb fore, int width, int height) {
  LabelObject l;
  l.caption = caption;
  l.style = style;
  l.fore = fore;
  l.layoutWidth = width;
  l.layoutHeight = height;
  return l;
}

LineObject Line(Rgb colour, int width) {
  LineObject l;
  l.color = colour;
  l.width = width;
  return l;
}

constexpr Rgb kGridGrey{192, 192, 192};

}  // namespace

Form1::Form1(Platform* platform)
    : controls(LayoutControls()), platform_(platform), self_(std::make_shared<Form1*>(this)) {
  Line1.fill(Line({0, 0, 0}, 4));
  Line6.fill(Line({0, 0, 255}, 2));
  Line5.fill(Line({0, 128, 0}, 4));
  Line4.fill(Line({255, 0, 0}, 4));
  Line2.assign(1, Line(kGridGrey, 1));
  Line3.assign(1, Line(kGridGrey, 1));

  const TextStyle mincho{Face::PMincho, 21.75, true, false};
  static constexpr const char* kVertexLetters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ"};
  static constexpr int kVertexWidths[] = {24, 22, 23, 25, 22, 21};
  for (int i = 0; i < 6; ++i) Label2[i] = Letter(kVertexLetters[i], mincho, {0, 0, 0}, kVertexWidths[i], 29);

  const TextStyle script{Face::Kyokasho, 20.25, true, true};
  Label8[0] = Letter("ａ", script, {0, 0, 255}, 14, 27);
  Label8[1] = Letter("ｂ", script, {0, 0, 255}, 14, 27);
  Label8[2] = Letter("ｃ", script, {255, 0, 0}, 13, 27);

  Label7 = Letter("", {Face::PGothic, 12, false, false}, {0, 0, 0}, 5, 16);
  Label7.opaque = true;
  Label7.left = 8;
  Label7.top = 8;

  // Only the sizes are fixed here; InitScreen sets the places.
  Picture1.width = 24;
  Picture1.height = 34;
  Picture2.width = 35;
  Picture2.height = 24;
}

void Form1::Load() {
  caption = std::string(kWindowTitle);
  BuildGrid();
  for (int i = 0; i < 3; ++i) {
    ctl(Label3(i)).visible = false;
    ctl(Label5(i)).visible = false;
    ctl(Label6(i)).visible = false;
  }
  angleShown = 0;
  // Selecting runs the click handler even for a disabled button. The second call also clears the
  // first selection, so Option2(3) ends up selected. InitScreen comes last so that its modes and
  // pen width override whatever these handlers set.
  SelectOption(Option1(0));
  SelectOption(Option2(3));
  InitScreen();
}

// Restores the modes, points and drawn objects, but leaves the option button selection as it is.
// The canvas is cleared before DrawAngleMarks, since clearing later would wipe the new marks.
void Form1::InitScreen() {
  gamen.SetPenWidth(3);
  gamen.Clear();
  Shape1.visible = false;
  ctl(Ctl::Command4).bold = false;
  for (int i = 0; i < 8; ++i) ctl(Option1(i)).enabled = false;
  for (int i = 0; i < 4; ++i) ctl(Option2(i)).enabled = false;
  // Runs Check1_Click for each box that was ticked, so it stands before the resets of the modes
  // and the line slot, which must have the last word.
  for (int i = 0; i < 5; ++i) SetValue(Check1(i), 0);
  ctl(Ctl::Command3).bold = false;
  ctl(Ctl::Command4).bold = false;
  ctl(Ctl::Command5).bold = false;

  memoMode = 0;
  lineMode = 0;
  lineSlot = 0;
  dragTarget = 0;
  GridOff();

  // The three points come first because the sides and letters below are placed from them. A and B
  // lie on the two horizontal lines at y 150 and 500; the letter of A, for example, lands at 590,
  // 115.
  ax = 600;
  ay = 150;
  bx = 500;
  by = 500;
  cx = 300;
  cy = 350.0f;
  MeasureAngles();
  DrawAngleMarks();

  Line1[0].x1 = 25, Line1[0].y1 = 150, Line1[0].x2 = 775, Line1[0].y2 = 150;
  Line1[1].x1 = 25, Line1[1].y1 = 500, Line1[1].x2 = 775, Line1[1].y2 = 500;
  Line1[2].x1 = ax, Line1[2].y1 = ay, Line1[2].x2 = cx, Line1[2].y2 = cy;
  Line1[3].x1 = cx, Line1[3].y1 = cy, Line1[3].x2 = bx, Line1[3].y2 = by;

  Label2[0].left = ax - 10;
  Label2[0].top = ay - 35;
  Label2[4].top = ay - 35;
  Label2[1].left = bx - 10;
  Label2[1].top = by + 5;
  Label2[3].top = by + 5;
  Label2[2].left = cx - 50;
  Label2[5].left = 750;
  Label2[2].top = cy - 15.0f;
  Label2[5].top = cy - 30.0f;
  Label2[3].visible = false;
  Label2[4].visible = false;
  Label2[5].visible = false;

  Picture1.left = 750;
  Picture1.top = 114;
  Picture2.left = 750;
  Picture2.top = 474;

  // Two arrowheads with tips at x 715 on the horizontal lines, each made of two strokes running
  // back 15 pixels and 10 up or down.
  Line6[0].x1 = 715, Line6[0].y1 = 150, Line6[0].x2 = 700, Line6[0].y2 = 140;
  Line6[1].x1 = 715, Line6[1].y1 = 150, Line6[1].x2 = 700, Line6[1].y2 = 160;
  Line6[2].x1 = 715, Line6[2].y1 = 500, Line6[2].x2 = 700, Line6[2].y2 = 490;
  Line6[3].x1 = 715, Line6[3].y1 = 500, Line6[3].x2 = 700, Line6[3].y2 = 510;

  // An x of 1000 lies beyond the canvas width of 806, which takes these lines out of sight without
  // touching their visible flag.
  for (LineObject& l : Line4) l.x1 = l.x2 = 1000;
  for (LineObject& l : Line5) l.visible = false;
}

void Form1::Command1_Click() { InitScreen(); }

// --- Controls ---------------------------------------------------------------

void Form1::Click(Ctl c) {
  Control& k = ctl(c);
  // Only this path refuses disabled or hidden controls; SetValue and SelectOption work on them
  // too.
  if (!k.enabled || !k.visible) return;
  switch (k.kind) {
    case Kind::Button:
      RunClick(c);
      break;
    case Kind::CheckBox:
      k.value = k.value != 0 ? 0 : 1;
      RunClick(c);
      break;
    case Kind::OptionButton:
      SelectOption(c);
      break;
    case Kind::Label:
    case Kind::Canvas:
      break;
  }
}

// Sets a check box from code. Any nonzero value counts as 1, and the handler runs only on a real
// change: passing 5 to a ticked box does nothing.
void Form1::SetValue(Ctl checkBox, int value) {
  Control& k = ctl(checkBox);
  if (k.kind != Kind::CheckBox) return;
  value = value != 0 ? 1 : 0;
  if (k.value == value) return;
  k.value = value;
  RunClick(checkBox);
}

// Option buttons form one group across both arrays, so choosing a pen colour in one clears the
// other. Unlike SetValue, this runs the handler even when the button was selected already.
void Form1::SelectOption(Ctl option) {
  if (ctl(option).kind != Kind::OptionButton) return;
  for (Control& k : controls) {
    if (k.kind == Kind::OptionButton) k.selected = false;
  }
  ctl(option).selected = true;
  RunClick(option);
}

void Form1::RunClick(Ctl c) {
  // Array elements share one handler and pass their index: Check1_2 becomes Check1_Click(2). Label
  // arrays end in the default case and do nothing.
  if (const auto e = ElementOf(c)) {
    switch (e->first) {
      case Ctl::Option1_0: return Option1_Click(e->index);
      case Ctl::Option2_0: return Option2_Click(e->index);
      case Ctl::Check1_0: return Check1_Click(e->index);
      case Ctl::Check4_0: return Check4_Click(e->index);
      default: return;
    }
  }
  switch (c) {
    case Ctl::Command1: return Command1_Click();
    case Ctl::Command2: return Command2_Click();
    case Ctl::Command3: return Command3_Click();
    case Ctl::Command4: return Command4_Click();
    case Ctl::Command5: return Command5_Click();
    case Ctl::Command6: return Command6_Click();
    case Ctl::Check2: return Check2_Click();
    default: return;  // Check3 is only read; labels and the canvas have no click
  }
}

}  // namespace lesson
