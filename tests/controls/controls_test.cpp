// The window's controls: the layout inventory the shell builds its widgets
// from, and the rules by which clicks and changes made by code run behaviour.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "controls/controls.h"
#include "lesson/lesson.h"
#include "lesson/texts.h"
#include "support/arrange.h"

namespace lesson {
namespace {

// Compares the control inventory with expected rows written out by hand, then checks on a loaded
// lesson which actions run a control's behaviour. The layout tests read LayoutOf, or a fresh set
// of Controls whose callback does nothing. The rule tests act through SetChecked, SelectOption and
// Click, then read the outcome from control states, the overlay and the tools. Rows are filled by
// position, so left, top, width and height must stay in this order: two swapped integers would
// still compile.
struct Placed {
  Ctl id;
  const char* name;
  Kind kind;
  const char* caption;
  int left, top, width, height;
};

// A few of every kind, with the neighbours that are easy to swap.
constexpr Placed kLayout[] = {
    {Ctl::Title, "Label1", Kind::Label, "平行線と角", 8, 8, 158, 33},
    {Ctl::LineToolButton, "Command5", Kind::Button, "直線", 232, 8, 57, 33},
    {LineColourOption(0), "Option2(0)", Kind::OptionButton, "赤", 296, 8, 33, 17},
    {LineColourOption(3), "Option2(3)", Kind::OptionButton, "黒", 416, 8, 33, 17},
    {SlotBox(0), "Check1(0)", Kind::CheckBox, "1", 296, 24, 25, 17},
    {SlotBox(4), "Check1(4)", Kind::CheckBox, "5", 424, 24, 25, 17},
    {Ctl::MemoButton, "Command3", Kind::Button, "メモ", 464, 8, 57, 33},
    {PenRowLabel(0), "Label4(0)", Kind::Label, "太字", 528, 10, 24, 12},
    {PenRowLabel(1), "Label4(1)", Kind::Label, "細字", 528, 27, 24, 12},
    {PenOption(4), "Option1(4)", Kind::OptionButton, "赤", 560, 8, 57, 17},
    {PenOption(6), "Option1(6)", Kind::OptionButton, "青", 640, 8, 57, 17},
    {PenOption(7), "Option1(7)", Kind::OptionButton, "消しゴム", 680, 8, 81, 17},
    {PenOption(0), "Option1(0)", Kind::OptionButton, "赤", 560, 24, 57, 17},
    {PenOption(1), "Option1(1)", Kind::OptionButton, "緑", 600, 24, 57, 17},
    {PenOption(3), "Option1(3)", Kind::OptionButton, "消しゴム", 680, 24, 81, 17},
    {Ctl::ResetButton, "Command1", Kind::Button, "初期画面", 824, 8, 81, 33},
    {Ctl::GridButton, "Command4", Kind::Button, "方眼", 840, 64, 65, 33},
    {AngleName(0), "Label3(0)", Kind::Label, "∠ａ =", 824, 112, 78, 33},
    {AngleName(2), "Label3(2)", Kind::Label, "∠ｃ =", 824, 272, 77, 33},
    {MeasureLabel(0), "Label5(0)", Kind::Label, "33", 846, 144, 48, 48},
    {MeasureLabel(1), "Label5(1)", Kind::Label, "33", 848, 224, 48, 48},
    {DegreeLabel(1), "Label6(1)", Kind::Label, "°", 896, 224, 17, 17},
    {DegreeLabel(2), "Label6(2)", Kind::Label, "°", 896, 312, 9, 17},
    {Ctl::MeasuresBox, "Check2", Kind::CheckBox, "angle", 832, 368, 65, 25},
    {ConstructionBox(0), "Check4(0)", Kind::CheckBox, "Ｙ", 840, 424, 57, 25},
    {ConstructionBox(2), "Check4(2)", Kind::CheckBox, "Ｔ", 840, 488, 57, 25},
    {Ctl::NonClearBox, "Check3", Kind::CheckBox, "nonClear", 832, 544, 73, 25},
    {Ctl::PrintButton, "Command6", Kind::Button, "印刷", 840, 584, 65, 33},
    {Ctl::ExitButton, "Command2", Kind::Button, "終了", 824, 640, 81, 33},
    {Ctl::Canvas, "gamen", Kind::Canvas, "", 8, 48, 806, 630},
};

TEST(Layout, PlacesSizesAndCaptions) {
  for (const Placed& p : kLayout) {
    const ControlLayout& c = LayoutOf(p.id);
    // The checks below do not stop the loop at a mismatch, so the trace is what tells which row a
    // failure belongs to.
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
  // The empty callback means no behaviour can run, so the states read below are the ones
  // construction gave.
  const Controls fresh([](Ctl) {});
  std::set<std::string_view> names;
  // Walking the ids by cast relies on Ctl values running from 0 to kControlCount - 1 without gaps.
  for (int i = 0; i < kControlCount; ++i) {
    const ControlLayout& c = LayoutOf(static_cast<Ctl>(i));
    const ControlState& live = fresh[static_cast<Ctl>(i)];
    EXPECT_FALSE(c.name.empty());
    // The insert reports false when the name is already in the set, which is how a duplicate shows
    // up.
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
    EXPECT_TRUE(live.visible) << c.name;
    EXPECT_TRUE(live.enabled) << c.name;
    EXPECT_FALSE(live.checked) << c.name;
    EXPECT_FALSE(live.selected) << c.name;
    EXPECT_EQ(live.caption, c.caption) << c.name;
    EXPECT_EQ(live.bold, c.style.bold) << c.name;
    // Controls stay inside the 917 x 687 client area.
    EXPECT_GE(c.left, 0) << c.name;
    // The right edge is left plus width: the degree label of b ends at 896 + 17 = 913, four pixels
    // inside. The canvas reaches down to 48 + 630 = 678 of the 687 allowed.
    EXPECT_LE(c.left + c.width, 917) << c.name;
    EXPECT_LE(c.top + c.height, 687) << c.name;
  }
}

TEST(Layout, TextStylesAndColoursThatCarryMeaning) {
  auto at = [&](Ctl id) -> const ControlLayout& { return LayoutOf(id); };
  const ControlLayout& heading = at(Ctl::Title);
  EXPECT_EQ(heading.style.face, Face::PGothic);
  EXPECT_EQ(heading.style.points, 24);
  EXPECT_TRUE(heading.style.bold);
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ(heading.fore, (Rgb{0, 255, 0}));
  EXPECT_EQ(heading.back, (Rgb{0, 128, 0}));

  for (int i = 0; i < 3; ++i) {
    const ControlLayout& l = at(AngleName(i));
    EXPECT_EQ(l.style.face, Face::Kyokasho);
    EXPECT_TRUE(l.style.bold && l.style.italic);
    EXPECT_EQ(l.style.points, 24);
    EXPECT_TRUE(at(MeasureLabel(i)).alignRight);
    EXPECT_EQ(at(MeasureLabel(i)).style.points, 36);
    // Exact comparison is sound here because 20.25 has an exact binary form.
    EXPECT_EQ(at(DegreeLabel(i)).style.points, 20.25);
  }
  // The rows of c are red, those of a and b dark grey or black.
  EXPECT_EQ(at(AngleName(2)).fore, (Rgb{255, 0, 0}));
  EXPECT_EQ(at(MeasureLabel(2)).fore, (Rgb{255, 0, 0}));
  EXPECT_EQ(at(DegreeLabel(2)).fore, (Rgb{255, 0, 0}));
  EXPECT_EQ(at(AngleName(0)).fore, (Rgb{64, 64, 64}));
  EXPECT_EQ(at(MeasureLabel(1)).fore, (Rgb{0, 0, 0}));

  // The mode buttons start in normal weight; check boxes and options sit on the window green.
  const Controls fresh([](Ctl) {});
  // Weight is read from the live state, not the layout, because that is the copy a running lesson
  // can differ in.
  for (const Ctl c : {Ctl::MemoButton, Ctl::GridButton, Ctl::LineToolButton}) EXPECT_FALSE(fresh[c].bold);
  for (const Ctl c : {PenOption(0), LineColourOption(2), SlotBox(3), Ctl::NonClearBox})
    EXPECT_EQ(at(c).back, (Rgb{192, 255, 192}));
  EXPECT_EQ(at(Ctl::Canvas).back, (Rgb{255, 255, 255}));
}

// An element is identified by the first control of its array and its offset from it, so
// PenOption(7) gives PenThinRed and 7. Controls outside an array must give an empty result, not
// index 0.
TEST(Layout, ArrayElementsKnowTheirIndex) {
  struct Case {
    Ctl c;
    Ctl first;
    int index;
  };
  for (const Case& k : {Case{PenOption(7), Ctl::PenThinRed, 7}, Case{LineColourOption(0), Ctl::LineRed, 0},
                        Case{SlotBox(4), Ctl::Slot1, 4}, Case{ConstructionBox(1), Ctl::ConstructionD, 1}}) {
    const auto e = ElementOf(k.c);
    // Fatal on purpose: the next lines dereference the optional.
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->first, k.first);
    EXPECT_EQ(e->index, k.index);
  }
  EXPECT_FALSE(ElementOf(Ctl::MeasuresBox).has_value());
  EXPECT_FALSE(ElementOf(Ctl::ResetButton).has_value());
}

// --- Control rules ----------------------------------------------------------

class ControlRules : public ::testing::Test {
 protected:
  void SetUp() override { f.Load(); }
  // Needs all nine labels visible and the flag at 1. It is not the opposite of DisplayHidden: a
  // half-shown display fails both, so a label left behind by a toggle is caught.
  bool DisplayShown() const {
    for (int i = 0; i < 3; ++i)
      if (!f.ctl(AngleName(i)).visible || !f.ctl(MeasureLabel(i)).visible || !f.ctl(DegreeLabel(i)).visible)
        return false;
    return f.measuresShown() == 1;
  }
  bool DisplayHidden() const {
    for (int i = 0; i < 3; ++i)
      if (f.ctl(AngleName(i)).visible || f.ctl(MeasureLabel(i)).visible || f.ctl(DegreeLabel(i)).visible) return false;
    return f.measuresShown() == 0;
  }
  // Counts over all controls, not one option group, so a selection left over in the other group
  // raises the result above 1.
  int SelectedCount() const {
    int n = 0;
    for (const ControlState& c : f.controls().States()) n += c.selected;
    return n;
  }
  Lesson f;
};

// The values set are 1, 1, 0, 0: only the first and third are changes, so the click must run
// exactly there.
TEST_F(ControlRules, ACheckBoxSetFromCodeRunsItsClickOnlyWhenTheValueChanges) {
  // Check2's click toggles the display by angleShown: a second run would hide it.
  f.SetChecked(Ctl::MeasuresBox, 1);
  EXPECT_EQ(f.ctl(Ctl::MeasuresBox).checked, 1);
  EXPECT_TRUE(DisplayShown());
  f.SetChecked(Ctl::MeasuresBox, 1);
  EXPECT_TRUE(DisplayShown());
  f.SetChecked(Ctl::MeasuresBox, 0);
  EXPECT_EQ(f.ctl(Ctl::MeasuresBox).checked, 0);
  EXPECT_TRUE(DisplayHidden());
  f.SetChecked(Ctl::MeasuresBox, 0);
  EXPECT_TRUE(DisplayHidden());
}

TEST_F(ControlRules, UncheckingFromCodeABoxThatIsAlreadyUncheckedRunsNothing) {
  // ConstructionBox(0)'s click hides or shows the construction D with its box.
  support::OverlayOf(f).constructionD.visible = true;  // as if shown some other way
  // The box is already 0. Had its click run, it would have hidden the construction that was just
  // forced visible.
  f.SetChecked(ConstructionBox(0), 0);
  EXPECT_TRUE(f.overlay().constructionD.visible);
  // The construction was visible before this change, so the letter D is the better evidence that
  // the click ran.
  f.SetChecked(ConstructionBox(0), 1);
  EXPECT_TRUE(f.overlay().constructionD.visible);
  EXPECT_TRUE(f.overlay().letterD.visible);
  f.SetChecked(ConstructionBox(0), 0);
  EXPECT_FALSE(f.overlay().constructionD.visible);
  EXPECT_FALSE(f.overlay().letterD.visible);
}

TEST_F(ControlRules, AUserClickOnACheckBoxTogglesThenRuns) {
  f.Click(Ctl::MeasuresBox);
  EXPECT_EQ(f.ctl(Ctl::MeasuresBox).checked, 1);
  EXPECT_TRUE(DisplayShown());
  f.Click(Ctl::MeasuresBox);
  EXPECT_EQ(f.ctl(Ctl::MeasuresBox).checked, 0);
  EXPECT_TRUE(DisplayHidden());
  // nonClear has no behaviour of its own: only its value changes.
  const int before = f.ctl(Ctl::NonClearBox).checked;
  f.Click(Ctl::NonClearBox);
  // One minus the old value is the toggled one, whichever state the box started in.
  EXPECT_EQ(f.ctl(Ctl::NonClearBox).checked, 1 - before);
}

TEST_F(ControlRules, SelectingFromCodeDeselectsThePreviousOneOfAllTwelve) {
  const Ctl all[] = {PenOption(0),        PenOption(1),        PenOption(2),        PenOption(3),
                     PenOption(4),        PenOption(5),        PenOption(6),        PenOption(7),
                     LineColourOption(0), LineColourOption(1), LineColourOption(2), LineColourOption(3)};
  // Covers all 144 ordered pairs, within and across the pen and line colour groups. Where both are
  // the same option, selecting it again must leave it selected.
  for (const Ctl from : all) {
    for (const Ctl to : all) {
      f.SelectOption(from);
      f.SelectOption(to);
      ASSERT_EQ(SelectedCount(), 1);
      ASSERT_TRUE(f.ctl(to).selected) << LayoutOf(to).name << " after " << LayoutOf(from).name;
    }
  }
  // And the click of the selected one ran: the pen and line colours follow.
  f.SelectOption(PenOption(0));
  // A line colour takes the selection away from a pen, as both groups share a single selection.
  f.SelectOption(LineColourOption(3));
  EXPECT_FALSE(f.ctl(PenOption(0)).selected);
  f.SelectOption(PenOption(5));
  EXPECT_EQ(f.tools().penColour, 10);
  EXPECT_EQ(f.tools().penWidth, 6);
  // Choosing a line colour sets lineColour to 12 and moves the selection, but the pen colour stays
  // 10 from the step before.
  f.SelectOption(LineColourOption(0));
  EXPECT_EQ(f.tools().lineColour, 12);
  EXPECT_FALSE(f.ctl(PenOption(5)).selected);
  EXPECT_EQ(f.tools().penColour, 10);  // only the clicked one's behaviour ran
}

TEST_F(ControlRules, ADisabledControlTakesNoUserClick) {
  // Guards the premise: after loading, outside memo mode, this pen is disabled.
  ASSERT_FALSE(f.ctl(PenOption(5)).enabled);
  f.Click(PenOption(5));
  // 12 and 3 are the values from loading. Had the click run, they would be 10 and 6, as the
  // selection from code gives for this same option.
  EXPECT_EQ(f.tools().penColour, 12);
  EXPECT_EQ(f.tools().penWidth, 3);
  EXPECT_FALSE(f.ctl(PenOption(5)).selected);
  EXPECT_TRUE(f.ctl(LineColourOption(3)).selected);

  // The same box answers clicks while enabled, so its staying at 0 here comes from the disabling
  // alone.
  support::SetEnabled(f, Ctl::MeasuresBox, false);
  f.Click(Ctl::MeasuresBox);
  EXPECT_EQ(f.ctl(Ctl::MeasuresBox).checked, 0);
  EXPECT_TRUE(DisplayHidden());
}

TEST_F(ControlRules, AnEnabledOptionClickedByTheUserIsSelectedAndRuns) {
  f.Click(Ctl::MemoButton);  // memo mode on: the pens are enabled
  ASSERT_TRUE(f.ctl(PenOption(7)).enabled);
  f.Click(PenOption(7));
  EXPECT_TRUE(f.ctl(PenOption(7)).selected);
  EXPECT_EQ(SelectedCount(), 1);
  // The eraser goes through the same two pen settings as the colours, here 15 and 25, and also
  // brings up its own cursor.
  EXPECT_EQ(f.tools().penColour, 15);
  EXPECT_EQ(f.tools().penWidth, 25);
  EXPECT_TRUE(f.overlay().eraserCursor.visible);
}

TEST_F(ControlRules, ClicksOnLabelsAndTheCanvasDoNothing) {
  f.Click(Ctl::MeasuresBox);
  // Takes a copy of the text, so the later comparison is with the caption as it was before C
  // moved.
  const std::string before = f.ctl(MeasureLabel(0)).caption;
  // Moving C makes the shown caption out of date. A click that measured again would change it, so
  // an unchanged caption shows that nothing ran.
  support::PlaceC(f, 400, f.figure().c.y);  // a figure that would measure differently
  for (const Ctl c : {MeasureLabel(0), AngleName(1), Ctl::Title, Ctl::Canvas}) f.Click(c);
  EXPECT_EQ(f.ctl(MeasureLabel(0)).caption, before);
  EXPECT_TRUE(DisplayShown());
}

}  // namespace
}  // namespace lesson
