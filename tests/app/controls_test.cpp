// The window's controls: the layout inventory the shell builds its widgets
// from, and the rules by which clicks and changes made by code run behaviour.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/controls.h"
#include "app/form1.h"
#include "app/settings.h"

namespace lesson {
namespace {

// One expected row of the layout. The number behind id doubles as the position in the array that
// LayoutControls() returns, and name lets a failure say which row broke.
struct Placed {
  Ctl id;
  const char* name;
  Kind kind;
  const char* caption;
  int left, top, width, height;
};

// A few of every kind, with the neighbours that are easy to swap.
constexpr Placed kLayout[] = {
    {Ctl::Label1, "Label1", Kind::Label, kTitleHeading.data(), 8, 8, 158, 33},
    {Ctl::Command5, "Command5", Kind::Button, "直線", 232, 8, 57, 33},
    {Option2(0), "Option2(0)", Kind::OptionButton, "赤", 296, 8, 33, 17},
    {Option2(3), "Option2(3)", Kind::OptionButton, "黒", 416, 8, 33, 17},
    {Check1(0), "Check1(0)", Kind::CheckBox, "1", 296, 24, 25, 17},
    {Check1(4), "Check1(4)", Kind::CheckBox, "5", 424, 24, 25, 17},
    {Ctl::Command3, "Command3", Kind::Button, "メモ", 464, 8, 57, 33},
    {Label4(0), "Label4(0)", Kind::Label, "太字", 528, 10, 24, 12},
    {Label4(1), "Label4(1)", Kind::Label, "細字", 528, 27, 24, 12},
    {Option1(4), "Option1(4)", Kind::OptionButton, "赤", 560, 8, 57, 17},
    {Option1(6), "Option1(6)", Kind::OptionButton, "青", 640, 8, 57, 17},
    {Option1(7), "Option1(7)", Kind::OptionButton, "消しゴム", 680, 8, 81, 17},
    {Option1(0), "Option1(0)", Kind::OptionButton, "赤", 560, 24, 57, 17},
    {Option1(1), "Option1(1)", Kind::OptionButton, "緑", 600, 24, 57, 17},
    {Option1(3), "Option1(3)", Kind::OptionButton, "消しゴム", 680, 24, 81, 17},
    {Ctl::Command1, "Command1", Kind::Button, "初期画面", 824, 8, 81, 33},
    {Ctl::Command4, "Command4", Kind::Button, "方眼", 840, 64, 65, 33},
    {Label3(0), "Label3(0)", Kind::Label, "∠ａ =", 824, 112, 78, 33},
    {Label3(2), "Label3(2)", Kind::Label, "∠ｃ =", 824, 272, 77, 33},
    {Label5(0), "Label5(0)", Kind::Label, "33", 846, 144, 48, 48},
    {Label5(1), "Label5(1)", Kind::Label, "33", 848, 224, 48, 48},
    {Label6(1), "Label6(1)", Kind::Label, "°", 896, 224, 17, 17},
    {Label6(2), "Label6(2)", Kind::Label, "°", 896, 312, 9, 17},
    {Ctl::Check2, "Check2", Kind::CheckBox, "angle", 832, 368, 65, 25},
    {Check4(0), "Check4(0)", Kind::CheckBox, "Ｙ", 840, 424, 57, 25},
    {Check4(2), "Check4(2)", Kind::CheckBox, "Ｔ", 840, 488, 57, 25},
    {Ctl::Check3, "Check3", Kind::CheckBox, "nonClear", 832, 544, 73, 25},
    {Ctl::Command6, "Command6", Kind::Button, "印刷", 840, 584, 65, 33},
    {Ctl::Command2, "Command2", Kind::Button, "終了", 824, 640, 81, 33},
    {Ctl::gamen, "gamen", Kind::Canvas, "", 8, 48, 806, 630},
};

TEST(Layout, PlacesSizesAndCaptions) {
  const auto controls = LayoutControls();
  for (const Placed& p : kLayout) {
    // Indexes by the enumerator's number, so the check of name below also catches a layout array
    // whose order has drifted from Ctl.
    const Control& c = controls[static_cast<int>(p.id)];
    SCOPED_TRACE(p.name);
    EXPECT_EQ(c.name, p.name);
    EXPECT_EQ(c.kind, p.kind);
    EXPECT_EQ(c.caption, p.caption);
    EXPECT_EQ(c.left, p.left);
    EXPECT_EQ(c.top, p.top);
    EXPECT_EQ(c.width, p.width);
    EXPECT_EQ(c.height, p.height);
  }
}

TEST(Layout, EveryControlNamedOnceVisibleEnabledAndUnset) {
  const auto controls = LayoutControls();
  std::set<std::string_view> names;
  for (const Control& c : controls) {
    EXPECT_FALSE(c.name.empty());
    // insert().second is false when the name is already in the set, so a repeated name fails at
    // its second appearance.
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
    EXPECT_TRUE(c.visible) << c.name;
    EXPECT_TRUE(c.enabled) << c.name;
    EXPECT_EQ(c.value, 0) << c.name;
    EXPECT_FALSE(c.selected) << c.name;
    // Controls stay inside the 917 x 687 client area.
    EXPECT_GE(c.left, 0) << c.name;
    // Right and bottom edges are position plus size: Label6(1) ends at 896 + 17 = 913 and the
    // canvas at 48 + 630 = 678, both within the limits.
    EXPECT_LE(c.left + c.width, 917) << c.name;
    EXPECT_LE(c.top + c.height, 687) << c.name;
  }
}

TEST(Layout, TextStylesAndColoursThatCarryMeaning) {
  const auto controls = LayoutControls();
  // The explicit return type hands out a reference into controls instead of a copy, so heading and
  // l are valid just as long as that local array lives.
  auto at = [&](Ctl id) -> const Control& { return controls[static_cast<int>(id)]; };
  const Control& heading = at(Ctl::Label1);
  EXPECT_EQ(heading.style.face, Face::PGothic);
  EXPECT_EQ(heading.style.points, 24);
  EXPECT_TRUE(heading.style.bold);
  EXPECT_EQ(heading.fore, (Rgb{0, 255, 0}));
  EXPECT_EQ(heading.back, (Rgb{0, 128, 0}));

  for (int i = 0; i < 3; ++i) {
    const Control& l = at(Label3(i));
    EXPECT_EQ(l.style.face, Face::Kyokasho);
    EXPECT_TRUE(l.style.bold && l.style.italic);
    EXPECT_EQ(l.style.points, 24);
    EXPECT_TRUE(at(Label5(i)).alignRight);
    EXPECT_EQ(at(Label5(i)).style.points, 36);
    // 20.25 has an exact binary form, so plain equality works without a tolerance.
    EXPECT_EQ(at(Label6(i)).style.points, 20.25);
  }
  // The rows of c are red, those of a and b dark grey or black.
  EXPECT_EQ(at(Label3(2)).fore, (Rgb{255, 0, 0}));
  EXPECT_EQ(at(Label5(2)).fore, (Rgb{255, 0, 0}));
  EXPECT_EQ(at(Label6(2)).fore, (Rgb{255, 0, 0}));
  EXPECT_EQ(at(Label3(0)).fore, (Rgb{64, 64, 64}));
  EXPECT_EQ(at(Label5(1)).fore, (Rgb{0, 0, 0}));

  // The mode buttons start in normal weight; check boxes and options sit on the window green.
  for (const Ctl c : {Ctl::Command3, Ctl::Command4, Ctl::Command5}) EXPECT_FALSE(at(c).bold);
  // These are samples from each family; a different background on another element of the same
  // array would not be noticed here.
  for (const Ctl c : {Option1(0), Option2(2), Check1(3), Ctl::Check3}) EXPECT_EQ(at(c).back, (Rgb{192, 255, 192}));
  EXPECT_EQ(at(Ctl::gamen).back, (Rgb{255, 255, 255}));
}

TEST(Layout, ArrayElementsKnowTheirIndex) {
  struct Case {
    Ctl c;
    Ctl first;
    int index;
  };
  // Option1(7) has to come back as Option1_0 with index 7. The samples include first and last
  // elements, where an off-by-one in the range check would show.
  for (const Case& k : {Case{Option1(7), Ctl::Option1_0, 7}, Case{Option2(0), Ctl::Option2_0, 0},
                        Case{Check1(4), Ctl::Check1_0, 4}, Case{Check4(1), Ctl::Check4_0, 1}}) {
    const auto e = ElementOf(k.c);
    // ASSERT rather than EXPECT, because the next two lines dereference the optional.
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->first, k.first);
    EXPECT_EQ(e->index, k.index);
  }
  // A digit in the name does not make an array element: Check2 and Command1 stand alone, so the
  // result must be empty.
  EXPECT_FALSE(ElementOf(Ctl::Check2).has_value());
  EXPECT_FALSE(ElementOf(Ctl::Command1).has_value());
}

// --- Control rules ----------------------------------------------------------

class ControlRules : public ::testing::Test {
 protected:
  // googletest builds a new fixture for each test, so f starts freshly loaded and no test sees the
  // clicks of another.
  void SetUp() override { f.Load(); }
  // Not the opposite of DisplayHidden: if only some of the nine labels are visible, or angleShown
  // disagrees with them, both return false. That is why the tests assert that one is true instead
  // of that the other is false.
  bool DisplayShown() const {
    for (int i = 0; i < 3; ++i)
      if (!f.ctl(Label3(i)).visible || !f.ctl(Label5(i)).visible || !f.ctl(Label6(i)).visible) return false;
    return f.angleShown == 1;
  }
  bool DisplayHidden() const {
    for (int i = 0; i < 3; ++i)
      if (f.ctl(Label3(i)).visible || f.ctl(Label5(i)).visible || f.ctl(Label6(i)).visible) return false;
    return f.angleShown == 0;
  }
  // Adds 0 or 1 per control. It runs over all controls, so a button or label wrongly marked as
  // selected would be counted too.
  int SelectedCount() const {
    int n = 0;
    for (const Control& c : f.controls) n += c.selected;
    return n;
  }
  Form1 f;
};

TEST_F(ControlRules, ACheckBoxSetFromCodeRunsItsClickOnlyWhenTheValueChanges) {
  // Check2's click toggles the display by angleShown: a second run would hide it.
  f.SetValue(Ctl::Check2, 1);
  EXPECT_EQ(f.ctl(Ctl::Check2).value, 1);
  EXPECT_TRUE(DisplayShown());
  f.SetValue(Ctl::Check2, 1);
  EXPECT_TRUE(DisplayShown());
  f.SetValue(Ctl::Check2, 0);
  EXPECT_EQ(f.ctl(Ctl::Check2).value, 0);
  EXPECT_TRUE(DisplayHidden());
  // The mirror case: with the display hidden, another run of the click would show it again.
  f.SetValue(Ctl::Check2, 0);
  EXPECT_TRUE(DisplayHidden());
}

TEST_F(ControlRules, UncheckingFromCodeABoxThatIsAlreadyUncheckedRunsNothing) {
  // Check4(0)'s click hides or shows the construction D with its box.
  f.Line5[0].visible = true;  // as if shown some other way
  // The box is still 0 after Load, so this changes nothing. Had the click run with an unchecked
  // box, it would have hidden the line made visible above.
  f.SetValue(Check4(0), 0);
  EXPECT_TRUE(f.Line5[0].visible);
  // Going from 0 to 1 does run the click. The line was visible already, so it is the letter
  // Label2[3] that proves it.
  f.SetValue(Check4(0), 1);
  EXPECT_TRUE(f.Line5[0].visible);
  EXPECT_TRUE(f.Label2[3].visible);
  f.SetValue(Check4(0), 0);
  EXPECT_FALSE(f.Line5[0].visible);
  EXPECT_FALSE(f.Label2[3].visible);
}

// A click carries no target value, it flips the current one. Two clicks therefore lead back to the
// start, whereas setting 1 twice from code leaves the box at 1.
TEST_F(ControlRules, AUserClickOnACheckBoxTogglesThenRuns) {
  f.Click(Ctl::Check2);
  EXPECT_EQ(f.ctl(Ctl::Check2).value, 1);
  EXPECT_TRUE(DisplayShown());
  f.Click(Ctl::Check2);
  EXPECT_EQ(f.ctl(Ctl::Check2).value, 0);
  EXPECT_TRUE(DisplayHidden());
  // nonClear has no behaviour of its own: only its value changes.
  const int before = f.ctl(Ctl::Check3).value;
  f.Click(Ctl::Check3);
  EXPECT_EQ(f.ctl(Ctl::Check3).value, 1 - before);
}

TEST_F(ControlRules, SelectingFromCodeDeselectsThePreviousOneOfAllTwelve) {
  const Ctl all[] = {Option1(0), Option1(1), Option1(2), Option1(3), Option1(4), Option1(5),
                     Option1(6), Option1(7), Option2(0), Option2(1), Option2(2), Option2(3)};
  for (const Ctl from : all) {
    for (const Ctl to : all) {
      // The loops cover 12 x 12 = 144 ordered pairs, including an option selected after itself,
      // which must stay selected. The options are disabled after Load, so this also shows that
      // selection from code works where a user's click would be ignored.
      f.SelectOption(from);
      f.SelectOption(to);
      ASSERT_EQ(SelectedCount(), 1);
      ASSERT_TRUE(f.ctl(to).selected) << f.ctl(to).name << " after " << f.ctl(from).name;
    }
  }
  // And the click of the selected one ran: the pen and line colours follow.
  f.SelectOption(Option1(0));
  f.SelectOption(Option2(3));
  EXPECT_FALSE(f.ctl(Option1(0)).selected);
  f.SelectOption(Option1(5));
  EXPECT_EQ(f.penColor, 10);
  EXPECT_EQ(f.gamen.PenWidth(), 6);
  // Option1 and Option2 share one selection but not their settings: choosing a line colour takes
  // the mark from the pen and leaves penColor at 10.
  f.SelectOption(Option2(0));
  EXPECT_EQ(f.lineColor, 12);
  EXPECT_FALSE(f.ctl(Option1(5)).selected);
  EXPECT_EQ(f.penColor, 10);  // only the clicked one's behaviour ran
}

TEST_F(ControlRules, ADisabledControlTakesNoUserClick) {
  ASSERT_FALSE(f.ctl(Option1(5)).enabled);
  // This option would set colour 10 and width 6, while Load leaves 12 and 3, so a click that got
  // through would show in both values.
  f.Click(Option1(5));
  EXPECT_EQ(f.penColor, 12);
  EXPECT_EQ(f.gamen.PenWidth(), 3);
  EXPECT_FALSE(f.ctl(Option1(5)).selected);
  EXPECT_TRUE(f.ctl(Option2(3)).selected);

  f.ctl(Ctl::Check2).enabled = false;
  f.Click(Ctl::Check2);
  // The value staying 0 shows that the toggle itself is blocked, not just the behaviour that
  // follows it.
  EXPECT_EQ(f.ctl(Ctl::Check2).value, 0);
  EXPECT_TRUE(DisplayHidden());
}

TEST_F(ControlRules, AnEnabledOptionClickedByTheUserIsSelectedAndRuns) {
  f.Click(Ctl::Command3);  // memo mode on: the pens are enabled
  ASSERT_TRUE(f.ctl(Option1(7)).enabled);
  f.Click(Option1(7));
  EXPECT_TRUE(f.ctl(Option1(7)).selected);
  // A count of one means that Option2(3), selected since Load, has lost its mark.
  EXPECT_EQ(SelectedCount(), 1);
  EXPECT_EQ(f.penColor, 15);
  EXPECT_EQ(f.gamen.PenWidth(), 25);
  EXPECT_TRUE(f.Shape1.visible);
}

TEST_F(ControlRules, ClicksOnLabelsAndTheCanvasDoNothing) {
  f.Click(Ctl::Check2);
  const std::string before = f.ctl(Label5(0)).caption;
  f.cx = 400;  // a figure that would measure differently
  // cx was written directly, so the caption still holds the old measure. A click that measured the
  // figure again would replace it, and one that toggled the display would fail the last check.
  for (const Ctl c : {Label5(0), Label3(1), Ctl::Label1, Ctl::gamen}) f.Click(c);
  EXPECT_EQ(f.ctl(Label5(0)).caption, before);
  EXPECT_TRUE(DisplayShown());
}

}  // namespace
}  // namespace lesson
