#include "figure/marks.h"

#include <array>

#include "figure/directions.h"
#include "figure/sector_fill.h"
#include "raster/palette.h"

namespace lesson {

namespace {

enum class SeedRule {
  AlongBisector,  // kSeedDistance out along the bisector
  FixedNearB,     // 28 px left of the vertex and a pixel above it
};
enum class LetterRule {
  WhenMarked,  // shown and placed only when the measure is marked
  Always,      // always placed; its visibility is left alone
};

struct Segment {
  Point from, to;  // as painted: the black and the white pass paint the same pixels
};

struct AngleMark {
  Point vertex;
  std::array<Segment, 2> sides;
  Sector sector;  // from its start side counter-clockwise to its end side
  double bisector;
  SeedRule seed;
  std::uint8_t colour;
  LetterRule letter;
  bool marked;
};

// The three angles as the figure stands.
std::array<AngleMark, 3> MarkTable(const Figure& f) {
  const Point a{f.a.x, f.a.y}, b{f.b.x, f.b.y}, c{f.c.x, f.c.y};
  const Point onL{fig::kReferenceX, fig::kLineLY}, onM{fig::kReferenceX, fig::kLineMY};
  // a: at A, from the side along ℓ counter-clockwise to AC.
  const double thetaA = f.dirAL < f.dirAC ? (f.dirAL + f.dirAC) / 2 : (f.dirAL + f.dirAC) / 2 + 180;
  // b: at B, from BC counter-clockwise to the side along m.
  const double thetaB = (360 - f.angB) / 2;
  // c: at C, from CB counter-clockwise to CA, whatever its measure; this is
  // the reflex side when C lies right of A and B.
  const double thetaC = f.dirCA > f.dirCB ? (f.dirCA + f.dirCB) / 2 : (f.dirCA + f.dirCB) / 2 + 180;
  return {{
      {a,
       {{{a, onL}, {c, a}}},
       {a, onL, c},
       thetaA,
       SeedRule::AlongBisector,
       kBlue,
       LetterRule::WhenMarked,
       Marked(f.measures.a)},
      {b,
       {{{onM, b}, {b, c}}},
       {b, c, onM},
       thetaB,
       SeedRule::FixedNearB,
       kBlue,
       LetterRule::WhenMarked,
       Marked(f.measures.b)},
      {c, {{{b, c}, {c, a}}}, {c, b, a}, thetaC, SeedRule::AlongBisector, kRed, LetterRule::Always, true},
  }};
}

Point Seed(const AngleMark& m) {
  if (m.seed == SeedRule::FixedNearB) return {m.vertex.x - 28, m.vertex.y - 1};
  return AlongDirection(m.vertex.x, m.vertex.y, fig::kSeedDistance, m.bisector);
}

}  // namespace

bool Marked(int measure) { return 1 < measure && measure <= 180; }

void PaintMarks(Canvas& canvas, const Figure& f) {
  for (const AngleMark& m : MarkTable(f)) {
    for (const Segment& s : m.sides) canvas.Segment(s.from.x, s.from.y, s.to.x, s.to.y, {kBlack, 1});
    canvas.Circle(m.vertex.x, m.vertex.y, fig::kMarkRadius, {kBlack, 1});
    if (m.marked) FillSector(canvas, m.sector, Seed(m), m.bisector, m.colour);
    canvas.Circle(m.vertex.x, m.vertex.y, fig::kMarkRadius, {kWhite, 1});
    for (const Segment& s : m.sides) canvas.Segment(s.from.x, s.from.y, s.to.x, s.to.y, {kWhite, 1});
  }
}

std::array<MarkLetterPlace, 3> MarkLetterPlaces(const Figure& f) {
  const std::array<AngleMark, 3> table = MarkTable(f);
  std::array<MarkLetterPlace, 3> places{};
  for (std::size_t i = 0; i < 3; ++i) {
    const AngleMark& m = table[i];
    MarkLetterPlace& place = places[i];
    if (m.letter == LetterRule::WhenMarked) {
      place.shown = m.marked;
      if (!m.marked) continue;
    }
    const Point p = AlongDirection(m.vertex.x, m.vertex.y, fig::kLetterDistance, m.bisector);
    place.at = Point{p.x - fig::kMarkLetterHalfWidth, p.y - fig::kMarkLetterHalfHeight};
  }
  return places;
}

}  // namespace lesson
