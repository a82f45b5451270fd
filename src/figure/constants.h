// The figure's numbers, in one place; everything else is derived from these.
// Drawing-area pixels, origin top-left, y down.
#pragma once

namespace lesson::fig {

// The drawing area of the canvas.
inline constexpr int kCanvasWidth = 802;
inline constexpr int kCanvasHeight = 626;

// The parallel lines ℓ (top) and m (bottom) and their x extent.
inline constexpr double kLineLY = 150;
inline constexpr double kLineMY = 500;
inline constexpr double kLinesLeft = 25;
inline constexpr double kLinesRight = 775;
// The points that give the directions of ℓ and m at A and B: the sides of
// the marks a and b run from the vertex towards them.
inline constexpr double kReferenceX = 50;

// Where "初期画面" puts A, B and C.
inline constexpr double kStartAX = 600, kStartBX = 500, kStartCX = 300;
inline constexpr float kStartCY = 350.0f;

// Dragging: a press within this half-side (in x and in y) of a vertex picks it.
inline constexpr double kHitHalfSide = 50;
// The limits of a drag step, all strict but C's y: A and B stay with
// kDragMinAB < x < kDragMaxX, C with kDragMinC < x < kDragMaxX and
// ℓ.y <= y <= m.y.
inline constexpr double kDragMinAB = 80;
inline constexpr double kDragMinC = 60;
inline constexpr double kDragMaxX = 740;

// The angle marks: circles of this radius at each vertex; the fill stays
// within a pixel inside the outline and the sides are carried a pixel beyond it.
inline constexpr double kMarkRadius = 30;
inline constexpr double kMarkInnerRadius = kMarkRadius - 1;  // 29
inline constexpr double kMarkReach = kMarkRadius + 1;        // 31
// The fill's seed lies this far out along the bisector (or is searched for
// from here out to the inner radius); the letter stands farther out.
inline constexpr double kSeedDistance = 10;
inline constexpr double kLetterDistance = 40;

// Letters: each vertex letter's offset from its vertex.
inline constexpr double kLetterAboveL = 35;  // Ａ and Ｅ stand this far above ℓ
inline constexpr double kLetterBelowM = 5;   // Ｂ and Ｄ this far below m
inline constexpr double kLetterLeftOfVertex = 10;
inline constexpr double kLetterCLeft = 50, kLetterCUp = 15;
inline constexpr double kLetterFX = 750, kLetterFUp = 30;
// A mark's letter box is centred on its point.
inline constexpr double kMarkLetterHalfWidth = 7, kMarkLetterHalfHeight = 14;

// The pictures ℓ and m at the right end of their lines, and the arrow heads.
inline constexpr double kPictureX = 750;
inline constexpr double kPictureLTop = kLineLY - 36, kPictureMTop = kLineMY - 26;
inline constexpr double kArrowTipX = 715, kArrowTailX = 700, kArrowHalfSpread = 10;

// The straight-line tool parks an unused segment here, right of the area.
inline constexpr double kParkedX = 1000;

// The grid: lines every 25 pixels over the whole area.
inline constexpr int kGridSpacing = 25;
inline constexpr int kGridRows = 26;     // y = 0 .. 625
inline constexpr int kGridColumns = 33;  // x = 0 .. 800

}  // namespace lesson::fig
