// The core's foundation tests look at a Form1 the way the shell does: every
// member it shows (state, controls, overlay objects, drawing state) written
// out as text, so two windows can be compared whole, and the raster apart.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

#include "app/form1.h"

namespace lesson::formtest {

// Turns a window's state into one block of text and drives it with simulated drags, so a test can
// take the text before and after an action and compare the two strings. Observable walks the form
// in a fixed order and sends coordinates through Real, colours through Colour, and line and label
// objects through the two Dump overloads. It takes the form as const, while Drag feeds it pointer
// events in press, move, release order.
inline std::string Real(double v) {
  char buf[40];
  // Seventeen significant digits are enough to tell any two different doubles apart, so a tiny
  // drift in a coordinate still changes the text; 0.1 comes out as 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

inline std::string Colour(Rgb c) {
  return std::to_string(c.r) + "/" + std::to_string(c.g) + "/" + std::to_string(c.b);
}

// A hidden line is written with its full geometry too, so moving it while hidden still makes two
// dumps differ.
inline void Dump(std::ostream& o, const char* name, const LineObject& l) {
  o << name << " " << Real(l.x1) << "," << Real(l.y1) << "-" << Real(l.x2) << "," << Real(l.y2) << " "
    << Colour(l.color) << " w" << l.width << (l.visible ? " shown" : " hidden") << "\n";
}

inline void Dump(std::ostream& o, const char* name, const LabelObject& l) {
  o << name << " '" << l.caption << "' " << Real(l.left) << "," << Real(l.top) << (l.visible ? " shown" : " hidden")
    << " " << Colour(l.fore) << (l.opaque ? " opaque" : "") << "\n";
}

// Everything a user can see or that a later event reads, except the raster.
inline std::string Observable(const Form1& f) {
  std::ostringstream o;
  o << "title " << f.caption << "\n";
  o << "A " << Real(f.ax) << "," << Real(f.ay) << " B " << Real(f.bx) << "," << Real(f.by) << " C " << Real(f.cx)
    << "," << Real(f.cy) << "\n";
  o << "dirs " << Real(f.dirAL) << " " << Real(f.dirAC) << " " << Real(f.angB) << " " << Real(f.dirCA) << " "
    << Real(f.dirCB) << "\n";
  o << "slot " << f.lineSlot << " memo " << f.memoMode << " penDown " << f.penDown << " line " << f.lineMode
    << " drawing " << f.lineDrawing << " drag " << f.dragTarget << " pen " << f.penColor << " lineColor "
    << f.lineColor << " grid " << f.gridOn << " angleShown " << f.angleShown << " last " << Real(f.lastX) << ","
    << Real(f.lastY) << "\n";
  // Controls appear in container order, so reordering them changes the text even if no control
  // changed.
  for (const Control& c : f.controls) {
    o << c.name << " '" << c.caption << "' " << c.left << "," << c.top << " " << c.width << "x" << c.height
      << (c.enabled ? " enabled" : " disabled") << (c.visible ? " shown" : " hidden") << " value " << c.value
      << (c.selected ? " selected" : "") << (c.bold ? " bold" : "") << "\n";
  }
  o << "pen width " << f.gamen.PenWidth() << (f.gamen.FillSolid() ? " solid " : " transparent ")
    << f.gamen.FillColor() << (f.gamen.raster.HasBackground() ? " background" : "") << "\n";
  const char* const l1[] = {"Line1(0)", "Line1(1)", "Line1(2)", "Line1(3)"};
  for (int i = 0; i < 4; ++i) Dump(o, l1[i], f.Line1[i]);
  // The temporary string behind c_str() lives until the whole Dump call ends, so the name stays
  // valid while it is written.
  for (std::size_t i = 0; i < f.Line2.size(); ++i) Dump(o, ("Line2(" + std::to_string(i) + ")").c_str(), f.Line2[i]);
  for (std::size_t i = 0; i < f.Line3.size(); ++i) Dump(o, ("Line3(" + std::to_string(i) + ")").c_str(), f.Line3[i]);
  // The bounds from here to Label8 are literals, unlike those of Line2 and Line3: an element added
  // to one of these arrays stays out of the text until its bound is raised.
  for (int i = 0; i < 5; ++i) Dump(o, ("Line4(" + std::to_string(i) + ")").c_str(), f.Line4[i]);
  for (int i = 0; i < 3; ++i) Dump(o, ("Line5(" + std::to_string(i) + ")").c_str(), f.Line5[i]);
  for (int i = 0; i < 4; ++i) Dump(o, ("Line6(" + std::to_string(i) + ")").c_str(), f.Line6[i]);
  for (int i = 0; i < 6; ++i) Dump(o, ("Label2(" + std::to_string(i) + ")").c_str(), f.Label2[i]);
  for (int i = 0; i < 3; ++i) Dump(o, ("Label8(" + std::to_string(i) + ")").c_str(), f.Label8[i]);
  Dump(o, "Label7", f.Label7);
  o << "Picture1 " << Real(f.Picture1.left) << "," << Real(f.Picture1.top) << " Picture2 " << Real(f.Picture2.left)
    << "," << Real(f.Picture2.top) << "\n";
  o << "Shape1 " << Real(f.Shape1.left) << "," << Real(f.Shape1.top) << " " << Real(f.Shape1.width) << "x"
    << Real(f.Shape1.height) << (f.Shape1.visible ? " shown" : " hidden") << "\n";
  return o.str();
}

// A drag with the real pointer API: press at `from`, one move per step, release.
inline void Drag(Form1& f, double fromX, double fromY, double toX, double toY, int steps = 10) {
  f.MouseDown(MouseButton::Left, fromX, fromY);
  // Counting starts at 1 because the press already stands at the start: from 300 to 400 in 10
  // steps the moves go to 310, 320 and so on up to 400. With zero steps the loop is skipped,
  // leaving a press and a release.
  for (int i = 1; i <= steps; ++i)
    f.MouseMove(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
  f.MouseUp(MouseButton::Left, toX, toY);
}

}  // namespace lesson::formtest
