// The controls of the window Form1: their identities, the layout inventory
// (kind, caption, place, size, text style, colours) and their live state.
// Control arrays are written as in the layout: Option1(4) is the fifth option
// button of the memo pen, Check1(0) the box of straight-line slot 1.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/palette.h"

namespace lesson {

enum class Kind { Label, Button, CheckBox, OptionButton, Canvas };

// The faces of the layout; the shell maps each to an installed face of its kind.
enum class Face { Default, PGothic, PMincho, Kyokasho };

struct TextStyle {
  Face face = Face::Default;
  double points = 0;  // 0: the window's default size
  bool bold = false;
  bool italic = false;
};

enum class Ctl : int {
  Label1,
  Command5,
  Option2_0, Option2_1, Option2_2, Option2_3,
  Check1_0, Check1_1, Check1_2, Check1_3, Check1_4,
  Command3,
  Label4_0, Label4_1,
  Option1_0, Option1_1, Option1_2, Option1_3, Option1_4, Option1_5, Option1_6, Option1_7,
  Command1,
  Command4,
  Label3_0, Label3_1, Label3_2,
  Label5_0, Label5_1, Label5_2,
  Label6_0, Label6_1, Label6_2,
  Check2,
  Check4_0, Check4_1, Check4_2,
  Check3,
  Command6,
  Command2,
  gamen,
  Count
};

constexpr int kControlCount = static_cast<int>(Ctl::Count);

constexpr Ctl Offset(Ctl first, int index) { return static_cast<Ctl>(static_cast<int>(first) + index); }
constexpr Ctl Option1(int i) { return Offset(Ctl::Option1_0, i); }
constexpr Ctl Option2(int i) { return Offset(Ctl::Option2_0, i); }
constexpr Ctl Check1(int i) { return Offset(Ctl::Check1_0, i); }
constexpr Ctl Check4(int i) { return Offset(Ctl::Check4_0, i); }
constexpr Ctl Label3(int i) { return Offset(Ctl::Label3_0, i); }
constexpr Ctl Label4(int i) { return Offset(Ctl::Label4_0, i); }
constexpr Ctl Label5(int i) { return Offset(Ctl::Label5_0, i); }
constexpr Ctl Label6(int i) { return Offset(Ctl::Label6_0, i); }

// A control array's element, or -1 for a control of its own.
struct ArrayElement {
  Ctl first;
  int index;
};
std::optional<ArrayElement> ElementOf(Ctl c);

struct Control {
  std::string_view name;  // as in the layout: "Option1(4)"
  Kind kind = Kind::Label;
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;
  TextStyle style;
  std::optional<Rgb> fore;  // nullopt: the platform's default
  std::optional<Rgb> back;
  bool sizedToText = false;  // width and height are those of the layout caption
  bool alignRight = false;

  // Live state.
  bool enabled = true;
  bool visible = true;
  int value = 0;          // check boxes: 0 or 1
  bool selected = false;  // option buttons
  bool bold = false;      // caption weight; starts as the style's
};

// The window's controls as the layout creates them.
std::array<Control, kControlCount> LayoutControls();

}  // namespace lesson
