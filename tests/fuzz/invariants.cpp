/*
 * Checks a Lesson against fixed rules and returns a text naming the first broken one, or an empty
 * string when none is. CheckState covers figure, overlay, controls and tools: it recomputes from
 * the vertex coordinates where lines, letters and constructions must be, and compares exactly or,
 * where rounding may differ, through Near. The raster has three checks of rising cost: a few
 * sampled pixels, the whole palette test, and a geometric test that holds only right after a clear
 * and a repaint of the marks. The lesson is only read and nothing is kept between calls, so the
 * checks can run after any event.
 */
#include "fuzz/invariants.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "raster/palette.h"

namespace lesson::fuzz {

namespace {

constexpr double kPi = 3.14;  // the lesson's own value in every degree conversion

// printf into a std::string, for messages that carry the values involved.
template <class... Args>
std::string Format(const char* format, Args... args) {
  // A longer message is cut to 511 characters rather than overflowing, since snprintf bounds the
  // write and ends the text itself.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// " 34": one blank, then at least one digit and nothing else.
bool MeasureCaption(const std::string& caption, int& value) {
  // At most seven digits get past the size limit, so the sum below stays within an int. For " 34"
  // it runs 0, 3, 34. On a false return value may be half built and must not be used.
  if (caption.size() < 2 || caption[0] != ' ' || caption.size() > 8) return false;
  value = 0;
  for (std::size_t i = 1; i < caption.size(); ++i) {
    if (caption[i] < '0' || caption[i] > '9') return false;
    value = value * 10 + (caption[i] - '0');
  }
  return true;
}

struct Pt {
  double x, y;
};
// The point at distance r from (vx, vy) in direction theta, in degrees counter-clockwise; the sine
// is subtracted because y grows downwards. With 3.14 for pi, 360 degrees is 6.28 radians and not
// quite a full turn: at r = 40, theta and theta - 360 land about 0.13 apart, far more than Near
// allows. Callers therefore pass angles above 360 as they are, without reducing them.
Pt Along(double vx, double vy, double r, double theta) {
  const double t = theta * kPi / 180;
  return {vx + r * std::cos(t), vy - r * std::sin(t)};
}

// Indexed like PenOption and LineColourOption. Each pen colour occurs twice, so a colour alone
// does not tell which pen option is selected; the check can only go from option to colour.
constexpr int kPenColours[8] = {kRed, kGreen, kBlue, kWhite, kRed, kGreen, kBlue, kWhite};
constexpr int kLineColours[4] = {kRed, kGreen, kBlue, kBlack};

// Runs first in CheckState, because the later checks rely on the ranges established here. C may
// lie on either line (cy of 150 or 500 is allowed), which is why the constructions have to deal
// with a level side.
std::string CheckFigure(const Lesson& f) {
  const Figure& g = f.figure();
  const double ax = g.a.x, ay = g.a.y, bx = g.b.x, by = g.b.y, cx = g.c.x;
  const float cy = g.c.y;
  if (ay != 150 || by != 500) return Format("A or B left its line: ay=%.17g by=%.17g", ay, by);
  // Written as a negated range so that a NaN, for which every comparison is false, is reported
  // too.
  if (!(80 < ax && ax < 740)) return Format("ax out of (80, 740): %.17g", ax);
  if (!(80 < bx && bx < 740)) return Format("bx out of (80, 740): %.17g", bx);
  if (!(60 < cx && cx < 740)) return Format("cx out of (60, 740): %.17g", cx);
  if (!(150 <= cy && cy <= 500)) return Format("cy out of [150, 500]: %.9g", static_cast<double>(cy));

  const Overlay& o = f.overlay();
  const LineObject &l = o.lineL, &m = o.lineM, &ac = o.segmentAC, &cb = o.segmentCB;
  if (l.x1 != 25 || l.y1 != 150 || l.x2 != 775 || l.y2 != 150) return "the line ℓ moved";
  if (m.x1 != 25 || m.y1 != 500 || m.x2 != 775 || m.y2 != 500) return "the line m moved";
  // Compared exactly: the ends must hold the very coordinates of the vertices, and widening the
  // float cy to double changes nothing.
  if (ac.x1 != ax || ac.y1 != ay || ac.x2 != cx || ac.y2 != cy)
    return Format("segment AC (%.17g,%.17g)-(%.17g,%.17g) is not from A to C (%.17g,%.17g)-(%.17g,%.9g)", ac.x1, ac.y1,
                  ac.x2, ac.y2, ax, ay, cx, static_cast<double>(cy));
  if (cb.x1 != cx || cb.y1 != cy || cb.x2 != bx || cb.y2 != by)
    return Format("segment CB (%.17g,%.17g)-(%.17g,%.17g) is not from C to B (%.17g,%.9g)-(%.17g,%.17g)", cb.x1, cb.y1,
                  cb.x2, cb.y2, cx, static_cast<double>(cy), bx, by);

  const LabelObject &A = o.letterA, &B = o.letterB, &C = o.letterC;
  // Near leaves about 0.0006 of room at x = 600. The tops of Ａ and Ｂ are compared exactly, since
  // ay and by are the fixed whole numbers 150 and 500.
  if (!Near(A.left, ax - 10) || A.top != ay - 35)
    return Format("letter Ａ at (%.17g, %.17g), A at (%.17g, %.17g)", A.left, A.top, ax, ay);
  if (!Near(B.left, bx - 10) || B.top != by + 5)
    return Format("letter Ｂ at (%.17g, %.17g), B at (%.17g, %.17g)", B.left, B.top, bx, by);
  if (!Near(C.left, cx - 50) || !Near(C.top, static_cast<double>(cy) - 15))
    return Format("letter Ｃ at (%.17g, %.17g), C at (%.17g, %.9g)", C.left, C.top, cx, static_cast<double>(cy));
  if (!A.visible || !B.visible || !C.visible) return "a vertex letter is hidden";

  // Two strokes per line, both starting at x = 715 and going back to 700: marks 0 and 1 end at y =
  // 140 and 160, marks 2 and 3 at 490 and 510.
  for (std::size_t i = 0; i < 4; ++i) {
    const LineObject& arrow = o.parallelMarks[i];
    const double y = i < 2 ? 150 : 500;
    const double y2 = y + (i % 2 == 0 ? -10 : 10);
    if (arrow.x1 != 715 || arrow.y1 != y || arrow.x2 != 700 || arrow.y2 != y2)
      return Format("parallel mark %d moved", static_cast<int>(i));
  }
  if (o.pictureL.left != 750 || o.pictureL.top != 114 || o.pictureM.left != 750 || o.pictureM.top != 474)
    return "a picture of ℓ or m moved";
  return {};
}

std::string CheckDirections(const Lesson& f) {
  const Figure& g = f.figure();
  const double dirs[4] = {g.dirAL, g.dirAC, g.angB, g.dirCA};
  const char* names[4] = {"dirAL", "dirAC", "angB", "dirCA"};
  for (int i = 0; i < 4; ++i) {
    if (!(0 <= dirs[i] && dirs[i] < 360)) return Format("%s out of [0, 360): %.17g", names[i], dirs[i]);
  }
  // Stored in single precision, a direction a hair below 360 rounds to 360.
  if (!(0 <= g.dirCB && g.dirCB <= 360)) return Format("dirCB out of [0, 360]: %.9g", static_cast<double>(g.dirCB));
  // CheckFigure has already put ax above 80, so the condition named in the message holds whenever
  // this line is reached.
  if (g.dirAL != 180) return Format("dirAL is not 180 with A right of x = 50: %.17g", g.dirAL);
  return {};
}

// Ties the captions to the stored measures first, then judges the mark letters by the caption
// values, so a wrong caption is reported before a letter that depends on it.
std::string CheckMeasuresAndMarks(const Lesson& f) {
  const Figure& g = f.figure();
  int v[3];
  for (int i = 0; i < 3; ++i) {
    const std::string& c = f.ctl(MeasureLabel(i)).caption;
    if (!MeasureCaption(c, v[i]))
      return Format("caption of measure %d is not a blank and digits: \"%s\"", i, c.c_str());
  }
  if (v[0] != g.measures.a || v[1] != g.measures.b || v[2] != g.measures.c)
    return Format("the captions %d, %d, %d are not the measures %d, %d, %d", v[0], v[1], v[2], g.measures.a,
                  g.measures.b, g.measures.c);
  // Must hold for the whole numbers shown, which rounding three angles separately would not
  // ensure: 34.4 + 37.4 = 71.8 would show as 34, 37 and 72.
  if (v[2] != v[0] + v[1]) return Format("c = %d is not a + b = %d + %d", v[2], v[0], v[1]);
  // No lower bound is needed, as MeasureCaption accepts no minus sign.
  if (v[0] > 180 || v[1] > 180) return Format("a = %d or b = %d above 180", v[0], v[1]);

  const LabelObject* m[3] = {&f.overlay().markLetterA, &f.overlay().markLetterB, &f.overlay().markLetterC};
  // With a measure of 0 or 1 the letter must be hidden, and its position is then not checked.
  const bool markA = 1 < v[0] && v[0] <= 180, markB = 1 < v[1] && v[1] <= 180;
  if (m[0]->visible != markA) return Format("letter ａ visible=%d with a = %d", m[0]->visible, v[0]);
  if (m[1]->visible != markB) return Format("letter ｂ visible=%d with b = %d", m[1]->visible, v[1]);
  if (!m[2]->visible) return "letter ｃ is hidden";
  if (markA) {
    // The middle of the turn from dirAL counter-clockwise to dirAC. When the turn passes 0 degrees
    // the plain mean points the opposite way, hence the 180: dirAL = 180 and dirAC = 0 give 90 +
    // 180 = 270, straight down from A.
    const double th = g.dirAL < g.dirAC ? (g.dirAL + g.dirAC) / 2 : (g.dirAL + g.dirAC) / 2 + 180;
    const Pt p = Along(g.a.x, g.a.y, 40, th);
    if (!Near(m[0]->left, p.x - 7) || !Near(m[0]->top, p.y - 14))
      return Format("letter ａ at (%.17g, %.17g), expected (%.17g, %.17g)", m[0]->left, m[0]->top, p.x - 7, p.y - 14);
  }
  if (markB) {
    // angB is the opening measured from the leftward ray, so the middle lies at 180 - angB / 2:
    // 161.5 degrees for angB = 37.
    const Pt p = Along(g.b.x, g.b.y, 40, (360 - g.angB) / 2);
    if (!Near(m[1]->left, p.x - 7) || !Near(m[1]->top, p.y - 14))
      return Format("letter ｂ at (%.17g, %.17g), expected (%.17g, %.17g)", m[1]->left, m[1]->top, p.x - 7, p.y - 14);
  }
  const double ca = g.dirCA, cb = g.dirCB;
  // The turn goes from dirCB counter-clockwise to dirCA. With dirCA = 34 and dirCB = 323 it passes
  // 0, and the middle is 178.5 + 180 = 358.5.
  const double thC = ca > cb ? (ca + cb) / 2 : (ca + cb) / 2 + 180;
  const Pt p = Along(g.c.x, g.c.y, 40, thC);
  if (!Near(m[2]->left, p.x - 7) || !Near(m[2]->top, p.y - 14))
    return Format("letter ｃ at (%.17g, %.17g), expected (%.17g, %.17g)", m[2]->left, m[2]->top, p.x - 7, p.y - 14);

  for (int i = 0; i < 3; ++i) {
    const bool shown = f.measuresShown();
    if (f.ctl(AngleName(i)).visible != shown || f.ctl(MeasureLabel(i)).visible != shown ||
        f.ctl(DegreeLabel(i)).visible != shown)
      return Format("value display row %d visibility differs from the measures shown = %d", i, shown);
  }
  return {};
}

// Holds the buttons, options and cursor against the tool state. delivered says that events came in
// the order a window sends them; only then is the rule on parked slots applied.
std::string CheckModesAndTools(const Lesson& f, bool delivered) {
  const Tools& t = f.tools();
  // Compared as plain numbers, so that a value outside the enumeration is caught as well.
  const int mode = static_cast<int>(t.mode), drag = static_cast<int>(t.dragTarget);
  if (mode < 0 || mode > 2) return Format("a mode that is none of figure, memo and line: %d", mode);
  // Slots count from 1, with 0 for no slot, while lineSlots and SlotBox count from 0.
  if (t.lineSlot < 0 || t.lineSlot > 5) return Format("lineSlot out of 0..5: %d", t.lineSlot);
  if (t.mode == Mode::Line && t.lineSlot < 1) return Format("line mode on with lineSlot %d", t.lineSlot);
  if (drag < 0 || drag > 3) return Format("dragTarget out of 0..3: %d", drag);
  const bool memo = t.mode == Mode::Memo, line = t.mode == Mode::Line;

  if (f.ctl(Ctl::MemoButton).bold != memo) return "\"メモ\" weight differs from memo mode";
  if (f.ctl(Ctl::LineToolButton).bold != line) return "\"直線\" weight differs from line mode";
  if (f.ctl(Ctl::GridButton).bold != t.gridOn) return "\"方眼\" weight differs from the grid";

  int selected = 0;
  // The pen options and the line colour options share one selection. At most one of the two loops
  // below can therefore tie a colour to its option.
  for (int i = 0; i < kControlCount; ++i) {
    if (LayoutOf(static_cast<Ctl>(i)).kind == Kind::OptionButton && f.ctl(static_cast<Ctl>(i)).selected) ++selected;
  }
  if (selected != 1) return Format("%d of the twelve option buttons selected", selected);
  for (int i = 0; i < 8; ++i) {
    const ControlState& o = f.ctl(PenOption(i));
    if (o.enabled != memo) return Format("pen option %d enabled=%d with memo mode %d", i, o.enabled, memo);
    if (o.selected && t.penColour != kPenColours[i])
      return Format("pen option %d selected but pen colour %d", i, t.penColour);
  }
  for (int i = 0; i < 4; ++i) {
    const ControlState& o = f.ctl(LineColourOption(i));
    if (o.enabled != line) return Format("line colour option %d enabled=%d with line mode %d", i, o.enabled, line);
    if (o.selected && t.lineColour != kLineColours[i])
      return Format("line colour option %d selected but line colour %d", i, t.lineColour);
  }
  // The group without the selected option has nothing to be compared with, so its colour is only
  // required to be one that the group offers.
  if (t.penColour != kRed && t.penColour != kGreen && t.penColour != kBlue && t.penColour != kWhite)
    return Format("pen colour %d", t.penColour);
  if (t.lineColour != kRed && t.lineColour != kGreen && t.lineColour != kBlue && t.lineColour != kBlack)
    return Format("line colour %d", t.lineColour);

  const int w = t.penWidth;
  if (w != 3 && w != 6 && w != 15 && w != 25) return Format("pen width %d", w);

  const ShapeObject& cursor = f.overlay().eraserCursor;
  // Checked in one direction only: a hidden cursor is accepted in any mode, while a shown one
  // needs memo mode, the white pen and the size of the selected eraser.
  if (cursor.visible) {
    if (!memo || t.penColour != kWhite) return "eraser cursor shown without the eraser in memo mode";
    const double d = f.ctl(Ctl::EraserThin).selected ? 15 : 25;
    if (cursor.width != d || cursor.height != d)
      return Format("eraser cursor %gx%g for an eraser of %g", cursor.width, cursor.height, d);
  }

  // Controls that are never disabled.
  for (Ctl c : {Ctl::ResetButton, Ctl::ExitButton, Ctl::MemoButton, Ctl::GridButton, Ctl::LineToolButton,
                Ctl::PrintButton, Ctl::MeasuresBox, Ctl::NonClearBox, SlotBox(0), SlotBox(1), SlotBox(2), SlotBox(3),
                SlotBox(4), ConstructionBox(0), ConstructionBox(1), ConstructionBox(2)}) {
    const ControlState& k = f.ctl(c);
    const std::string_view name = LayoutOf(c).name;
    if (!k.enabled || !k.visible) return Format("%.*s disabled or hidden", static_cast<int>(name.size()), name.data());
  }

  for (int i = 0; i < 5; ++i) {
    const LineObject& s = f.overlay().lineSlots[static_cast<std::size_t>(i)];
    // Slots are not hidden when free: they are parked with both x at 1000, beyond the 800 the grid
    // spans.
    if (!s.visible) return Format("straight-line slot %d hidden", i + 1);
    // A line still being drawn lies in its free slot; a click that turns the
    // tool off in the middle of one can only come between press and release.
    if (delivered && !t.lineDrawing && !f.ctl(SlotBox(i)).checked && (s.x1 != 1000 || s.x2 != 1000))
      return Format("free slot %d not parked: x1=%.17g x2=%.17g", i + 1, s.x1, s.x2);
  }

  const auto& rows = f.overlay().gridRows;
  const auto& columns = f.overlay().gridColumns;
  // Tested before the loops, which would accept an empty list. 26 rows 25 apart end at 625, and 33
  // columns end at 800.
  if (rows.size() != 26 || columns.size() != 33) return "grid line count changed";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const LineObject& g = rows[i];
    if (g.visible != t.gridOn) return "grid row visibility differs from the grid";
    if (g.x1 != 0 || g.x2 != 800 || g.y1 != 25.0 * i || g.y2 != 25.0 * i) return "grid row moved";
  }
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const LineObject& g = columns[i];
    if (g.visible != t.gridOn) return "grid column visibility differs from the grid";
    if (g.y1 != 0 || g.y2 != 625 || g.x1 != 25.0 * i || g.x2 != 25.0 * i) return "grid column moved";
  }
  return {};
}

std::string CheckConstructions(const Lesson& f) {
  const Overlay& o = f.overlay();
  for (int i = 0; i < 3; ++i) {
    // Letters 0 to 2 belong to A, B and C, so the letter of construction i is number 3 + i.
    if (o.Construction(i).visible != o.VertexLetter(3 + i).visible)
      return Format("construction %d: line and letter disagree", i);
    // Only this direction is a rule: a checked box may go with a hidden construction, as when C
    // lies on ℓ and D does not exist.
    if (o.Construction(i).visible && !f.ctl(ConstructionBox(i)).checked)
      return Format("construction %d shown with its box unchecked", i);
  }
  const double ax = f.figure().a.x, ay = f.figure().a.y, bx = f.figure().b.x, by = f.figure().b.y, cx = f.figure().c.x;
  const float cy = f.figure().c.y;
  const LineObject& d = o.constructionD;
  if (d.visible) {
    // Has to come before the division: with C on ℓ, cy - ay is 0 and AC never meets m.
    if (cy == ay) return "D shown with C on ℓ";
    // Where AC, extended beyond C, meets m. For A (600, 150) and C (300, 350) it is 300 + (-300) *
    // 150 / 200 = 75.
    const double xD = cx + (cx - ax) * (by - cy) / (cy - ay);
    if (d.x1 != cx || d.y1 != cy || d.y2 != by || !Near(d.x2, xD) || !Near(o.letterD.left, d.x2 - 10))
      return Format("D not current: (%.17g,%.17g)-(%.17g,%.17g), letter %.17g, xD %.17g", d.x1, d.y1, d.x2, d.y2,
                    o.letterD.left, xD);
  }
  const LineObject& e = o.constructionE;
  if (e.visible) {
    if (cy == by) return "E shown with C on m";
    // The same for BC extended up to ℓ: with B (500, 500) and C (300, 350), 300 + (-200) * (-200)
    // / (-150) is about 33.3.
    const double xE = cx + (cx - bx) * (ay - cy) / (cy - by);
    if (e.x1 != cx || e.y1 != cy || e.y2 != ay || !Near(e.x2, xE) || !Near(o.letterE.left, e.x2 - 10))
      return Format("E not current: (%.17g,%.17g)-(%.17g,%.17g), letter %.17g, xE %.17g", e.x1, e.y1, e.x2, e.y2,
                    o.letterE.left, xE);
  }
  const LineObject& p = o.constructionF;
  if (p.visible) {
    // F is the parallel to ℓ and m through C. Taking 30 from a float between 150 and 500 loses no
    // bits, so the letter's top can be compared exactly.
    if (p.x1 != 25 || p.x2 != 775 || p.y1 != cy || p.y2 != cy || o.letterF.left != 750 ||
        o.letterF.top != static_cast<double>(cy - 30.0f))
      return Format("F not current: y %.17g/%.17g, letter top %.17g, cy %.9g", p.y1, p.y2, o.letterF.top,
                    static_cast<double>(cy));
  }
  return {};
}

// Empty when the pixel is fine. The callers make sure that (x, y) lies inside the raster.
std::string PixelProblem(const Lesson& f, int x, int y) {
  const int v = f.raster().At(x, y);
  if (IsPaletteIndex(v)) return {};
  return Format("raster pixel (%d, %d) holds %d, not a palette index of the lesson", x, y, v);
}

}  // namespace

// The relative part matters for D and E, whose x grows very large as C nears the line that AC or
// BC starts from; the 1e-9 serves values around 0. A NaN on either side gives false and so counts
// as a difference.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::fmax(std::fabs(a), std::fabs(b)) + 1e-9; }

std::string CheckState(const Lesson& f, bool delivered) {
  // Only checks with the same signature fit in this list; CheckModesAndTools also needs delivered
  // and follows separately.
  for (auto check : {CheckFigure, CheckDirections, CheckMeasuresAndMarks, CheckConstructions}) {
    std::string problem = check(f);
    if (!problem.empty()) return problem;
  }
  return CheckModesAndTools(f, delivered);
}

std::string CheckRasterSample(const Lesson& f, std::uint32_t sample) {
  // Spread over the whole area, plus the discs around the vertices where the
  // marks are painted.
  const Raster& r = f.raster();
  // The pixels depend only on the sample number, so the same input looks at the same ones again.
  // Unsigned arithmetic wraps by definition, so the overflow here is intended.
  std::uint32_t s = sample * 2654435761u + 1;
  for (int i = 0; i < 48; ++i) {
    s = s * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so they are shifted out. For y 12 bits
    // remain, which reaches rows 0 to 4095.
    const int x = static_cast<int>((s >> 8) % static_cast<std::uint32_t>(r.Width()));
    const int y = static_cast<int>((s >> 20) % static_cast<std::uint32_t>(r.Height()));
    if (std::string p = PixelProblem(f, x, y); !p.empty()) return p;
  }
  const Figure& g = f.figure();
  const double vx[3] = {g.a.x, g.b.x, g.c.x}, vy[3] = {g.a.y, g.b.y, g.c.y};
  for (int v = 0; v < 3; ++v) {
    for (int i = 0; i < 16; ++i) {
      s = s * 1664525u + 1013904223u;
      // The remainder runs from 0 to 60, so the offset is -30 to 30: a square around the vertex
      // that encloses its disc.
      const int x = static_cast<int>(std::lround(vx[v])) + static_cast<int>((s >> 8) % 61) - 30;
      const int y = static_cast<int>(std::lround(vy[v])) + static_cast<int>((s >> 20) % 61) - 30;
      if (!r.Contains(x, y)) continue;
      if (std::string p = PixelProblem(f, x, y); !p.empty()) return p;
    }
  }
  return {};
}

namespace {

// A bit mask over a raw walk of the pixels, left out of the sanitizers (the
// walk stays inside the vector): it runs often and must not dominate the run.
__attribute__((no_sanitize("address", "undefined"))) bool AllPalette(const std::uint8_t* p, std::size_t n) {
  // One bit per allowed index, which works only while the indexes are below 16. The set must agree
  // with IsPaletteIndex: CheckRasterFull uses that to find the pixel this mask objects to, and
  // would return no problem if it found none.
  constexpr unsigned kAllowed = 1u << kBlack | 1u << kBlue | 1u << kGreen | 1u << kRed | 1u << kWhite;
  unsigned bad = 0;
  // The shift by 4 catches values from 16 up, whose low four bits could pass for an allowed index:
  // 28 shares the mask bit of 12, but 28 >> 4 is 1. Faults are gathered without leaving the loop
  // early.
  for (std::size_t i = 0; i < n; ++i) bad |= (p[i] >> 4) | (~kAllowed >> (p[i] & 15) & 1u);
  return bad == 0;
}

}  // namespace

namespace {

// The sector of a mark: from vertex v, turning counter-clockwise on the screen
// from the ray through `start` to the ray through `end`, within the radius.
// Pixels count as inside up to 2 px beside a side: the outline is drawn from
// rounded ends, chain by chain. A side of no length leaves no sector but the disc.
class MarkSector {
 public:
  // Keeps both rays relative to the vertex and reduces the sector to a start angle and a
  // counter-clockwise sweep. Swapping start and end gives the complementary sector.
  MarkSector(double vx, double vy, double sx, double sy, double ex, double ey)
      : vx_(vx), vy_(vy), sx_(sx - vx), sy_(sy - vy), ex_(ex - vx), ey_(ey - vy) {
    // The real pi, unlike kPi, because these angles come from atan2 and a full turn has to be
    // exact.
    constexpr double kTwoPi = 2 * 3.141592653589793;
    degenerate_ = std::hypot(sx_, sy_) < 1 || std::hypot(ex_, ey_) < 1;
    start_ = std::atan2(-sy_, sx_);
    // Two full turns are added because fmod keeps the sign of its argument. From -37 to 34
    // degrees: 71 + 720 = 791, which leaves 71; the other way round, -71 + 720 leaves 289.
    sweep_ = std::fmod(std::atan2(-ey_, ex_) - start_ + 2 * kTwoPi, kTwoPi);
  }

  bool Holds(int x, int y) const {
    constexpr double kTwoPi = 2 * 3.141592653589793;
    // The disc is centred on the whole pixel nearest the vertex, whereas the angles below are
    // taken from the exact vertex.
    const double px = x - std::round(vx_), py = y - std::round(vy_);
    if (px * px + py * py > 30.5 * 30.5) return false;
    if (degenerate_) return true;
    const double qx = x - vx_, qy = y - vy_;
    // This close to the vertex the direction of a pixel says nothing, so it counts as inside.
    if (std::hypot(qx, qy) <= 2) return true;
    const double delta = std::fmod(std::atan2(-qy, qx) - start_ + 2 * kTwoPi, kTwoPi);
    if (delta <= sweep_) return true;
    return NearRay(qx, qy, sx_, sy_) || NearRay(qx, qy, ex_, ey_);
  }

 private:
  // along is the distance in the direction of the ray, across the distance from its line. Going 2
  // px behind the vertex takes in the rounded end; no far limit is needed because Holds has
  // already applied the disc.
  static bool NearRay(double qx, double qy, double dx, double dy) {
    const double len = std::hypot(dx, dy);
    if (len <= 0) return false;
    const double along = (qx * dx + qy * dy) / len;
    const double across = std::fabs(qx * dy - qy * dx) / len;
    return along >= -2 && across <= 2;
  }

  double vx_, vy_, sx_, sy_, ex_, ey_;
  bool degenerate_ = false;
  double start_ = 0, sweep_ = 0;
};

}  // namespace

// Valid only while the raster holds nothing but white and the marks: a memo stroke or a background
// picture would be reported as stray paint.
std::string CheckCleanMarks(const Lesson& f) {
  const Raster& r = f.raster();
  const Figure& g = f.figure();
  const double ax = g.a.x, ay = g.a.y, bx = g.b.x, by = g.b.y, cx = g.c.x, cy = g.c.y;
  // The argument order sets the side: a turns from the leftward ray on ℓ to C, b from C to the
  // leftward ray on m, and c from B to A.
  const MarkSector a(ax, ay, 50, 150, cx, cy);
  const MarkSector b(bx, by, cx, cy, 50, 500);
  const MarkSector c(cx, cy, bx, by, ax, ay);
  for (int y = 0; y < r.Height(); ++y) {
    const std::uint8_t* row = r.Row(y);
    for (int x = 0; x < r.Width(); ++x) {
      const int v = row[x];
      // White is accepted anywhere, which also spares the angle work for the blank area. The test
      // thus finds paint in the wrong place or colour, not a mark that is absent.
      if (v == kWhite) continue;
      if (v == kBlue && (a.Holds(x, y) || b.Holds(x, y))) continue;
      if (v == kRed && c.Holds(x, y)) continue;
      return Format(
          "after a clear and the marks, pixel (%d, %d) is %d outside the sectors (A %.17g, B %.17g, C %.17g, %.9g)", x,
          y, v, ax, bx, cx, cy);
    }
  }
  return {};
}

std::string CheckRasterFull(const Lesson& f) {
  const Raster& r = f.raster();
  const auto& pixels = r.Pixels();
  const std::uint8_t* p = pixels.data();
  const std::size_t n = pixels.size();
  // The quick pass settles the usual case; only after a failure does the slower walk look for the
  // first offending pixel to name.
  if (AllPalette(p, n)) return {};
  for (std::size_t i = 0; i < n; ++i) {
    const auto width = static_cast<std::size_t>(r.Width());
    // Pixels are stored row by row, so the remainder is x and the quotient y: with a width of 800,
    // index 1605 is (5, 2).
    if (!IsPaletteIndex(p[i])) return PixelProblem(f, static_cast<int>(i % width), static_cast<int>(i / width));
  }
  return {};
}

}  // namespace lesson::fuzz
