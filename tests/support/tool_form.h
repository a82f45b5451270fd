// Small helpers for the tool and interaction tests: a started window, pointer
// gestures, and ways to read the raster and the overlay objects back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "app/form1.h"

namespace lesson::tooltest {

using Path = std::initializer_list<std::pair<double, double>>;

// A left (or other) press at `from`, moves through `path`, release at the last point.
inline void Gesture(Form1& f, double x, double y, Path path, MouseButton button = MouseButton::Left) {
  f.MouseDown(button, x, y);
  double lx = x, ly = y;
  for (const auto& [px, py] : path) {
    f.MouseMove(px, py);
    lx = px;
    ly = py;
  }
  f.MouseUp(button, lx, ly);
}

// Moves the pointer one pixel at a time by (sx, sy), `steps` times, from where it is.
inline void StepPointer(Form1& f, double& x, double& y, double sx, double sy, int steps) {
  for (int i = 0; i < steps; ++i) {
    x += sx;
    y += sy;
    f.MouseMove(x, y);
  }
}

// Pixels of `colour` inside [x0, x1] x [y0, y1], clipped to the raster.
inline int CountColour(const Raster& r, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  int n = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (Raster::Contains(x, y) && r.At(x, y) == colour) ++n;
    }
  }
  return n;
}

// Pixels of `colour` within 35 px (in x and y) of a vertex: where its angle
// mark of radius 30 lies.
inline int AroundVertex(const Raster& r, int x, int y, std::uint8_t colour) {
  return CountColour(r, x - 35, y - 35, x + 35, y + 35, colour);
}
// Any shaded mark of an angle above 15 degrees covers more than this; stray
// outline pixels stay far below it.
constexpr int kMarkShown = 100;

// The rows of column x that hold `colour`, within [y0, y1].
inline std::vector<int> RowsOf(const Raster& r, int x, int y0, int y1, std::uint8_t colour) {
  std::vector<int> rows;
  for (int y = y0; y <= y1; ++y) {
    if (r.At(x, y) == colour) rows.push_back(y);
  }
  return rows;
}

inline std::vector<int> Range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

struct Ends {
  double x1, y1, x2, y2;
  friend bool operator==(const Ends&, const Ends&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Ends& e) {
    return os << "(" << e.x1 << ", " << e.y1 << ")-(" << e.x2 << ", " << e.y2 << ")";
  }
};
inline Ends EndsOf(const LineObject& l) { return {l.x1, l.y1, l.x2, l.y2}; }

// Which of the twelve option buttons are selected, as controls.
inline std::vector<Ctl> SelectedOptions(const Form1& f) {
  std::vector<Ctl> v;
  for (int i = 0; i < 8; ++i) {
    if (f.ctl(Option1(i)).selected) v.push_back(Option1(i));
  }
  for (int i = 0; i < 4; ++i) {
    if (f.ctl(Option2(i)).selected) v.push_back(Option2(i));
  }
  return v;
}

inline std::vector<bool> Enabled(const Form1& f, Ctl (*element)(int), int count) {
  std::vector<bool> v;
  for (int i = 0; i < count; ++i) v.push_back(f.ctl(element(i)).enabled);
  return v;
}

// A window after start-up, as the user first sees it.
class StartedForm : public ::testing::Test {
 protected:
  void SetUp() override { form.Load(); }
  Form1 form;
};

}  // namespace lesson::tooltest
