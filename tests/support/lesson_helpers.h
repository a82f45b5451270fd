// Helpers shared by the core's tests: a started lesson, pointer gestures, the
// lesson's observable state as text (so two lessons can be compared whole),
// and small ways to read the raster and the overlay objects back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "lesson/lesson.h"
#include "support/raster_helpers.h"

namespace lesson::support {

inline std::string Real(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

inline std::string Colour(Rgb c) { return std::to_string(c.r) + "/" + std::to_string(c.g) + "/" + std::to_string(c.b); }

inline void Dump(std::ostream& o, const char* name, const LineObject& l) {
  o << name << " " << Real(l.x1) << "," << Real(l.y1) << "-" << Real(l.x2) << "," << Real(l.y2) << " "
    << Colour(l.color) << " w" << l.width << (l.visible ? " shown" : " hidden") << "\n";
}

inline void Dump(std::ostream& o, const char* name, const LabelObject& l) {
  o << name << " '" << l.caption << "' " << Real(l.left) << "," << Real(l.top) << (l.visible ? " shown" : " hidden")
    << " " << Colour(l.fore) << (l.opaque ? " opaque" : "") << "\n";
}

// An overlay object's name for messages: "VertexLetter 3".
inline std::string Name(OverlayId id) {
  static constexpr const char* kKinds[] = {"lineL",        "lineM",        "segmentAC",    "segmentCB",
                                           "GridRow",      "GridColumn",   "LineSlot",     "Construction",
                                           "ParallelMark", "VertexLetter", "MarkLetter",   "nameLabel",
                                           "pictureL",     "pictureM",     "eraserCursor", "choiceRing"};
  return std::string(kKinds[static_cast<int>(id.kind)]) + " " + std::to_string(id.index);
}

// Everything a user can see or that a later event reads, except the raster.
inline std::string Observable(const Lesson& f) {
  std::ostringstream o;
  o << "title " << f.title() << "\n";
  o << "A " << Real(f.figure().a.x) << "," << Real(f.figure().a.y) << " B " << Real(f.figure().b.x) << ","
    << Real(f.figure().b.y) << " C " << Real(f.figure().c.x) << "," << Real(f.figure().c.y) << "\n";
  o << "dirs " << Real(f.figure().dirAL) << " " << Real(f.figure().dirAC) << " " << Real(f.figure().angB) << " "
    << Real(f.figure().dirCA) << " " << Real(f.figure().dirCB) << "\n";
  o << "slot " << f.tools().lineSlot << " mode " << static_cast<int>(f.tools().mode) << " penDown " << f.tools().penDown
    << " drawing " << f.tools().lineDrawing << " drag " << static_cast<int>(f.tools().dragTarget) << " pen "
    << int(f.tools().penColour) << " lineColor " << int(f.tools().lineColour) << " grid " << f.tools().gridOn
    << " angleShown " << f.measuresShown() << " last " << Real(f.pointer().x) << "," << Real(f.pointer().y) << "\n";
  for (int i = 0; i < kControlCount; ++i) {
    const ControlLayout& s = LayoutOf(static_cast<Ctl>(i));
    const ControlState& c = f.ctl(static_cast<Ctl>(i));
    o << s.name << " '" << c.caption << "' " << s.left << "," << s.top << " " << s.width << "x" << s.height
      << (c.enabled ? " enabled" : " disabled") << (c.visible ? " shown" : " hidden") << " value " << c.checked
      << (c.selected ? " selected" : "") << (c.bold ? " bold" : "") << "\n";
  }
  o << "pen width " << f.tools().penWidth << (f.raster().HasBackground() ? " background" : "") << "\n";
  f.overlay().ForEachLine([&](OverlayId id, const LineObject& l) { Dump(o, Name(id).c_str(), l); });
  f.overlay().ForEachLabel([&](OverlayId id, const LabelObject& l) { Dump(o, Name(id).c_str(), l); });
  o << "pictureL " << Real(f.overlay().pictureL.left) << "," << Real(f.overlay().pictureL.top) << " pictureM "
    << Real(f.overlay().pictureM.left) << "," << Real(f.overlay().pictureM.top) << "\n";
  o << "eraserCursor " << Real(f.overlay().eraserCursor.left) << "," << Real(f.overlay().eraserCursor.top) << " "
    << Real(f.overlay().eraserCursor.width) << "x" << Real(f.overlay().eraserCursor.height)
    << (f.overlay().eraserCursor.visible ? " shown" : " hidden") << "\n";
  return o.str();
}

// The raster as the window's next frame shows it: asking for the frame
// paints what a drag step deferred.
inline const Raster& Frame(Lesson& f) {
  f.TakeChanges();
  return f.raster();
}

using Path = std::initializer_list<std::pair<double, double>>;

// A press at (x, y), moves through `path`, release at the last point.
template <class Points>
void Gesture(Lesson& f, double x, double y, const Points& path, MouseButton button = MouseButton::Left) {
  f.Press(button, x, y);
  double lx = x, ly = y;
  for (const auto& [px, py] : path) {
    f.Move(px, py);
    lx = px;
    ly = py;
  }
  f.Release(button, lx, ly);
}
inline void Gesture(Lesson& f, double x, double y, Path path, MouseButton button = MouseButton::Left) {
  Gesture<Path>(f, x, y, path, button);
}

// A left drag from `from` to `to` in `steps` equal moves: a gesture along the straight path.
inline void Drag(Lesson& f, double fromX, double fromY, double toX, double toY, int steps = 10) {
  std::vector<std::pair<double, double>> path;
  for (int i = 1; i <= steps; ++i)
    path.emplace_back(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
  Gesture(f, fromX, fromY, path);
}

// Moves the pointer one pixel at a time by (sx, sy), `steps` times, from where it is.
inline void StepPointer(Lesson& f, double& x, double& y, double sx, double sy, int steps) {
  for (int i = 0; i < steps; ++i) {
    x += sx;
    y += sy;
    f.Move(x, y);
  }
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
inline std::vector<Ctl> SelectedOptions(const Lesson& f) {
  std::vector<Ctl> v;
  for (int i = 0; i < 8; ++i) {
    if (f.ctl(PenOption(i)).selected) v.push_back(PenOption(i));
  }
  for (int i = 0; i < 4; ++i) {
    if (f.ctl(LineColourOption(i)).selected) v.push_back(LineColourOption(i));
  }
  return v;
}

inline std::vector<bool> Enabled(const Lesson& f, Ctl (*element)(int), int count) {
  std::vector<bool> v;
  for (int i = 0; i < count; ++i) v.push_back(f.ctl(element(i)).enabled);
  return v;
}

// A window after start-up, as the user first sees it.
class StartedLesson : public ::testing::Test {
 protected:
  void SetUp() override { form.Load(); }
  Lesson form;
};

}  // namespace lesson::support
