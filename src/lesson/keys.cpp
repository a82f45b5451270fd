// The drawing area by keys. A choice is a drag of that vertex begun at its
// own place and a step is a pointer move by the step with the button held,
// so the mouse's rules hold as they are: the limits, the refresh, the
// constructions, the traces with "nonClear".
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "lesson/lesson.h"
#include "lesson/texts.h"

namespace lesson {

namespace {

std::string_view PointName(Vertex v) {
  switch (v) {
    case Vertex::A: return "点Ａ";
    case Vertex::B: return "点Ｂ";
    case Vertex::C: return "点Ｃ";
    case Vertex::None: break;
  }
  return {};
}

std::string Whole(double v) { return std::to_string(std::lround(v)); }

}  // namespace

void Lesson::KeyPressed(Key key, bool large) {
  if (tools_.mode != Mode::Figure) {
    // The pen and the line tool take the pointer only; the keys leave them be.
    keyNews_ = KeyNews::OtherMode;
    return;
  }
  if (key == Key::Escape) {
    if (keyChoice_ == Vertex::None) return;
    newsVertex_ = keyChoice_;
    keyNews_ = KeyNews::LetGo;
    EndKeyChoice();
    return;
  }
  // A gesture of the pointer ends first, as before a click.
  EndGesture();
  const double d = large ? 10 : 1;
  switch (key) {
    case Key::A:
    case Key::B:
    case Key::C: {
      keyChoice_ = key == Key::A ? Vertex::A : key == Key::B ? Vertex::B : Vertex::C;
      const auto& at = keyChoice_ == Vertex::A ? figure_.a : figure_.b;
      keyPointer_ = keyChoice_ == Vertex::C ? decltype(keyPointer_){figure_.c.x, figure_.c.y}
                                            : decltype(keyPointer_){at.x, static_cast<float>(at.y)};
      keyNews_ = KeyNews::Chose;
      newsVertex_ = keyChoice_;
      PlaceChoiceRing();
      return;
    }
    case Key::Left: return KeyStep(-d, 0);
    case Key::Right: return KeyStep(d, 0);
    case Key::Up: return KeyStep(0, static_cast<float>(-d));
    case Key::Down: return KeyStep(0, static_cast<float>(d));
    case Key::Escape: return;
  }
}

void Lesson::KeyStep(double dx, float dy) {
  if (keyChoice_ == Vertex::None) {
    keyNews_ = KeyNews::NoChoice;
    return;
  }
  const auto place = [this] { return std::array<double, 4>{figure_.a.x, figure_.b.x, figure_.c.x, figure_.c.y}; };
  const auto before = place();
  // The keys' own pointer, wherever the mouse hovered meanwhile; the drag
  // target only for the step, so a hover never drags the vertex.
  pointer_ = {keyPointer_.x, keyPointer_.y};
  tools_.dragTarget = keyChoice_;
  Move(keyPointer_.x + dx, static_cast<double>(keyPointer_.y + dy));
  tools_.dragTarget = Vertex::None;
  keyPointer_ = {pointer_.x, pointer_.y};
  if (place() != before) {
    keyNews_ = KeyNews::Moved;
    PlaceChoiceRing();
  } else if (keyNews_ != KeyNews::Moved) {
    keyNews_ = KeyNews::AtLimit;
  }
  newsVertex_ = keyChoice_;
}

void Lesson::EndKeyChoice() {
  if (keyChoice_ == Vertex::None) return;
  keyChoice_ = Vertex::None;
  PlaceChoiceRing();
}

void Lesson::PlaceChoiceRing() {
  RingObject& ring = overlay_.choiceRing;
  ring.visible = keyChoice_ != Vertex::None;
  switch (keyChoice_) {
    case Vertex::A: ring.x = figure_.a.x, ring.y = figure_.a.y; break;
    case Vertex::B: ring.x = figure_.b.x, ring.y = figure_.b.y; break;
    case Vertex::C: ring.x = figure_.c.x, ring.y = figure_.c.y; break;
    case Vertex::None: break;
  }
}

std::string Lesson::KeysRested() {
  const KeyNews news = std::exchange(keyNews_, KeyNews::None);
  const Vertex v = newsVertex_;
  const auto placeText = [&] {
    const double x = v == Vertex::A ? figure_.a.x : v == Vertex::B ? figure_.b.x : figure_.c.x;
    std::string s = std::string(kKeyFromLeft) + Whole(x);
    if (v == Vertex::C) s += "、" + std::string(kKeyFromTop) + Whole(figure_.c.y);
    return s + "。";
  };
  std::string s;
  switch (news) {
    case KeyNews::None: return {};
    case KeyNews::OtherMode:
      if (tools_.mode == Mode::Figure) return {};
      return std::string(tools_.mode == Mode::Memo ? kKeyMemoMode : kKeyLineMode);
    case KeyNews::NoChoice: return std::string(kKeyNoChoice);
    case KeyNews::LetGo: return std::string(PointName(v)) + std::string(kKeyLetGo);
    case KeyNews::Chose: return std::string(PointName(v)) + std::string(kKeyChose) + placeText();
    case KeyNews::AtLimit: return std::string(PointName(v)) + std::string(kKeyAtLimit) + placeText();
    case KeyNews::Moved: break;
  }
  s = std::string(PointName(v)) + std::string(kKeyMoved) + placeText();
  // The measures only while they are on the screen: a pupil asked to guess
  // them first must not hear them before.
  static constexpr std::string_view kAngles[] = {"∠ａ ", "∠ｂ ", "∠ｃ "};
  for (int i = 0; i < 3; ++i) {
    const ControlState& m = ctl(MeasureLabel(i));
    if (!m.visible) return s;
    std::string digits = m.caption;
    digits.erase(0, digits.find_first_not_of(' '));
    s += std::string(kAngles[i]) + digits + std::string(kKeyDegrees) + (i < 2 ? "、" : "。");
  }
  return s;
}

}  // namespace lesson
