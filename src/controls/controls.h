// The window's controls: who they are (Ctl, by role), how the layout makes
// them (the fixed inventory: the layout's name string, kind, caption, place,
// size, text style, colours) and what changes while the lesson runs (the
// live ControlState), with the rules every change follows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "raster/palette.h"

namespace lesson {

enum class Kind { Label, Button, CheckBox, OptionButton, Canvas };

// The window's own ground: the window fills with it, and a label of this
// colour is drawn transparent on it (ControlLayout::transparent).
constexpr Rgb kWindowGround{192, 255, 192};
// Where the keys are: the drawing area's frame while it has the focus, and
// the ring around the vertex the keys hold. Dark enough against the green,
// the white and the marks' colours.
constexpr Rgb kFocusMark{160, 0, 160};

// The faces of the layout; the shell maps each to an installed face of its kind.
enum class Face { Default, PGothic, PMincho, Kyokasho };

struct TextStyle {
  Face face = Face::Default;
  double points = 0;  // 0: the window's default size
  bool bold = false;
  bool italic = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// In the layout's order (keyboard focus follows ReadingOrder(), accessible_texts.h).
enum class Ctl : int {
  Title,
  LineToolButton,
  LineRed,
  LineGreen,
  LineBlue,
  LineBlack,  // colour of the next straight line
  Slot1,
  Slot2,
  Slot3,
  Slot4,
  Slot5,  // straight-line slots; unchecking one removes its line
  MemoButton,
  ThickLabel,
  ThinLabel,  // the captions of the two pen rows
  PenThinRed,
  PenThinGreen,
  PenThinBlue,
  EraserThin,
  PenThickRed,
  PenThickGreen,
  PenThickBlue,
  EraserThick,
  ResetButton,
  GridButton,
  NameA,
  NameB,
  NameC,  // "∠ａ =" ...
  MeasureA,
  MeasureB,
  MeasureC,  // the measures in degrees
  DegreeA,
  DegreeB,
  DegreeC,      // "°"
  MeasuresBox,  // "angle": shows and hides the measures
  ConstructionD,
  ConstructionE,
  ConstructionF,
  NonClearBox,  // "nonClear": drags keep their traces
  PrintButton,
  ExitButton,
  Canvas,
  Count
};

constexpr int kControlCount = static_cast<int>(Ctl::Count);

constexpr Ctl Offset(Ctl first, int index) { return static_cast<Ctl>(static_cast<int>(first) + index); }
// Members of the groups that share one click, by index.
constexpr Ctl PenOption(int i) { return Offset(Ctl::PenThinRed, i); }           // 0..7: thin row, then thick row
constexpr Ctl LineColourOption(int i) { return Offset(Ctl::LineRed, i); }       // 0..3
constexpr Ctl SlotBox(int i) { return Offset(Ctl::Slot1, i); }                  // 0..4
constexpr Ctl ConstructionBox(int i) { return Offset(Ctl::ConstructionD, i); }  // 0..2
constexpr Ctl AngleName(int i) { return Offset(Ctl::NameA, i); }                // 0..2
constexpr Ctl PenRowLabel(int i) { return Offset(Ctl::ThickLabel, i); }         // 0..1
constexpr Ctl MeasureLabel(int i) { return Offset(Ctl::MeasureA, i); }          // 0..2
constexpr Ctl DegreeLabel(int i) { return Offset(Ctl::DegreeA, i); }            // 0..2

// A group's member: its first control and its index.
struct ArrayElement {
  Ctl first;
  int index;
};
std::optional<ArrayElement> ElementOf(Ctl c);

// What the layout gives a control; never changes.
struct ControlLayout {
  std::string_view
      name;  // the layout's own name (an array member's with its index): for finding it from the layout only
  Kind kind = Kind::Label;
  std::string_view caption;  // as created
  int left = 0, top = 0, width = 0, height = 0;
  TextStyle style;
  std::optional<Rgb> fore;  // nullopt: the platform's default
  std::optional<Rgb> back;
  bool sizedToText = false;  // width and height are those of the layout caption
  bool alignRight = false;
  // A label on the window's own ground: drawn without a ground of its own,
  // so a face taller than the layout's covers no neighbour.
  bool transparent = false;
};

// The window's controls as the layout creates them, indexed by Ctl.
const std::array<ControlLayout, kControlCount>& Inventory();
inline const ControlLayout& LayoutOf(Ctl c) { return Inventory()[static_cast<std::size_t>(c)]; }

// What changes of a control while the lesson runs.
struct ControlState {
  bool enabled = true;
  bool visible = true;
  bool checked = false;   // check boxes
  bool selected = false;  // option buttons
  bool bold = false;      // caption weight; starts as the style's
  std::string caption;
  friend bool operator==(const ControlState&, const ControlState&) = default;
};

// The live state of every control and the rules a change follows:
// - a user click is ignored on a disabled or hidden control; a check box
//   toggles first, an option button is selected first, then the click runs;
// - a check box set from code runs its click only when its value changes;
// - selecting an option button from code deselects the previous one of the
//   twelve and runs its click.
// Clicks run through `onClick` at once, nested in the change, to their end.
class Controls {
 public:
  explicit Controls(std::function<void(Ctl)> onClick);

  // Write access notes the control as written (TakeWritten), whether or
  // not anything is then written; a read goes through the const one. Write
  // through the reference at once: one kept past the next TakeWritten
  // writes unnoted.
  ControlState& operator[](Ctl c) {
    written_ |= Bit(static_cast<int>(c));
    return states_[static_cast<std::size_t>(c)];
  }
  const ControlState& operator[](Ctl c) const { return states_[static_cast<std::size_t>(c)]; }
  const std::array<ControlState, kControlCount>& States() const { return states_; }

  void Click(Ctl c);
  void SetChecked(Ctl checkBox, bool checked);
  void SelectOption(Ctl option);

  // The controls that may have changed since the last call, bit i for
  // control i (every one before the first), and forgets them: no other
  // control's state can differ from what it was then. The lesson's record
  // of what changed compares only these.
  std::uint64_t TakeWritten() { return std::exchange(written_, 0); }
  // Every control's bit.
  static constexpr std::uint64_t kAllControls = ~std::uint64_t{0} >> (64 - kControlCount);

 private:
  static_assert(kControlCount <= 64, "one bit a control");
  static constexpr std::uint64_t Bit(int i) { return std::uint64_t{1} << i; }

  std::array<ControlState, kControlCount> states_;
  std::uint64_t written_ = kAllControls;
  std::function<void(Ctl)> onClick_;
};

}  // namespace lesson
