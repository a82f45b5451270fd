// The core's tests' one way past the lesson's operations: states that no
// short sequence of events gives, arranged directly. Each helper says what
// it arranges; everything else a test does goes through the lesson's own
// operations (Click, Press, Move, Release, TakeChanges …).
#pragma once

#include <string>

#include "lesson/lesson.h"

namespace lesson {

struct TestArrangement {
  static Figure& FigureOf(Lesson& l) { return l.figure_; }
  // Settled first: a stroke goes onto the raster as the window shows it.
  static Canvas& CanvasOf(Lesson& l) {
    l.Settle();
    return l.canvas_;
  }
  // Anything may be written through it, now or later: the change record
  // compares every object from now on.
  static Overlay& OverlayOf(Lesson& l) {
    l.overlayOpened_ = true;
    return l.overlay_;
  }
  static Tools& ToolsOf(Lesson& l) { return l.tools_; }
  // Write through it at once: the record compares the control at the next
  // TakeChanges only.
  static ControlState& ControlOf(Lesson& l, Ctl c) { return l.controls_[c]; }
};

namespace support {

// A, B and C put where they are wanted, with nothing measured, drawn or
// placed: what MeasureAngles, DrawAngleMarks and the rest then make of them.
inline void PlaceVertices(Lesson& f, double ax, double ay, double bx, double by, double cx, float cy) {
  Figure& g = TestArrangement::FigureOf(f);
  g.a = {ax, ay};
  g.b = {bx, by};
  g.c = {cx, cy};
}
inline void PlaceC(Lesson& f, double cx, float cy) { TestArrangement::FigureOf(f).c = {cx, cy}; }

// A measure made stale on purpose (0: a, 1: b, 2: c), to see who measures again.
inline void SetStaleMeasure(Lesson& f, int which, int value) {
  Measures& m = TestArrangement::FigureOf(f).measures;
  (which == 0 ? m.a : which == 1 ? m.b : m.c) = value;
}

// The canvas, to put strokes on the raster as a pen would (or clear it, or
// take it as the background picture as a print does) without the events;
// what a drag step deferred is painted first.
inline Canvas& CanvasOf(Lesson& f) { return TestArrangement::CanvasOf(f); }

// The width the memo pen would paint with, set without choosing a pen.
inline void SetPenWidth(Lesson& f, int width) { TestArrangement::ToolsOf(f).penWidth = width; }

// A control's enabled state set as no behaviour sets it.
inline void SetEnabled(Lesson& f, Ctl c, bool enabled) { TestArrangement::ControlOf(f, c).enabled = enabled; }

// The overlay, to show, hide or move an object as no behaviour does.
inline Overlay& OverlayOf(Lesson& f) { return TestArrangement::OverlayOf(f); }

// The name label's caption, as a print would set it, without printing.
inline void SetNameCaption(Lesson& f, const std::string& caption) {
  TestArrangement::OverlayOf(f).nameLabel.caption = caption;
}

}  // namespace support
}  // namespace lesson
