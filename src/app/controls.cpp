/*
 * Builds the window's table of controls and tells which control array an identity belongs to.
 * LayoutControls stores each control at the index given by its Ctl value, so ctl-style lookups
 * need no search; a local helper fills the common fields and the blocks around it adjust colours
 * and flags. ElementOf works on runs of consecutive Ctl values. Both therefore rely on the
 * enumerators of one array standing together, in index order.
 */
#include "app/controls.h"

#include <utility>

#include "app/settings.h"

namespace lesson {

namespace {

constexpr Rgb kWindowGreen{192, 255, 192};
constexpr TextStyle kGothic12{Face::PGothic, 12, false, false};
// Points stay 0 here, which stands for the window's default size.
constexpr TextStyle kDefaultStyle{};

// A run of consecutive Ctl values: its first element and its length.
struct Arrays {
  Ctl first;
  int count;
};
// Each count must match the enumerators in Ctl. With 6 instead of 5 for Check1_0, Command3, the
// next enumerator, would be taken for a sixth check box. The runs do not overlap, so their order
// here is free.
constexpr Arrays kArrays[] = {
    {Ctl::Option2_0, 4}, {Ctl::Check1_0, 5}, {Ctl::Label4_0, 2}, {Ctl::Option1_0, 8}, {Ctl::Label3_0, 3},
    {Ctl::Label5_0, 3},  {Ctl::Label6_0, 3}, {Ctl::Check4_0, 3},
};

}  // namespace

// Scans the runs for one that holds the value. Check1_2 is 8 and its run starts at 6 with 5
// elements, so 6 <= 8 < 11 gives index 2. A control outside every run gives an empty optional.
std::optional<ArrayElement> ElementOf(Ctl c) {
  const int id = static_cast<int>(c);
  for (const Arrays& a : kArrays) {
    const int first = static_cast<int>(a.first);
    if (id >= first && id < first + a.count) return ArrayElement{a.first, id - first};
  }
  return std::nullopt;
}

std::array<Control, kControlCount> LayoutControls() {
  std::array<Control, kControlCount> c{};
  // The returned reference points into the local array, so it serves only for adjustments before
  // the function returns.
  auto set = [&](Ctl id, std::string_view name, Kind kind, std::string caption, int left, int top, int width,
                 int height, TextStyle style = kDefaultStyle) -> Control& {
    Control& x = c[static_cast<int>(id)];
    x.name = name;
    x.kind = kind;
    x.caption = std::move(caption);
    x.left = left;
    x.top = top;
    x.width = width;
    x.height = height;
    x.style = style;
    // The live weight starts from the style but is a separate field, so changing it at run time
    // leaves the layout style intact.
    x.bold = style.bold;
    // Buttons and labels keep an empty back colour here; the labels below set their own.
    if (kind == Kind::CheckBox || kind == Kind::OptionButton) x.back = kWindowGreen;
    return x;
  };

  {
    Control& l = set(Ctl::Label1, "Label1", Kind::Label, std::string(kTitleHeading), 8, 8, 158, 33,
                     {Face::PGothic, 24, true, false});
    l.fore = Rgb{0, 255, 0};
    l.back = Rgb{0, 128, 0};
    l.sizedToText = true;
  }
  set(Ctl::Command5, "Command5", Kind::Button, "直線", 232, 8, 57, 33, kGothic12);
  {
    static constexpr std::string_view names[] = {"Option2(0)", "Option2(1)", "Option2(2)", "Option2(3)"};
    static constexpr const char* captions[] = {"赤", "緑", "青", "黒"};
    // A pitch of 40 puts the four buttons at 296, 336, 376 and 416.
    for (int i = 0; i < 4; ++i) set(Option2(i), names[i], Kind::OptionButton, captions[i], 296 + 40 * i, 8, 33, 17);
  }
  {
    static constexpr std::string_view names[] = {"Check1(0)", "Check1(1)", "Check1(2)", "Check1(3)", "Check1(4)"};
    static constexpr const char* captions[] = {"1", "2", "3", "4", "5"};
    for (int i = 0; i < 5; ++i) set(Check1(i), names[i], Kind::CheckBox, captions[i], 296 + 32 * i, 24, 25, 17);
  }
  set(Ctl::Command3, "Command3", Kind::Button, "メモ", 464, 8, 57, 33, kGothic12);
  {
    Control& a = set(Label4(0), "Label4(0)", Kind::Label, "太字", 528, 10, 24, 12);
    a.back = kWindowGreen;
    a.sizedToText = true;
    Control& b = set(Label4(1), "Label4(1)", Kind::Label, "細字", 528, 27, 24, 12);
    b.back = kWindowGreen;
    b.sizedToText = true;
  }
  {
    static constexpr std::string_view names[] = {"Option1(0)", "Option1(1)", "Option1(2)", "Option1(3)",
                                                 "Option1(4)", "Option1(5)", "Option1(6)", "Option1(7)"};
    static constexpr const char* captions[] = {"赤", "緑", "青", "消しゴム"};
    // Both rows share the four captions through the column. Option1(5) has column 1, so it gets
    // the second caption, left 600 and the upper row at top 8. The last column is wider for its
    // longer caption.
    for (int i = 0; i < 8; ++i) {
      const int column = i % 4;
      const int top = i < 4 ? 24 : 8;  // the thick pens are the upper row
      set(Option1(i), names[i], Kind::OptionButton, captions[column], 560 + 40 * column, top, column == 3 ? 81 : 57,
          17);
    }
  }
  set(Ctl::Command1, "Command1", Kind::Button, "初期画面", 824, 8, 81, 33, kGothic12);
  set(Ctl::Command4, "Command4", Kind::Button, "方眼", 840, 64, 65, 33, kGothic12);
  {
    static constexpr std::string_view names[] = {"Label3(0)", "Label3(1)", "Label3(2)"};
    static constexpr const char* captions[] = {"∠ａ =", "∠ｂ =", "∠ｃ ="};
    static constexpr int tops[] = {112, 192, 272};
    static constexpr int widths[] = {78, 79, 77};
    static constexpr Rgb colours[] = {{64, 64, 64}, {64, 64, 64}, {255, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      Control& l = set(Label3(i), names[i], Kind::Label, captions[i], 824, tops[i], widths[i], 33,
                       {Face::Kyokasho, 24, true, true});
      l.fore = colours[i];
      l.back = kWindowGreen;
      l.sizedToText = true;
    }
  }
  {
    static constexpr std::string_view names[] = {"Label5(0)", "Label5(1)", "Label5(2)"};
    static constexpr int lefts[] = {846, 848, 846};
    static constexpr int tops[] = {144, 224, 304};
    static constexpr Rgb colours[] = {{0, 0, 0}, {0, 0, 0}, {255, 0, 0}};
    for (int i = 0; i < 3; ++i) {
      // The two-digit caption fixes the layout size. The first box ends at 846 + 48 = 894, just
      // short of the degree sign at 896, and right alignment keeps shorter numbers next to that
      // sign.
      Control& l = set(Label5(i), names[i], Kind::Label, "33", lefts[i], tops[i], 48, 48, {Face::PGothic, 36, false, false});
      l.fore = colours[i];
      l.back = kWindowGreen;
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
      Control& l = set(Label6(i), names[i], Kind::Label, "°", 896, tops[i], widths[i], 17,
                       {Face::PGothic, 20.25, true, false});
      l.fore = colours[i];
      l.back = kWindowGreen;
    }
  }
  set(Ctl::Check2, "Check2", Kind::CheckBox, "angle", 832, 368, 65, 25, kGothic12);
  {
    static constexpr std::string_view names[] = {"Check4(0)", "Check4(1)", "Check4(2)"};
    static constexpr const char* captions[] = {"Ｙ", "Ｋ", "Ｔ"};
    for (int i = 0; i < 3; ++i) set(Check4(i), names[i], Kind::CheckBox, captions[i], 840, 424 + 32 * i, 57, 25, kGothic12);
  }
  set(Ctl::Check3, "Check3", Kind::CheckBox, "nonClear", 832, 544, 73, 25);
  set(Ctl::Command6, "Command6", Kind::Button, "印刷", 840, 584, 65, 33, kGothic12);
  set(Ctl::Command2, "Command2", Kind::Button, "終了", 824, 640, 81, 33, kGothic12);
  {
    // The canvas ends at 8 + 806 = 814, which leaves a gap before the right-hand column of
    // controls at 824.
    Control& g = set(Ctl::gamen, "gamen", Kind::Canvas, "", 8, 48, 806, 630);
    g.back = Rgb{255, 255, 255};
  }
  return c;
}

}  // namespace lesson
