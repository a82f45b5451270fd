// The constructions through C.
#include "figure/figure.h"

namespace lesson {

namespace {

// The line from C through P produced to the line y = toY, with its letter
// below or above the end. With C level with P the line never gets there: it
// and its letter are hidden, and false says so.
bool Produce(LineObject& line, LabelObject& letter, double cx, float cy, double px, double py, double toY) {
  line.x1 = cx;
  line.y1 = cy;
  line.y2 = toY;
  if (cy == py) {
    line.visible = false;
    letter.visible = false;
    return false;
  }
  line.x2 = cx + (cx - px) * (toY - cy) / (cy - py);
  letter.left = line.x2 - fig::kLetterLeftOfVertex;
  return true;
}

}  // namespace

std::array<bool, 3> PlaceConstructions(const Figure& f, Overlay& o) {
  std::array<bool, 3> withdrawn{};
  const double ax = f.a.x, ay = f.a.y, bx = f.b.x, by = f.b.y, cx = f.c.x;
  const float cy = f.c.y;

  // D: AC produced beyond C to m; E: BC produced beyond C to ℓ.
  withdrawn[0] = !Produce(o.constructionD, o.letterD, cx, cy, ax, ay, by);
  withdrawn[1] = !Produce(o.constructionE, o.letterE, cx, cy, bx, by, ay);

  // F: the parallel through C.
  o.constructionF.x1 = fig::kLinesLeft;
  o.constructionF.y1 = cy;
  o.constructionF.x2 = fig::kLinesRight;
  o.constructionF.y2 = cy;
  o.letterF.top = cy - static_cast<float>(fig::kLetterFUp);
  return withdrawn;
}

}  // namespace lesson
