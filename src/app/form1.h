// Form1: the lesson's one window as a plain object. It holds the figure and
// tool state, the controls and the canvas, and runs every behaviour. The Qt
// shell forwards user input here (Click, MouseDown/Move/Up) and shows what
// these members hold afterwards; tests drive it the same way, with no display.
//
// Changes made by code follow the control rules the behaviour relies on:
// SetValue on a check box runs its click only when the value changes;
// SelectOption deselects the previously selected one of the twelve option
// buttons and runs the click of the new one. Nested clicks run at once, to
// their end, before the caller goes on.
#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <string>
#include <vector>

#include "app/canvas.h"
#include "app/controls.h"
#include "app/overlay.h"

namespace lesson {

class Platform;

enum class MouseButton { Left, Right, Middle, Other };

class Form1 {
 public:
  // `platform` serves the name dialog, the printer and quitting; it must
  // outlive the form. Without one, printing asks nothing and quitting is a no-op.
  explicit Form1(Platform* platform = nullptr);
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Start-up: runs once, after construction and before the window is shown.
  void Load();

  // --- User input -------------------------------------------------------
  // A user click on a control: ignored when it is disabled or hidden; a check
  // box toggles first, an option button is selected first, then the click runs.
  void Click(Ctl c);
  // Pointer events of `gamen`, in drawing-area pixels (any real value: while a
  // button is held the pointer may be far outside).
  void MouseDown(MouseButton button, double x, double y);
  void MouseMove(double x, double y);
  void MouseUp(MouseButton button, double x, double y);

  // --- Changes made by code ----------------------------------------------
  void SetValue(Ctl checkBox, int value);
  void SelectOption(Ctl option);

  // --- Procedures of the window -------------------------------------------
  void InitScreen();
  void MeasureAngles();
  void DrawAngleMarks();
  void UpdateAuxLines();

  Control& ctl(Ctl c) { return controls[static_cast<int>(c)]; }
  const Control& ctl(Ctl c) const { return controls[static_cast<int>(c)]; }

  // --- State of the figure and the tools (all 0 before Load) -------------
  double ax = 0, ay = 0, bx = 0, by = 0, cx = 0;
  float cy = 0;
  double dirAL = 0, dirAC = 0, angB = 0, dirCA = 0;
  float dirCB = 0;
  std::int16_t lineSlot = 0;
  int memoMode = 0, penDown = 0, lineMode = 0, lineDrawing = 0;
  std::int16_t dragTarget = 0;
  int penColor = 0, lineColor = 0;
  int gridOn = 0;
  std::int16_t angleShown = 0;
  double lastX = 0;
  float lastY = 0;

  std::string caption;  // the window title
  std::array<Control, kControlCount> controls;
  Canvas gamen;

  // --- Overlay objects of `gamen` ----------------------------------------
  std::array<LineObject, 4> Line1;  // ℓ, m, AC, CB
  std::vector<LineObject> Line2;    // grid rows; element 0 is in the layout
  std::vector<LineObject> Line3;    // grid columns
  std::array<LineObject, 5> Line4;  // straight-line slots 1 to 5
  std::array<LineObject, 3> Line5;  // constructions D, E, F
  std::array<LineObject, 4> Line6;  // parallel marks
  std::array<LabelObject, 6> Label2;  // Ａ Ｂ Ｃ Ｄ Ｅ Ｆ
  std::array<LabelObject, 3> Label8;  // ａ ｂ ｃ
  LabelObject Label7;                 // the printed name
  PictureObject Picture1, Picture2;   // ℓ and m
  ShapeObject Shape1;                 // eraser cursor

 private:
  void RunClick(Ctl c);

  // Click behaviours, one per control event.
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Check1_Click(int index);
  void Check2_Click();
  void Check4_Click(int index);
  void Option1_Click(int index);
  void Option2_Click(int index);

  // Figure mode.
  void HitTest(double x, float y);
  void DragStep(double x, float y);
  void RefreshAfterStep();

  // Memo pen hooks.
  void MemoPenDown();
  void MemoStroke(double x, float y);
  void MemoPenUp();
  // Straight-line hooks.
  void LineStart(double x, float y);
  void LineRubberBand(double x, float y);
  void LineFinish(double x, float y);
  void SlotSearch();

  // Grid.
  void BuildGrid();
  void GridOff();

  Platform* platform_;
  bool printing_ = false;  // a print is under way: "印刷" does nothing until it is handed over
  // What the platform's continuations hold: they find the window through it
  // and do nothing once the window is gone.
  std::shared_ptr<Form1*> self_;
};

// Value of a caption read back as a number: leading blanks skipped, then the digits.
int CaptionValue(const std::string& caption);

}  // namespace lesson
