// Where the figure's overlay objects stand, from the vertices.
#include "tools/placement.h"

#include "figure/marks.h"

namespace lesson {

void PlaceSegments(const Figure& f, Overlay& o) {
  o.segmentAC.x1 = f.a.x, o.segmentAC.y1 = f.a.y, o.segmentAC.x2 = f.c.x, o.segmentAC.y2 = f.c.y;
  o.segmentCB.x1 = f.c.x, o.segmentCB.y1 = f.c.y, o.segmentCB.x2 = f.b.x, o.segmentCB.y2 = f.b.y;
}

void PlaceFigure(const Figure& f, Overlay& o) {
  using namespace fig;
  o.lineL.x1 = kLinesLeft, o.lineL.y1 = kLineLY, o.lineL.x2 = kLinesRight, o.lineL.y2 = kLineLY;
  o.lineM.x1 = kLinesLeft, o.lineM.y1 = kLineMY, o.lineM.x2 = kLinesRight, o.lineM.y2 = kLineMY;
  PlaceSegments(f, o);

  o.letterA.left = f.a.x - kLetterLeftOfVertex;
  o.letterA.top = f.a.y - kLetterAboveL;
  o.letterE.top = f.a.y - kLetterAboveL;
  o.letterB.left = f.b.x - kLetterLeftOfVertex;
  o.letterB.top = f.b.y + kLetterBelowM;
  o.letterD.top = f.b.y + kLetterBelowM;
  o.letterC.left = f.c.x - kLetterCLeft;
  o.letterF.left = kLetterFX;
  // In single precision, as C's y.
  o.letterC.top = f.c.y - static_cast<float>(kLetterCUp);
  o.letterF.top = f.c.y - static_cast<float>(kLetterFUp);
  o.letterD.visible = false;
  o.letterE.visible = false;
  o.letterF.visible = false;

  o.pictureL.left = kPictureX;
  o.pictureL.top = kPictureLTop;
  o.pictureM.left = kPictureX;
  o.pictureM.top = kPictureMTop;

  const double ys[] = {kLineLY, kLineLY, kLineMY, kLineMY};
  const double spread[] = {-kArrowHalfSpread, kArrowHalfSpread, -kArrowHalfSpread, kArrowHalfSpread};
  for (int i = 0; i < 4; ++i) {
    LineObject& l = o.parallelMarks[static_cast<std::size_t>(i)];
    l.x1 = kArrowTipX, l.y1 = ys[i], l.x2 = kArrowTailX, l.y2 = ys[i] + spread[i];
  }
}

void PlaceMarkLetters(const Figure& f, Overlay& o) {
  const std::array<MarkLetterPlace, 3> places = MarkLetterPlaces(f);
  for (int i = 0; i < 3; ++i) {
    const MarkLetterPlace& place = places[static_cast<std::size_t>(i)];
    LabelObject& letter = o.MarkLetter(i);
    if (place.shown) letter.visible = *place.shown;
    if (place.at) {
      letter.left = place.at->x;
      letter.top = place.at->y;
    }
  }
}

namespace {

// The line from C to where it reaches y = toY, with its letter below or
// above the end; none: it and its letter are hidden, and false says so.
bool Produce(LineObject& line, LabelObject& letter, double cx, float cy, std::optional<double> endX, double toY) {
  line.x1 = cx;
  line.y1 = cy;
  line.y2 = toY;
  if (!endX) {
    line.visible = false;
    letter.visible = false;
    return false;
  }
  line.x2 = *endX;
  letter.left = line.x2 - fig::kLetterLeftOfVertex;
  return true;
}

}  // namespace

std::array<bool, 3> PlaceConstructions(const Figure& f, Overlay& o) {
  std::array<bool, 3> withdrawn{};
  const ConstructionEnds ends = ConstructionPoints(f);
  const double cx = f.c.x;
  const float cy = f.c.y;
  // D: AC produced beyond C to m; E: BC produced beyond C to ℓ.
  withdrawn[0] = !Produce(o.constructionD, o.letterD, cx, cy, ends.dX, f.b.y);
  withdrawn[1] = !Produce(o.constructionE, o.letterE, cx, cy, ends.eX, f.a.y);

  // F: the parallel through C.
  o.constructionF.x1 = fig::kLinesLeft;
  o.constructionF.y1 = cy;
  o.constructionF.x2 = fig::kLinesRight;
  o.constructionF.y2 = cy;
  o.letterF.top = cy - static_cast<float>(fig::kLetterFUp);
  return withdrawn;
}

}  // namespace lesson
