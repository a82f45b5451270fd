/*
 * Builds the fixed table of the window's controls and answers which group a control belongs to.
 * MakeInventory fills one entry per Ctl through a local helper, adds colours and sizing flags
 * through the reference it returns, and derives the transparent flag last, from the finished
 * colours. Inventory builds the table on its first call and hands out the same one from then on.
 * Both the groups and the loops reach members by adding an index to the first one, so they depend
 * on the order of the Ctl enumerators.
 */
#include <utility>

#include "controls/controls.h"

namespace lesson {

namespace {

constexpr std::string_view kTitleHeading = "平行線と角";
constexpr TextStyle kGothic12{Face::PGothic, 12, false, false};
// Zero points, which PixelsFor turns into the window's default of 12 px; kGothic12 is 12 points,
// so 16 px.
constexpr TextStyle kDefaultStyle{};

struct Group {
  Ctl first;
  int count;
};
// Each group is a run of neighbouring enumerators. Inserting or moving one inside a run shifts the
// indices ElementOf returns, and a changed group size must be changed here too.
constexpr Group kGroups[] = {
    {Ctl::LineRed, 4}, {Ctl::Slot1, 5},    {Ctl::ThickLabel, 2}, {Ctl::PenThinRed, 8},
    {Ctl::NameA, 3},   {Ctl::MeasureA, 3}, {Ctl::DegreeA, 3},    {Ctl::ConstructionD, 3},
};

}  // namespace

// Finds the run that holds the id: EraserThick lies seven places after PenThinRed, so it yields
// {PenThinRed, 7}. A control outside the groups, such as Title, yields nullopt.
std::optional<ArrayElement> ElementOf(Ctl c) {
  const int id = static_cast<int>(c);
  for (const Group& a : kGroups) {
    const int first = static_cast<int>(a.first);
    if (id >= first && id < first + a.count) return ArrayElement{a.first, id - first};
  }
  return std::nullopt;
}

namespace {

// An entry without a set call would stay an empty label of size 0 at the corner, so a new Ctl
// needs its call here.
std::array<ControlLayout, kControlCount> MakeInventory() {
  std::array<ControlLayout, kControlCount> c{};
  // The views are stored, not the characters, so names and captions must last as long as the
  // table; literals and static arrays do.
  auto set = [&](Ctl id, std::string_view name, Kind kind, std::string_view caption, int left, int top, int width,
                 int height, TextStyle style = kDefaultStyle) -> ControlLayout& {
    ControlLayout& x = c[static_cast<int>(id)];
    x.name = name;
    x.kind = kind;
    x.caption = caption;
    x.left = left;
    x.top = top;
    x.width = width;
    x.height = height;
    x.style = style;
    // Buttons and labels start without a ground colour; labels that need one get it after the
    // call.
    if (kind == Kind::CheckBox || kind == Kind::OptionButton) x.back = kWindowGround;
    return x;
  };

  {
    ControlLayout& l =
        set(Ctl::Title, "Label1", Kind::Label, kTitleHeading, 8, 8, 158, 33, {Face::PGothic, 24, true, false});
    l.fore = Rgb{0, 255, 0};
    // Differs from the window's ground, so the heading keeps a ground of its own and is not marked
    // transparent below.
    l.back = Rgb{0, 128, 0};
    l.sizedToText = true;
  }
  set(Ctl::LineToolButton, "Command5", Kind::Button, "直線", 232, 8, 57, 33, kGothic12);
  {
    static constexpr std::string_view names[] = {"Option2(0)", "Option2(1)", "Option2(2)", "Option2(3)"};
    static constexpr const char* captions[] = {"赤", "緑", "青", "黒"};
    for (int i = 0; i < 4; ++i)
      set(LineColourOption(i), names[i], Kind::OptionButton, captions[i], 296 + 40 * i, 8, 33, 17);
  }
  {
    static constexpr std::string_view names[] = {"Check1(0)", "Check1(1)", "Check1(2)", "Check1(3)", "Check1(4)"};
    static constexpr const char* captions[] = {"1", "2", "3", "4", "5"};
    for (int i = 0; i < 5; ++i) set(SlotBox(i), names[i], Kind::CheckBox, captions[i], 296 + 32 * i, 24, 25, 17);
  }
  set(Ctl::MemoButton, "Command3", Kind::Button, "メモ", 464, 8, 57, 33, kGothic12);
  {
    // Label 0 names the upper row, while pens 0 to 3 are the lower one: the two indices run in
    // opposite order.
    ControlLayout& a = set(PenRowLabel(0), "Label4(0)", Kind::Label, "太字", 528, 10, 24, 12);
    a.back = kWindowGround;
    a.sizedToText = true;
    ControlLayout& b = set(PenRowLabel(1), "Label4(1)", Kind::Label, "細字", 528, 27, 24, 12);
    b.back = kWindowGround;
    b.sizedToText = true;
  }
  {
    static constexpr std::string_view names[] = {"Option1(0)", "Option1(1)", "Option1(2)", "Option1(3)",
                                                 "Option1(4)", "Option1(5)", "Option1(6)", "Option1(7)"};
    static constexpr const char* captions[] = {"赤", "緑", "青", "消しゴム"};
    for (int i = 0; i < 8; ++i) {
      // Pen 5 falls in column 1 of the upper row: left 600, top 8, caption "緑". The eraser column
      // is wider for its longer caption.
      const int column = i % 4;
      const int top = i < 4 ? 24 : 8;  // the thick pens are the upper row
      set(PenOption(i), names[i], Kind::OptionButton, captions[column], 560 + 40 * column, top, column == 3 ? 81 : 57,
          17);
    }
  }
  set(Ctl::ResetButton, "Command1", Kind::Button, "初期画面", 824, 8, 81, 33, kGothic12);
  set(Ctl::GridButton, "Command4", Kind::Button, "方眼", 840, 64, 65, 33, kGothic12);
  {
    static constexpr std::string_view names[] = {"Label3(0)", "Label3(1)", "Label3(2)"};
    static constexpr const char* captions[] = {"∠ａ =", "∠ｂ =", "∠ｃ ="};
    static constexpr int tops[] = {112, 192, 272};
    static constexpr int widths[] = {78, 79, 77};
    static constexpr Rgb colours[] = {{64, 64, 64}, {64, 64, 64}, {255, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      // sizedToText makes LabelPlace use the measured caption box, so the width and height given
      // here hold only for the layout's own face.
      ControlLayout& l = set(AngleName(i), names[i], Kind::Label, captions[i], 824, tops[i], widths[i], 33,
                             {Face::Kyokasho, 24, true, true});
      l.fore = colours[i];
      l.back = kWindowGround;
      l.sizedToText = true;
    }
  }
  {
    static constexpr std::string_view names[] = {"Label5(0)", "Label5(1)", "Label5(2)"};
    static constexpr int lefts[] = {846, 848, 846};
    static constexpr int tops[] = {144, 224, 304};
    static constexpr Rgb colours[] = {{0, 0, 0}, {0, 0, 0}, {255, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      // The right edge is what counts: 846 + 48 = 894, just left of the degree sign at 896. With
      // alignRight a longer measure grows to the left, away from the sign.
      ControlLayout& l = set(MeasureLabel(i), names[i], Kind::Label, "33", lefts[i], tops[i], 48, 48,
                             {Face::PGothic, 36, false, false});
      l.fore = colours[i];
      l.back = kWindowGround;
      l.sizedToText = true;
      l.alignRight = true;
    }
  }
  {
    static constexpr std::string_view names[] = {"Label6(0)", "Label6(1)", "Label6(2)"};
    static constexpr int tops[] = {144, 224, 312};
    static constexpr int widths[] = {9, 17, 9};
    static constexpr Rgb colours[] = {{0, 0, 0}, {0, 0, 0}, {255, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      // Not sized to text, so the sign keeps this box whatever face draws it.
      ControlLayout& l = set(DegreeLabel(i), names[i], Kind::Label, "°", 896, tops[i], widths[i], 17,
                             {Face::PGothic, 20.25, true, false});
      l.fore = colours[i];
      l.back = kWindowGround;
    }
  }
  set(Ctl::MeasuresBox, "Check2", Kind::CheckBox, "angle", 832, 368, 65, 25, kGothic12);
  {
    static constexpr std::string_view names[] = {"Check4(0)", "Check4(1)", "Check4(2)"};
    static constexpr const char* captions[] = {"Ｙ", "Ｋ", "Ｔ"};
    for (int i = 0; i < 3; ++i)
      set(ConstructionBox(i), names[i], Kind::CheckBox, captions[i], 840, 424 + 32 * i, 57, 25, kGothic12);
  }
  set(Ctl::NonClearBox, "Check3", Kind::CheckBox, "nonClear", 832, 544, 73, 25);
  set(Ctl::PrintButton, "Command6", Kind::Button, "印刷", 840, 584, 65, 33, kGothic12);
  set(Ctl::ExitButton, "Command2", Kind::Button, "終了", 824, 640, 81, 33, kGothic12);
  {
    ControlLayout& g = set(Ctl::Canvas, "gamen", Kind::Canvas, "", 8, 48, 806, 630);
    g.back = Rgb{255, 255, 255};
  }
  // Labels on the window's green need no ground of their own.
  for (ControlLayout& x : c) x.transparent = x.kind == Kind::Label && x.back == kWindowGround;
  // In the loop above, a label with no ground colour compares unequal to the window's green and so
  // stays non-transparent.
  return c;
}

}  // namespace

// The static is built once, on first use, so callers need not care about start-up order, and
// references into it stay valid while the program runs.
const std::array<ControlLayout, kControlCount>& Inventory() {
  static const std::array<ControlLayout, kControlCount> inventory = MakeInventory();
  return inventory;
}

}  // namespace lesson
