/*
 * Builds the grid's rows and columns by copying element 0 of each list at even spacing, hidden
 * until ShowGrid turns them all on or off.
 */
#include "tools/tools.h"

namespace lesson {

void BuildGrid(Overlay& o) {
  using namespace fig;
  // Element 0 of each row comes with the layout; the others take its look.
  o.gridRows.resize(1);
  LineObject& row = o.gridRows[0];
  row.x1 = 0, row.y1 = 0, row.x2 = kGridSpacing * (kGridColumns - 1), row.y2 = 0;
  row.visible = false;
  for (int i = 1; i < kGridRows; ++i) {
    // Copied from the vector afresh, since push_back may move the elements and leave the reference
    // row dangling.
    LineObject l = o.gridRows[0];
    l.y1 = l.y2 = kGridSpacing * i;
    o.gridRows.push_back(l);
  }
  o.gridColumns.resize(1);
  LineObject& column = o.gridColumns[0];
  column.x1 = 0, column.y1 = 0, column.x2 = 0, column.y2 = kGridSpacing * (kGridRows - 1);
  column.visible = false;
  for (int i = 1; i < kGridColumns; ++i) {
    LineObject l = o.gridColumns[0];
    l.x1 = l.x2 = kGridSpacing * i;
    o.gridColumns.push_back(l);
  }
}

void ShowGrid(Overlay& o, bool shown) {
  for (LineObject& l : o.gridRows) l.visible = shown;
  for (LineObject& l : o.gridColumns) l.visible = shown;
}

}  // namespace lesson
