// The objects that lie above the canvas's raster, in drawing-area pixels,
// named by role. Setting their properties never touches the raster.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "controls/controls.h"
#include "raster/palette.h"

namespace lesson {

struct LineObject {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Rgb color;
  int width = 1;
  bool visible = true;
  friend bool operator==(const LineObject&, const LineObject&) = default;
};

struct LabelObject {
  std::string caption;
  double left = 0, top = 0;
  bool visible = true;
  TextStyle style;
  Rgb fore;
  bool opaque = false;  // only the name label has a ground of its own
  Rgb back{255, 255, 255};
  int layoutWidth = 0, layoutHeight = 0;  // of the layout caption in the layout face
  friend bool operator==(const LabelObject&, const LabelObject&) = default;
};

struct PictureObject {
  double left = 0, top = 0;
  int width = 0, height = 0;
  friend bool operator==(const PictureObject&, const PictureObject&) = default;
};

// The eraser cursor: the outline of the largest circle that fits its box.
struct ShapeObject {
  double left = 504, top = 424, width = 33, height = 17;
  bool visible = true;
  Rgb outline{192, 192, 192};
  friend bool operator==(const ShapeObject&, const ShapeObject&) = default;
};

// The ring around the vertex the keys have chosen: a circle outline of
// this radius and width, centred on the vertex; never part of the raster.
struct RingObject {
  double x = 0, y = 0;
  double radius = 12;
  int width = 3;
  Rgb colour = kFocusMark;
  bool visible = false;
  friend bool operator==(const RingObject&, const RingObject&) = default;
};

// Which overlay object: a kind, and for the kinds that come as a row of
// objects (grid lines, line slots, constructions, marks, letters) its index.
enum class OverlayKind {
  LineL,
  LineM,
  SegmentAC,
  SegmentCB,
  GridRow,
  GridColumn,
  LineSlot,
  Construction,  // 0 D (AC produced), 1 E (BC produced), 2 F (the parallel through C)
  ParallelMark,
  VertexLetter,  // 0..5: Ａ Ｂ Ｃ Ｄ Ｅ Ｆ
  MarkLetter,    // 0..2: ａ ｂ ｃ
  NameLabel,
  PictureL,
  PictureM,
  EraserCursor,
  ChoiceRing,
};
struct OverlayId {
  OverlayKind kind;
  int index = 0;
  friend bool operator==(const OverlayId&, const OverlayId&) = default;
};

struct Overlay {
  Overlay();

  // The figure: ℓ, m, and the two segments of C.
  LineObject lineL, lineM, segmentAC, segmentCB;
  // The grid, rows then columns; element 0 of each comes with the layout,
  // the others are made from it once, at start-up.
  std::vector<LineObject> gridRows, gridColumns;
  std::array<LineObject, 5> lineSlots;  // the straight-line tool's five segments
  LineObject constructionD, constructionE, constructionF;
  std::array<LineObject, 4> parallelMarks;  // the arrow heads on ℓ and m
  LabelObject letterA, letterB, letterC, letterD, letterE, letterF;
  LabelObject markLetterA, markLetterB, markLetterC;  // ａ ｂ ｃ beside the marks
  LabelObject nameLabel;                              // the pupil's name, for printing
  PictureObject pictureL, pictureM;                   // the letters ℓ and m
  ShapeObject eraserCursor;
  RingObject choiceRing;  // above everything else

  LineObject& Construction(int i) { return i == 0 ? constructionD : i == 1 ? constructionE : constructionF; }
  const LineObject& Construction(int i) const { return const_cast<Overlay*>(this)->Construction(i); }
  LabelObject& VertexLetter(int i);
  const LabelObject& VertexLetter(int i) const { return const_cast<Overlay*>(this)->VertexLetter(i); }
  LabelObject& MarkLetter(int i) { return i == 0 ? markLetterA : i == 1 ? markLetterB : markLetterC; }
  const LabelObject& MarkLetter(int i) const { return const_cast<Overlay*>(this)->MarkLetter(i); }
  // ℓ, m, AC, CB by index.
  LineObject& FigureLine(int i) { return i == 0 ? lineL : i == 1 ? lineM : i == 2 ? segmentAC : segmentCB; }
  const LineObject& FigureLine(int i) const { return const_cast<Overlay*>(this)->FigureLine(i); }

  // How many objects ForEachLine and ForEachLabel visit.
  std::size_t LineCount() const { return gridRows.size() + gridColumns.size() + 4 + 3 + 4 + 5; }
  static constexpr std::size_t kLabelCount = 6 + 3 + 1;

  // The lines bottom to top: the grid, the figure, the constructions, the
  // parallel marks, the straight-line segments.
  template <class F>
  void ForEachLine(F f) const {
    for (std::size_t i = 0; i < gridRows.size(); ++i) f(OverlayId{OverlayKind::GridRow, int(i)}, gridRows[i]);
    for (std::size_t i = 0; i < gridColumns.size(); ++i) f(OverlayId{OverlayKind::GridColumn, int(i)}, gridColumns[i]);
    f(OverlayId{OverlayKind::LineL}, lineL);
    f(OverlayId{OverlayKind::LineM}, lineM);
    f(OverlayId{OverlayKind::SegmentAC}, segmentAC);
    f(OverlayId{OverlayKind::SegmentCB}, segmentCB);
    for (int i = 0; i < 3; ++i) f(OverlayId{OverlayKind::Construction, i}, Construction(i));
    for (int i = 0; i < 4; ++i) f(OverlayId{OverlayKind::ParallelMark, i}, parallelMarks[std::size_t(i)]);
    for (int i = 0; i < 5; ++i) f(OverlayId{OverlayKind::LineSlot, i}, lineSlots[std::size_t(i)]);
  }
  template <class F>
  void ForEachLabel(F f) const {
    for (int i = 0; i < 6; ++i) f(OverlayId{OverlayKind::VertexLetter, i}, VertexLetter(i));
    for (int i = 0; i < 3; ++i) f(OverlayId{OverlayKind::MarkLetter, i}, MarkLetter(i));
    f(OverlayId{OverlayKind::NameLabel}, nameLabel);
  }
};

}  // namespace lesson
