#include "fuzz/invariants.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "app/palette.h"

namespace lesson::fuzz {

namespace {

constexpr double kPi = 3.14;  // the lesson's own value in every degree conversion

// printf into a std::string, for messages that carry the values involved.
template <class... Args>
std::string Format(const char* format, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

bool IsFlag(int v) { return v == 0 || v == 1; }

// " 34": one blank, then at least one digit and nothing else.
bool MeasureCaption(const std::string& caption, int& value) {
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
Pt Along(double vx, double vy, double r, double theta) {
  const double t = theta * kPi / 180;
  return {vx + r * std::cos(t), vy - r * std::sin(t)};
}

constexpr int kPenColours[8] = {kRed, kGreen, kBlue, kWhite, kRed, kGreen, kBlue, kWhite};
constexpr int kLineColours[4] = {kRed, kGreen, kBlue, kBlack};

std::string CheckFigure(const Form1& f) {
  if (f.ay != 150 || f.by != 500) return Format("A or B left its line: ay=%.17g by=%.17g", f.ay, f.by);
  if (!(80 < f.ax && f.ax < 740)) return Format("ax out of (80, 740): %.17g", f.ax);
  if (!(80 < f.bx && f.bx < 740)) return Format("bx out of (80, 740): %.17g", f.bx);
  if (!(60 < f.cx && f.cx < 740)) return Format("cx out of (60, 740): %.17g", f.cx);
  if (!(150 <= f.cy && f.cy <= 500)) return Format("cy out of [150, 500]: %.9g", static_cast<double>(f.cy));

  const auto& l = f.Line1;
  if (l[0].x1 != 25 || l[0].y1 != 150 || l[0].x2 != 775 || l[0].y2 != 150) return "Line1(0) is not ℓ";
  if (l[1].x1 != 25 || l[1].y1 != 500 || l[1].x2 != 775 || l[1].y2 != 500) return "Line1(1) is not m";
  if (l[2].x1 != f.ax || l[2].y1 != f.ay || l[2].x2 != f.cx || l[2].y2 != f.cy)
    return Format("Line1(2) (%.17g,%.17g)-(%.17g,%.17g) is not AC (%.17g,%.17g)-(%.17g,%.9g)", l[2].x1, l[2].y1,
                  l[2].x2, l[2].y2, f.ax, f.ay, f.cx, static_cast<double>(f.cy));
  if (l[3].x1 != f.cx || l[3].y1 != f.cy || l[3].x2 != f.bx || l[3].y2 != f.by)
    return Format("Line1(3) (%.17g,%.17g)-(%.17g,%.17g) is not CB (%.17g,%.9g)-(%.17g,%.17g)", l[3].x1, l[3].y1,
                  l[3].x2, l[3].y2, f.cx, static_cast<double>(f.cy), f.bx, f.by);

  const auto& L = f.Label2;
  if (!Near(L[0].left, f.ax - 10) || L[0].top != f.ay - 35)
    return Format("letter Ａ at (%.17g, %.17g), A at (%.17g, %.17g)", L[0].left, L[0].top, f.ax, f.ay);
  if (!Near(L[1].left, f.bx - 10) || L[1].top != f.by + 5)
    return Format("letter Ｂ at (%.17g, %.17g), B at (%.17g, %.17g)", L[1].left, L[1].top, f.bx, f.by);
  if (!Near(L[2].left, f.cx - 50) || !Near(L[2].top, static_cast<double>(f.cy) - 15))
    return Format("letter Ｃ at (%.17g, %.17g), C at (%.17g, %.9g)", L[2].left, L[2].top, f.cx,
                  static_cast<double>(f.cy));
  if (!L[0].visible || !L[1].visible || !L[2].visible) return "a vertex letter is hidden";

  for (int i = 0; i < 4; ++i) {
    const auto& m = f.Line6[i];
    const double y = i < 2 ? 150 : 500;
    const double y2 = y + (i % 2 == 0 ? -10 : 10);
    if (m.x1 != 715 || m.y1 != y || m.x2 != 700 || m.y2 != y2) return Format("parallel mark Line6(%d) moved", i);
  }
  if (f.Picture1.left != 750 || f.Picture1.top != 114 || f.Picture2.left != 750 || f.Picture2.top != 474)
    return "a picture of ℓ or m moved";
  return {};
}

std::string CheckDirections(const Form1& f) {
  const double dirs[4] = {f.dirAL, f.dirAC, f.angB, f.dirCA};
  const char* names[4] = {"dirAL", "dirAC", "angB", "dirCA"};
  for (int i = 0; i < 4; ++i) {
    if (!(0 <= dirs[i] && dirs[i] < 360)) return Format("%s out of [0, 360): %.17g", names[i], dirs[i]);
  }
  // Stored in single precision, a direction a hair below 360 rounds to 360.
  if (!(0 <= f.dirCB && f.dirCB <= 360)) return Format("dirCB out of [0, 360]: %.9g", static_cast<double>(f.dirCB));
  if (f.dirAL != 180) return Format("dirAL is not 180 with A right of x = 50: %.17g", f.dirAL);
  return {};
}

std::string CheckMeasuresAndMarks(const Form1& f) {
  int v[3];
  for (int i = 0; i < 3; ++i) {
    const std::string& c = f.ctl(Label5(i)).caption;
    if (!MeasureCaption(c, v[i])) return Format("caption of Label5(%d) is not a blank and digits: \"%s\"", i, c.c_str());
  }
  if (v[2] != v[0] + v[1]) return Format("c = %d is not a + b = %d + %d", v[2], v[0], v[1]);
  if (v[0] > 180 || v[1] > 180) return Format("a = %d or b = %d above 180", v[0], v[1]);

  const auto& m = f.Label8;
  const bool markA = 1 < v[0] && v[0] <= 180, markB = 1 < v[1] && v[1] <= 180;
  if (m[0].visible != markA) return Format("letter ａ visible=%d with a = %d", m[0].visible, v[0]);
  if (m[1].visible != markB) return Format("letter ｂ visible=%d with b = %d", m[1].visible, v[1]);
  if (!m[2].visible) return "letter ｃ is hidden";
  if (markA) {
    const double th = f.dirAL < f.dirAC ? (f.dirAL + f.dirAC) / 2 : (f.dirAL + f.dirAC) / 2 + 180;
    const Pt p = Along(f.ax, f.ay, 40, th);
    if (!Near(m[0].left, p.x - 7) || !Near(m[0].top, p.y - 14))
      return Format("letter ａ at (%.17g, %.17g), expected (%.17g, %.17g)", m[0].left, m[0].top, p.x - 7, p.y - 14);
  }
  if (markB) {
    const Pt p = Along(f.bx, f.by, 40, (360 - f.angB) / 2);
    if (!Near(m[1].left, p.x - 7) || !Near(m[1].top, p.y - 14))
      return Format("letter ｂ at (%.17g, %.17g), expected (%.17g, %.17g)", m[1].left, m[1].top, p.x - 7, p.y - 14);
  }
  const double ca = f.dirCA, cb = f.dirCB;
  const double thC = ca > cb ? (ca + cb) / 2 : (ca + cb) / 2 + 180;
  const Pt p = Along(f.cx, f.cy, 40, thC);
  if (!Near(m[2].left, p.x - 7) || !Near(m[2].top, p.y - 14))
    return Format("letter ｃ at (%.17g, %.17g), expected (%.17g, %.17g)", m[2].left, m[2].top, p.x - 7, p.y - 14);

  for (int i = 0; i < 3; ++i) {
    const bool shown = f.angleShown == 1;
    if (f.ctl(Label3(i)).visible != shown || f.ctl(Label5(i)).visible != shown || f.ctl(Label6(i)).visible != shown)
      return Format("value display row %d visibility differs from angleShown = %d", i, f.angleShown);
  }
  return {};
}

std::string CheckModesAndTools(const Form1& f, bool delivered) {
  if (!IsFlag(f.memoMode) || !IsFlag(f.penDown) || !IsFlag(f.lineMode) || !IsFlag(f.lineDrawing) ||
      !IsFlag(f.gridOn) || !IsFlag(f.angleShown))
    return Format("a flag is not 0 or 1: memoMode=%d penDown=%d lineMode=%d lineDrawing=%d gridOn=%d angleShown=%d",
                  f.memoMode, f.penDown, f.lineMode, f.lineDrawing, f.gridOn, f.angleShown);
  if (f.memoMode == 1 && f.lineMode == 1) return "memo mode and line mode both on";
  if (f.lineSlot < 0 || f.lineSlot > 5) return Format("lineSlot out of 0..5: %d", f.lineSlot);
  if (f.lineMode == 1 && f.lineSlot < 1) return Format("line mode on with lineSlot %d", f.lineSlot);
  if (f.dragTarget < 0 || f.dragTarget > 3) return Format("dragTarget out of 0..3: %d", f.dragTarget);

  if (f.ctl(Ctl::Command3).bold != (f.memoMode == 1)) return "\"メモ\" weight differs from memoMode";
  if (f.ctl(Ctl::Command5).bold != (f.lineMode == 1)) return "\"直線\" weight differs from lineMode";
  if (f.ctl(Ctl::Command4).bold != (f.gridOn == 1)) return "\"方眼\" weight differs from gridOn";

  int selected = 0;
  for (const Control& k : f.controls) {
    if (k.kind == Kind::OptionButton && k.selected) ++selected;
  }
  if (selected != 1) return Format("%d of the twelve option buttons selected", selected);
  for (int i = 0; i < 8; ++i) {
    const Control& o = f.ctl(Option1(i));
    if (o.enabled != (f.memoMode == 1)) return Format("Option1(%d) enabled=%d with memoMode=%d", i, o.enabled, f.memoMode);
    if (o.selected && f.penColor != kPenColours[i])
      return Format("Option1(%d) selected but penColor %d", i, f.penColor);
  }
  for (int i = 0; i < 4; ++i) {
    const Control& o = f.ctl(Option2(i));
    if (o.enabled != (f.lineMode == 1)) return Format("Option2(%d) enabled=%d with lineMode=%d", i, o.enabled, f.lineMode);
    if (o.selected && f.lineColor != kLineColours[i])
      return Format("Option2(%d) selected but lineColor %d", i, f.lineColor);
  }
  if (f.penColor != kRed && f.penColor != kGreen && f.penColor != kBlue && f.penColor != kWhite)
    return Format("penColor %d", f.penColor);
  if (f.lineColor != kRed && f.lineColor != kGreen && f.lineColor != kBlue && f.lineColor != kBlack)
    return Format("lineColor %d", f.lineColor);

  const int w = f.gamen.PenWidth();
  if (w != 3 && w != 6 && w != 15 && w != 25) return Format("pen width %d", w);
  if (f.gamen.FillSolid()) return "fill mode left solid";
  if (f.gamen.FillColor() != kRed) return Format("fill colour left %d", f.gamen.FillColor());

  if (f.Shape1.visible) {
    if (f.memoMode != 1 || f.penColor != kWhite) return "eraser cursor shown without the eraser in memo mode";
    const double d = f.ctl(Option1(3)).selected ? 15 : 25;
    if (f.Shape1.width != d || f.Shape1.height != d)
      return Format("eraser cursor %gx%g for an eraser of %g", f.Shape1.width, f.Shape1.height, d);
  }

  // Controls that are never disabled.
  for (Ctl c : {Ctl::Command1, Ctl::Command2, Ctl::Command3, Ctl::Command4, Ctl::Command5, Ctl::Command6, Ctl::Check2,
                Ctl::Check3, Check1(0), Check1(1), Check1(2), Check1(3), Check1(4), Check4(0), Check4(1), Check4(2)}) {
    const Control& k = f.ctl(c);
    if (!k.enabled || !k.visible) return Format("%.*s disabled or hidden", static_cast<int>(k.name.size()), k.name.data());
    if (k.kind == Kind::CheckBox && !IsFlag(k.value)) return "a check box value is not 0 or 1";
  }

  for (int i = 0; i < 5; ++i) {
    const LineObject& s = f.Line4[i];
    if (!s.visible) return Format("straight-line slot %d hidden", i + 1);
    // A line still being drawn lies in its free slot; a click that turns the
    // tool off in the middle of one can only come between press and release.
    if (delivered && f.lineDrawing == 0 && f.ctl(Check1(i)).value == 0 && (s.x1 != 1000 || s.x2 != 1000))
      return Format("free slot %d not parked: x1=%.17g x2=%.17g", i + 1, s.x1, s.x2);
  }

  if (f.Line2.size() != 26 || f.Line3.size() != 33) return "grid line count changed";
  for (std::size_t i = 0; i < f.Line2.size(); ++i) {
    const LineObject& g = f.Line2[i];
    if (g.visible != (f.gridOn == 1)) return "grid row visibility differs from gridOn";
    if (g.x1 != 0 || g.x2 != 800 || g.y1 != 25.0 * i || g.y2 != 25.0 * i) return "grid row moved";
  }
  for (std::size_t i = 0; i < f.Line3.size(); ++i) {
    const LineObject& g = f.Line3[i];
    if (g.visible != (f.gridOn == 1)) return "grid column visibility differs from gridOn";
    if (g.y1 != 0 || g.y2 != 625 || g.x1 != 25.0 * i || g.x2 != 25.0 * i) return "grid column moved";
  }
  return {};
}

std::string CheckConstructions(const Form1& f) {
  constexpr int letter[3] = {3, 4, 5};
  for (int i = 0; i < 3; ++i) {
    if (f.Line5[i].visible != f.Label2[letter[i]].visible) return Format("construction %d: line and letter disagree", i);
    if (f.Line5[i].visible && f.ctl(Check4(i)).value != 1) return Format("construction %d shown with its box unchecked", i);
  }
  const auto& d = f.Line5[0];
  if (d.visible) {
    if (f.cy == f.ay) return "D shown with C on ℓ";
    const double xD = f.cx + (f.cx - f.ax) * (f.by - f.cy) / (f.cy - f.ay);
    if (d.x1 != f.cx || d.y1 != f.cy || d.y2 != f.by || !Near(d.x2, xD) || !Near(f.Label2[3].left, d.x2 - 10))
      return Format("D not current: (%.17g,%.17g)-(%.17g,%.17g), letter %.17g, xD %.17g", d.x1, d.y1, d.x2, d.y2,
                    f.Label2[3].left, xD);
  }
  const auto& e = f.Line5[1];
  if (e.visible) {
    if (f.cy == f.by) return "E shown with C on m";
    const double xE = f.cx + (f.cx - f.bx) * (f.ay - f.cy) / (f.cy - f.by);
    if (e.x1 != f.cx || e.y1 != f.cy || e.y2 != f.ay || !Near(e.x2, xE) || !Near(f.Label2[4].left, e.x2 - 10))
      return Format("E not current: (%.17g,%.17g)-(%.17g,%.17g), letter %.17g, xE %.17g", e.x1, e.y1, e.x2, e.y2,
                    f.Label2[4].left, xE);
  }
  const auto& p = f.Line5[2];
  if (p.visible) {
    if (p.x1 != 25 || p.x2 != 775 || p.y1 != f.cy || p.y2 != f.cy || f.Label2[5].left != 750 ||
        f.Label2[5].top != static_cast<double>(f.cy - 30.0f))
      return Format("F not current: y %.17g/%.17g, letter top %.17g, cy %.9g", p.y1, p.y2, f.Label2[5].top,
                    static_cast<double>(f.cy));
  }
  return {};
}

std::string PixelProblem(const Form1& f, int x, int y) {
  const int v = f.gamen.raster.At(x, y);
  if (IsPaletteIndex(v)) return {};
  return Format("raster pixel (%d, %d) holds %d, not a palette index of the lesson", x, y, v);
}

}  // namespace

bool Near(double a, double b) {
  return std::fabs(a - b) <= 1e-6 * std::fmax(std::fabs(a), std::fabs(b)) + 1e-9;
}

std::string CheckState(const Form1& f, bool delivered) {
  for (auto check : {CheckFigure, CheckDirections, CheckMeasuresAndMarks, CheckConstructions}) {
    std::string problem = check(f);
    if (!problem.empty()) return problem;
  }
  return CheckModesAndTools(f, delivered);
}

std::string CheckRasterSample(const Form1& f, std::uint32_t sample) {
  // Spread over the whole area, plus the discs around the vertices where the
  // marks are painted.
  std::uint32_t s = sample * 2654435761u + 1;
  for (int i = 0; i < 48; ++i) {
    s = s * 1664525u + 1013904223u;
    const int x = static_cast<int>((s >> 8) % Raster::kWidth);
    const int y = static_cast<int>((s >> 20) % Raster::kHeight);
    if (std::string p = PixelProblem(f, x, y); !p.empty()) return p;
  }
  const double vx[3] = {f.ax, f.bx, f.cx}, vy[3] = {f.ay, f.by, f.cy};
  for (int v = 0; v < 3; ++v) {
    for (int i = 0; i < 16; ++i) {
      s = s * 1664525u + 1013904223u;
      const int x = static_cast<int>(std::lround(vx[v])) + static_cast<int>((s >> 8) % 61) - 30;
      const int y = static_cast<int>(std::lround(vy[v])) + static_cast<int>((s >> 20) % 61) - 30;
      if (!Raster::Contains(x, y)) continue;
      if (std::string p = PixelProblem(f, x, y); !p.empty()) return p;
    }
  }
  return {};
}

namespace {

// A bit mask over a raw walk of the pixels, left out of the sanitizers (the
// walk stays inside the vector): it runs often and must not dominate the run.
__attribute__((no_sanitize("address", "undefined"))) bool AllPalette(const std::uint8_t* p, std::size_t n) {
  constexpr unsigned kAllowed = 1u << kBlack | 1u << kBlue | 1u << kGreen | 1u << kRed | 1u << kWhite;
  unsigned bad = 0;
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
  MarkSector(double vx, double vy, double sx, double sy, double ex, double ey)
      : vx_(vx), vy_(vy), sx_(sx - vx), sy_(sy - vy), ex_(ex - vx), ey_(ey - vy) {
    constexpr double kTwoPi = 2 * 3.141592653589793;
    degenerate_ = std::hypot(sx_, sy_) < 1 || std::hypot(ex_, ey_) < 1;
    start_ = std::atan2(-sy_, sx_);
    sweep_ = std::fmod(std::atan2(-ey_, ex_) - start_ + 2 * kTwoPi, kTwoPi);
  }

  bool Holds(int x, int y) const {
    constexpr double kTwoPi = 2 * 3.141592653589793;
    const double px = x - std::round(vx_), py = y - std::round(vy_);
    if (px * px + py * py > 30.5 * 30.5) return false;
    if (degenerate_) return true;
    const double qx = x - vx_, qy = y - vy_;
    if (std::hypot(qx, qy) <= 2) return true;
    const double delta = std::fmod(std::atan2(-qy, qx) - start_ + 2 * kTwoPi, kTwoPi);
    if (delta <= sweep_) return true;
    return NearRay(qx, qy, sx_, sy_) || NearRay(qx, qy, ex_, ey_);
  }

 private:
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

std::string CheckCleanMarks(const Form1& f) {
  const Raster& r = f.gamen.raster;
  const double cy = f.cy;
  const MarkSector a(f.ax, f.ay, 50, 150, f.cx, cy);
  const MarkSector b(f.bx, f.by, f.cx, cy, 50, 500);
  const MarkSector c(f.cx, cy, f.bx, f.by, f.ax, f.ay);
  for (int y = 0; y < Raster::kHeight; ++y) {
    const std::uint8_t* row = r.Row(y);
    for (int x = 0; x < Raster::kWidth; ++x) {
      const int v = row[x];
      if (v == kWhite) continue;
      if (v == kBlue && (a.Holds(x, y) || b.Holds(x, y))) continue;
      if (v == kRed && c.Holds(x, y)) continue;
      return Format("after a clear and the marks, pixel (%d, %d) is %d outside the sectors (A %.17g, B %.17g, C %.17g, %.9g)",
                    x, y, v, f.ax, f.bx, f.cx, cy);
    }
  }
  return {};
}

std::string CheckRasterFull(const Form1& f) {
  const auto& pixels = f.gamen.raster.Pixels();
  const std::uint8_t* p = pixels.data();
  const std::size_t n = pixels.size();
  if (AllPalette(p, n)) return {};
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsPaletteIndex(p[i])) return PixelProblem(f, static_cast<int>(i % Raster::kWidth), static_cast<int>(i / Raster::kWidth));
  }
  return {};
}

}  // namespace lesson::fuzz
