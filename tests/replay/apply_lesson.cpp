// The one file of the replay that knows the lesson's classes: it applies
// events to a lesson, finding controls by their layout name in the control
// inventory, and writes its state in canonical form.
//
// State text, one line each, in this order:
//   title "<window title>"
//   control <layout name> caption "<text>" enabled E visible V value N selected S bold B box L T W H fore C back C
//       for every control, sorted by layout name (byte order); value is a
//       check box's mark, 0 or 1, and 0 for the others;
//   line <name> x1 y1 x2 y2 rgb R G B width W visible V
//       ℓ, m, AC, CB; "rows N" then each grid row; "columns N" then each grid
//       column; slot 1..5; construction D, E, F; mark 1..4;
//   label <name> caption "<text>" at X Y visible V face F points P bold B italic I fore R G B opaque O back R G B
//   layout W H
//       Ａ..Ｆ, ａ..ｃ, then the name label;
//   picture l|m at X Y size W H
//   eraser at X Y size W H visible V outline R G B
//   platform dialogs N prints N quits N, then "message <text>" for every message shown.
// Reals rounded to 1/1024 of a window pixel, written exactly in decimals;
// texts with control bytes, '"' and '\' as \xNN.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lesson/lesson.h"
#include "lesson/platform.h"
#include "replay/lesson_under_test.h"
#include "support/fake_platform.h"

namespace lesson::replay {
namespace {

class Writer {
 public:
  static constexpr double kRealSteps = 1024;  // per window pixel

  Writer& Word(std::string_view w) {
    Sep();
    out_ += w;
    return *this;
  }
  Writer& Int(long v) { return Word(std::to_string(v)); }
  // Far below what a screen shows, and coarse enough that the C library's
  // last-bit rounding of sin, cos and atan (which differs between glibc and
  // the browser's, or another distribution's) moves no digit: the places are
  // compared, not the bits that led to them.
  Writer& Real(double v) {
    double r = std::round(v * kRealSteps) / kRealSteps;  // exact: a power of two
    if (r == 0) r = 0;                                   // no "-0"
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10f", r);  // every multiple of 1/1024 exactly
    std::string_view text(buf);
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
    return Word(text);
  }
  Writer& Text(std::string_view s) {
    Sep();
    out_ += Quoted(s);
    return *this;
  }
  Writer& Colour(Rgb c) { return Int(c.r).Int(c.g).Int(c.b); }
  void End() {
    out_ += '\n';
    fresh_ = true;
  }
  std::string Take() { return std::move(out_); }

 private:
  void Sep() {
    if (!fresh_) out_ += ' ';
    fresh_ = false;
  }
  std::string out_;
  bool fresh_ = true;
};

MouseButton ToMouse(Button b) {
  switch (b) {
    case Button::Left: return MouseButton::Left;
    case Button::Right: return MouseButton::Right;
    case Button::Middle: return MouseButton::Middle;
    case Button::Other: return MouseButton::Other;
  }
  return MouseButton::Other;
}

void WriteLine(Writer& w, std::string_view name, const LineObject& l) {
  w.Word("line").Word(name).Real(l.x1).Real(l.y1).Real(l.x2).Real(l.y2).Word("rgb").Colour(l.color);
  w.Word("width").Int(l.width).Word("visible").Int(l.visible);
  w.End();
}

void WriteLabel(Writer& w, std::string_view name, const LabelObject& l) {
  w.Word("label").Word(name).Word("caption").Text(l.caption).Word("at").Real(l.left).Real(l.top);
  w.Word("visible").Int(l.visible).Word("face").Int(static_cast<int>(l.style.face)).Word("points").Real(l.style.points);
  w.Word("bold").Int(l.style.bold).Word("italic").Int(l.style.italic).Word("fore").Colour(l.fore);
  w.Word("opaque").Int(l.opaque).Word("back").Colour(l.back).Word("layout").Int(l.layoutWidth).Int(l.layoutHeight);
  w.End();
}

class LessonOnScript : public LessonUnderTest {
 public:
  LessonOnScript() { lesson_.Load(); }

  Point Vertex(int which) const override {
    switch (which) {
      case 0: return {lesson_.figure().a.x, lesson_.figure().a.y};
      case 1: return {lesson_.figure().b.x, lesson_.figure().b.y};
      default: return {lesson_.figure().c.x, static_cast<double>(lesson_.figure().c.y)};
    }
  }
  Point LastPointer() const override { return {lesson_.pointer().x, static_cast<double>(lesson_.pointer().y)}; }

  void Take(const Event& e) override {
    switch (e.kind) {
      case Event::Kind::Click: lesson_.Click(ByName(e.text)); break;
      case Event::Kind::Press: lesson_.Press(ToMouse(e.button), e.x, e.y); break;
      case Event::Kind::Move: lesson_.Move(e.x, e.y); break;
      case Event::Kind::Release: lesson_.Release(ToMouse(e.button), e.x, e.y); break;
      case Event::Kind::Answer: platform_.answers.push_back(e.text); break;
      case Event::Kind::Printer:
        platform_.check = e.hasPrinter ? PrinterCheck::Ready : PrinterCheck::NoPrinter;
        platform_.jobEnd = e.printSucceeds ? JobEnd::Completed : JobEnd::Failed;
        break;
    }
  }

  std::string StateText() const override {
    Writer w;
    w.Word("title").Text(lesson_.title()).End();
    std::vector<Ctl> sorted;
    for (int i = 0; i < kControlCount; ++i) sorted.push_back(static_cast<Ctl>(i));
    std::sort(sorted.begin(), sorted.end(), [](Ctl a, Ctl b) { return LayoutOf(a).name < LayoutOf(b).name; });
    for (const Ctl id : sorted) {
      const ControlLayout& c = LayoutOf(id);
      const ControlState& s = lesson_.ctl(id);
      w.Word("control").Word(c.name).Word("caption").Text(s.caption).Word("enabled").Int(s.enabled);
      w.Word("visible").Int(s.visible).Word("value").Int(s.checked).Word("selected").Int(s.selected);
      w.Word("bold").Int(s.bold).Word("box").Int(c.left).Int(c.top).Int(c.width).Int(c.height);
      w.Word("fore");
      if (c.fore)
        w.Colour(*c.fore);
      else
        w.Word("-");
      w.Word("back");
      if (c.back)
        w.Colour(*c.back);
      else
        w.Word("-");
      w.End();
    }
    const Overlay& o = lesson_.overlay();
    static constexpr std::string_view kMain[] = {"ℓ", "m", "AC", "CB"};
    for (int i = 0; i < 4; ++i) WriteLine(w, kMain[i], o.FigureLine(i));
    w.Word("rows").Int(static_cast<long>(o.gridRows.size())).End();
    for (std::size_t i = 0; i < o.gridRows.size(); ++i) WriteLine(w, "row" + std::to_string(i), o.gridRows[i]);
    w.Word("columns").Int(static_cast<long>(o.gridColumns.size())).End();
    for (std::size_t i = 0; i < o.gridColumns.size(); ++i) WriteLine(w, "column" + std::to_string(i), o.gridColumns[i]);
    for (std::size_t i = 0; i < 5; ++i) WriteLine(w, "slot" + std::to_string(i + 1), o.lineSlots[i]);
    static constexpr std::string_view kConstructions[] = {"D", "E", "F"};
    for (int i = 0; i < 3; ++i) WriteLine(w, kConstructions[i], o.Construction(i));
    for (std::size_t i = 0; i < 4; ++i) WriteLine(w, "mark" + std::to_string(i + 1), o.parallelMarks[i]);
    static constexpr std::string_view kLetters[] = {"Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "ａ", "ｂ", "ｃ"};
    for (int i = 0; i < 6; ++i) WriteLabel(w, kLetters[i], o.VertexLetter(i));
    for (int i = 0; i < 3; ++i) WriteLabel(w, kLetters[6 + i], o.MarkLetter(i));
    WriteLabel(w, "name", o.nameLabel);
    for (const auto& [name, p] :
         {std::pair<std::string_view, const PictureObject*>{"l", &o.pictureL}, {"m", &o.pictureM}}) {
      w.Word("picture")
          .Word(name)
          .Word("at")
          .Real(p->left)
          .Real(p->top)
          .Word("size")
          .Int(p->width)
          .Int(p->height)
          .End();
    }
    const ShapeObject& s = o.eraserCursor;
    w.Word("eraser").Word("at").Real(s.left).Real(s.top).Word("size").Real(s.width).Real(s.height);
    w.Word("visible").Int(s.visible).Word("outline").Colour(s.outline).End();
    w.Word("platform").Word("dialogs").Int(platform_.Count("AskName"));
    w.Word("prints").Int(platform_.Count("PrintWindow")).Word("quits").Int(platform_.Count("Quit")).End();
    for (const std::string& m : platform_.messages) w.Word("message").Text(m).End();
    return w.Take();
  }

  const std::vector<std::uint8_t>& Pixels() const override { return Shown().Pixels(); }

  std::vector<std::uint8_t> Background() const override {
    const Raster& r = Shown();
    if (!r.HasBackground()) return {};
    // A whole clear of a copy lays the background over every pixel.
    Raster copy = r;
    copy.SetFullClear(true);
    copy.Clear();
    return copy.Pixels();
  }

 private:
  Ctl ByName(std::string_view name) const {
    for (int i = 0; i < kControlCount; ++i) {
      if (Inventory()[static_cast<std::size_t>(i)].name == name) return static_cast<Ctl>(i);
    }
    std::fprintf(stderr, "replay: no control named %.*s\n", static_cast<int>(name.size()), name.data());
    std::abort();
  }

  support::FakePlatform platform_;
  // The raster as a window shows it: after it asks for the frame, which
  // paints what a drag step deferred.
  const Raster& Shown() const {
    lesson_.TakeChanges();
    return lesson_.raster();
  }

  // Mutable for Shown: asking for a frame changes only what the next one reports.
  mutable Lesson lesson_{&platform_};
};

}  // namespace

std::unique_ptr<LessonUnderTest> StartLesson() { return std::make_unique<LessonOnScript>(); }

}  // namespace lesson::replay
