// libFuzzer target: the input is a program of user events on a lesson after
// Load. Every event is applied to two lessons (one clearing its raster tile by
// tile, one clearing it whole) and after each one the rules of invariants.h
// are checked, and the tiled lesson's record of what changed is shown as a
// shell would show it; a broken rule prints what broke and the events that
// led there, then traps. The byte encoding is described in tests/fuzz/README.md, written
// by tests/fuzz/make_seeds.py and decoded by tests/replay/script.cpp (the
// replay test decodes the committed inputs with the same function).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/invariants.h"
#include "lesson/lesson.h"
#include "lesson/platform.h"
#include "lesson/texts.h"
#include "replay/script.h"
#include "support/arrange.h"
#include "support/fake_platform.h"
#include "support/initial_screen.h"

namespace lesson::fuzz {
namespace {

constexpr int kMaxEvents = 400;      // per input, so one input stays quick
constexpr int kFullCheckEvery = 32;  // whole-raster checks; sparse ones every event
// LESSON_FUZZ_TRACE=1 prints every event as it is applied (to read a seed or a crash).
const bool kTrace = std::getenv("LESSON_FUZZ_TRACE") != nullptr;

const char* ButtonName(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    case MouseButton::Middle: return "middle";
    case MouseButton::Other: return "other";
  }
  return "?";
}

// What a shell shows: its copy of everything the lesson reports, updated
// only from TakeChanges, once per event. It must always equal the lesson.
class Shell {
 public:
  // Takes the first report, which holds everything.
  explicit Shell(Lesson& lesson) : lesson_(lesson) { Show(); }

  void Show() {
    const Changes c = lesson_.TakeChanges();
    if (c.title) title_ = lesson_.title();
    for (const Ctl id : c.controls) controls_[static_cast<std::size_t>(id)] = lesson_.ctl(id);
    const Raster& r = lesson_.raster();
    if (screen_.empty()) screen_.assign(r.Pixels().size(), 0);
    const auto width = static_cast<std::size_t>(r.Width());
    for (const PixelRect& d : c.raster) {
      for (int y = d.top; y < d.top + d.height; ++y)
        std::memcpy(screen_.data() + static_cast<std::size_t>(y) * width + static_cast<std::size_t>(d.left),
                    r.Row(y) + d.left, static_cast<std::size_t>(d.width));
    }
    const Overlay& o = lesson_.overlay();
    const auto reported = [&](OverlayId id) {
      return std::find(c.overlay.begin(), c.overlay.end(), id) != c.overlay.end();
    };
    std::size_t i = 0;
    o.ForEachLine([&](OverlayId id, const LineObject& l) {
      if (i == lines_.size()) lines_.push_back({});
      if (reported(id)) lines_[i] = l;
      ++i;
    });
    i = 0;
    o.ForEachLabel([&](OverlayId id, const LabelObject& l) {
      if (i == labels_.size()) labels_.push_back({});
      if (reported(id)) labels_[i] = l;
      ++i;
    });
    if (reported({OverlayKind::PictureL})) pictureL_ = o.pictureL;
    if (reported({OverlayKind::PictureM})) pictureM_ = o.pictureM;
    if (reported({OverlayKind::EraserCursor})) eraser_ = o.eraserCursor;
  }

  // What the shell shows and the lesson holds apart, but for the raster;
  // empty when they agree.
  std::string Differs() const {
    if (title_ != lesson_.title()) return "the title changed unreported";
    for (int k = 0; k < kControlCount; ++k) {
      if (!(controls_[static_cast<std::size_t>(k)] == lesson_.ctl(static_cast<Ctl>(k)))) {
        const std::string_view name = LayoutOf(static_cast<Ctl>(k)).name;
        return "control " + std::string(name) + " changed unreported";
      }
    }
    const Overlay& o = lesson_.overlay();
    std::string problem;
    std::size_t i = 0;
    o.ForEachLine([&](OverlayId id, const LineObject& l) {
      if (problem.empty() && !(lines_[i] == l))
        problem =
            "line " + std::to_string(static_cast<int>(id.kind)) + "/" + std::to_string(id.index) + " moved unreported";
      ++i;
    });
    i = 0;
    o.ForEachLabel([&](OverlayId id, const LabelObject& l) {
      if (problem.empty() && !(labels_[i] == l))
        problem = "label " + std::to_string(static_cast<int>(id.kind)) + "/" + std::to_string(id.index) +
                  " changed unreported";
      ++i;
    });
    if (!problem.empty()) return problem;
    if (!(pictureL_ == o.pictureL) || !(pictureM_ == o.pictureM)) return "a picture moved unreported";
    if (!(eraser_ == o.eraserCursor)) return "the eraser cursor changed unreported";
    return {};
  }
  // Repainting only the reported rectangles shows the raster.
  bool ScreenShowsRaster() const { return screen_ == lesson_.raster().Pixels(); }

 private:
  Lesson& lesson_;
  std::string title_;
  std::array<ControlState, kControlCount> controls_{};
  std::vector<std::uint8_t> screen_;
  std::vector<LineObject> lines_;
  std::vector<LabelObject> labels_;
  PictureObject pictureL_, pictureM_;
  ShapeObject eraser_;
};

// One lesson and what the harness expects of the parts the rules cannot see
// from the lesson alone: the pointer's last position and the printed name.
struct Subject {
  support::FakePlatform platform;
  Lesson lesson{&platform};
  std::string expectedName;
  double lastX = 0;
  float lastY = 0;
};

class Session : public replay::Target {
 public:
  explicit Session(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    // The decoder reads the first byte for how events arrive; the rules
    // depend on it too (past the end, bytes read as 0).
    delivered_ = size == 0 || (data[0] & 1) == 0;
    hovering_ = !delivered_ && (data[0] & 2) != 0;
    tiled_.lesson.Load();
    TestArrangement::CanvasOf(whole_.lesson).raster.SetFullClear(true);
    whole_.lesson.Load();
    shell_ = std::make_unique<Shell>(tiled_.lesson);
    Check("Load");
  }

  int Events() const { return events_; }

  void Run() {
    // The check after Load counts towards the input's events.
    replay::DecodeBytes(data_, size_, *this, kMaxEvents - 1);
    FullCheck("end of input");
  }

  // --- Where the decoder looks and what it sends -------------------------

  replay::Point Vertex(int which) const override {
    const Figure& f = tiled_.lesson.figure();
    switch (which) {
      case 0: return {f.a.x, f.a.y};
      case 1: return {f.b.x, f.b.y};
      default: return {f.c.x, static_cast<double>(f.c.y)};
    }
  }
  replay::Point LastPointer() const override {
    return {tiled_.lesson.pointer().x, static_cast<double>(tiled_.lesson.pointer().y)};
  }

  void Take(const replay::Event& e) override {
    using Kind = replay::Event::Kind;
    switch (e.kind) {
      case Kind::Click: ClickOn(ControlNamed(e.text)); break;
      case Kind::Press: Down(ToMouse(e.button), e.x, e.y); break;
      case Kind::Move: Move(e.x, e.y); break;
      case Kind::Release: Up(ToMouse(e.button), e.x, e.y); break;
      case Kind::Answer: Queue(e.text); break;
      case Kind::Printer:
        for (Subject* s : {&tiled_, &whole_}) {
          s->platform.check = e.hasPrinter ? PrinterCheck::Ready : PrinterCheck::NoPrinter;
          s->platform.jobEnd = e.printSucceeds ? JobEnd::Completed : JobEnd::Failed;
        }
        Note("printer present=%d succeeds=%d", e.hasPrinter, e.printSucceeds);
        break;
    }
  }

 private:
  static MouseButton ToMouse(replay::Button b) {
    switch (b) {
      case replay::Button::Left: return MouseButton::Left;
      case replay::Button::Right: return MouseButton::Right;
      case replay::Button::Middle: return MouseButton::Middle;
      case replay::Button::Other: return MouseButton::Other;
    }
    return MouseButton::Other;
  }
  Ctl ControlNamed(std::string_view name) {
    for (int i = 0; i < kControlCount; ++i) {
      if (Inventory()[static_cast<std::size_t>(i)].name == name) return static_cast<Ctl>(i);
    }
    Fail("the decoder named a control the window does not have");
  }
  void Queue(std::string answer) {
    tiled_.platform.answers.push_back(answer);
    whole_.platform.answers.push_back(std::move(answer));
  }

  // --- Events, applied to both lessons and checked -------------------------

  // Every pointer event goes through the lesson's gesture contract, as the
  // shells send it. The device (what the shells see held) has a button down
  // from its press to its release; in any order, the first byte's bit 1 says
  // that its releases all went elsewhere: every move shows no button.
  void Down(MouseButton b, double x, double y) {
    Note("down %s %.17g %.17g", ButtonName(b), x, y);
    device_ |= BitOf(b);
    const double px = WindowPixel(x);
    const float py = static_cast<float>(WindowPixel(y));
    const bool held = (tiled_.lesson.held() & BitOf(b)) != 0;
    const Before before(tiled_.lesson);
    for (Subject* s : {&tiled_, &whole_}) {
      s->lesson.PointerPress(b, x, y);
      if (!held) {
        s->lastX = px;
        s->lastY = py;
      }
    }
    if ((tiled_.lesson.held() & BitOf(b)) == 0) Fail("a press left its button not held");
    if (held) {
      if (!Unchanged(before)) Fail("a second press of a held button did something");
    } else {
      AfterPress(before, b, px, py);
    }
    Check("press");
  }
  void Move(double x, double y) {
    Note("move %.17g %.17g", x, y);
    const ButtonSet shown = hovering_ ? 0 : device_;
    const double px = WindowPixel(x);
    const float py = static_cast<float>(WindowPixel(y));
    const bool ends = (tiled_.lesson.held() & ~shown) != 0;
    const Before before(tiled_.lesson);
    // Only a memo stroke or a drag step (even one of no length) paints; every
    // few moves the others are checked for leaving the raster alone.
    const bool watch = !(before.mode == Mode::Memo && before.penDown) &&
                       !(before.mode == Mode::Figure && before.dragTarget != lesson::Vertex::None) &&
                       ++movesWatched_ % 4 == 0;
    if (watch || ends) Snapshot();
    for (Subject* s : {&tiled_, &whole_}) {
      s->lesson.PointerMove(shown, x, y);
      s->lastX = px;
      s->lastY = py;
    }
    if ((watch || ends) && tiled_.lesson.raster().Pixels() != snapshot_)
      Fail("a move that neither stroked nor dragged painted into the raster");
    // What a drag step deferred is on the screen once the frame is asked for.
    Frame();
    if ((tiled_.lesson.held() & ~shown) != 0) Fail("a move left held a button it showed up");
    if (ends) {
      AfterShownUp(before, px, py);
    } else {
      AfterMove(before, px, py);
    }
    Check("move");
  }
  void Up(MouseButton b, double x, double y) {
    Note("up %s %.17g %.17g", ButtonName(b), x, y);
    device_ &= ~BitOf(b);
    const bool held = (tiled_.lesson.held() & BitOf(b)) != 0;
    const Before before(tiled_.lesson);
    Snapshot();
    for (Subject* s : {&tiled_, &whole_}) s->lesson.PointerRelease(b, x, y);
    if (tiled_.lesson.raster().Pixels() != snapshot_) Fail("a release painted into the raster");
    if ((tiled_.lesson.held() & BitOf(b)) != 0) Fail("a release left its button held");
    if (!held) {
      if (!Unchanged(before)) Fail("the release of a button not held did something");
    } else {
      AfterRelease(before, WindowPixel(x), static_cast<float>(WindowPixel(y)));
    }
    Check("release");
  }

  // --- What each pointer event must have done ---------------------------------

  // The raster before an event that must not paint; one buffer, reused.
  void Snapshot() {
    const auto& pixels = tiled_.lesson.raster().Pixels();
    snapshot_.assign(pixels.begin(), pixels.end());
  }

  struct Before {
    explicit Before(const Lesson& f)
        : ax(f.figure().a.x),
          bx(f.figure().b.x),
          cx(f.figure().c.x),
          cy(f.figure().c.y),
          lastX(f.pointer().x),
          lastY(f.pointer().y),
          mode(f.tools().mode),
          dragTarget(f.tools().dragTarget),
          penDown(f.tools().penDown),
          lineDrawing(f.tools().lineDrawing),
          lineSlot(f.tools().lineSlot),
          nonClear(f.ctl(Ctl::NonClearBox).checked),
          measuresShown(f.measuresShown()) {}
    double ax, bx, cx;
    float cy;
    double lastX;
    float lastY;
    Mode mode;
    lesson::Vertex dragTarget;
    bool penDown, lineDrawing;
    int lineSlot;
    bool nonClear, measuresShown;
  };

  bool FigureUnchanged(const Before& b) const {
    const Figure& f = tiled_.lesson.figure();
    return f.a.x == b.ax && f.b.x == b.bx && f.c.x == b.cx && f.c.y == b.cy;
  }

  // After a clear and a repaint of the marks with no picture behind them.
  void CleanRaster() {
    if (tiled_.lesson.raster().HasBackground() || ++cleanChecks_ % 8 != 1) return;
    if (std::string p = CheckCleanMarks(tiled_.lesson); !p.empty()) Fail(p);
  }

  // A move that showed a held button up ended the gesture where the pointer
  // last was, then moved the pointer with nothing under way.
  void AfterShownUp(const Before& b, double x, float y) {
    const Lesson& f = tiled_.lesson;
    const Tools& t = f.tools();
    if (!FigureUnchanged(b)) Fail("a move that ended the gesture moved a vertex");
    if (t.dragTarget != lesson::Vertex::None || t.penDown || t.lineDrawing)
      Fail("a move that showed the button up left the gesture on");
    const ShapeObject& cursor = f.overlay().eraserCursor;
    if (cursor.left != x - cursor.width / 2 || cursor.top != y - cursor.height / 2)
      Fail("the eraser cursor is not centred on the pointer");
    if (b.mode == Mode::Line && b.lineDrawing) {
      const LineObject& l = f.overlay().lineSlots[static_cast<std::size_t>(b.lineSlot - 1)];
      if (l.x2 != b.lastX || l.y2 != b.lastY) Fail("the segment a lost release ended is not where the pointer was");
    }
  }

  // Nothing a later event or the user could see changed.
  bool Unchanged(const Before& b) const {
    const Lesson& f = tiled_.lesson;
    const Tools& t = f.tools();
    return FigureUnchanged(b) && f.pointer().x == b.lastX && f.pointer().y == b.lastY && t.mode == b.mode &&
           t.dragTarget == b.dragTarget && t.penDown == b.penDown && t.lineDrawing == b.lineDrawing &&
           t.lineSlot == b.lineSlot;
  }

  void AfterPress(const Before& b, MouseButton button, double x, float y) {
    const Lesson& f = tiled_.lesson;
    const Tools& t = f.tools();
    if (!FigureUnchanged(b)) Fail("a press moved a vertex");
    if (button == MouseButton::Left && b.mode == Mode::Figure) {
      auto in = [](double p, double v) { return std::fabs(p - v) <= 50; };
      lesson::Vertex target = lesson::Vertex::None;
      if (in(x, b.ax) && in(y, f.figure().a.y)) target = lesson::Vertex::A;
      if (in(x, b.bx) && in(y, f.figure().b.y)) target = lesson::Vertex::B;
      if (in(x, b.cx) && in(y, b.cy)) target = lesson::Vertex::C;
      if (t.dragTarget != target) Fail("the left press picked another vertex than its hit squares say");
    } else if (t.dragTarget != b.dragTarget) {
      Fail("a press outside figure mode, or not of the left button, changed the drag");
    }
    if (button == MouseButton::Left && b.mode == Mode::Memo && !t.penDown)
      Fail("a left press in memo mode left the pen up");
    if (button != MouseButton::Left && t.penDown != b.penDown) Fail("a press of another button moved the memo pen");
    if (button == MouseButton::Left && b.mode == Mode::Line) {
      const LineObject& l = f.overlay().lineSlots[static_cast<std::size_t>(b.lineSlot - 1)];
      if (!t.lineDrawing || l.x1 != x || l.y1 != y || l.x2 != x || l.y2 != y || !(l.color == PaletteRgb(t.lineColour)))
        Fail("a left press in line mode did not start a segment at the press point in the line colour");
    } else if (t.lineDrawing != b.lineDrawing) {
      Fail("a press other than a left one in line mode changed lineDrawing");
    }
    if (button == MouseButton::Right) CleanRaster();
  }

  void AfterMove(const Before& b, double x, float y) {
    const Lesson& f = tiled_.lesson;
    const Tools& t = f.tools();
    const ShapeObject& cursor = f.overlay().eraserCursor;
    if (cursor.left != x - cursor.width / 2 || cursor.top != y - cursor.height / 2)
      Fail("the eraser cursor is not centred on the pointer");
    if (t.dragTarget != b.dragTarget || t.penDown != b.penDown || t.lineDrawing != b.lineDrawing)
      Fail("a move changed the drag, the pen or the line state");
    if (b.mode != Mode::Figure || b.dragTarget == lesson::Vertex::None) {
      if (!FigureUnchanged(b)) Fail("a move with no vertex picked moved one");
    } else {
      // The step of the pointer, accepted or refused whole.
      const double dx = x - b.lastX;
      const float dy = y - b.lastY;
      double ax = b.ax, bx = b.bx, cx = b.cx;
      float cy = b.cy;
      if (b.dragTarget == lesson::Vertex::A && 80 < ax + dx && ax + dx < 740) ax += dx;
      if (b.dragTarget == lesson::Vertex::B && 80 < bx + dx && bx + dx < 740) bx += dx;
      if (b.dragTarget == lesson::Vertex::C) {
        const float ny = cy + dy;
        if (ny >= 150.0f && ny <= 500.0f && 60 < cx + dx && cx + dx < 740) {
          cx += dx;
          cy = ny;
        }
      }
      const Figure& g = f.figure();
      if (g.a.x != ax || g.b.x != bx || g.c.x != cx || g.c.y != cy)
        Fail("the drag step is not the pointer's step within the limits");
      if (!FigureUnchanged(b) && !b.nonClear) CleanRaster();
    }
    if (b.mode == Mode::Memo && b.penDown) {
      // Both ends of a stroke segment are painted in the pen's colour.
      const long px = std::fabs(x) < 1e6 ? std::lround(x) : -1, py = std::fabs(y) < 1e6 ? std::lround(y) : -1;
      const Raster& r = f.raster();
      if (r.Contains(static_cast<int>(px), static_cast<int>(py)) &&
          r.At(static_cast<int>(px), static_cast<int>(py)) != t.penColour)
        Fail("the memo stroke does not reach the pointer");
    }
    if (b.mode == Mode::Line && b.lineDrawing) {
      const LineObject& l = f.overlay().lineSlots[static_cast<std::size_t>(b.lineSlot - 1)];
      if (l.x2 != x || l.y2 != y) Fail("the rubber band does not follow the pointer");
    }
  }

  void AfterRelease(const Before& b, double x, float y) {
    const Lesson& f = tiled_.lesson;
    const Tools& t = f.tools();
    if (!FigureUnchanged(b)) Fail("a release moved a vertex");
    if (b.mode == Mode::Figure) {
      if (t.dragTarget != lesson::Vertex::None) Fail("a release in figure mode did not end the drag");
      return;
    }
    if (t.dragTarget != b.dragTarget) Fail("a release outside figure mode changed the drag");
    if (b.mode == Mode::Memo && t.penDown) Fail("a release in memo mode left the pen down");
    if (b.mode == Mode::Line && b.lineDrawing) {
      const int slot = b.lineSlot;
      const LineObject& l = f.overlay().lineSlots[static_cast<std::size_t>(slot - 1)];
      if (l.x2 != x || l.y2 != y) Fail("the finished segment does not end at the release point");
      if (!f.ctl(SlotBox(slot - 1)).checked) Fail("the finished segment's box is not checked");
      if (t.lineDrawing) Fail("a finished segment left lineDrawing on");
      int next = 0;
      for (int i = 0; i < 5 && next == 0; ++i) {
        if (!f.ctl(SlotBox(i)).checked) next = i + 1;
      }
      if (t.lineSlot != next) Fail("the next slot is not the first free one");
      if ((t.mode == Mode::Line) != (next != 0)) Fail("line mode after the last free slot is wrong");
    }
  }
  void ClickOn(Ctl c) {
    const std::string_view name = LayoutOf(c).name;
    const ControlState& k = tiled_.lesson.ctl(c);
    Note("click %.*s", static_cast<int>(name.size()), name.data());
    Snapshot();
    const Before before(tiled_.lesson);
    const bool enabled = k.enabled && k.visible;
    // A click in the middle of a gesture (in any order) ends it first: what
    // the click itself then does starts from another state than `before`.
    const bool ending = tiled_.lesson.held() != 0;
    for (Subject* s : {&tiled_, &whole_}) ClickOne(*s, c);
    const Tools& t = tiled_.lesson.tools();
    if (tiled_.lesson.held() != 0 || t.dragTarget != lesson::Vertex::None || t.penDown || t.lineDrawing)
      Fail("a click left a gesture on the canvas under way");
    if (!ending) AfterClick(before, c, enabled);
    // "初期画面" repaints; no other click paints into the raster.
    if (c == Ctl::ResetButton) {
      CleanRaster();
    } else if (tiled_.lesson.raster().Pixels() != snapshot_) {
      Fail("a click other than \"初期画面\" painted into the raster");
    }
    Check("click");
  }

  // What the clicks on the mode buttons, the pens and "初期画面" must leave.
  void AfterClick(const Before& b, Ctl c, bool enabled) {
    const Lesson& f = tiled_.lesson;
    const Tools& t = f.tools();
    if (!enabled) {
      if (t.mode != b.mode || !FigureUnchanged(b)) Fail("a disabled control took a click");
      return;
    }
    if (c == Ctl::ResetButton) {
      if (std::string p = support::InitialScreenProblem(f); !p.empty()) Fail("after \"初期画面\": " + p);
    } else if (c == Ctl::MemoButton) {
      if (b.mode != Mode::Memo) {
        if (t.mode != Mode::Memo || t.penColour != 12 || t.penWidth != 3 || !f.ctl(PenOption(0)).selected ||
            f.overlay().eraserCursor.visible)
          Fail("switching memo mode on did not give the thin red pen with line mode off");
      } else if (t.mode != Mode::Figure || f.overlay().eraserCursor.visible) {
        Fail("switching memo mode off left a mode or the eraser cursor on");
      }
    } else if (c == Ctl::LineToolButton) {
      int free = 0;
      for (int i = 0; i < 5 && free == 0; ++i) {
        if (!f.ctl(SlotBox(i)).checked) free = i + 1;
      }
      if (b.mode != Mode::Line && free == 0) {
        if (t.mode != b.mode || t.lineSlot != 0) Fail("\"直線\" with no free slot changed a mode");
      } else if (b.mode != Mode::Line) {
        if (t.mode != Mode::Line || t.lineSlot != free || t.lineColour != 0 || !f.ctl(LineColourOption(3)).selected ||
            f.overlay().eraserCursor.visible)
          Fail("switching line mode on did not take the first free slot in black with memo mode off");
      } else if (t.mode != Mode::Figure || t.lineSlot != b.lineSlot) {
        Fail("switching line mode off changed more than the mode");
      }
    } else if (const auto e = ElementOf(c); e && e->first == Ctl::PenThinRed) {
      static constexpr int kWidths[8] = {3, 3, 3, 15, 6, 6, 6, 25};
      const bool eraser = e->index == 3 || e->index == 7;
      if (t.penWidth != kWidths[e->index] || f.overlay().eraserCursor.visible != eraser)
        Fail("a pen choice gave another width or cursor");
    } else if (c == Ctl::MeasuresBox) {
      if (f.measuresShown() == b.measuresShown) Fail("\"angle\" did not switch the value display");
    }
  }

  // A click, with what the dialog, the printer and quitting must have seen.
  void ClickOne(Subject& s, Ctl c) {
    const support::FakePlatform& p = s.platform;
    const long boxes = p.Count("AskName"), prints = p.Count("PrintWindow"), quits = p.Count("Quit");
    const std::size_t messages = p.messages.size();
    const std::string before = s.lesson.overlay().nameLabel.caption;
    s.lesson.Click(c);
    if (c == Ctl::ExitButton && p.Count("Quit") != quits + 1) Fail("\"終了\" did not quit");
    if (c != Ctl::ExitButton && p.Count("Quit") != quits) Fail("a click other than \"終了\" quit");
    if (c != Ctl::PrintButton) {
      if (p.Count("AskName") != boxes || p.Count("PrintWindow") != prints || p.messages.size() != messages)
        Fail("a click other than \"印刷\" printed");
      return;
    }
    if (p.Count("AskName") != boxes + 1) Fail("\"印刷\" did not ask for a name once");
    const std::size_t asked = p.prompts.size();
    if (p.prompts[asked - 1] != kPrintDialogTitle || p.prompts[asked - 2] != kPrintPrompt)
      Fail("name dialog title or prompt differ");
    const std::string& answer = p.given.back();
    if (answer.empty()) {
      if (p.Count("PrintWindow") != prints || p.messages.size() != messages ||
          s.lesson.overlay().nameLabel.caption != before)
        Fail("printing without a name changed something");
      return;
    }
    if (p.check != PrinterCheck::Ready) {
      if (p.Count("PrintWindow") != prints || s.lesson.overlay().nameLabel.caption != before)
        Fail("printed with no printer");
      if (p.messages.size() != messages + 1) Fail("no printer and nothing said");
      return;
    }
    s.expectedName = std::string(kNamePrefix) + answer;
    if (p.Count("PrintWindow") != prints + 1) Fail("a name was given but nothing printed");
    const bool failed = p.jobEnd != JobEnd::Completed;
    if (p.messages.size() != messages + (failed ? 1 : 0))
      Fail("print failure reported as success, or a message after success");
    const Raster& r = s.lesson.raster();
    if (!r.HasBackground()) Fail("printing set no background picture");
    // Clearing now must give back exactly the raster of the print.
    Raster copy = r;
    copy.SetFullClear(true);
    copy.Clear();
    if (copy.Pixels() != r.Pixels()) Fail("the background picture is not the raster of the print");
  }

  // --- Checks ----------------------------------------------------------------

  void Check(const char* what) {
    ++events_;
    Frame();
    for (Subject* s : {&tiled_, &whole_}) {
      const Lesson& f = s->lesson;
      // Through the contract no click comes between a press and its release.
      if (std::string p = CheckState(f, true); !p.empty()) Fail(p);
      const Tools& t = f.tools();
      if ((t.dragTarget != lesson::Vertex::None || t.penDown || t.lineDrawing) && f.held() == 0)
        Fail("a gesture is under way with no button held");
      if (f.pointer().x != s->lastX || f.pointer().y != s->lastY) Fail("the pointer is not the last press or move");
      if (f.overlay().nameLabel.caption != s->expectedName) Fail("the name label is not the last printed name");
    }
    if (std::string p = CheckRasterSample(tiled_.lesson, static_cast<std::uint32_t>(events_)); !p.empty()) Fail(p);
    if (std::string p = shell_->Differs(); !p.empty()) Fail(p);
    if (events_ % kFullCheckEvery == 0) FullCheck(what);
  }

  // The shell asks what changed once per event and shows only that; the
  // other lesson's frame is asked for too, so both rasters are as shown.
  void Frame() {
    shell_->Show();
    whole_.lesson.TakeChanges();
  }

  void FullCheck(const char* what) {
    const Lesson& a = tiled_.lesson;
    const Lesson& b = whole_.lesson;
    if (std::string p = CheckRasterFull(a); !p.empty()) Fail(p);
    if (a.raster().Pixels() != b.raster().Pixels())
      Fail("tile-by-tile clearing left another raster than a whole clear");
    if (!shell_->ScreenShowsRaster()) Fail("repainting the reported rectangles leaves the screen unlike the raster");
    const Figure &fa = a.figure(), &fb = b.figure();
    if (fa.a.x != fb.a.x || fa.b.x != fb.b.x || fa.c.x != fb.c.x || fa.c.y != fb.c.y)
      Fail("the two lessons' figures differ");
    (void)what;
  }

  template <class... Args>
  void Note(const char* format, Args... args) {
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    if (kTrace) std::fprintf(stderr, "%4d %s\n", events_ + 1, line);
    log_.emplace_back(line);
    if (log_.size() > 24) log_.pop_front();
  }

  [[noreturn]] void Fail(const std::string& problem) {
    std::fprintf(stderr, "\n*** lesson rule broken after event %d: %s\n    last events, oldest first:\n", events_,
                 problem.c_str());
    for (const std::string& l : log_) std::fprintf(stderr, "      %s\n", l.c_str());
    const Figure& g = tiled_.lesson.figure();
    const Tools& t = tiled_.lesson.tools();
    std::fprintf(stderr,
                 "    state: A(%.17g, %.17g) B(%.17g, %.17g) C(%.17g, %.9g) drag=%d mode=%d slot=%d "
                 "penDown=%d lineDrawing=%d\n",
                 g.a.x, g.a.y, g.b.x, g.b.y, g.c.x, static_cast<double>(g.c.y), static_cast<int>(t.dragTarget),
                 static_cast<int>(t.mode), t.lineSlot, t.penDown, t.lineDrawing);
    std::fflush(stderr);
    __builtin_trap();
  }

  const std::uint8_t* data_;
  std::size_t size_;
  bool delivered_ = true;
  bool hovering_ = false;  // every move shows no button held
  ButtonSet device_ = 0;   // the buttons the device has down
  int cleanChecks_ = 0;
  int movesWatched_ = 0;
  std::vector<std::uint8_t> snapshot_;
  Subject tiled_, whole_;
  std::unique_ptr<Shell> shell_;
  int events_ = 0;
  std::deque<std::string> log_;
};

}  // namespace
}  // namespace lesson::fuzz

namespace lesson::fuzz {
namespace {

// LESSON_FUZZ_COUNT_FILE=path: at exit, "inputs events" of this process are
// appended there (scripts/fuzz adds up the lines of all its processes).
std::uint64_t gInputs = 0, gEvents = 0;

void AppendCounts() {
  if (const char* path = std::getenv("LESSON_FUZZ_COUNT_FILE")) {
    if (std::FILE* out = std::fopen(path, "a")) {
      std::fprintf(out, "%llu %llu\n", static_cast<unsigned long long>(gInputs),
                   static_cast<unsigned long long>(gEvents));
      std::fclose(out);
    }
  }
}

}  // namespace
}  // namespace lesson::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(lesson::fuzz::AppendCounts);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two lessons with their rasters are too big to keep on the stack.
  const auto session = std::make_unique<lesson::fuzz::Session>(data, size);
  session->Run();
  ++lesson::fuzz::gInputs;
  lesson::fuzz::gEvents += static_cast<std::uint64_t>(session->Events());
  return 0;
}
