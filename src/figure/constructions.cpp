// The constructions through C.
#include "figure/figure.h"

namespace lesson {

std::array<bool, 3> PlaceConstructions(const Figure& f, Overlay& o) {
  std::array<bool, 3> withdrawn{};
  const double ax = f.a.x, ay = f.a.y, bx = f.b.x, by = f.b.y, cx = f.c.x;
  const float cy = f.c.y;

  // D: AC produced beyond C to m. With C on ℓ the line is parallel to m.
  o.constructionD.x1 = cx;
  o.constructionD.y1 = cy;
  o.constructionD.y2 = by;
  if (cy != ay) {
    o.constructionD.x2 = cx + (cx - ax) * (by - cy) / (cy - ay);
    o.letterD.left = o.constructionD.x2 - fig::kLetterLeftOfVertex;
  } else {
    o.constructionD.visible = false;
    o.letterD.visible = false;
    withdrawn[0] = true;
  }

  // E: BC produced beyond C to ℓ; none with C on m.
  o.constructionE.x1 = cx;
  o.constructionE.y1 = cy;
  o.constructionE.y2 = ay;
  if (cy != by) {
    o.constructionE.x2 = cx + (cx - bx) * (ay - cy) / (cy - by);
    o.letterE.left = o.constructionE.x2 - fig::kLetterLeftOfVertex;
  } else {
    o.constructionE.visible = false;
    o.letterE.visible = false;
    withdrawn[1] = true;
  }

  // F: the parallel through C.
  o.constructionF.x1 = fig::kLinesLeft;
  o.constructionF.y1 = cy;
  o.constructionF.x2 = fig::kLinesRight;
  o.constructionF.y2 = cy;
  o.letterF.top = cy - static_cast<float>(fig::kLetterFUp);
  return withdrawn;
}

}  // namespace lesson
