/*
 * Gives the overlay objects their initial look: colours, widths, captions, type styles and layout
 * boxes. Two helpers build a line or a label from such values, and the constructor copies the
 * results into the members. Coordinates keep their declared defaults, except for the name label's
 * corner.
 */
#include "controls/overlay.h"

namespace lesson {

namespace {

LabelObject Letter(const char* caption, TextStyle style, Rgb fore, int width, int height) {
  LabelObject l;
  l.caption = caption;
  l.style = style;
  l.fore = fore;
  l.layoutWidth = width;
  l.layoutHeight = height;
  return l;
}

LineObject Line(Rgb colour, int width) {
  LineObject l;
  l.color = colour;
  l.width = width;
  return l;
}

constexpr Rgb kGridGrey{192, 192, 192};

}  // namespace

// As the layout creates them; the lesson places them at start-up.
Overlay::Overlay() {
  lineL = lineM = segmentAC = segmentCB = Line({0, 0, 0}, 4);
  parallelMarks.fill(Line({0, 0, 255}, 2));
  constructionD = constructionE = constructionF = Line({0, 128, 0}, 4);
  lineSlots.fill(Line({255, 0, 0}, 4));
  // With one row and one column, LineCount() is 1 + 1 + 16 = 18 until the grid grows.
  gridRows.assign(1, Line(kGridGrey, 1));
  gridColumns.assign(1, Line(kGridGrey, 1));

  const TextStyle mincho{Face::PMincho, 21.75, true, false};
  static constexpr const char* kVertexLetters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ"};
  static constexpr int kVertexWidths[] = {24, 22, 23, 25, 22, 21};
  // VertexLetter returns a reference, so this fills the member itself; both tables must follow the
  // order of its switch.
  for (int i = 0; i < 6; ++i) VertexLetter(i) = Letter(kVertexLetters[i], mincho, {0, 0, 0}, kVertexWidths[i], 29);

  const TextStyle script{Face::Kyokasho, 20.25, true, true};
  markLetterA = Letter("ａ", script, {0, 0, 255}, 14, 27);
  markLetterB = Letter("ｂ", script, {0, 0, 255}, 14, 27);
  markLetterC = Letter("ｃ", script, {255, 0, 0}, 13, 27);

  nameLabel = Letter("", {Face::PGothic, 12, false, false}, {0, 0, 0}, 5, 16);
  nameLabel.opaque = true;
  nameLabel.left = 8;
  nameLabel.top = 8;

  pictureL.width = 24;
  pictureL.height = 34;
  pictureM.width = 35;
  pictureM.height = 24;
}

LabelObject& Overlay::VertexLetter(int i) {
  switch (i) {
    case 0: return letterA;
    case 1: return letterB;
    case 2: return letterC;
    case 3: return letterD;
    case 4: return letterE;
    // Index 5 lands here, but so does any value outside 0 to 4.
    default: return letterF;
  }
}

}  // namespace lesson
