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
#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "controls/controls.h"
#include "controls/overlay.h"
#include "figure/figure.h"
#include "lesson/gesture.h"
#include "lesson/platform.h"
#include "raster/canvas.h"
#include "tools/tools.h"

namespace lesson {

// An overlay object of any kind, as a shell was last told of it.
using OverlayObject = std::variant<LineObject, LabelObject, PictureObject, ShapeObject, RingObject>;

// The overlay as TakeChanges last reported it: what the shells show until
// they next ask. A shell paints from this, not from the live overlay, so an
// exposure between a move and its frame shows what the last frame showed.
struct ShownOverlay {
  std::vector<LineObject> lines;    // in the order of Overlay::ForEachLine
  std::vector<LabelObject> labels;  // in the order of Overlay::ForEachLabel
  PictureObject pictureL, pictureM;
  ShapeObject eraserCursor;
  RingObject choiceRing;
  std::size_t gridRows = 0, gridColumns = 0;
  // Where a line or a label lies in `lines` or `labels`.
  std::size_t LineIndex(OverlayId id) const;
  static std::size_t LabelIndex(OverlayId id);
};

// What changed since the last TakeChanges: the controls whose live state
// differs, whether the title did, the overlay objects that differ with what
// each was before (its old place, for repainting), and the raster
// rectangles written (merged, tile-aligned, clipped to the area).
struct Changes {
  std::vector<Ctl> controls;
  // Beside each of `controls`, the control as it was last reported (nothing
  // that was on the screen on the first report).
  std::vector<ControlState> controlsBefore;
  bool title = false;
  // The first report: nothing was shown before it; `before` holds nothing
  // that was on the screen.
  bool everything = false;
  std::vector<OverlayId> overlay;
  // Beside each of `overlay`, the object as it was last reported.
  std::vector<OverlayObject> before;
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
  // A click on a control; any gesture on the canvas ends first (EndGesture),
  // as a key can click a control while a button is held on the canvas.
  void Click(Ctl c);

  // Pointer input from a shell: the gesture contract. The shells forward
  // what their toolkit reports, as it comes, and keep no gesture state; the
  // lesson decides what each event means. Positions are real window pixels
  // from the drawing area's top-left corner, whatever the shell's scale; the
  // lesson takes the pixel under them (WindowPixel, gesture.h).
  //  1. PointerPress(button): the lesson holds `button` from now on, and the
  //     canvas's Press runs. A press of a button it already holds is ignored
  //     (the release came elsewhere; 2 or 3 will end that gesture).
  //  2. PointerMove(shown): `shown` are the buttons the toolkit reports held
  //     (its own bits: ShownButtons). If a button the lesson holds is not
  //     among them, its release went elsewhere (a window that took the
  //     pointer, a grab): the gesture ends where the pointer last was (4),
  //     before the move. Then the canvas's Move runs. A button shown but
  //     not held was pressed elsewhere and begins nothing.
  //  3. PointerRelease(button): ignored unless the lesson holds `button`
  //     (the release of a gesture that already ended belongs to nothing);
  //     else the lesson lets go of it and the canvas's Release runs: any
  //     held button's release ends the gesture, as the canvas has it.
  //  4. EndGesture(): the shell lost the pointer or the keyboard (focus
  //     lost, the pointer cancelled, another widget's grab), or a control is
  //     clicked (Click). If the lesson holds a button or a finger is down,
  //     one Release where the pointer last was ends the gesture and nothing
  //     is held; the real releases that may follow are ignored (3).
  //  5. Fingers (one at a time; others are ignored until it lifts): a
  //     finger's press waits. FingerDown returns the touch's number; the
  //     shell calls FingerHeld with it kFingerHoldMs later. Held still until
  //     then (within kFingerSlop screen pixels of where it touched) the
  //     finger is the right button: a right press and release where it
  //     touched, and nothing more until it lifts. Moved beyond the slop
  //     first, it is the left button pressed where it touched, then moves;
  //     lifted first, a left press there and a release where it lifted.
  //     FingerCancel (the system took it) ends its gesture as 4 does.
  //     `screenX`, `screenY`: where it is on the screen, in the toolkit's
  //     own pixels, for the slop.
  void PointerPress(MouseButton button, double x, double y);
  void PointerMove(ButtonSet shown, double x, double y);
  // Each returns whether it did anything (a frame is worth showing).
  bool PointerRelease(MouseButton button, double x, double y);
  bool EndGesture();
  int FingerDown(int finger, double x, double y, double screenX, double screenY);
  void FingerMove(int finger, double x, double y, double screenX, double screenY);
  void FingerUp(int finger, double x, double y);
  void FingerCancel(int finger);
  void FingerHeld(int touch);
  // The buttons the lesson holds (a finger pressed as the left one holds none).
  ButtonSet held() const { return held_; }

  // The canvas's own handlers, in drawing-area pixels (any real value: while
  // a button is held the pointer may be far outside): what the contract
  // runs, every rule of a press, a move and a release but none of the
  // contract's. Tests and the recorded replays drive them directly.
  void Press(MouseButton button, double x, double y);
  void Move(double x, double y);
  void Release(MouseButton button, double x, double y);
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
  // The state, read only: every change goes through the operations above.
  // The raster is as it stands: the marks a drag step deferred are painted
  // by TakeChanges and by the next click, press or release, never by a read.
  const Raster& raster() const { return canvas_.raster; }
  const std::string& title() const { return title_; }
  const Controls& controls() const { return controls_; }
  const ControlState& ctl(Ctl c) const { return controls_[c]; }
  const Figure& figure() const { return figure_; }
  const Tools& tools() const { return tools_; }
  const Overlay& overlay() const { return overlay_; }
  // Toggled by "angle" (its own record, not the box's value).
  bool measuresShown() const { return measuresShown_; }
  // The overlay as last reported (TakeChanges), which the shells paint.
  const ShownOverlay& shown() const { return reported_.overlay; }
  // The last press or move, in the pointer's precision (y single, as C's).
  struct Pointer {
    double x = 0;
    float y = 0;
  };
  Pointer pointer() const { return pointer_; }

 private:
  // The core's tests arrange what no short sequence of events gives (a
  // figure placed at once, strokes on the raster) through this one door,
  // kept in tests/support/arrange.h; nothing else opens it.
  friend struct TestArrangement;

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
  void Settle();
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

  // The gesture contract's record: the buttons held, and the finger down.
  ButtonSet held_ = 0;
  struct Finger {
    bool down = false;
    int id = 0;
    int touch = 0;        // its number, counting every finger that touched
    double x = 0, y = 0;  // the pixel it touched
    double screenX = 0, screenY = 0;
    bool pressed = false;    // moved or lifted: the left button
    bool heldStill = false;  // held still: the right button, already pressed and released
  } finger_;
  int touches_ = 0;

  Platform* platform_;
  std::string title_;
  Controls controls_;
  Figure figure_;
  Tools tools_;
  Overlay overlay_;
  bool measuresShown_ = false;
  Pointer pointer_;
  Canvas canvas_;
  bool marksPending_ = false;
  bool printing_ = false;  // a print is under way: "印刷" does nothing until it ends
  // Continuations from the platform hold this weakly and do nothing once
  // the lesson is gone.
  std::shared_ptr<Lesson*> self_;

  // What TakeChanges last reported, to tell what changed since.
  bool reportedOnce_ = false;
  // The grid's lines are written only through BuildGrid and ShowGrid, each
  // call followed by this, so TakeChanges compares them only after one (or
  // always, once a test has had the whole overlay: TestArrangement).
  bool gridWritten_ = true;
  bool overlayOpened_ = false;
  struct {
    std::string title;
    std::array<ControlState, kControlCount> controls;
    ShownOverlay overlay;
  } reported_;
};

}  // namespace lesson
