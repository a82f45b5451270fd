// The figure: the vertices A, B and C, the directions of the rays the angles
// are measured between, and the measures in whole degrees. Captions and
// shading are derived from these; nothing is read back from the screen.
#pragma once

#include <array>
#include <string>

#include "controls/overlay.h"
#include "figure/constants.h"

namespace lesson {

struct Measures {
  int a = 0, b = 0, c = 0;  // c = a + b
  friend bool operator==(const Measures&, const Measures&) = default;
};

struct Figure {
  struct VertexPoint {
    double x = 0, y = 0;
  };
  // C's y is single precision: its drag steps are summed in float, and the
  // constructions and the marks are computed from that rounded value.
  struct FloatYPoint {
    double x = 0;
    float y = 0;
  };
  VertexPoint a, b;  // A on ℓ, B on m
  FloatYPoint c;     // C between them

  // Directions in degrees (figure/directions.h): counter-clockwise for the
  // rays from A along ℓ (AL) and towards C (AC), and from C towards A and B;
  // clockwise for angB, the ray from B towards C. A ray whose ends coincide
  // keeps its previous direction. dirCB is single precision, like C's y.
  double dirAL = 0, dirAC = 0, angB = 0, dirCA = 0;
  float dirCB = 0;

  Measures measures;

  // Everything 0 until the initial screen.
  void MoveToStart();
};

// Recomputes the directions and the measures from the vertices. Measures
// round halves up; c is the sum of the measures of a and b.
void MeasureAngles(Figure& f);

// A measure as its label shows it: one blank, then the digits (" 34").
std::string MeasureCaption(int measure);

// Places ℓ, m, the segments AC and CB, the vertex letters, the pictures and
// the arrow heads for the figure as it stands (the initial screen).
void PlaceFigure(const Figure& f, Overlay& overlay);
// The two segments of C follow the vertices (every drag step).
void PlaceSegments(const Figure& f, Overlay& overlay);

// The three constructions through C: D (AC produced to m), E (BC produced to
// ℓ), F (the parallel to ℓ). D has no point with C on ℓ, E none with C on m:
// such a construction is hidden, and its entry in the result is true (the
// caller unchecks its box).
std::array<bool, 3> PlaceConstructions(const Figure& f, Overlay& overlay);

}  // namespace lesson
