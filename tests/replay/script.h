// Event scripts of the lesson window after start-up, keyed only by what a
// user sees and does: the layout names of the controls, pointer buttons and
// real coordinates, and the platform's answers. Nothing here knows the
// lesson's classes; tests/replay/apply_lesson.cpp is the one place that applies
// events to them.
//
// Two sources produce events: the fuzzer's byte encoding (tests/fuzz/README.md)
// and a seeded generator. Both aim at the vertices where they are now, so they
// ask a Target for the lesson's live positions while they produce events.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lesson::replay {

enum class Button : std::uint8_t { Left, Right, Middle, Other };

struct Event {
  enum class Kind : std::uint8_t {
    Click,    // a user click on the control named `text`
    Press,    // a button pressed on the canvas at (x, y)
    Move,     // the pointer moved to (x, y)
    Release,  // a button released at (x, y)
    Answer,   // the next name dialog returns `text` ("" is cancel)
    Printer,  // from now on: whether a default printer exists, whether printing succeeds
  };
  Kind kind = Kind::Move;
  Button button = Button::Left;
  double x = 0, y = 0;
  std::string text;
  bool hasPrinter = true;
  bool printSucceeds = true;

  static Event Click(std::string_view name) { return {Kind::Click, Button::Left, 0, 0, std::string(name), true, true}; }
  static Event Press(Button b, double x, double y) { return {Kind::Press, b, x, y, {}, true, true}; }
  static Event Move(double x, double y) { return {Kind::Move, Button::Left, x, y, {}, true, true}; }
  static Event Release(Button b, double x, double y) { return {Kind::Release, b, x, y, {}, true, true}; }
  static Event Answer(std::string name) { return {Kind::Answer, Button::Left, 0, 0, std::move(name), true, true}; }
  static Event Printer(bool present, bool succeeds) {
    return {Kind::Printer, Button::Left, 0, 0, {}, present, succeeds};
  }

  // The user's events: those the window receives (the platform's answers are not).
  bool IsUserEvent() const {
    return kind == Kind::Click || kind == Kind::Press || kind == Kind::Move || kind == Kind::Release;
  }
};

using Script = std::vector<Event>;

// One line, exact: coordinates as hex floats, texts with their bytes escaped.
std::string Describe(const Event& e);
// A text in double quotes, with control bytes, '"' and '\' as \xNN.
std::string Quoted(std::string_view text);

// The controls by layout name, in the order the byte encoding numbers them.
inline constexpr std::array<std::string_view, 41> kControlNames = {
    "Label1",     "Command5",   "Option2(0)", "Option2(1)", "Option2(2)", "Option2(3)", "Check1(0)",
    "Check1(1)",  "Check1(2)",  "Check1(3)",  "Check1(4)",  "Command3",   "Label4(0)",  "Label4(1)",
    "Option1(0)", "Option1(1)", "Option1(2)", "Option1(3)", "Option1(4)", "Option1(5)", "Option1(6)",
    "Option1(7)", "Command1",   "Command4",   "Label3(0)",  "Label3(1)",  "Label3(2)",  "Label5(0)",
    "Label5(1)",  "Label5(2)",  "Label6(0)",  "Label6(1)",  "Label6(2)",  "Check2",     "Check4(0)",
    "Check4(1)",  "Check4(2)",  "Check3",     "Command6",   "Command2",   "gamen"};

struct Point {
  double x = 0, y = 0;
};

// What a source needs of the lesson while it produces events, and where the
// events go.
class Target {
 public:
  virtual ~Target() = default;
  // 0: A, 1: B, 2: C, where they are now.
  virtual Point Vertex(int which) const = 0;
  // The last press or move the lesson saw (as it stores it).
  virtual Point LastPointer() const = 0;
  virtual void Take(const Event& e) = 0;
};

// The fuzzer's byte encoding (tests/fuzz/README.md): decodes the whole input
// into `target`, at most `maxUserEvents` user events. Returns the number of
// user events taken.
inline constexpr int kMaxDecodedEvents = 400;
int DecodeBytes(const std::uint8_t* data, std::size_t size, Target& target, int maxUserEvents = kMaxDecodedEvents);

// A seeded session of a user at the window; the same seed gives the same
// choices on every compiler and platform. Returns the number of user events.
int GenerateSession(std::uint64_t seed, Target& target);

// 64-bit FNV-1a over bytes, for digests.
class Hash64 {
 public:
  void Bytes(const void* data, std::size_t size);
  // Eight bytes at a time (little-endian words, the tail byte by byte), for
  // the rasters: the same bytes always give the same value on every platform.
  void Words(const std::uint8_t* data, std::size_t size);
  std::uint64_t Value() const { return h_; }

 private:
  std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace lesson::replay
