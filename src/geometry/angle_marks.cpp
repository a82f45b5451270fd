#include "app/form1.h"
#include "app/palette.h"
#include "geometry/directions.h"
#include "geometry/sector_fill.h"

namespace lesson {

namespace {

constexpr double kRadius = 30;
constexpr double kSeedDistance = 10;
constexpr double kLetterDistance = 40;

void PlaceLetter(LabelObject& letter, double vx, double vy, double theta) {
  const Point p = AlongDirection(vx, vy, kLetterDistance, theta);
  letter.left = p.x - 7;
  letter.top = p.y - 14;
}

bool Marked(int measure) { return 1 < measure && measure <= 180; }

}  // namespace

void Form1::DrawAngleMarks() {
  const int savedWidth = gamen.PenWidth();
  gamen.SetPenWidth(1);

  // a: at A, from the side along ℓ counter-clockwise to AC.
  gamen.Segment(ax, ay, 50, 150, kBlack);
  gamen.Segment(cx, cy, ax, ay, kBlack);
  gamen.Circle(ax, ay, kRadius, kBlack);
  gamen.SetFillSolid(true);
  gamen.SetFillColor(kBlue);
  const double thetaA = dirAL < dirAC ? (dirAL + dirAC) / 2 : (dirAL + dirAC) / 2 + 180;
  if (Marked(CaptionValue(ctl(Label5(0)).caption))) {
    FillSector(gamen, {{ax, ay}, {50, 150}, {cx, cy}}, AlongDirection(ax, ay, kSeedDistance, thetaA), thetaA);
    Label8[0].visible = true;
    PlaceLetter(Label8[0], ax, ay, thetaA);
  } else {
    Label8[0].visible = false;
  }
  gamen.SetFillSolid(false);
  gamen.Circle(ax, ay, kRadius, kWhite);
  gamen.Segment(ax, ay, 50, 150, kWhite);
  gamen.Segment(cx, cy, ax, ay, kWhite);

  // b: at B, from BC counter-clockwise to the side along m; the seed is fixed.
  gamen.Segment(50, 500, bx, by, kBlack);
  gamen.Segment(bx, by, cx, cy, kBlack);
  gamen.Circle(bx, by, kRadius, kBlack);
  gamen.SetFillSolid(true);
  if (Marked(CaptionValue(ctl(Label5(1)).caption))) {
    const double thetaB = (360 - angB) / 2;
    FillSector(gamen, {{bx, by}, {cx, cy}, {50, 500}}, {bx - 28, by - 1}, thetaB);
    Label8[1].visible = true;
    PlaceLetter(Label8[1], bx, by, thetaB);
  } else {
    Label8[1].visible = false;
  }
  gamen.SetFillSolid(false);
  gamen.Circle(bx, by, kRadius, kWhite);
  gamen.Segment(50, 500, bx, by, kWhite);
  gamen.Segment(bx, by, cx, cy, kWhite);

  // c: at C, from CB counter-clockwise to CA, whatever its measure; this is
  // the reflex side when C lies right of A and B.
  gamen.Segment(bx, by, cx, cy, kBlack);
  gamen.Segment(cx, cy, ax, ay, kBlack);
  gamen.Circle(cx, cy, kRadius, kBlack);
  gamen.SetFillSolid(true);
  gamen.SetFillColor(kRed);
  const double thetaC = dirCA > dirCB ? (dirCA + dirCB) / 2 : (dirCA + dirCB) / 2 + 180;
  FillSector(gamen, {{cx, cy}, {bx, by}, {ax, ay}}, AlongDirection(cx, cy, kSeedDistance, thetaC), thetaC);
  PlaceLetter(Label8[2], cx, cy, thetaC);
  gamen.SetFillSolid(false);
  gamen.Circle(cx, cy, kRadius, kWhite);
  gamen.Segment(bx, by, cx, cy, kWhite);
  gamen.Segment(cx, cy, ax, ay, kWhite);

  gamen.SetPenWidth(savedWidth);
}

}  // namespace lesson
