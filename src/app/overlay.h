// Objects that lie above the raster of `gamen`, in drawing-area pixels.
// Setting their properties never touches the raster.
#pragma once

#include <string>

#include "app/controls.h"
#include "app/palette.h"

namespace lesson {

struct LineObject {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Rgb color;
  int width = 1;
  bool visible = true;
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
};

struct PictureObject {
  double left = 0, top = 0;
  int width = 0, height = 0;
};

// The eraser cursor: the outline of the largest circle that fits its box.
struct ShapeObject {
  double left = 504, top = 424, width = 33, height = 17;
  bool visible = true;
  Rgb outline{192, 192, 192};
};

}  // namespace lesson
