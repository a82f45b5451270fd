// The browser shell's view of the lesson: a few C functions the page calls.
// The page forwards clicks and pointer events here and, once per animation
// frame, asks what changed since its last look (web_changes): the lesson's
// own record of changes, as one JSON text, with the raster's changed
// rectangles converted to RGBA in place, so the page copies only those.
// Requests to the page (the name dialog, printing, a message, quitting)
// travel in the same text; their answers come back through web_answer and
// web_printed, as the platform's continuations expect.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/accessible_texts.h"
#include "controls/layout_rules.h"
#include "lesson/lesson.h"
#include "lesson/platform.h"
#include "lesson/texts.h"

namespace lesson::web {
namespace {

// --- JSON text -------------------------------------------------------------

// Each value, and each array or object opened, is preceded by a comma where
// the one before it needs one.
class Json {
 public:
  void Open(char bracket) {
    Comma();
    out_.push_back(bracket);
  }
  void Close(char bracket) { out_.push_back(bracket); }
  void Key(std::string_view k) {
    Comma();
    Quoted(k);
    out_.push_back(':');
  }
  void String(std::string_view s) {
    Comma();
    Quoted(s);
  }
  // Places far off (a parked segment, a drag far outside) stay finite.
  void Number(double v) {
    Comma();
    if (!std::isfinite(v)) v = v < 0 ? -1e6 : 1e6;
    v = std::clamp(v, -1e6, 1e6);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out_.append(buf);
  }
  void Int(long v) {
    Comma();
    out_.append(std::to_string(v));
  }
  void Bool(bool b) {
    Comma();
    out_.append(b ? "true" : "false");
  }
  void Colour(Rgb c) {
    Comma();
    char buf[16];
    std::snprintf(buf, sizeof buf, "\"#%02x%02x%02x\"", c.r, c.g, c.b);
    out_.append(buf);
  }
  const std::string& Text() const { return out_; }
  void Clear() { out_.clear(); }

 private:
  void Comma() {
    if (!out_.empty() && out_.back() != '[' && out_.back() != '{' && out_.back() != ':') out_.push_back(',');
  }
  void Quoted(std::string_view s) {
    out_.push_back('"');
    for (const char ch : s) {
      const auto c = static_cast<unsigned char>(ch);
      switch (c) {
        case '"': out_.append("\\\""); break;
        case '\\': out_.append("\\\\"); break;
        case '\n': out_.append("\\n"); break;
        case '\r': out_.append("\\r"); break;
        case '\t': out_.append("\\t"); break;
        default:
          if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out_.append(buf);
          } else {
            out_.push_back(ch);
          }
      }
    }
    out_.push_back('"');
  }

  std::string out_;
};

const char* FaceName(Face f) {
  switch (f) {
    case Face::PGothic: return "gothic";
    case Face::PMincho: return "mincho";
    case Face::Kyokasho: return "kyokasho";
    case Face::Default: break;
  }
  return "default";
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Button: return "button";
    case Kind::CheckBox: return "check";
    case Kind::OptionButton: return "option";
    case Kind::Canvas: return "canvas";
    case Kind::Label: break;
  }
  return "label";
}

void WriteStyle(Json& j, const TextStyle& s) {
  j.Open('{');
  j.Key("face");
  j.String(FaceName(s.face));
  j.Key("points");
  j.Number(s.points);
  j.Key("bold");
  j.Bool(s.bold);
  j.Key("italic");
  j.Bool(s.italic);
  j.Key("pixels");
  j.Int(PixelsOf(s));
  j.Close('}');
}

void WriteFaces(Json& j) {
  j.Open('{');
  for (const Face f : {Face::Default, Face::PGothic, Face::PMincho, Face::Kyokasho}) {
    const FaceFamilies& x = FamiliesOf(f);
    j.Key(FaceName(f));
    j.Open('{');
    j.Key("layout");
    j.String(x.layout);
    j.Key("layoutLatin");
    j.String(x.layoutLatin);
    j.Key("substitute");
    j.String(x.substitute);
    j.Key("builtIn");
    j.String(x.builtIn);
    j.Key("generic");
    j.String(x.generic);
    // The width it is drawn at, in percent: by the layout's face, by the substitute.
    j.Key("stretch");
    j.Open('[');
    j.Int(StretchOf(f, false));
    j.Int(StretchOf(f, true));
    j.Close(']');
    j.Close('}');
  }
  j.Close('}');
}

// --- Platform --------------------------------------------------------------

// What the lesson asked of the page since the last look; the page serves
// it after showing the state the request belongs to.
struct Requests {
  std::optional<std::pair<std::string, std::string>> askName;  // prompt, title
  bool print = false;
  std::vector<std::string> messages;
  bool quit = false;
};

class WebPlatform : public Platform {
 public:
  void AskName(std::string_view prompt, std::string_view title, std::function<void(std::string)> answered) override {
    requests.askName.emplace(std::string(prompt), std::string(title));
    answered_ = std::move(answered);
  }
  // The browser's own print dialog chooses the printer; there is nothing to ask first.
  void CheckPrinter(std::function<void(PrinterCheck)> checked) override { checked(PrinterCheck::Ready); }
  void PrintWindow(std::function<void(PrintOutcome)> done, std::function<void(JobEnd)> finished) override {
    requests.print = true;
    printed_ = std::move(done);
    finished_ = std::move(finished);
  }
  void ShowMessage(std::string_view text) override { requests.messages.emplace_back(text); }
  void Quit() override { requests.quit = true; }

  // The dialog's answer ("" when cancelled).
  void Answer(std::string name) {
    if (auto f = std::exchange(answered_, nullptr)) f(std::move(name));
  }
  // The browser reports no outcome: its own print dialog and the system
  // tell the user of any fault, so a page handed to it counts as accepted
  // and, for the lesson, as done.
  void Printed() {
    if (auto f = std::exchange(printed_, nullptr)) f(PrintOutcome::Accepted);
    if (auto f = std::exchange(finished_, nullptr)) f(JobEnd::Completed);
  }

  Requests requests;

 private:
  std::function<void(std::string)> answered_;
  std::function<void(PrintOutcome)> printed_;
  std::function<void(JobEnd)> finished_;
};

// --- What the page shows ---------------------------------------------------

class Session {
 public:
  Session() : lesson_(&platform_) {
    lesson_.Load();
    const Raster& r = lesson_.raster();
    rgba_.assign(static_cast<std::size_t>(r.Width()) * r.Height(), 0xffffffffu);
    for (int i = 0; i < 256; ++i) {
      const Rgb c = PaletteRgb(i);
      palette_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c.r) |
                                              (static_cast<std::uint32_t>(c.g) << 8) |
                                              (static_cast<std::uint32_t>(c.b) << 16) | 0xff000000u;
    }
    lesson_.overlay().ForEachLine([this](OverlayId id, const LineObject&) { lineIds_.push_back(id); });
    lesson_.overlay().ForEachLabel([this](OverlayId id, const LabelObject&) { labelIds_.push_back(id); });
  }

  std::uint8_t* Rgba() { return reinterpret_cast<std::uint8_t*>(rgba_.data()); }
  Lesson& lesson() { return lesson_; }
  WebPlatform& platform() { return platform_; }

  const std::string& Layout();
  const std::string& Changes();

 private:
  void WriteControl(Ctl c);
  void WriteRaster(const std::vector<PixelRect>& rects);

  WebPlatform platform_;
  Lesson lesson_;
  Json json_;
  std::vector<OverlayId> lineIds_, labelIds_;  // the page's order of lines and labels
  std::array<std::uint32_t, 256> palette_{};
  std::vector<std::uint32_t> rgba_;
};

int IndexOf(const std::vector<OverlayId>& ids, OverlayId id) {
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

const std::string& Session::Layout() {
  Json& j = json_;
  j.Clear();
  j.Open('{');
  j.Key("window");
  j.Open('{');
  j.Key("width");
  j.Int(kWindow.width);
  j.Key("height");
  j.Int(kWindow.height);
  j.Key("ground");
  j.Colour(kWindow.ground);
  j.Key("frame");
  j.Int(kWindow.canvasFrame);
  j.Key("defaultPixels");
  j.Int(kDefaultTextPixels);
  j.Close('}');
  j.Key("faces");
  WriteFaces(j);
  j.Key("controls");
  j.Open('[');
  for (const ControlLayout& c : Inventory()) {
    j.Open('{');
    j.Key("name");
    j.String(c.name);
    j.Key("kind");
    j.String(KindName(c.kind));
    j.Key("caption");
    j.String(c.caption);
    j.Key("left");
    j.Int(c.left);
    j.Key("top");
    j.Int(c.top);
    j.Key("width");
    j.Int(c.width);
    j.Key("height");
    j.Int(c.height);
    j.Key("style");
    WriteStyle(j, c.style);
    if (c.fore) {
      j.Key("fore");
      j.Colour(*c.fore);
    }
    if (c.back) {
      j.Key("back");
      j.Colour(*c.back);
    }
    j.Key("transparent");
    j.Bool(c.transparent);
    j.Key("sizedToText");
    j.Bool(c.sizedToText);
    j.Key("alignRight");
    j.Bool(c.alignRight);
    const Ctl id = static_cast<Ctl>(&c - Inventory().data());
    const AccessibleText heard = AccessibleTextOf(id);
    j.Key("accessibleName");
    j.String(heard.name);
    j.Key("description");
    j.String(heard.description);
    j.Key("group");
    j.String(OptionGroupOf(id));
    j.Key("mode");
    j.Bool(IsModeButton(id));
    j.Close('}');
  }
  j.Close(']');
  j.Key("readingOrder");
  j.Open('[');
  for (const Ctl c : ReadingOrder()) j.Int(static_cast<int>(c));
  j.Close(']');
  j.Key("labels");
  j.Open('[');
  lesson_.overlay().ForEachLabel([&j](OverlayId id, const LabelObject& l) {
    j.Open('{');
    j.Key("style");
    WriteStyle(j, l.style);
    j.Key("fore");
    j.Colour(l.fore);
    j.Key("opaque");
    j.Bool(l.opaque);
    j.Key("back");
    j.Colour(l.back);
    j.Key("emptyWidth");
    j.Int(l.layoutWidth);
    j.Key("emptyHeight");
    j.Int(l.layoutHeight);
    j.Key("role");
    j.String(id.kind == OverlayKind::NameLabel ? "name" : "letter");
    j.Close('}');
  });
  j.Close(']');
  j.Key("lines");
  j.Int(static_cast<long>(lineIds_.size()));
  j.Key("pictures");
  j.Open('[');
  for (const PictureObject* p : {&lesson_.overlay().pictureL, &lesson_.overlay().pictureM}) {
    j.Open('{');
    j.Key("width");
    j.Int(p->width);
    j.Key("height");
    j.Int(p->height);
    j.Close('}');
  }
  j.Close(']');
  j.Key("shapeOutline");
  j.Colour(lesson_.overlay().eraserCursor.outline);
  j.Key("focusMark");
  j.Colour(kFocusMark);
  j.Key("areaName");
  j.String(kDrawingAreaName);
  j.Key("areaHelp");
  j.String(kDrawingAreaHelp);
  j.Key("raster");
  j.Open('[');
  j.Int(lesson_.raster().Width());
  j.Int(lesson_.raster().Height());
  j.Close(']');
  j.Close('}');
  return j.Text();
}

void Session::WriteControl(Ctl c) {
  Json& j = json_;
  const ControlState& s = lesson_.ctl(c);
  j.Open('[');
  j.Int(static_cast<int>(c));
  j.Bool(s.enabled);
  j.Bool(s.visible);
  j.Bool(LayoutOf(c).kind == Kind::OptionButton ? s.selected : s.checked);
  j.Bool(s.bold);
  j.String(s.caption);
  j.Close(']');
}

// Exactly the rectangles the lesson reports, converted to RGBA.
void Session::WriteRaster(const std::vector<PixelRect>& rects) {
  Json& j = json_;
  j.Key("rects");
  j.Open('[');
  const Raster& raster = lesson_.raster();
  for (const PixelRect& r : rects) {
    for (int y = r.top; y < r.top + r.height; ++y) {
      const std::uint8_t* src = raster.Row(y) + r.left;
      std::uint32_t* dst = rgba_.data() + static_cast<std::size_t>(y) * raster.Width() + r.left;
      for (int x = 0; x < r.width; ++x) dst[x] = palette_[src[x]];
    }
    j.Open('[');
    j.Int(r.left);
    j.Int(r.top);
    j.Int(r.width);
    j.Int(r.height);
    j.Close(']');
  }
  j.Close(']');
}

const std::string& Session::Changes() {
  const lesson::Changes ch = lesson_.TakeChanges();
  Json& j = json_;
  j.Clear();
  j.Open('{');
  if (ch.title) {
    j.Key("title");
    j.String(lesson_.title());
  }

  j.Key("controls");
  j.Open('[');
  for (const Ctl c : ch.controls) WriteControl(c);
  j.Close(']');

  const Overlay& o = lesson_.overlay();
  std::vector<int> lines, labels;
  std::array<bool, 2> pictures{};
  bool shape = false, ring = false;
  for (const OverlayId& id : ch.overlay) {
    switch (id.kind) {
      case OverlayKind::VertexLetter:
      case OverlayKind::MarkLetter:
      case OverlayKind::NameLabel: labels.push_back(IndexOf(labelIds_, id)); break;
      case OverlayKind::PictureL: pictures[0] = true; break;
      case OverlayKind::PictureM: pictures[1] = true; break;
      case OverlayKind::EraserCursor: shape = true; break;
      case OverlayKind::ChoiceRing: ring = true; break;
      default: lines.push_back(IndexOf(lineIds_, id)); break;
    }
  }

  j.Key("lines");
  j.Open('[');
  int at = 0;
  o.ForEachLine([&](OverlayId, const LineObject& l) {
    const int i = at++;
    if (std::find(lines.begin(), lines.end(), i) == lines.end()) return;
    const LineStroke s = StrokeOf(l);
    j.Open('[');
    j.Int(i);
    for (double v : {s.x1, s.y1, s.x2, s.y2}) j.Number(v);
    j.Colour(l.color);
    j.Int(s.width);
    j.Bool(l.visible);
    j.Bool(s.squareCaps);
    j.Close(']');
  });
  j.Close(']');

  j.Key("labels");
  j.Open('[');
  at = 0;
  o.ForEachLabel([&](OverlayId, const LabelObject& l) {
    const int i = at++;
    if (std::find(labels.begin(), labels.end(), i) == labels.end()) return;
    j.Open('[');
    j.Int(i);
    j.String(l.caption);  // the page shows it as plain text
    j.Int(WholePixel(l.left));
    j.Int(WholePixel(l.top));
    j.Bool(l.visible);
    j.Close(']');
  });
  j.Close(']');

  j.Key("pictures");
  j.Open('[');
  const PictureObject* pics[] = {&o.pictureL, &o.pictureM};
  for (int i = 0; i < 2; ++i) {
    if (!pictures[static_cast<std::size_t>(i)]) continue;
    j.Open('[');
    j.Int(i);
    j.Int(WholePixel(pics[i]->left));
    j.Int(WholePixel(pics[i]->top));
    j.Close(']');
  }
  j.Close(']');

  if (shape) {
    const CursorCircle c = CircleOf(o.eraserCursor);
    j.Key("shape");
    j.Open('[');
    for (double v : {c.cx, c.cy, c.radius}) j.Number(v);
    j.Bool(c.shown);
    j.Close(']');
  }

  if (ring) {
    const RingObject& r = o.choiceRing;
    const CursorCircle c = RingOf(r);
    j.Key("ring");
    j.Open('[');
    for (double v : {c.cx, c.cy, c.radius}) j.Number(v);
    j.Int(r.width);
    j.Colour(r.colour);
    j.Bool(c.shown);
    j.Close(']');
  }

  WriteRaster(ch.raster);

  Requests& rq = platform_.requests;
  if (rq.askName) {
    j.Key("askName");
    j.Open('[');
    j.String(rq.askName->first);
    j.String(rq.askName->second);
    j.Close(']');
  }
  if (rq.print) {
    j.Key("print");
    j.Bool(true);
  }
  if (!rq.messages.empty()) {
    j.Key("messages");
    j.Open('[');
    for (const std::string& m : rq.messages) {
      j.String(m);
    }
    j.Close(']');
  }
  if (rq.quit) {
    j.Key("quit");
    j.Bool(true);
  }
  rq = Requests{};
  j.Close('}');
  return j.Text();
}

std::unique_ptr<Session> session;

MouseButton ButtonOf(int b) {
  switch (b) {
    case 0: return MouseButton::Left;
    case 1: return MouseButton::Middle;
    case 2: return MouseButton::Right;
    default: return MouseButton::Other;
  }
}

}  // namespace
}  // namespace lesson::web

using lesson::web::session;

extern "C" {

// A new lesson after start-up; any earlier one is dropped.
EMSCRIPTEN_KEEPALIVE void web_start() {
  session.reset();
  session = std::make_unique<lesson::web::Session>();
}

// The control inventory and the overlay objects' fixed looks, as JSON.
EMSCRIPTEN_KEEPALIVE const char* web_layout() { return session->Layout().c_str(); }

// What changed since the last call, as JSON; valid until the next call.
// The first call reports everything.
EMSCRIPTEN_KEEPALIVE const char* web_changes() { return session->Changes().c_str(); }

// The raster as RGBA, row by row, brought up to date by web_changes in the
// rectangles it reports.
EMSCRIPTEN_KEEPALIVE std::uint8_t* web_rgba() { return session->Rgba(); }

// A user click on the control of this index (the inventory's order).
EMSCRIPTEN_KEEPALIVE void web_click(int control) {
  if (control < 0 || control >= lesson::kControlCount) return;
  session->lesson().Click(static_cast<lesson::Ctl>(control));
}

// Pointer events of the canvas in drawing-area pixels; buttons as the
// browser numbers them (0 left, 1 middle, 2 right).
// Pointer input as the browser reports it, in real window pixels of the
// drawing area; the lesson keeps the gesture contract (lesson.h). `button`
// is the browser's number of a button, `buttons` its bits of those held.
EMSCRIPTEN_KEEPALIVE void web_press(int button, double x, double y) {
  session->lesson().PointerPress(lesson::web::ButtonOf(button), x, y);
}
EMSCRIPTEN_KEEPALIVE void web_move(int buttons, double x, double y) {
  session->lesson().PointerMove(static_cast<lesson::ButtonSet>(buttons), x, y);
}
EMSCRIPTEN_KEEPALIVE int web_release(int button, double x, double y) {
  return session->lesson().PointerRelease(lesson::web::ButtonOf(button), x, y);
}
// The page lost the pointer or the keyboard; 1 when a gesture ended.
EMSCRIPTEN_KEEPALIVE int web_end_gesture() { return session->lesson().EndGesture(); }

// A finger: `x`, `y` in window pixels of the drawing area, `sx`, `sy` in
// CSS pixels of the screen. web_finger_down returns the touch's number, for
// web_finger_held, which the page calls web_finger_hold_ms() later.
EMSCRIPTEN_KEEPALIVE int web_finger_down(int id, double x, double y, double sx, double sy) {
  return session->lesson().FingerDown(id, x, y, sx, sy);
}
EMSCRIPTEN_KEEPALIVE void web_finger_move(int id, double x, double y, double sx, double sy) {
  session->lesson().FingerMove(id, x, y, sx, sy);
}
EMSCRIPTEN_KEEPALIVE void web_finger_up(int id, double x, double y) { session->lesson().FingerUp(id, x, y); }
EMSCRIPTEN_KEEPALIVE void web_finger_cancel(int id) { session->lesson().FingerCancel(id); }
EMSCRIPTEN_KEEPALIVE void web_finger_held(int touch) { session->lesson().FingerHeld(touch); }
EMSCRIPTEN_KEEPALIVE double web_finger_hold_ms() { return lesson::kFingerHoldMs; }

// The caption rules, for what the page measures of a caption in its font
// (the font as drawn, stretch included): its box and trims, as four ints
// (width, height, lead trim, top trim), valid until the next call.
EMSCRIPTEN_KEEPALIVE const int* web_caption_box(int pixels, int italic, int empty, int emptyWidth, double advance,
                                                double inkRight, double leftBearing, double ascent, double descent) {
  static int out[4];
  const lesson::CaptionBox b = lesson::CaptionBoxOf(pixels, italic != 0, empty != 0, emptyWidth,
                                                    {advance, inkRight, leftBearing, ascent, descent});
  out[0] = b.width;
  out[1] = b.height;
  out[2] = b.leadTrim;
  out[3] = b.topTrim;
  return out;
}

// Where the window label of this index stands with a caption of that box:
// left, top, width, height, valid until the next call.
EMSCRIPTEN_KEEPALIVE const int* web_label_place(int control, int width, int height) {
  static int out[4];
  if (control < 0 || control >= lesson::kControlCount) return out;
  const lesson::PixelBox p =
      lesson::LabelPlace(lesson::LayoutOf(static_cast<lesson::Ctl>(control)), lesson::CaptionBox{width, height, 0, 0});
  out[0] = p.left;
  out[1] = p.top;
  out[2] = p.width;
  out[3] = p.height;
  return out;
}

// The stretch of the measures beside "°", from their widest digit measured at `base`.
EMSCRIPTEN_KEEPALIVE int web_measure_stretch(double widestDigit, int pixels, int base) {
  return lesson::MeasureStretch(widestDigit, pixels, base);
}

// A key on the focused drawing area, in the order of Lesson::Key (A, B, C,
// left, right, up, down, Escape); `large` with Shift.
EMSCRIPTEN_KEEPALIVE void web_key(int key, int large) {
  if (key < 0 || key > static_cast<int>(lesson::Lesson::Key::Escape)) return;
  session->lesson().KeyPressed(static_cast<lesson::Lesson::Key>(key), large != 0);
}
// The keys came to rest: the words for a screen reader, UTF-8, "" for none;
// valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_keys_rested() {
  static std::string words;
  words = session->lesson().KeysRested();
  return words.c_str();
}
// The drawing area lost the focus.
EMSCRIPTEN_KEEPALIVE void web_end_key_choice() { session->lesson().EndKeyChoice(); }

// The name dialog's answer, UTF-8; "" when it was cancelled.
EMSCRIPTEN_KEEPALIVE void web_answer(const char* text) { session->platform().Answer(text != nullptr ? text : ""); }

// The browser's print dialog has been shown and closed.
EMSCRIPTEN_KEEPALIVE void web_printed() { session->platform().Printed(); }

}  // extern "C"
