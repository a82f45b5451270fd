// How the window and its texts are laid out, for both shells: the window's
// size and ground, the canvas's frame, the faces of each style and their
// sizes, where a label's caption stands and how big its box is, and the
// geometry of the overlay's lines and of the eraser cursor. Where a rule
// needs a face's own metrics, it is a function of what a shell measures in
// its toolkit and passes in; a shell only measures and shows.
#pragma once

#include <string_view>

#include "controls/controls.h"
#include "controls/overlay.h"
#include "raster/palette.h"

namespace lesson {

// --- The window --------------------------------------------------------------

struct WindowLayout {
  int width, height;  // the client area, in window pixels
  Rgb ground;         // what the window fills with
  int canvasFrame;    // the width of the canvas's sunken frame
};
inline constexpr WindowLayout kWindow{917, 687, kWindowGround, 2};

// --- Faces and sizes -----------------------------------------------------------

// The families that may draw a face of the layout, in order of preference.
struct FaceFamilies {
  std::string_view layout;       // the layout's own face
  std::string_view layoutLatin;  // the same face under its Latin name
  std::string_view substitute;   // Debian's face of the same kind
  std::string_view builtIn;      // the page's own subset of the substitute
  std::string_view generic;      // the kind, for a toolkit's last resort
  // The substitute's width, in percent, where its letters are wider than the
  // layout face's: Klee One's full-width letters take a whole em, where a
  // proportional textbook face is narrow.
  int substituteStretch;
};
const FaceFamilies& FamiliesOf(Face face);

// The width, in percent, a face is drawn at: the substitute's where it draws.
int StretchOf(Face face, bool substituteDraws);

// Points to whole pixels at the layout's 96 dpi; a style without a size
// takes the window's default, 12 px (the classic 9 pt user-interface font).
inline constexpr int kDefaultTextPixels = 12;
int PixelsFor(double points);
inline int PixelsOf(const TextStyle& style) { return PixelsFor(style.points); }

// The ascent of the usual Japanese faces (MS and IPA alike), in ems.
inline constexpr double kUsualAscent = 0.88;

// --- Captions --------------------------------------------------------------------

// What a shell measures of a caption in the font it draws it with (stretch
// included), in pixels.
struct CaptionMetrics {
  double advance = 0;      // the caption's advance
  double inkRight = 0;     // the right edge of its ink from the origin (an italic's overhang)
  double leftBearing = 0;  // from the origin to the first letter's ink
  double ascent = 0;       // the font's ascent and descent: its line, each to a whole pixel
  double descent = 0;
};

// How far a face's ascent exceeds that of the usual faces (Klee One is tall):
// its text is lifted by this much, and its box is this much shorter, so the
// glyphs stand where the layout's face puts them.
int TopTrim(double ascent, int pixels);
// Likewise on the left: a face that centres full-width letters in a whole em
// starts at the ink (less 1 px), as a proportional face does, and its box is
// this much narrower.
int LeadTrim(double leftBearing);

// A caption's box and where its text starts in it (up and left of the box's
// corner by the trims).
struct CaptionBox {
  int width = 0, height = 0;
  int leadTrim = 0, topTrim = 0;
};
// The box of a label sized to its text: the caption's advance (with an
// italic's overhang) by the line, less the trims. An empty caption keeps the
// layout width `emptyWidth`. Widths are capped where a window system's 16-bit
// coordinates end; nothing past the canvas is seen anyway.
// `pixels` and `italic` are the font's.
CaptionBox CaptionBoxOf(int pixels, bool italic, bool empty, int emptyWidth, const CaptionMetrics& m);

// Where a window label stands with a caption of box `box`: a label sized to
// its text keeps its left edge, or its right edge when right-aligned (the
// measures, beside "°"); any other keeps its layout box.
struct PixelBox {
  int left = 0, top = 0, width = 0, height = 0;
  friend bool operator==(const PixelBox&, const PixelBox&) = default;
};
PixelBox LabelPlace(const ControlLayout& c, const CaptionBox& box);

// The measures beside "°" are condensed where the face's digits are wider
// than the layout face's half an em (IPAPGothic's are 0.625 em), so that
// " 360" fits between the canvas and the degree sign as " 33" does in the
// layout. `widestDigit` is measured at `baseStretch`; the result is the
// stretch in whole percent, never wider than the base.
int MeasureStretch(double widestDigit, int pixels, int baseStretch);

// --- Overlay geometry ---------------------------------------------------------------

// A place on the canvas to its whole pixel, halves up; far-off places (a
// parked segment, a long drag outside) stay finite.
int WholePixel(double v);

// A line object as it is stroked: its ends on whole pixels, even widths on
// pixel edges and odd widths on pixel centres, so lines are crisp and cover
// the rows the raster's own segments would; 1-pixel lines (the grid) have
// square caps that reach their last pixel, wider ones round caps.
struct LineStroke {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int width = 1;
  bool squareCaps = false;
};
LineStroke StrokeOf(const LineObject& l);

// The eraser cursor: the largest circle that fits its whole-pixel box,
// centred in it, its 1-pixel outline on pixel centres. Not shown when hidden
// or when the box is empty.
struct CursorCircle {
  double cx = 0, cy = 0, radius = 0;
  bool shown = false;
};
CursorCircle CircleOf(const ShapeObject& s);

// The ring around the vertex the keys have chosen: centred on the vertex's
// pixel, so it sits where the vertex is drawn at any scale.
CursorCircle RingOf(const RingObject& r);

}  // namespace lesson
