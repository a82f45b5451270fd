// The lesson: one window's worth of state and behaviour, with no toolkit.
// It owns the controls, the figure, the tools, the canvas and the overlay,
// takes the user's events (Click, and Press, Move, Release on the canvas),
// hands pointer events by mode to the tools' handlers, and says what
// changed since the shell last asked (TakeChanges).
//
// Who calls what: the shell calls Load once, then forwards every event and
// asks TakeChanges after it; tests call the same, and read the state.
// Changes made by code follow the control rules (controls/controls.h):
// nested clicks run at once, to their end, before the caller goes on.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "controls/overlay.h"
#include "figure/figure.h"
#include "lesson/platform.h"
#include "raster/canvas.h"
#include "tools/tools.h"

namespace lesson {

// What changed since the last TakeChanges: the controls whose live state
// differs, whether the title did, the overlay objects that differ, and the
// raster rectangles written (merged, tile-aligned, clipped to the area).
struct Changes {
  std::vector<Ctl> controls;
  bool title = false;
  std::vector<OverlayId> overlay;
  std::vector<PixelRect> raster;
};

class Lesson {
 public:
  // `platform` serves the name dialog, the printer and quitting; it must
  // outlive the lesson. Without one, printing asks nothing and quitting does nothing.
  explicit Lesson(Platform* platform = nullptr);
  ~Lesson();
  Lesson(const Lesson&) = delete;
  Lesson& operator=(const Lesson&) = delete;

  // Start-up: runs once, after construction and before the window is shown.
  void Load();

  // --- User input ---------------------------------------------------------
  void Click(Ctl c);
  // Pointer events of the canvas, in drawing-area pixels (any real value:
  // while a button is held the pointer may be far outside).
  void Press(MouseButton button, double x, double y);
  void Move(double x, double y);
  void Release(MouseButton button, double x, double y);
  // Ends a drag, stroke or rubber band as if released where the pointer last was.
  void EndGesture();
  // Keys on the focused drawing area (keys.cpp): A, B, C choose a vertex, a
  // drag of it begun at its own place; a step is a move of the pointer by
  // one pixel (ten with `large`) with the button held. Figure mode only.
  enum class Key { A, B, C, Left, Right, Up, Down, Escape };
  void KeyPressed(Key key, bool large);
  // The drawing area lost the focus: the keys' vertex is let go.
  void EndKeyChoice();
  // The keys came to rest (a key let up): what a screen reader should say
  // of what they did since the last rest; empty when there is nothing.
  std::string KeysRested();
  Vertex keyChoice() const { return keyChoice_; }

  // --- Changes made by code -----------------------------------------------
  void SetChecked(Ctl checkBox, bool checked);
  void SelectOption(Ctl option);

  // --- Procedures ---------------------------------------------------------
  void InitialScreen();
  // The measures from the vertices, and their captions.
  void MeasureAngles();
  // The marks on the raster and their letters.
  void DrawAngleMarks();
  // The constructions through C; one with no point is withdrawn (its box unchecked).
  void UpdateConstructions();

  // --- What the shell shows -----------------------------------------------
  // Settles any deferred painting, then reports and forgets what changed.
  // The first call reports everything.
  Changes TakeChanges();
  // The raster and the canvas, with any deferred painting done first.
  const Raster& raster() const;
  Canvas& canvas();

  ControlState& ctl(Ctl c) { return controls[c]; }
  const ControlState& ctl(Ctl c) const { return controls[c]; }

  // --- State --------------------------------------------------------------
  std::string title;
  Controls controls;
  Figure figure;
  Tools tools;
  Overlay overlay;
  bool measuresShown = false;  // toggled by "angle" (its own record, not the box's value)
  // The last press or move, in the pointer's precision (y single, as C's).
  struct {
    double x = 0;
    float y = 0;
  } pointer;

 private:
  void OnClick(Ctl c);
  // Click behaviours, by role.
  void ToggleMemoMode();
  void ToggleLineTool();
  void ToggleGrid();
  void ToggleMeasures();
  void ChoosePen(int option);
  void ChooseLineColour(int option);
  void SlotBoxClicked(int slot);
  void ConstructionBoxClicked(int construction);
  void Print();
  void Exit();

  void GridOff();
  void FindFreeSlot();
  void FinishLine();
  void RefreshAfterStep();
  // Runs deferred painting: with "nonClear" off only the last drag step's
  // clear and marks can be seen, so a step only asks for them.
  void Settle() const;
  void KeyStep(double dx, float dy);
  void PlaceChoiceRing();

  // The vertex the keys hold, the pointer of their drag, and what they did
  // since they last rested.
  Vertex keyChoice_ = Vertex::None;
  struct {
    double x = 0;
    float y = 0;
  } keyPointer_;
  enum class KeyNews { None, Chose, Moved, AtLimit, NoChoice, OtherMode, LetGo };
  KeyNews keyNews_ = KeyNews::None;
  Vertex newsVertex_ = Vertex::None;

  Platform* platform_;
  mutable Canvas canvas_;
  mutable bool marksPending_ = false;
  bool printing_ = false;  // a print is under way: "印刷" does nothing until it ends
  // Continuations from the platform hold this weakly and do nothing once
  // the lesson is gone.
  std::shared_ptr<Lesson*> self_;

  // What TakeChanges last reported, to tell what changed since: the lines
  // and labels in the order of Overlay::ForEachLine and ForEachLabel.
  bool reportedOnce_ = false;
  struct {
    std::string title;
    std::array<ControlState, kControlCount> controls;
    std::vector<LineObject> lines;
    std::vector<LabelObject> labels;
    PictureObject pictureL, pictureM;
    ShapeObject eraserCursor;
    RingObject choiceRing;
  } reported_;
};

}  // namespace lesson
