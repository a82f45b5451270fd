// The initial screen as start-up and "初期画面" leave it: one table of what
// the user sees and what the next event reads, used by the start-up test and
// by the fuzzer's rules. No test framework here: the fuzzer includes it too.
#pragma once

#include <array>
#include <string>

#include "lesson/lesson.h"

namespace lesson::support {

struct InitialScreen {
  double ax, ay, bx, by, cx;
  float cy;
  std::array<const char*, 3> measures;  // the captions of a, b and c
  int penWidth;
  double parkedX;  // both ends of every free straight-line slot
};

inline constexpr InitialScreen kInitialScreen{600, 150, 500, 500, 300, 350.0f, {" 34", " 37", " 71"}, 3, 1000};

// The first way `f` is not on the initial screen, as a message; empty when it
// is: the vertices, no tool or drag, the measures, the pen, the straight-line
// slots free and parked, the constructions hidden.
inline std::string InitialScreenProblem(const Lesson& f) {
  const InitialScreen& s = kInitialScreen;
  const Figure& g = f.figure();
  if (g.a.x != s.ax || g.a.y != s.ay || g.b.x != s.bx || g.b.y != s.by || g.c.x != s.cx || g.c.y != s.cy)
    return "A, B and C are not where the initial screen puts them";
  const Tools& t = f.tools();
  if (t.mode != Mode::Figure || t.gridOn || t.dragTarget != Vertex::None || t.lineSlot != 0)
    return "a tool, the grid or a drag is on";
  for (int i = 0; i < 3; ++i) {
    if (f.ctl(MeasureLabel(i)).caption != s.measures[static_cast<std::size_t>(i)])
      return "the measures are not 34, 37, 71";
  }
  if (t.penWidth != s.penWidth) return "the pen width is not " + std::to_string(s.penWidth);
  for (int i = 0; i < 5; ++i) {
    const LineObject& l = f.overlay().lineSlots[static_cast<std::size_t>(i)];
    if (f.ctl(SlotBox(i)).checked || l.x1 != s.parkedX || l.x2 != s.parkedX) return "a straight line is left";
  }
  for (int i = 0; i < 3; ++i) {
    if (f.overlay().Construction(i).visible || f.overlay().VertexLetter(3 + i).visible)
      return "a construction is shown";
  }
  return {};
}

}  // namespace lesson::support
