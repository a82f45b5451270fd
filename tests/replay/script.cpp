#include "replay/script.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lesson::replay {
namespace {

constexpr int kCanvasWidth = 802;
constexpr int kCanvasHeight = 626;

std::string Hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

const char* ButtonName(Button b) {
  switch (b) {
    case Button::Left: return "left";
    case Button::Right: return "right";
    case Button::Middle: return "middle";
    case Button::Other: return "other";
  }
  return "?";
}

// --- The fuzzer's byte encoding ------------------------------------------------

// Reads the input front to back; past its end every read gives 0.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool Done() const { return p_ >= end_; }
  std::uint8_t U8() { return p_ < end_ ? *p_++ : 0; }
  std::uint16_t U16() {
    const unsigned low = U8();
    return static_cast<std::uint16_t>(low | (unsigned{U8()} << 8));
  }
  std::int8_t S8() { return static_cast<std::int8_t>(U8()); }
  double Raw() {
    std::uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= std::uint64_t{U8()} << (8 * i);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

// Every read is its own statement, so the order of the bytes never depends on
// how a compiler orders the operands of an expression.
class Decoder {
 public:
  Decoder(const std::uint8_t* data, std::size_t size, Target& target) : in_(data, size), t_(target) {
    // The first byte chooses how events arrive: as a window delivers them
    // (even), or in any order at all (odd).
    delivered_ = (in_.U8() & 1) == 0;
  }

  int Run(int maxUserEvents) {
    while (!in_.Done() && events_ < maxUserEvents) Step();
    ReleaseAll();
    return events_;
  }

 private:
  void Emit(const Event& e) {
    if (e.IsUserEvent()) ++events_;
    t_.Take(e);
  }

  // As a window delivers them, the canvas holds the pointer from a press to
  // its release: it sees a release only of a button it saw pressed, never a
  // second press of a held button, and no control can be clicked while a
  // button is held, so its buttons are released first.
  void Down(Button b, double x, double y) {
    if (delivered_) {
      if (held_[static_cast<int>(b)]) return;
      held_[static_cast<int>(b)] = true;
    }
    Emit(Event::Press(b, x, y));
  }
  void Move(double x, double y) { Emit(Event::Move(x, y)); }
  void Up(Button b, double x, double y) {
    if (delivered_) {
      if (!held_[static_cast<int>(b)]) return;
      held_[static_cast<int>(b)] = false;
    }
    Emit(Event::Release(b, x, y));
  }
  void ReleaseAll() {
    for (int b = 0; b < 4; ++b) {
      if (held_[b]) {
        const Point last = t_.LastPointer();
        Up(static_cast<Button>(b), last.x, last.y);
      }
    }
  }
  void ClickOn(std::string_view name) {
    if (delivered_) ReleaseAll();
    Emit(Event::Click(name));
  }

  Button ReadButton() {
    switch (in_.U8() % 8) {
      case 4: return Button::Right;
      case 5: return Button::Middle;
      case 6: return Button::Other;
      default: return Button::Left;
    }
  }

  double Vertex(int which, bool y) const {
    const Point p = t_.Vertex(which % 3);
    return y ? p.y : p.x;
  }

  double EdgeValue() {
    static constexpr double kValues[] = {0,      -0.0,   -1,  801,  802,       625,         626, 50,   60,  61,
                                         80,     81,     739, 740,  150,       149,         500, 501,  0.5, 2.5,
                                         1e-300, 5e-324, 1e7, -1e7, 9999999.5, -9999999.75, 1e6, -1e6, 0.1, 351.5};
    return kValues[in_.U8() % (sizeof kValues / sizeof kValues[0])];
  }

  // A small signed step: whole pixels, or quarters, or sixteenths.
  double Step8() {
    const int scale = in_.U8() % 4;
    const double d = in_.S8();
    return scale == 0 ? d / 16 : scale == 1 ? d / 4 : scale == 2 ? d / 3 : d / 8;
  }

  Point Position() {
    switch (in_.U8() % 10) {
      case 0: {
        const double x = in_.U16() % kCanvasWidth;
        const double y = in_.U16() % kCanvasHeight;
        return {x, y};
      }
      case 1: {
        const int xi = in_.U16() % kCanvasWidth;
        const double x = xi + in_.U8() / 256.0;
        const int yi = in_.U16() % kCanvasHeight;
        const double y = yi + in_.U8() / 256.0;
        return {x, y};
      }
      case 2: {
        const int v = in_.U8();
        const double x = Vertex(v, false) + in_.S8() * 0.5;
        const double y = Vertex(v, true) + in_.S8() * 0.5;
        return {x, y};
      }
      case 3: {
        const Point last = t_.LastPointer();
        const double x = last.x + Step8();
        const double y = last.y + Step8();
        return {x, y};
      }
      case 4: {
        const double sx = in_.U8() & 1 ? -16.0 : 16.0;
        const double sy = in_.U8() & 1 ? -16.0 : 16.0;
        const double x = sx * in_.U16();
        const double y = sy * in_.U16();
        return {x, y};
      }
      case 5: {
        const double sx = in_.U8() & 1 ? -1e7 : 1e7;
        const double sy = in_.U8() & 1 ? -1e7 : 1e7;
        const double x = sx * in_.U8() / 255;
        const double y = sy * in_.U8() / 255;
        return {x, y};
      }
      case 6: {
        const double x = EdgeValue();
        const double y = EdgeValue();
        return {x, y};
      }
      case 7: {
        const int v = in_.U8();
        return {Vertex(v, false), Vertex(v, true)};
      }
      case 8: {
        const double x = in_.U16() % kCanvasWidth;
        const double y = in_.U8() & 1 ? 150.0 : 500.0;
        return {x, y};
      }
      default: {
        // A pointer reports nothing beyond the reach of a screen; 1e7 is far
        // beyond it and keeps the far ends of strokes exact enough to check.
        double x = in_.Raw();
        double y = in_.Raw();
        if (!std::isfinite(x) || std::fabs(x) > 1e7) x = 0;
        if (!std::isfinite(y) || std::fabs(y) > 1e7) y = 0;
        return {x, y};
      }
    }
  }

  std::string Answer() {
    switch (in_.U8() % 8) {
      case 0: return {};                                  // cancel
      case 1: return std::string(1 + in_.U8() % 4, ' ');  // blanks only: a name all the same
      case 2: return "　";                                // a full-width blank
      case 3: return "山田 花子";
      case 4: return "<b>x</b> &amp; %s\\n";
      case 5: return "a\r\nb\tc";
      default: {
        std::string s;
        for (int n = in_.U8() % 24; n > 0; --n) s.push_back(static_cast<char>(in_.U8()));
        return s;
      }
    }
  }

  // A press within reach of a vertex, biased towards the middle of its square.
  void Grab() {
    const int v = in_.U8();
    const double x = Vertex(v, false) + in_.S8() * 0.4;
    const double y = Vertex(v, true) + in_.S8() * 0.4;
    Down(Button::Left, x, y);
  }
  void Nudge() {
    const Point last = t_.LastPointer();
    const double x = last.x + Step8();
    const double y = last.y + Step8();
    Move(x, y);
  }
  void ReleaseLeftHere() {
    const Point last = t_.LastPointer();
    Up(Button::Left, last.x, last.y);
  }

  // Controls a user reaches for most; every control is reachable through op 3.
  std::string_view Useful() {
    static constexpr std::string_view kUseful[] = {
        "Command3",  "Command5",   "Command4",   "Check2",     "Check3",     "Command1",   "Check4(0)",  "Check4(1)",
        "Check4(2)", "Option1(0)", "Option1(3)", "Option1(4)", "Option1(7)", "Option2(0)", "Option2(2)", "Check1(0)",
        "Check1(1)", "Check1(4)",  "Command6",   "Option1(1)", "Option1(6)", "Option2(1)", "Check1(2)",  "Check1(3)"};
    return kUseful[in_.U8() % (sizeof kUseful / sizeof kUseful[0])];
  }

  void Step() {
    switch (in_.U8() % 16) {
      case 0: {
        const Button b = ReadButton();
        const Point p = Position();
        Down(b, p.x, p.y);
        break;
      }
      case 1: {
        const Point p = Position();
        Move(p.x, p.y);
        break;
      }
      case 2: {
        const Button b = ReadButton();
        const Point p = Position();
        Up(b, p.x, p.y);
        break;
      }
      case 3: ClickOn(kControlNames[in_.U8() % kControlNames.size()]); break;
      case 4: Grab(); break;
      case 5: Nudge(); break;
      case 6: {  // a drag of a vertex
        Grab();
        for (int n = 1 + in_.U8() % 12; n > 0; --n) Nudge();
        ReleaseLeftHere();
        break;
      }
      case 7: {  // a memo stroke or a straight line, whichever tool is on
        const Point p = Position();
        Down(Button::Left, p.x, p.y);
        for (int n = in_.U8() % 10; n > 0; --n) Nudge();
        ReleaseLeftHere();
        break;
      }
      case 8: ClickOn(Useful()); break;
      case 9: Emit(Event::Answer(Answer())); break;
      case 10: {
        const std::uint8_t b = in_.U8();
        if (delivered_) ReleaseAll();  // the printer is set up away from the canvas
        Emit(Event::Printer((b & 1) == 0, (b & 2) == 0));
        break;
      }
      case 11:
        Emit(Event::Answer(Answer()));
        ClickOn("Command6");
        break;
      case 12: {  // a right click: clear and repaint the marks
        const Point p = Position();
        Down(Button::Right, p.x, p.y);
        Up(Button::Right, p.x, p.y);
        break;
      }
      case 13: {
        const double x = in_.U16() % kCanvasWidth;
        const double y = in_.U16() % kCanvasHeight;
        Move(x, y);
        break;
      }
      case 14: {
        const Button b = ReadButton();
        const Point last = t_.LastPointer();
        Up(b, last.x, last.y);
        break;
      }
      default: {
        const Button b = ReadButton();
        const Point last = t_.LastPointer();
        Down(b, last.x, last.y);
        break;
      }
    }
  }

  Reader in_;
  Target& t_;
  bool delivered_ = true;
  bool held_[4] = {};  // by Button, while events arrive as delivered
  int events_ = 0;
};

// --- The seeded generator ----------------------------------------------------

// splitmix64: every choice is made from its integers with integer arithmetic
// only, so a seed means the same session everywhere. At most one draw per
// expression (or one per element of a braced list), as compilers order the
// operands of an expression as they like.
class Random {
 public:
  explicit Random(std::uint64_t seed) : s_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  // lo .. hi, both included
  int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
  bool Chance(int percent) { return Below(100) < percent; }

 private:
  std::uint64_t s_;
};

class Generator {
 public:
  Generator(std::uint64_t seed, Target& target) : r_(seed), t_(target) {}

  int Run() {
    const int length = r_.Between(100, 300);
    while (events_ < length) Action();
    return events_;
  }

 private:
  void Emit(const Event& e) {
    if (e.IsUserEvent()) ++events_;
    t_.Take(e);
  }
  void Click(std::string_view name) { Emit(Event::Click(name)); }

  // A coordinate in quarter pixels, exact in binary.
  double Quarter(int lo, int hi) { return r_.Between(lo * 4, hi * 4) / 4.0; }
  Point Inside() {
    const double x = Quarter(0, kCanvasWidth - 1);
    const double y = Quarter(0, kCanvasHeight - 1);
    return {x, y};
  }
  // Somewhere a user could drag to: inside, near the limits of the vertices,
  // far outside the canvas, or very far.
  double Coordinate(bool vertical) {
    static constexpr int kLimitsX[] = {59, 60, 61, 79, 80, 81, 739, 740, 741, 801, 802};
    static constexpr int kLimitsY[] = {149, 150, 151, 499, 500, 501, 625, 626};
    switch (r_.Below(6)) {
      case 0:
      case 1: return vertical ? Quarter(0, kCanvasHeight - 1) : Quarter(0, kCanvasWidth - 1);
      case 2: {
        const int base = vertical ? kLimitsY[r_.Below(8)] : kLimitsX[r_.Below(11)];
        return base + r_.Between(-2, 2) / 4.0;
      }
      case 3: return r_.Between(-3000, -1);
      case 4: {
        const int whole = r_.Between(1000, 5000);
        return whole + r_.Below(16) / 16.0;
      }
      default: {
        const double sign = r_.Chance(50) ? -1.0 : 1.0;
        return sign * r_.Between(1, 1000) * 10000.0;
      }
    }
  }
  double Step() {
    switch (r_.Below(4)) {
      case 0: return r_.Between(-8, 8);
      case 1: return r_.Between(-64, 64) / 4.0;
      case 2: return r_.Between(-300, 300);
      default: return r_.Between(-48, 48) / 16.0;
    }
  }
  Button OtherButton() {
    switch (r_.Below(3)) {
      case 0: return Button::Right;
      case 1: return Button::Middle;
      default: return Button::Other;
    }
  }

  // The left button down, moves, the left button up.
  // A gesture from a point inside the canvas, with up to `maxMoves` moves.
  void GestureInside(int maxMoves) {
    const Point start = Inside();
    Gesture(start, r_.Between(0, maxMoves));
  }
  void Gesture(Point start, int moves) {
    Emit(Event::Press(Button::Left, start.x, start.y));
    Point p = start;
    for (int i = 0; i < moves; ++i) {
      if (r_.Chance(80)) {
        const double dx = Step();
        const double dy = Step();
        p = {p.x + dx, p.y + dy};
      } else {
        const double x = Coordinate(false);
        const double y = Coordinate(true);
        p = {x, y};
      }
      Emit(Event::Move(p.x, p.y));
    }
    if (r_.Chance(85)) {
      const Point last = t_.LastPointer();
      Emit(Event::Release(Button::Left, last.x, last.y));
    } else {
      const Point q = Inside();
      Emit(Event::Release(Button::Left, q.x, q.y));
    }
  }

  void DragVertex() {
    const Point v = t_.Vertex(r_.Below(3));
    // Mostly within the 50-pixel reach, sometimes just beyond it.
    const int reach = r_.Chance(85) ? 49 : 56;
    const int dx = r_.Between(-reach, reach);
    const double x = v.x + dx + r_.Below(4) / 4.0;
    const double y = v.y + r_.Between(-reach, reach);
    Gesture({x, y}, r_.Between(1, 20));
  }

  void Memo() {
    if (r_.Chance(40)) Click("Command3");
    if (r_.Chance(60)) Click(std::string("Option1(") + char('0' + r_.Below(8)) + ")");
    const int strokes = r_.Between(1, 3);
    for (int i = 0; i < strokes; ++i) GestureInside(15);
  }

  void StraightLine() {
    if (r_.Chance(50)) Click("Command5");
    if (r_.Chance(40)) Click(std::string("Option2(") + char('0' + r_.Below(4)) + ")");
    GestureInside(6);
    if (r_.Chance(30)) Click(std::string("Check1(") + char('0' + r_.Below(5)) + ")");
  }

  void Print() {
    if (r_.Chance(40)) {
      const bool present = r_.Chance(75);
      const bool succeeds = r_.Chance(75);
      Emit(Event::Printer(present, succeeds));
    }
    static constexpr std::string_view kNames[] = {"", "山田 花子", "Taro", "  ", "<i>a</i>", "佐藤\t一郎", "x"};
    if (r_.Chance(85)) Emit(Event::Answer(std::string(kNames[r_.Below(7)])));
    Click("Command6");
  }

  void OtherPress() {
    const Button b = OtherButton();
    const Point p = r_.Chance(70) ? Inside() : Point{Coordinate(false), Coordinate(true)};
    Emit(Event::Press(b, p.x, p.y));
    if (r_.Chance(50)) {
      const Point q = Inside();
      Emit(Event::Move(q.x, q.y));
    }
    Emit(Event::Release(b, p.x, p.y));
  }

  void Action() {
    static constexpr std::string_view kToggles[] = {"Command4",  "Command1",  "Check2",   "Check3",
                                                    "Check4(0)", "Check4(1)", "Check4(2)"};
    switch (r_.Below(20)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5: DragVertex(); break;
      case 6:
      case 7: Memo(); break;
      case 8:
      case 9: StraightLine(); break;
      case 10:
      case 11:
      case 12: Click(kToggles[r_.Below(7)]); break;
      case 13: OtherPress(); break;
      case 14: Print(); break;
      case 15: {  // anything at all, the labels, disabled controls and "終了" included
        Click(kControlNames[static_cast<std::size_t>(r_.Below(static_cast<int>(kControlNames.size())))]);
        break;
      }
      case 16: {  // hovering
        const int n = r_.Between(1, 4);
        for (int i = 0; i < n; ++i) {
          const Point p = Inside();
          Emit(Event::Move(p.x, p.y));
        }
        break;
      }
      case 17: {  // the memo pen on, then a figure drag attempt
        Click("Command3");
        DragVertex();
        break;
      }
      case 18: {  // a slot box or a pen colour on its own
        if (r_.Chance(50)) {
          Click(std::string("Check1(") + char('0' + r_.Below(5)) + ")");
        } else {
          Click(std::string("Option1(") + char('0' + r_.Below(8)) + ")");
        }
        break;
      }
      default: GestureInside(8); break;
    }
  }

  Random r_;
  Target& t_;
  int events_ = 0;
};

}  // namespace

std::string Quoted(std::string_view text) {
  std::string s = "\"";
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    if (u < 0x20 || u == '"' || u == '\\' || u == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", u);
      s += buf;
    } else {
      s += ch;
    }
  }
  return s + "\"";
}

std::string Describe(const Event& e) {
  switch (e.kind) {
    case Event::Kind::Click: return "click " + e.text;
    case Event::Kind::Press: return std::string("press ") + ButtonName(e.button) + " " + Hex(e.x) + " " + Hex(e.y);
    case Event::Kind::Move: return "move " + Hex(e.x) + " " + Hex(e.y);
    case Event::Kind::Release: return std::string("release ") + ButtonName(e.button) + " " + Hex(e.x) + " " + Hex(e.y);
    case Event::Kind::Answer: return "answer " + Quoted(e.text);
    case Event::Kind::Printer:
      return std::string("printer ") + (e.hasPrinter ? "present" : "absent") + " " +
             (e.printSucceeds ? "succeeds" : "fails");
  }
  return "?";
}

int DecodeBytes(const std::uint8_t* data, std::size_t size, Target& target, int maxUserEvents) {
  return Decoder(data, size, target).Run(maxUserEvents);
}

int GenerateSession(std::uint64_t seed, Target& target) { return Generator(seed, target).Run(); }

void Hash64::Bytes(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h_ ^= p[i];
    h_ *= 0x100000001b3ull;
  }
}

void Hash64::Words(const std::uint8_t* data, std::size_t size) {
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, data + i, 8);
    if constexpr (std::endian::native == std::endian::big) {
      std::uint64_t le = 0;
      for (int k = 0; k < 8; ++k) le |= ((w >> (56 - 8 * k)) & 0xff) << (8 * k);
      w = le;
    }
    h_ ^= w;
    h_ *= 0x100000001b3ull;
    h_ ^= h_ >> 29;  // the high bits back into the low ones, so every byte counts everywhere
  }
  Bytes(data + i, size - i);
}

}  // namespace lesson::replay
