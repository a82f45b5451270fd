// The browser shell's view of the lesson: a few C functions the page calls.
// The page forwards clicks and pointer events here and, once per animation
// frame, asks what changed since its last look (web_changes), as one JSON
// text; the raster's changed pixels are converted to RGBA here, in place, so
// the page copies only the rectangles named in that text. Requests to the
// page (the name dialog, printing, a message, quitting) travel in the same
// text: a page cannot block, so nothing here waits for an answer.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/form1.h"
#include "app/palette.h"
#include "output/platform.h"

namespace lesson::web {
namespace {

// --- JSON text -------------------------------------------------------------

class Json {
 public:
  void Raw(std::string_view s) { out_.append(s); }
  void Comma() {
    if (!out_.empty() && out_.back() != '[' && out_.back() != '{' && out_.back() != ':') out_.push_back(',');
  }
  void Key(std::string_view k) {
    Comma();
    String(k);
    out_.push_back(':');
  }
  void String(std::string_view s) {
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
  // Places far off (a parked segment, a drag far outside) stay finite.
  void Number(double v) {
    if (!std::isfinite(v)) v = v < 0 ? -1e6 : 1e6;
    v = std::clamp(v, -1e6, 1e6);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    out_.append(buf);
  }
  void Int(long v) { out_.append(std::to_string(v)); }
  void Bool(bool b) { out_.append(b ? "true" : "false"); }
  void Colour(Rgb c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "\"#%02x%02x%02x\"", c.r, c.g, c.b);
    out_.append(buf);
  }
  void Item() { Comma(); }
  const std::string& Text() const { return out_; }
  void Clear() { out_.clear(); }

 private:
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
  j.Raw("{");
  j.Key("face");
  j.String(FaceName(s.face));
  j.Key("points");
  j.Number(s.points);
  j.Key("bold");
  j.Bool(s.bold);
  j.Key("italic");
  j.Bool(s.italic);
  j.Raw("}");
}

// --- Platform --------------------------------------------------------------

// What the lesson asked of the page during the last events; the page reads
// and serves it after showing the state the request belongs to.
struct Requests {
  std::optional<std::pair<std::string, std::string>> askName;  // prompt, title
  bool print = false;
  std::vector<std::string> messages;
  bool quit = false;
};

class WebPlatform : public Platform {
 public:
  explicit WebPlatform(Requests& requests) : requests_(requests) {}

  // The dialog's answer comes later, from the page; until then the click
  // that asked sees a cancel, which changes nothing. With the answer in hand
  // the binding runs that click again and the dialog returns it.
  std::string InputBox(std::string_view prompt, std::string_view title) override {
    if (answer_) {
      std::string a = std::move(*answer_);
      answer_.reset();
      return a;
    }
    requests_.askName.emplace(std::string(prompt), std::string(title));
    return {};
  }
  // The browser's own print dialog picks the printer; there is nothing to ask first.
  bool HasDefaultPrinter() override { return true; }
  // The page prints once it shows the name label and the state it belongs to;
  // the browser reports no outcome.
  bool PrintWindow() override {
    requests_.print = true;
    return true;
  }
  void ShowMessage(std::string_view text) override { requests_.messages.emplace_back(text); }
  void Quit() override { requests_.quit = true; }

  void SetAnswer(std::string a) { answer_ = std::move(a); }

 private:
  Requests& requests_;
  std::optional<std::string> answer_;
};

// --- What the page shows ---------------------------------------------------

struct LineLook {
  double x1, y1, x2, y2;
  Rgb color;
  int width;
  bool visible;
  friend bool operator==(const LineLook&, const LineLook&) = default;
};

struct LabelLook {
  std::string caption;
  double left, top;
  bool visible;
};

struct ControlLook {
  bool enabled, visible;
  int value;
  bool selected, bold;
  std::string caption;
  friend bool operator==(const ControlLook&, const ControlLook&) = default;
};

struct ShapeLook {
  double left, top, width, height;
  bool visible;
  friend bool operator==(const ShapeLook&, const ShapeLook&) = default;
};

struct PictureLook {
  double left, top;
  friend bool operator==(const PictureLook&, const PictureLook&) = default;
};

class Session {
 public:
  Session() : platform_(requests_), form_(&platform_) {
    form_.Load();
    rgba_.assign(static_cast<std::size_t>(Raster::kWidth) * Raster::kHeight * 4, 255);
    for (int i = 0; i < 256; ++i) {
      const Rgb c = PaletteRgb(i);
      palette_[i] = static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
                    (static_cast<std::uint32_t>(c.b) << 16) | 0xff000000u;
    }
    // The first look converts every pixel: the shown indices start as the
    // raster's complement, so every byte differs.
    const std::vector<std::uint8_t>& pixels = form_.gamen.raster.Pixels();
    shownIndex_.resize(pixels.size());
    std::transform(pixels.begin(), pixels.end(), shownIndex_.begin(),
                   [](std::uint8_t v) { return static_cast<std::uint8_t>(~v); });
    form_.gamen.raster.DamageAll();
  }

  Form1& form() { return form_; }
  std::uint8_t* Rgba() { return rgba_.data(); }

  void Click(int id) {
    if (id < 0 || id >= kControlCount) return;
    lastClick_ = static_cast<Ctl>(id);
    form_.Click(lastClick_);
  }

  void Answer(std::string name) {
    if (name.empty()) return;  // a cancel: the click that asked already saw one
    platform_.SetAnswer(std::move(name));
    form_.Click(lastClick_);
  }

  const std::string& Layout();
  const std::string& Changes();

 private:
  std::vector<const LineObject*> LinesInOrder() const;
  std::vector<const LabelObject*> LabelsInOrder() const;
  void WriteRaster();

  Requests requests_;
  WebPlatform platform_;
  Form1 form_;
  Ctl lastClick_ = Ctl::Count;
  Json json_;

  std::string shownTitle_;
  bool titleShown_ = false;
  std::array<std::optional<ControlLook>, kControlCount> controls_;
  std::vector<std::optional<LineLook>> lines_;
  std::vector<std::optional<LabelLook>> labels_;
  std::array<std::optional<PictureLook>, 2> pictures_;
  std::optional<ShapeLook> shape_;

  std::array<std::uint32_t, 256> palette_{};
  std::vector<std::uint8_t> shownIndex_;
  std::vector<std::uint8_t> rgba_;
};

// Bottom to top, as the desktop window stacks them: the grid, the figure,
// the constructions, the parallel marks, the straight-line segments.
std::vector<const LineObject*> Session::LinesInOrder() const {
  std::vector<const LineObject*> out;
  for (const LineObject& l : form_.Line2) out.push_back(&l);
  for (const LineObject& l : form_.Line3) out.push_back(&l);
  for (const LineObject& l : form_.Line1) out.push_back(&l);
  for (const LineObject& l : form_.Line5) out.push_back(&l);
  for (const LineObject& l : form_.Line6) out.push_back(&l);
  for (const LineObject& l : form_.Line4) out.push_back(&l);
  return out;
}

// The vertex letters, the angle letters, then the name label.
std::vector<const LabelObject*> Session::LabelsInOrder() const {
  std::vector<const LabelObject*> out;
  for (const LabelObject& l : form_.Label2) out.push_back(&l);
  for (const LabelObject& l : form_.Label8) out.push_back(&l);
  out.push_back(&form_.Label7);
  return out;
}

const std::string& Session::Layout() {
  Json& j = json_;
  j.Clear();
  j.Raw("{");
  j.Key("controls");
  j.Raw("[");
  for (const Control& c : form_.controls) {
    j.Item();
    j.Raw("{");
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
    j.Key("sizedToText");
    j.Bool(c.sizedToText);
    j.Key("alignRight");
    j.Bool(c.alignRight);
    j.Raw("}");
  }
  j.Raw("]");
  j.Key("labels");
  j.Raw("[");
  for (const LabelObject* l : LabelsInOrder()) {
    j.Item();
    j.Raw("{");
    j.Key("style");
    WriteStyle(j, l->style);
    j.Key("fore");
    j.Colour(l->fore);
    j.Key("opaque");
    j.Bool(l->opaque);
    j.Key("back");
    j.Colour(l->back);
    j.Key("emptyWidth");
    j.Int(l->layoutWidth);
    j.Key("emptyHeight");
    j.Int(l->layoutHeight);
    j.Key("role");
    j.String(l == &form_.Label7 ? "name" : "letter");
    j.Raw("}");
  }
  j.Raw("]");
  j.Key("lines");
  j.Int(static_cast<long>(LinesInOrder().size()));
  j.Key("pictures");
  j.Raw("[");
  for (const PictureObject* p : {&form_.Picture1, &form_.Picture2}) {
    j.Item();
    j.Raw("{");
    j.Key("width");
    j.Int(p->width);
    j.Key("height");
    j.Int(p->height);
    j.Raw("}");
  }
  j.Raw("]");
  j.Key("shapeOutline");
  j.Colour(form_.Shape1.outline);
  j.Key("raster");
  j.Raw("[");
  j.Int(Raster::kWidth);
  j.Item();
  j.Int(Raster::kHeight);
  j.Raw("]");
  j.Raw("}");
  return j.Text();
}

// Tiles come from the raster whole, and a drag redraws the marks in place
// with mostly the same pixels: rows are compared with the indices last
// shown, only changed pixels are converted, and only the box of those, per
// row of tiles, is reported.
void Session::WriteRaster() {
  Json& j = json_;
  j.Key("rects");
  j.Raw("[");
  Raster& raster = form_.gamen.raster;
  for (const PixelRect& d : raster.TakeDamage()) {
    for (int top = d.top; top < d.top + d.height; top += Raster::kTile) {
      const int bottom = std::min(d.top + d.height, top + Raster::kTile) - 1;
      int left = d.left + d.width, right = -1, first = -1, last = -1;
      const auto count = static_cast<std::size_t>(d.width);
      for (int y = top; y <= bottom; ++y) {
        const std::uint8_t* src = raster.Row(y);
        std::uint8_t* old = shownIndex_.data() + static_cast<std::size_t>(y) * Raster::kWidth;
        if (std::memcmp(src + d.left, old + d.left, count) == 0) continue;
        auto* dst = reinterpret_cast<std::uint32_t*>(rgba_.data()) + static_cast<std::size_t>(y) * Raster::kWidth;
        int rowLeft = d.left, rowRight = d.left + d.width - 1;
        while (src[rowLeft] == old[rowLeft]) ++rowLeft;
        while (src[rowRight] == old[rowRight]) --rowRight;
        for (int x = rowLeft; x <= rowRight; ++x) {
          old[x] = src[x];
          dst[x] = palette_[src[x]];
        }
        left = std::min(left, rowLeft);
        right = std::max(right, rowRight);
        if (first < 0) first = y;
        last = y;
      }
      if (right < 0) continue;
      j.Item();
      j.Raw("[");
      j.Int(left);
      j.Item();
      j.Int(first);
      j.Item();
      j.Int(right - left + 1);
      j.Item();
      j.Int(last - first + 1);
      j.Raw("]");
    }
  }
  j.Raw("]");
}

const std::string& Session::Changes() {
  Json& j = json_;
  j.Clear();
  j.Raw("{");
  if (!titleShown_ || shownTitle_ != form_.caption) {
    j.Key("title");
    j.String(form_.caption);
    shownTitle_ = form_.caption;
    titleShown_ = true;
  }

  j.Key("controls");
  j.Raw("[");
  for (int i = 0; i < kControlCount; ++i) {
    const Control& c = form_.controls[i];
    const ControlLook look{c.enabled, c.visible, c.value, c.selected, c.bold, c.caption};
    if (controls_[i] && *controls_[i] == look) continue;
    j.Item();
    j.Raw("[");
    j.Int(i);
    j.Item();
    j.Bool(c.enabled);
    j.Item();
    j.Bool(c.visible);
    j.Item();
    j.Bool(c.kind == Kind::OptionButton ? c.selected : c.value != 0);
    j.Item();
    j.Bool(c.bold);
    j.Item();
    j.String(c.caption);
    j.Raw("]");
    controls_[i] = look;
  }
  j.Raw("]");

  j.Key("lines");
  j.Raw("[");
  const std::vector<const LineObject*> lines = LinesInOrder();
  lines_.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LineObject& l = *lines[i];
    const LineLook look{l.x1, l.y1, l.x2, l.y2, l.color, l.width, l.visible};
    if (lines_[i] && *lines_[i] == look) continue;
    j.Item();
    j.Raw("[");
    j.Int(static_cast<long>(i));
    for (double v : {l.x1, l.y1, l.x2, l.y2}) {
      j.Item();
      j.Number(v);
    }
    j.Item();
    j.Colour(l.color);
    j.Item();
    j.Int(l.width);
    j.Item();
    j.Bool(l.visible);
    j.Raw("]");
    lines_[i] = look;
  }
  j.Raw("]");

  j.Key("labels");
  j.Raw("[");
  const std::vector<const LabelObject*> labels = LabelsInOrder();
  labels_.resize(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const LabelObject& l = *labels[i];
    if (labels_[i] && labels_[i]->caption == l.caption && labels_[i]->left == l.left && labels_[i]->top == l.top &&
        labels_[i]->visible == l.visible) {
      continue;  // the caption (a long name, say) is copied only when it changed
    }
    j.Item();
    j.Raw("[");
    j.Int(static_cast<long>(i));
    j.Item();
    j.String(l.caption);
    j.Item();
    j.Number(l.left);
    j.Item();
    j.Number(l.top);
    j.Item();
    j.Bool(l.visible);
    j.Raw("]");
    labels_[i] = LabelLook{l.caption, l.left, l.top, l.visible};
  }
  j.Raw("]");

  j.Key("pictures");
  j.Raw("[");
  const PictureObject* pictures[] = {&form_.Picture1, &form_.Picture2};
  for (std::size_t i = 0; i < 2; ++i) {
    const PictureLook look{pictures[i]->left, pictures[i]->top};
    if (pictures_[i] && *pictures_[i] == look) continue;
    j.Item();
    j.Raw("[");
    j.Int(static_cast<long>(i));
    j.Item();
    j.Number(look.left);
    j.Item();
    j.Number(look.top);
    j.Raw("]");
    pictures_[i] = look;
  }
  j.Raw("]");

  const ShapeObject& s = form_.Shape1;
  const ShapeLook shape{s.left, s.top, s.width, s.height, s.visible};
  if (!shape_ || !(*shape_ == shape)) {
    j.Key("shape");
    j.Raw("[");
    for (double v : {s.left, s.top, s.width, s.height}) {
      j.Item();
      j.Number(v);
    }
    j.Item();
    j.Bool(s.visible);
    j.Raw("]");
    shape_ = shape;
  }

  WriteRaster();

  if (requests_.askName) {
    j.Key("askName");
    j.Raw("[");
    j.String(requests_.askName->first);
    j.Item();
    j.String(requests_.askName->second);
    j.Raw("]");
  }
  if (requests_.print) {
    j.Key("print");
    j.Bool(true);
  }
  if (!requests_.messages.empty()) {
    j.Key("messages");
    j.Raw("[");
    for (const std::string& m : requests_.messages) {
      j.Item();
      j.String(m);
    }
    j.Raw("]");
  }
  if (requests_.quit) {
    j.Key("quit");
    j.Bool(true);
  }
  requests_ = Requests{};
  j.Raw("}");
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
EMSCRIPTEN_KEEPALIVE void web_start() { session = std::make_unique<lesson::web::Session>(); }

// The control inventory and the overlay objects' fixed looks, as JSON.
EMSCRIPTEN_KEEPALIVE const char* web_layout() { return session->Layout().c_str(); }

// What changed since the last call, as JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* web_changes() { return session->Changes().c_str(); }

// The raster as RGBA, 802 x 626, brought up to date by web_changes.
EMSCRIPTEN_KEEPALIVE std::uint8_t* web_rgba() { return session->Rgba(); }

// A user click on the control at this place of the inventory.
EMSCRIPTEN_KEEPALIVE void web_click(int control) { session->Click(control); }

// Pointer events of the canvas in drawing-area pixels; buttons as the
// browser numbers them (0 left, 1 middle, 2 right).
EMSCRIPTEN_KEEPALIVE void web_press(int button, double x, double y) {
  session->form().MouseDown(lesson::web::ButtonOf(button), x, y);
}
EMSCRIPTEN_KEEPALIVE void web_move(double x, double y) { session->form().MouseMove(x, y); }
EMSCRIPTEN_KEEPALIVE void web_release(int button, double x, double y) {
  session->form().MouseUp(lesson::web::ButtonOf(button), x, y);
}

// The name dialog's answer, UTF-8; "" when it was cancelled.
EMSCRIPTEN_KEEPALIVE void web_answer(const char* text) { session->Answer(text != nullptr ? text : ""); }

}  // extern "C"
