// The window's layout and text rules; see layout_rules.h.
#include "controls/layout_rules.h"

#include <algorithm>
#include <cmath>

namespace lesson {

namespace {

constexpr FaceFamilies kGothic{"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Lesson IPAPGothic", "sans-serif", 100};
constexpr FaceFamilies kMincho{"ＭＳ Ｐ明朝", "MS PMincho", "IPAPMincho", "Lesson IPAPMincho", "serif", 100};
// The only substitute drawn narrower than its natural width: StretchOf gives 85 when it draws and
// 100 otherwise.
constexpr FaceFamilies kKyokasho{"HGP教科書体", "HGP Kyokashotai", "Klee One", "Lesson Klee One", "serif", 85};

// The layout face's digits are half an em wide ("33" is 48 px at 48 px).
constexpr double kLayoutDigit = 0.5;
// Where a window system's 16-bit coordinates end.
constexpr int kMaxWidth = 32000;

}  // namespace

const FaceFamilies& FamiliesOf(Face face) {
  switch (face) {
    case Face::PMincho: return kMincho;
    case Face::Kyokasho: return kKyokasho;
    case Face::PGothic:
    case Face::Default: break;
  }
  // Default shares the Gothic families, and so would a value outside the enumeration.
  return kGothic;
}

int StretchOf(Face face, bool substituteDraws) { return substituteDraws ? FamiliesOf(face).substituteStretch : 100; }

// The negated test also sends NaN to the default. 12 points give 16 px, 20.25 give 27 and 36 give
// 48.
int PixelsFor(double points) {
  if (!(points > 0)) return kDefaultTextPixels;
  return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

// At 32 px the usual ascent rounds to 28, so an ascent of 37.2 trims 9; a lower one trims 0, never
// less.
int TopTrim(double ascent, int pixels) {
  const long usual = std::lround(kUsualAscent * pixels);
  return static_cast<int>(std::max(0L, std::lround(ascent) - usual));
}

// A bearing of 4.6 trims 3; anything below 2 trims nothing.
int LeadTrim(double leftBearing) { return std::max(0, static_cast<int>(std::floor(leftBearing)) - 1); }

CaptionBox CaptionBoxOf(int pixels, bool italic, bool empty, int emptyWidth, const CaptionMetrics& m) {
  CaptionBox b;
  b.topTrim = TopTrim(m.ascent, pixels);
  b.height = static_cast<int>(std::lround(m.ascent) + std::lround(m.descent)) - b.topTrim;
  if (empty) {
    // The height is already set, so an empty label still keeps its line.
    b.width = emptyWidth;
    return b;
  }
  b.leadTrim = LeadTrim(m.leftBearing);
  double width = std::round(m.advance);
  if (italic && width < kMaxWidth) width = std::max(width, std::ceil(m.inkRight));
  // The trim comes off after the italic's overhang is added: advance 78.4, ink to 80.2 and trim 3
  // give 81 - 3 = 78. Capping before the cast keeps a huge advance within int.
  b.width = static_cast<int>(std::min<double>(width - b.leadTrim, kMaxWidth));
  return b;
}

PixelBox LabelPlace(const ControlLayout& c, const CaptionBox& box) {
  if (!c.sizedToText) return {c.left, c.top, c.width, c.height};
  // With left 846 and width 48, a box 72 wide starts at 822 and still ends at 894.
  const int left = c.alignRight ? c.left + c.width - box.width : c.left;
  return {left, c.top, box.width, box.height};
}

// At 48 px a digit may take 24; one measured at 30 with base 100 gives 80. The base must be at
// least 50, or the clamp's bounds would cross.
int MeasureStretch(double widestDigit, int pixels, int baseStretch) {
  const double wanted = kLayoutDigit * pixels;
  if (!(widestDigit > wanted)) return baseStretch;
  // Whole percent, rounded down: never wider than fits.
  const int stretch = static_cast<int>(std::floor(baseStretch * wanted / widestDigit));
  return std::clamp(stretch, 50, baseStretch);
}

int WholePixel(double v) {
  // Casting NaN or a value beyond int is undefined, so both are dealt with first.
  const double clamped = std::isnan(v) ? 0.0 : std::clamp(v, -1.0e6, 1.0e6);
  // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where lround would give -3.
  return static_cast<int>(std::floor(clamped + 0.5));
}

LineStroke StrokeOf(const LineObject& l) {
  const double offset = l.width % 2 == 1 ? 0.5 : 0.0;
  return {WholePixel(l.x1) + offset,
          WholePixel(l.y1) + offset,
          WholePixel(l.x2) + offset,
          WholePixel(l.y2) + offset,
          l.width,
          l.width == 1};
}

// The default 33 by 17 box at (504, 424) gives d = 17, radius 8 and centre (520.5, 432.5).
CursorCircle CircleOf(const ShapeObject& s) {
  const int w = WholePixel(s.width), h = WholePixel(s.height);
  const int d = std::min(w, h);
  if (!s.visible || d <= 0) return {};
  const double r = (d - 1) / 2.0;
  return {WholePixel(s.left) + (w - d) / 2.0 + 0.5 + r, WholePixel(s.top) + (h - d) / 2.0 + 0.5 + r, r, true};
}

CursorCircle RingOf(const RingObject& r) {
  if (!r.visible) return {};
  return {WholePixel(r.x) + 0.5, WholePixel(r.y) + 0.5, r.radius, true};
}

}  // namespace lesson
