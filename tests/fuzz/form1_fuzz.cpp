// libFuzzer target: the input is a program of user events on a Form1 after
// Load. Every event is applied to two forms (one clearing its raster tile by
// tile, one clearing it whole) and after each one the rules of invariants.h
// are checked; a broken rule prints what broke and the events that led there,
// then traps. The byte encoding is described in tests/fuzz/README.md, written
// by tests/fuzz/make_seeds.py and decoded by tests/replay/script.cpp (the
// replay test decodes the committed inputs with the same function).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "app/settings.h"
#include "fuzz/invariants.h"
#include "output/platform.h"
#include "replay/script.h"

namespace lesson::fuzz {
namespace {

constexpr int kMaxEvents = 400;      // per input, so one input stays quick
constexpr int kFullCheckEvery = 32;  // whole-raster checks; sparse ones every event
// FORM1_FUZZ_TRACE=1 prints every event as it is applied (to read a seed or a crash).
const bool kTrace = std::getenv("FORM1_FUZZ_TRACE") != nullptr;

// The platform as the user answers it: the next queued name for the dialog
// (cancel when none is queued), and decoded answers for the printer.
class FakePlatform : public Platform {
 public:
  std::deque<std::string> answers;
  bool hasPrinter = true;
  bool printSucceeds = true;

  int inputBoxes = 0, prints = 0, messages = 0, quits = 0;
  std::string lastPrompt, lastTitle, lastAnswer;

  void AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) override {
    ++inputBoxes;
    lastPrompt = prompt;
    lastTitle = title;
    lastAnswer.clear();
    if (!answers.empty()) {
      lastAnswer = answers.front();
      answers.pop_front();
    }
    answered(lastAnswer);
  }
  void CheckPrinter(std::function<void(PrinterCheck)> checked) override {
    checked(hasPrinter ? PrinterCheck::Ready : PrinterCheck::NoPrinter);
  }
  void PrintWindow(std::function<void(PrintOutcome)> done, std::function<void(JobEnd)> finished) override {
    ++prints;
    done(PrintOutcome::Accepted);
    finished(printSucceeds ? JobEnd::Completed : JobEnd::Failed);
  }
  void ShowMessage(std::string_view) override { ++messages; }
  void Quit() override { ++quits; }
};

const char* ButtonName(MouseButton b) {
  switch (b) {
    case MouseButton::Left: return "left";
    case MouseButton::Right: return "right";
    case MouseButton::Middle: return "middle";
    case MouseButton::Other: return "other";
  }
  return "?";
}

// One form and what the harness expects of the parts the rules cannot see
// from the form alone: the pointer's last position and the printed name.
struct Subject {
  FakePlatform platform;
  Form1 form{&platform};
  std::vector<std::uint8_t> screen;  // what a shell repainting only the damage would show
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
    tiled_.form.Load();
    whole_.form.gamen.raster.SetFullClear(true);
    whole_.form.Load();
    tiled_.screen = tiled_.form.gamen.raster.Pixels();
    tiled_.form.gamen.raster.TakeDamage();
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
    const Form1& f = tiled_.form;
    switch (which) {
      case 0: return {f.ax, f.ay};
      case 1: return {f.bx, f.by};
      default: return {f.cx, static_cast<double>(f.cy)};
    }
  }
  replay::Point LastPointer() const override { return {tiled_.form.lastX, static_cast<double>(tiled_.form.lastY)}; }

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
          s->platform.hasPrinter = e.hasPrinter;
          s->platform.printSucceeds = e.printSucceeds;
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
      if (tiled_.form.controls[i].name == name) return static_cast<Ctl>(i);
    }
    Fail("the decoder named a control the window does not have");
  }
  void Queue(std::string answer) {
    tiled_.platform.answers.push_back(answer);
    whole_.platform.answers.push_back(std::move(answer));
  }

  // --- Events, applied to both forms and checked ---------------------------

  // As a window delivers them, the canvas holds the pointer from a press to
  // its release: it sees a release only of a button it saw pressed, never a
  // second press of a held button, and no control can be clicked while a
  // button is held, so its buttons are released first. In any order, every
  // event goes through as decoded.
  void Down(MouseButton b, double x, double y) {
    Note("down %s %.17g %.17g", ButtonName(b), x, y);
    const Before before(tiled_.form);
    for (Subject* s : {&tiled_, &whole_}) {
      s->form.MouseDown(b, x, y);
      s->lastX = x;
      s->lastY = static_cast<float>(y);
    }
    AfterPress(before, b, x, static_cast<float>(y));
    Check("press");
  }
  void Move(double x, double y) {
    Note("move %.17g %.17g", x, y);
    const Before before(tiled_.form);
    // Only a memo stroke or a drag step (even one of no length) paints; every
    // few moves the others are checked for leaving the raster alone.
    const bool watch = !(before.memoMode == 1 && before.penDown == 1) && !(before.FigureMode() && before.dragTarget != 0) &&
                       ++movesWatched_ % 4 == 0;
    if (watch) Snapshot();
    for (Subject* s : {&tiled_, &whole_}) {
      s->form.MouseMove(x, y);
      s->lastX = x;
      s->lastY = static_cast<float>(y);
    }
    if (watch && tiled_.form.gamen.raster.Pixels() != snapshot_)
      Fail("a move that neither stroked nor dragged painted into the raster");
    AfterMove(before, x, static_cast<float>(y));
    Check("move");
  }
  void Up(MouseButton b, double x, double y) {
    Note("up %s %.17g %.17g", ButtonName(b), x, y);
    const Before before(tiled_.form);
    Snapshot();
    for (Subject* s : {&tiled_, &whole_}) s->form.MouseUp(b, x, y);
    if (tiled_.form.gamen.raster.Pixels() != snapshot_) Fail("a release painted into the raster");
    AfterRelease(before, x, static_cast<float>(y));
    Check("release");
  }

  // --- What each pointer event must have done ---------------------------------

  // The raster before an event that must not paint; one buffer, reused.
  void Snapshot() { snapshot_.assign(tiled_.form.gamen.raster.Pixels().begin(), tiled_.form.gamen.raster.Pixels().end()); }

  struct Before {
    explicit Before(const Form1& f)
        : ax(f.ax), bx(f.bx), cx(f.cx), cy(f.cy), lastX(f.lastX), lastY(f.lastY), dragTarget(f.dragTarget),
          memoMode(f.memoMode), lineMode(f.lineMode), penDown(f.penDown), lineDrawing(f.lineDrawing),
          lineSlot(f.lineSlot), nonClear(f.ctl(Ctl::Check3).value), angleShown(f.angleShown) {}
    double ax, bx, cx;
    float cy;
    double lastX;
    float lastY;
    int dragTarget, memoMode, lineMode, penDown, lineDrawing, lineSlot, nonClear, angleShown;
    bool FigureMode() const { return memoMode == 0 && lineMode == 0; }
  };

  bool FigureUnchanged(const Before& b) const {
    const Form1& f = tiled_.form;
    return f.ax == b.ax && f.bx == b.bx && f.cx == b.cx && f.cy == b.cy;
  }

  // After a clear and a repaint of the marks with no picture behind them.
  void CleanRaster() {
    if (tiled_.form.gamen.raster.HasBackground() || ++cleanChecks_ % 8 != 1) return;
    if (std::string p = CheckCleanMarks(tiled_.form); !p.empty()) Fail(p);
  }

  void AfterPress(const Before& b, MouseButton button, double x, float y) {
    const Form1& f = tiled_.form;
    if (!FigureUnchanged(b)) Fail("a press moved a vertex");
    if (button == MouseButton::Left && b.FigureMode()) {
      auto in = [](double p, double v) { return std::fabs(p - v) <= 50; };
      int target = 0;
      if (in(x, b.ax) && in(y, f.ay)) target = 1;
      if (in(x, b.bx) && in(y, f.by)) target = 2;
      if (in(x, b.cx) && in(y, b.cy)) target = 3;
      if (f.dragTarget != target) Fail("the left press picked another vertex than its hit squares say");
    } else if (f.dragTarget != b.dragTarget) {
      Fail("a press outside figure mode, or not of the left button, changed the drag");
    }
    if (button == MouseButton::Left && b.memoMode == 1 && f.penDown != 1) Fail("a left press in memo mode left the pen up");
    if (button != MouseButton::Left && f.penDown != b.penDown) Fail("a press of another button moved the memo pen");
    if (button == MouseButton::Left && b.lineMode == 1) {
      const LineObject& l = f.Line4[static_cast<std::size_t>(b.lineSlot - 1)];
      if (f.lineDrawing != 1 || l.x1 != x || l.y1 != y || l.x2 != x || l.y2 != y || !(l.color == PaletteRgb(f.lineColor)))
        Fail("a left press in line mode did not start a segment at the press point in the line colour");
    } else if (f.lineDrawing != b.lineDrawing) {
      Fail("a press other than a left one in line mode changed lineDrawing");
    }
    if (button == MouseButton::Right) CleanRaster();
  }

  void AfterMove(const Before& b, double x, float y) {
    const Form1& f = tiled_.form;
    if (f.Shape1.left != x - f.Shape1.width / 2 || f.Shape1.top != y - f.Shape1.height / 2)
      Fail("the eraser cursor is not centred on the pointer");
    if (f.dragTarget != b.dragTarget || f.penDown != b.penDown || f.lineDrawing != b.lineDrawing)
      Fail("a move changed the drag, the pen or the line state");
    if (!b.FigureMode() || b.dragTarget == 0) {
      if (!FigureUnchanged(b)) Fail("a move with no vertex picked moved one");
    } else {
      // The step of the pointer, accepted or refused whole.
      const double dx = x - b.lastX;
      const float dy = y - b.lastY;
      double ax = b.ax, bx = b.bx, cx = b.cx;
      float cy = b.cy;
      if (b.dragTarget == 1 && 80 < ax + dx && ax + dx < 740) ax += dx;
      if (b.dragTarget == 2 && 80 < bx + dx && bx + dx < 740) bx += dx;
      if (b.dragTarget == 3) {
        const float ny = cy + dy;
        if (ny >= 150.0f && ny <= 500.0f && 60 < cx + dx && cx + dx < 740) {
          cx += dx;
          cy = ny;
        }
      }
      if (f.ax != ax || f.bx != bx || f.cx != cx || f.cy != cy) Fail("the drag step is not the pointer's step within the limits");
      if (!FigureUnchanged(b) && b.nonClear == 0) CleanRaster();
    }
    if (b.memoMode == 1 && b.penDown == 1) {
      // Both ends of a stroke segment are painted in the pen's colour.
      const long px = std::fabs(x) < 1e6 ? std::lround(x) : -1, py = std::fabs(y) < 1e6 ? std::lround(y) : -1;
      if (Raster::Contains(static_cast<int>(px), static_cast<int>(py)) &&
          f.gamen.raster.At(static_cast<int>(px), static_cast<int>(py)) != f.penColor)
        Fail("the memo stroke does not reach the pointer");
    }
    if (b.lineMode == 1 && b.lineDrawing == 1) {
      const LineObject& l = f.Line4[static_cast<std::size_t>(b.lineSlot - 1)];
      if (l.x2 != x || l.y2 != y) Fail("the rubber band does not follow the pointer");
    }
  }

  void AfterRelease(const Before& b, double x, float y) {
    const Form1& f = tiled_.form;
    if (!FigureUnchanged(b)) Fail("a release moved a vertex");
    if (b.FigureMode()) {
      if (f.dragTarget != 0) Fail("a release in figure mode did not end the drag");
      return;
    }
    if (f.dragTarget != b.dragTarget) Fail("a release outside figure mode changed the drag");
    if (b.memoMode == 1 && f.penDown != 0) Fail("a release in memo mode left the pen down");
    if (b.lineMode == 1 && b.lineDrawing == 1) {
      const int slot = b.lineSlot;
      const LineObject& l = f.Line4[static_cast<std::size_t>(slot - 1)];
      if (l.x2 != x || l.y2 != y) Fail("the finished segment does not end at the release point");
      if (f.ctl(Check1(slot - 1)).value != 1) Fail("the finished segment's box is not checked");
      if (f.lineDrawing != 0) Fail("a finished segment left lineDrawing on");
      int next = 0;
      for (int i = 0; i < 5 && next == 0; ++i) {
        if (f.ctl(Check1(i)).value == 0) next = i + 1;
      }
      if (f.lineSlot != next) Fail("the next slot is not the first free one");
      if (f.lineMode != (next == 0 ? 0 : 1)) Fail("line mode after the last free slot is wrong");
    }
  }
  void ClickOn(Ctl c) {
    const Control& k = tiled_.form.ctl(c);
    Note("click %.*s", static_cast<int>(k.name.size()), k.name.data());
    Snapshot();
    const Before before(tiled_.form);
    const bool enabled = k.enabled && k.visible;
    for (Subject* s : {&tiled_, &whole_}) ClickOne(*s, c);
    AfterClick(before, c, enabled);
    // "初期画面" repaints; no other click paints into the raster.
    if (c == Ctl::Command1) {
      CleanRaster();
    } else if (tiled_.form.gamen.raster.Pixels() != snapshot_) {
      Fail("a click other than \"初期画面\" painted into the raster");
    }
    Check("click");
  }

  // What the clicks on the mode buttons, the pens and "初期画面" must leave.
  void AfterClick(const Before& b, Ctl c, bool enabled) {
    const Form1& f = tiled_.form;
    if (!enabled) {
      if (f.memoMode != b.memoMode || f.lineMode != b.lineMode || !FigureUnchanged(b)) Fail("a disabled control took a click");
      return;
    }
    if (c == Ctl::Command1) {
      if (f.ax != 600 || f.bx != 500 || f.cx != 300 || f.cy != 350.0f) Fail("\"初期画面\" did not put A, B, C back");
      if (f.memoMode != 0 || f.lineMode != 0 || f.gridOn != 0 || f.dragTarget != 0 || f.lineSlot != 0)
        Fail("\"初期画面\" left a tool or a drag on");
      if (f.ctl(Label5(0)).caption != " 34" || f.ctl(Label5(1)).caption != " 37" || f.ctl(Label5(2)).caption != " 71")
        Fail("\"初期画面\" measures are not 34, 37, 71");
      if (f.gamen.PenWidth() != 3) Fail("\"初期画面\" left the pen width other than 3");
      for (int i = 0; i < 5; ++i) {
        if (f.ctl(Check1(i)).value != 0 || f.Line4[i].x1 != 1000 || f.Line4[i].x2 != 1000)
          Fail("\"初期画面\" left a straight line");
      }
      for (int i = 0; i < 3; ++i) {
        if (f.Line5[i].visible || f.Label2[3 + i].visible) Fail("\"初期画面\" left a construction shown");
      }
    } else if (c == Ctl::Command3) {
      if (b.memoMode == 0) {
        if (f.memoMode != 1 || f.lineMode != 0 || f.penColor != 12 || f.gamen.PenWidth() != 3 ||
            !f.ctl(Option1(0)).selected || f.Shape1.visible)
          Fail("switching memo mode on did not give the thin red pen with line mode off");
      } else if (f.memoMode != 0 || f.lineMode != 0 || f.Shape1.visible) {
        Fail("switching memo mode off left a mode or the eraser cursor on");
      }
    } else if (c == Ctl::Command5) {
      int free = 0;
      for (int i = 0; i < 5 && free == 0; ++i) {
        if (f.ctl(Check1(i)).value == 0) free = i + 1;
      }
      if (b.lineMode == 0 && free == 0) {
        if (f.lineMode != 0 || f.memoMode != b.memoMode || f.lineSlot != 0) Fail("\"直線\" with no free slot changed a mode");
      } else if (b.lineMode == 0) {
        if (f.lineMode != 1 || f.memoMode != 0 || f.lineSlot != free || f.lineColor != 0 || !f.ctl(Option2(3)).selected ||
            f.Shape1.visible)
          Fail("switching line mode on did not take the first free slot in black with memo mode off");
      } else if (f.lineMode != 0 || f.lineSlot != b.lineSlot) {
        Fail("switching line mode off changed more than the mode");
      }
    } else if (const auto e = ElementOf(c); e && e->first == Ctl::Option1_0) {
      static constexpr int kWidths[8] = {3, 3, 3, 15, 6, 6, 6, 25};
      const bool eraser = e->index == 3 || e->index == 7;
      if (f.gamen.PenWidth() != kWidths[e->index] || f.Shape1.visible != eraser) Fail("a pen choice gave another width or cursor");
    } else if (c == Ctl::Check2) {
      if (f.angleShown != 1 - b.angleShown) Fail("\"angle\" did not switch the value display");
    }
  }

  // A click, with what the dialog, the printer and quitting must have seen.
  void ClickOne(Subject& s, Ctl c) {
    FakePlatform& p = s.platform;
    const int boxes = p.inputBoxes, prints = p.prints, messages = p.messages, quits = p.quits;
    const std::string before = s.form.Label7.caption;
    s.form.Click(c);
    if (c == Ctl::Command2 && p.quits != quits + 1) Fail("\"終了\" did not quit");
    if (c != Ctl::Command2 && p.quits != quits) Fail("a click other than \"終了\" quit");
    if (c != Ctl::Command6) {
      if (p.inputBoxes != boxes || p.prints != prints || p.messages != messages) Fail("a click other than \"印刷\" printed");
      return;
    }
    if (p.inputBoxes != boxes + 1) Fail("\"印刷\" did not ask for a name once");
    if (p.lastTitle != kPrintDialogTitle || p.lastPrompt != kPrintPrompt) Fail("name dialog title or prompt differ");
    if (p.lastAnswer.empty()) {
      if (p.prints != prints || p.messages != messages || s.form.Label7.caption != before)
        Fail("printing without a name changed something");
      return;
    }
    if (!p.hasPrinter) {
      if (p.prints != prints || s.form.Label7.caption != before) Fail("printed with no printer");
      if (p.messages != messages + 1) Fail("no printer and nothing said");
      return;
    }
    s.expectedName = std::string(kNamePrefix) + p.lastAnswer;
    if (p.prints != prints + 1) Fail("a name was given but nothing printed");
    if (p.messages != messages + (p.printSucceeds ? 0 : 1)) Fail("print failure reported as success, or a message after success");
    const Raster& r = s.form.gamen.raster;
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
    for (Subject* s : {&tiled_, &whole_}) {
      const Form1& f = s->form;
      if (std::string p = CheckState(f, delivered_); !p.empty()) Fail(p);
      if (f.lastX != s->lastX || f.lastY != s->lastY) Fail("lastX, lastY are not the last press or move");
      if (f.Label7.caption != s->expectedName) Fail("the name label is not the last printed name");
    }
    if (std::string p = CheckRasterSample(tiled_.form, static_cast<std::uint32_t>(events_)); !p.empty()) Fail(p);
    Repaint();
    if (events_ % kFullCheckEvery == 0) FullCheck(what);
  }

  // The shell repaints the damaged rectangles only; the screen must still
  // show the raster.
  void Repaint() {
    Raster& r = tiled_.form.gamen.raster;
    for (const PixelRect& d : r.TakeDamage()) {
      for (int y = d.top; y < d.top + d.height; ++y) {
        std::memcpy(tiled_.screen.data() + static_cast<std::size_t>(y) * Raster::kWidth + d.left, r.Row(y) + d.left,
                    static_cast<std::size_t>(d.width));
      }
    }
  }

  void FullCheck(const char* what) {
    const Form1& a = tiled_.form;
    const Form1& b = whole_.form;
    if (std::string p = CheckRasterFull(a); !p.empty()) Fail(p);
    if (a.gamen.raster.Pixels() != b.gamen.raster.Pixels()) Fail("tile-by-tile clearing left another raster than a whole clear");
    if (tiled_.screen != a.gamen.raster.Pixels()) Fail("repainting the damage only leaves the screen unlike the raster");
    if (a.ax != b.ax || a.bx != b.bx || a.cx != b.cx || a.cy != b.cy) Fail("the two forms' figures differ");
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
    std::fprintf(stderr, "\n*** Form1 rule broken after event %d: %s\n    last events, oldest first:\n", events_,
                 problem.c_str());
    for (const std::string& l : log_) std::fprintf(stderr, "      %s\n", l.c_str());
    const Form1& f = tiled_.form;
    std::fprintf(stderr,
                 "    state: A(%.17g, %.17g) B(%.17g, %.17g) C(%.17g, %.9g) drag=%d memo=%d line=%d slot=%d "
                 "penDown=%d lineDrawing=%d\n",
                 f.ax, f.ay, f.bx, f.by, f.cx, static_cast<double>(f.cy), f.dragTarget, f.memoMode, f.lineMode,
                 f.lineSlot, f.penDown, f.lineDrawing);
    std::fflush(stderr);
    __builtin_trap();
  }

  const std::uint8_t* data_;
  std::size_t size_;
  bool delivered_ = true;
  int cleanChecks_ = 0;
  int movesWatched_ = 0;
  std::vector<std::uint8_t> snapshot_;
  Subject tiled_, whole_;
  int events_ = 0;
  std::deque<std::string> log_;
};

}  // namespace
}  // namespace lesson::fuzz

namespace lesson::fuzz {
namespace {

// FORM1_FUZZ_COUNT_FILE=path: at exit, "inputs events" of this process are
// appended there (scripts/fuzz adds up the lines of all its processes).
std::uint64_t gInputs = 0, gEvents = 0;

void AppendCounts() {
  if (const char* path = std::getenv("FORM1_FUZZ_COUNT_FILE")) {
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
  // Two forms with their rasters are too big to keep on the stack.
  const auto session = std::make_unique<lesson::fuzz::Session>(data, size);
  session->Run();
  ++lesson::fuzz::gInputs;
  lesson::fuzz::gEvents += static_cast<std::uint64_t>(session->Events());
  return 0;
}
