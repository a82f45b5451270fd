// The drawing area by keys: a choice and its steps do exactly what a mouse
// drag of that vertex by the same steps does, pixel for pixel, and what the
// keys did is told in words once they rest.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "lesson/lesson.h"
#include "lesson/texts.h"
#include "support/lesson_helpers.h"

namespace lesson {
namespace {

using Key = Lesson::Key;
using support::Observable;

// The defaults make {Key::Up} a single step of one pixel. With large set, the step is ten pixels.
struct Step {
  Key key;
  bool large = false;
  int times = 1;
};

struct Case {
  const char* name;
  // May be null, in which case the lesson is used just as Load leaves it.
  std::function<void(Lesson&)> setUp;
  Key choose;
  std::vector<Step> steps;
  int refused;  // steps that leave the vertex where it was: each limit the case means to reach
};

// What the user sees of a lesson but the drag target, which the keys hold
// only for the length of a step.
std::string Seen(const Lesson& f) { return std::regex_replace(Observable(f), std::regex(" drag \\d"), ""); }

void Check(Lesson& f, Ctl box) { f.Click(box); }

// The refused counts follow from the steps. For A, thirteen tens lead from 600 to 730 and nine of
// the eleven ones to 739, so two are refused. Up and Down add two more, as A moves only sideways,
// and the left limit gives the rest of the seven.
const Case kCases[] = {
    {"C by ones and tens",
     nullptr,
     Key::C,
     {{Key::Right, false, 3}, {Key::Down, false, 2}, {Key::Left, true}, {Key::Up}, {Key::Up, true, 2}},
     0},
    {"A into both limits",
     nullptr,
     Key::A,
     {{Key::Right, true, 13},
      {Key::Right, false, 11},
      {Key::Left},
      {Key::Left, true, 66},
      {Key::Left, false, 9},
      {Key::Right},
      {Key::Up},
      {Key::Down, true}},
     7},
    {"B into both limits, a ten refused whole",
     nullptr,
     Key::B,
     {{Key::Left, true, 41},
      {Key::Left, false, 8},
      {Key::Left, true},
      {Key::Right, true, 66},
      {Key::Right, false, 5},
      {Key::Right, true},
      {Key::Right, false, 5}},
     6},
    {"C onto l and m and to its x limits with Y, K and T",
     [](Lesson& f) {
       // With all three constructions on, their lines have to be redrawn alike at each step,
       // whether it came from a key or from the mouse.
       for (int i = 0; i < 3; ++i) Check(f, ConstructionBox(i));
     },
     Key::C,
     {{Key::Up, true, 20},
      {Key::Up},
      {Key::Down},
      {Key::Down, true, 34},
      {Key::Down, false, 10},
      {Key::Up, true, 2},
      {Key::Left, true, 24},
      {Key::Left, false, 10},
      {Key::Right, true, 68}},
     5},
    {"C with nonClear over a memo stroke",
     [](Lesson& f) {
       f.Click(Ctl::MemoButton);
       support::Gesture(f, 200, 250, {{260, 270}, {320, 330}});
       // The second click leaves memo mode again. Inside it the keys change nothing, so no step of
       // this case would move C.
       f.Click(Ctl::MemoButton);
       Check(f, Ctl::NonClearBox);
       Check(f, Ctl::MeasuresBox);
     },
     Key::C,
     {{Key::Right, false, 4}, {Key::Down, true, 3}, {Key::Left, true, 2}},
     0},
};

TEST(Keys, EachStepIsTheMouseDragStepOfTheSameVertex) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Lesson keys, mouse;
    for (Lesson* f : {&keys, &mouse}) {
      f->Load();
      if (c.setUp) c.setUp(*f);
    }
    keys.KeyPressed(c.choose, false);
    // For C this refers to B and goes unused, since x and y are then read from c.
    const auto& v = c.choose == Key::A ? mouse.figure().a : mouse.figure().b;
    double x = c.choose == Key::C ? mouse.figure().c.x : v.x;
    double y = c.choose == Key::C ? mouse.figure().c.y : v.y;
    mouse.Press(MouseButton::Left, x, y);
    // This relies on the numbering of two enums: a vertex must stand one place higher in Vertex
    // than its key does in Key.
    ASSERT_EQ(static_cast<int>(mouse.tools().dragTarget), static_cast<int>(c.choose) + 1);
    int n = 0, refused = 0;
    for (const Step& s : c.steps) {
      const double d = s.large ? 10 : 1;
      for (int i = 0; i < s.times; ++i, ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        keys.KeyPressed(s.key, s.large);
        // The mouse has not made this step yet.
        refused += keys.figure().a.x == mouse.figure().a.x && keys.figure().b.x == mouse.figure().b.x &&
                   keys.figure().c.x == mouse.figure().c.x && keys.figure().c.y == mouse.figure().c.y;
        // x and y follow the pointer, not the vertex, and go on even when a step is refused. In
        // the case of A the pointer reaches 741 while the vertex stays at 739, so a drag must work
        // by differences for both lessons to agree.
        x += s.key == Key::Left ? -d : s.key == Key::Right ? d : 0;
        y += s.key == Key::Up ? -d : s.key == Key::Down ? d : 0;
        mouse.Move(x, y);
        ASSERT_EQ(support::Frame(keys).Pixels(), support::Frame(mouse).Pixels());
        // The mouse holds its drag target between moves and the keys do not, so the target is
        // taken out of the text here. After Escape and Release the full texts must match.
        ASSERT_EQ(Seen(keys), Seen(mouse));
        const RingObject& ring = keys.overlay().choiceRing;
        ASSERT_TRUE(ring.visible);
        const double vx = c.choose == Key::A   ? keys.figure().a.x
                          : c.choose == Key::B ? keys.figure().b.x
                                               : keys.figure().c.x;
        ASSERT_EQ(ring.x, vx);
      }
    }
    EXPECT_EQ(refused, c.refused);
    keys.KeyPressed(Key::Escape, false);
    mouse.Release(MouseButton::Left, x, y);
    EXPECT_EQ(Observable(keys), Observable(mouse));
    EXPECT_EQ(support::Frame(keys).Pixels(), support::Frame(mouse).Pixels());
    EXPECT_FALSE(keys.overlay().choiceRing.visible);
  }
}

class KeysAndMouse : public support::StartedLesson {};

// A press ends the keys' choice; a key ends the mouse's drag; a hover
// between key steps drags nothing.
TEST_F(KeysAndMouse, NeverHoldAGestureAtOnce) {
  form.KeyPressed(Key::C, false);
  form.Move(500, 200);
  form.Move(520, 230);
  EXPECT_EQ(form.figure().c.x, 300);
  form.KeyPressed(Key::Right, false);
  // The step counts from the vertex, 300 + 1, and not from the hover position at 520.
  EXPECT_EQ(form.figure().c.x, 301);

  form.PointerPress(MouseButton::Left, 700, 600);  // far from every vertex
  EXPECT_FALSE(form.overlay().choiceRing.visible);
  form.KeyPressed(Key::Right, false);
  EXPECT_EQ(form.figure().c.x, 301);
  form.PointerRelease(MouseButton::Left, 700, 600);

  form.PointerPress(MouseButton::Left, 600, 150);  // A
  form.PointerMove(kLeftBit, 590, 150);
  EXPECT_EQ(form.figure().a.x, 590);
  form.KeyPressed(Key::B, false);
  // The left button is still reported as held, yet A must stay at 590, because choosing B ended
  // its drag.
  form.PointerMove(kLeftBit, 580, 150);
  EXPECT_EQ(form.figure().a.x, 590) << "the drag of A went on after a key";
  form.KeyPressed(Key::Left, false);
  EXPECT_EQ(form.figure().b.x, 499);
  EXPECT_EQ(form.figure().a.x, 590);
}

TEST_F(KeysAndMouse, ClickingAControlLetsTheVertexGo) {
  form.KeyPressed(Key::A, false);
  form.KeyPressed(Key::Left, false);
  form.Click(Ctl::ResetButton);
  EXPECT_FALSE(form.overlay().choiceRing.visible);
  form.KeyPressed(Key::Left, false);
  // The reset brought A back from 599 to 600. The key after it finds no chosen vertex and must not
  // move A to 599.
  EXPECT_EQ(form.figure().a.x, 600);
  EXPECT_EQ(form.KeysRested(), kKeyNoChoice);
}

TEST_F(KeysAndMouse, InMemoAndLineModeKeysChangeNothingAndSaySo) {
  for (const Ctl mode : {Ctl::MemoButton, Ctl::LineToolButton}) {
    form.Click(mode);
    const std::string before = Observable(form);
    const std::vector<std::uint8_t> pixels = form.raster().Pixels();
    for (const Key k : {Key::A, Key::B, Key::C, Key::Left, Key::Right, Key::Up, Key::Down, Key::Escape}) {
      form.KeyPressed(k, false);
      form.KeyPressed(k, true);
    }
    EXPECT_EQ(Observable(form), before);
    EXPECT_EQ(form.raster().Pixels(), pixels);
    EXPECT_FALSE(form.overlay().choiceRing.visible);
    EXPECT_EQ(form.KeysRested(), mode == Ctl::MemoButton ? kKeyMemoMode : kKeyLineMode);
    // A second click on the same button leaves the mode, so the next round starts from the plain
    // screen.
    form.Click(mode);
  }
}

TEST_F(KeysAndMouse, TheFocusLeavingLetsTheVertexGo) {
  form.KeyPressed(Key::B, false);
  form.EndKeyChoice();
  EXPECT_FALSE(form.overlay().choiceRing.visible);
  form.KeyPressed(Key::Right, false);
  EXPECT_EQ(form.figure().b.x, 500);
}

// What a screen reader hears once the keys rest: the vertex and its place,
// and the measures only while they are shown.
TEST_F(KeysAndMouse, TheRestIsToldInWordsWithTheMeasuresOnlyWhenShown) {
  EXPECT_EQ(form.KeysRested(), "");
  form.KeyPressed(Key::C, false);
  EXPECT_EQ(form.KeysRested(), "点Ｃを選びました。矢印キーで動かします。左から300、上から350。");
  // Asking takes the message away, so a second call without a new key gives an empty text.
  EXPECT_EQ(form.KeysRested(), "") << "told twice";
  for (int i = 0; i < 5; ++i) form.KeyPressed(Key::Right, true);
  EXPECT_EQ(form.KeysRested(), "点Ｃを動かしました。左から350、上から350。");

  form.Click(Ctl::MeasuresBox);
  // The click on the box has let C go, so it must be chosen again before a step can move it.
  form.KeyPressed(Key::C, false);
  form.KeyPressed(Key::Up, true);
  const std::string told = form.KeysRested();
  const auto m = [&](int i) {
    std::string s = form.ctl(MeasureLabel(i)).caption;
    // Drops the blanks that pad the caption, so " 34" becomes "34". The caption needs at least one
    // other character, or substr would throw.
    return s.substr(s.find_first_not_of(' '));
  };
  EXPECT_EQ(told,
            "点Ｃを動かしました。左から350、上から340。∠ａ " + m(0) + "度、∠ｂ " + m(1) + "度、∠ｃ " + m(2) + "度。");
  // With C at (350, 340) the angles at A and B are about 37.2 and 46.8 degrees, so the one at C is
  // about 84. A message that still said 71 would be using old measures.
  EXPECT_NE(m(2), "71");

  form.KeyPressed(Key::A, false);
  form.KeysRested();
  // Thirteen tens reach 730. The fourteenth would give 740 and is refused whole, not shortened, so
  // nine single steps are needed to get to 739.
  for (int i = 0; i < 14; ++i) form.KeyPressed(Key::Right, true);  // 740 and beyond: refused
  for (int i = 0; i < 9; ++i) form.KeyPressed(Key::Right, false);
  // Takes away the message about the steps so far, so the next one tells only of the single
  // refused step.
  form.KeysRested();
  form.KeyPressed(Key::Right, false);
  EXPECT_EQ(form.KeysRested(), "点Ａは、その向きにはもう動きません。左から739。");
  form.KeyPressed(Key::Escape, false);
  EXPECT_EQ(form.KeysRested(), "点Ａを離しました。");
}

}  // namespace
}  // namespace lesson
