// The figure: the vertices A, B and C, the directions of the rays the angles
// are measured between, and the measures in whole degrees. Captions and
// shading are derived from these; nothing is read back from the screen.
#pragma once

#include <optional>
#include <string>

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

// The constructions through C: D is AC produced beyond C to m, E is BC
// produced beyond C to ℓ, F the parallel to ℓ through C. Where D and E reach
// their line: none for D with C level with A (on ℓ), none for E with C level
// with B (on m), as the line then never gets there.
struct ConstructionEnds {
  std::optional<double> dX, eX;
};
ConstructionEnds ConstructionPoints(const Figure& f);

}  // namespace lesson
