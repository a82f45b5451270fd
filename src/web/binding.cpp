// The browser shell's view of the lesson: a few C functions the page calls.
// The page forwards clicks and pointer events here and, once per animation
// frame, asks what changed since its last look (web_changes): the lesson's
// own record of changes, as fixed-layout number records the page reads in
// the module's memory, with the raster's changed rectangles converted to
// RGBA in place, so the page copies only those (merged where fewer copies
// cost less), and each overlay object's record saying which of its fields
// changed, so the page writes only those. Requests to the page (the
// name dialog, printing, a message, quitting) come with the frame they
// belong to; their answers come back through web_answer and web_printed,
// as the platform's continuations expect.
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

// A frame as the page reads it, without text: a header of 32-bit numbers
// (how many records of each kind, and where they are) and, per kind of
// change, a run of fixed-size records in the session's memory, which the
// page reads through typed views of the module's memory. Captions travel as
// UTF-8 addresses, and only where a caption changed since the page was last
// told it (0 where it did not), by the change record's `before`. What the
// lesson asked of the page (the name dialog, print, messages, quit) and the
// title change seldom: they come as a small JSON text, on the frames where
// they occur. The page learns the
// fields' places from the layout (WriteFrameFormat), so both read one table.
enum Field : int {
  kControls,
  kControlsAt,  // Int32: index, enabled, visible, on, bold, caption
  kLines,
  kLinesAt,  // Float64: index, x1, y1, x2, y2, colour, width, visible, square caps, changed
  kLabels,
  kLabelsAt,  // Int32: index, caption, left, top, visible, changed
  kPictures,
  kPicturesAt,  // Int32: index, left, top, changed
  kShape,
  kShapeAt,  // Float64: cx, cy, radius, shown, changed (one record, or none)
  kRing,
  kRingAt,  // Float64: cx, cy, radius, width, colour, shown, changed
  kRects,
  kRectsAt,   // Int32: left, top, width, height
  kRequests,  // the JSON text's address, or 0
  kFieldCount
};
constexpr int kControlRecord = 6, kLineRecord = 10, kLabelRecord = 6, kPictureRecord = 4, kShapeRecord = 5,
              kRingRecord = 7, kRectRecord = 4;

// The last field of an overlay record says which of its fields differ from
// what the page was last told (the change record's `before`): bit k for the
// k-th field after the object's index (the cursor's and the ring's records
// have none), so the page writes exactly those and keeps no copy of what it
// shows. On the first report every bit is set.
constexpr std::int32_t kAllChanged = -1;

// `shown` is the place of the field that says whether the object is shown:
// a hidden object's other fields are written when it is shown again, all
// of them, as the page drew nothing of it meanwhile.
template <std::size_t N>
std::int32_t ChangedFields(const std::array<double, N>& now, const std::array<double, N>& was, std::size_t shown = N) {
  std::int32_t bits = 0;
  for (std::size_t k = 0; k < N; ++k) {
    if (now[k] != was[k]) bits |= 1 << k;
  }
  if (shown == N) return bits;
  if (now[shown] == 0) return bits & (1 << shown);
  if (was[shown] == 0) return kAllChanged;
  return bits;
}

std::int32_t AddressOf(const void* p) { return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(p)); }

std::int32_t ColourOf(Rgb c) { return (c.r << 16) | (c.g << 8) | c.b; }

// A place as the page shows it: far places (a parked segment, a drag far
// outside) stay finite.
double Shown(double v) {
  if (!std::isfinite(v)) v = v < 0 ? -1e6 : 1e6;
  return std::clamp(v, -1e6, 1e6);
}

class Session {
 public:
  Session() : lesson_(&platform_) {
    lesson_.Load();
    const Raster& r = lesson_.raster();
    rgba_.assign(static_cast<std::size_t>(r.Width()) * r.Height(), 0xffffffffu);
    for (int i = 0; i < 256; ++i) {
      const Rgb c = PaletteRgb(i);
      palette_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
                                              (static_cast<std::uint32_t>(c.b) << 16) | 0xff000000u;
    }
    // The page's order of lines and labels, and where each kind starts in
    // it: a reported object is found by its index, not looked for.
    lesson_.overlay().ForEachLine([this](OverlayId id, const LineObject& l) {
      auto& first = lineStart_[static_cast<std::size_t>(id.kind)];
      if (first < 0) first = static_cast<int>(lines_.size()) - id.index;
      lines_.push_back(&l);
    });
    lesson_.overlay().ForEachLabel([this](OverlayId id, const LabelObject& l) {
      auto& first = labelStart_[static_cast<std::size_t>(id.kind)];
      if (first < 0) first = static_cast<int>(labels_.size()) - id.index;
      labels_.push_back(&l);
    });
  }

  std::uint8_t* Rgba() { return reinterpret_cast<std::uint8_t*>(rgba_.data()); }
  Lesson& lesson() { return lesson_; }
  WebPlatform& platform() { return platform_; }

  const std::string& Layout();
  const std::int32_t* Changes();

 private:
  static constexpr std::size_t kKinds = static_cast<std::size_t>(OverlayKind::ChoiceRing) + 1;

  void WriteControl(Ctl c, const ControlState* before);
  void WriteLine(int i, const OverlayObject* before);
  void WriteLabel(int i, const OverlayObject* before);
  void WritePicture(int i, const PictureObject& p, const OverlayObject* before);
  void WriteRaster(const std::vector<PixelRect>& rects);
  // Where the page is told `caption`: its offset in captions_ plus one.
  std::int32_t Caption(const std::string& caption);
  void WriteRequests(bool title);

  WebPlatform platform_;
  Lesson lesson_;
  Json json_;
  std::vector<const LineObject*> lines_;
  std::vector<const LabelObject*> labels_;
  std::array<int, kKinds> lineStart_ = MakeStarts(), labelStart_ = MakeStarts();

  std::array<std::int32_t, kFieldCount> header_{};
  std::vector<std::int32_t> controlRecords_, labelRecords_, pictureRecords_, rectRecords_;
  std::vector<double> lineRecords_;
  std::vector<std::pair<PixelRect, long>> merged_;  // the copies to the canvas, with the pixels they stand for
  std::array<double, kShapeRecord> shapeRecord_{};
  std::array<double, kRingRecord> ringRecord_{};
  std::string captions_;  // the changed captions of this frame, each ended by a NUL
  // The record fields that name one of them, as offsets to be made addresses.
  std::vector<std::pair<std::vector<std::int32_t>*, std::size_t>> captionSlots_;

  std::array<std::uint32_t, 256> palette_{};
  std::vector<std::uint32_t> rgba_;

  static std::array<int, kKinds> MakeStarts() {
    std::array<int, kKinds> a{};
    a.fill(-1);
    return a;
  }
};

// Writes the frame's fields and record sizes into the layout, so the page
// reads the frame by the same table the module writes it by.
void WriteFrameFormat(Json& j) {
  j.Open('{');
  const std::pair<const char*, int> fields[] = {
      {"controls", kControls}, {"controlsAt", kControlsAt}, {"lines", kLines},       {"linesAt", kLinesAt},
      {"labels", kLabels},     {"labelsAt", kLabelsAt},     {"pictures", kPictures}, {"picturesAt", kPicturesAt},
      {"shape", kShape},       {"shapeAt", kShapeAt},       {"ring", kRing},         {"ringAt", kRingAt},
      {"rects", kRects},       {"rectsAt", kRectsAt},       {"requests", kRequests}};
  for (const auto& [name, at] : fields) {
    j.Key(name);
    j.Int(at);
  }
  const std::pair<const char*, int> sizes[] = {{"controlSize", kControlRecord},
                                               {"lineSize", kLineRecord},
                                               {"labelSize", kLabelRecord},
                                               {"pictureSize", kPictureRecord},
                                               {"rectSize", kRectRecord}};
  for (const auto& [name, size] : sizes) {
    j.Key(name);
    j.Int(size);
  }
  j.Close('}');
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
  j.Int(static_cast<long>(lines_.size()));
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
  j.Key("frame");
  WriteFrameFormat(j);
  j.Close('}');
  return j.Text();
}

std::int32_t Session::Caption(const std::string& caption) {
  const std::size_t at = captions_.size();
  captions_.append(caption);
  captions_.push_back('\0');
  return static_cast<std::int32_t>(at + 1);
}

// `before` is the control as the page was last told of it, or null when the
// page was told nothing yet.
void Session::WriteControl(Ctl c, const ControlState* before) {
  const ControlState& s = lesson_.ctl(c);
  const int i = static_cast<int>(c);
  const bool on = LayoutOf(c).kind == Kind::OptionButton ? s.selected : s.checked;
  const std::int32_t caption = before && before->caption == s.caption ? 0 : Caption(s.caption);
  if (caption != 0) captionSlots_.emplace_back(&controlRecords_, controlRecords_.size() + 5);
  controlRecords_.insert(controlRecords_.end(), {i, s.enabled, s.visible, on, s.bold, caption});
}

std::array<double, kLineRecord - 2> LineFields(const LineObject& l) {
  const LineStroke s = StrokeOf(l);
  return {Shown(s.x1),     Shown(s.y1),       Shown(s.x2),         Shown(s.y2), double(ColourOf(l.color)),
          double(s.width), double(l.visible), double(s.squareCaps)};
}

// `before` is the object as the page was last told of it, or null when the
// page was told nothing yet.
void Session::WriteLine(int i, const OverlayObject* before) {
  const auto now = LineFields(*lines_[static_cast<std::size_t>(i)]);
  const std::int32_t changed = before ? ChangedFields(now, LineFields(std::get<LineObject>(*before)), 6) : kAllChanged;
  lineRecords_.push_back(double(i));
  lineRecords_.insert(lineRecords_.end(), now.begin(), now.end());
  lineRecords_.push_back(double(changed));
}

std::array<double, 3> LabelFields(const LabelObject& l) {
  return {double(WholePixel(l.left)), double(WholePixel(l.top)), double(l.visible)};
}

void Session::WriteLabel(int i, const OverlayObject* before) {
  const LabelObject& l = *labels_[static_cast<std::size_t>(i)];
  const LabelObject* was = before ? &std::get<LabelObject>(*before) : nullptr;
  // Bit 0 the caption (kept up to date hidden or not), then the place and
  // whether it is shown.
  std::int32_t changed = kAllChanged;
  if (was) {
    const std::int32_t place = ChangedFields(LabelFields(l), LabelFields(*was), 2);
    changed = (place == kAllChanged ? kAllChanged & ~1 : place << 1) | (l.caption != was->caption ? 1 : 0);
  }
  std::int32_t caption = 0;
  if (changed & 1) {  // shown as plain text, whatever a pupil typed
    caption = Caption(l.caption);
    captionSlots_.emplace_back(&labelRecords_, labelRecords_.size() + 1);
  }
  labelRecords_.insert(labelRecords_.end(), {i, caption, WholePixel(l.left), WholePixel(l.top), l.visible, changed});
}

void Session::WritePicture(int i, const PictureObject& p, const OverlayObject* before) {
  const std::array<double, 2> now{double(WholePixel(p.left)), double(WholePixel(p.top))};
  std::int32_t changed = kAllChanged;
  if (before) {
    const PictureObject& was = std::get<PictureObject>(*before);
    changed = ChangedFields(now, {double(WholePixel(was.left)), double(WholePixel(was.top))});
  }
  pictureRecords_.insert(pictureRecords_.end(), {i, WholePixel(p.left), WholePixel(p.top), changed});
}

// A copy to the page's canvas costs about as much as this many pixels
// more (putImageData in Chromium): two rectangles are copied as one where
// their bounding box adds fewer pixels than that.
constexpr long kPixelsPerCopy = 3072;

long Area(const PixelRect& r) { return static_cast<long>(r.width) * r.height; }

PixelRect Bounding(const PixelRect& a, const PixelRect& b) {
  const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
  return {left, top, std::max(a.left + a.width, b.left + b.width) - left,
          std::max(a.top + a.height, b.top + b.height) - top};
}

// The rectangles the lesson reports, converted to RGBA; the page copies
// them to its canvas merged where fewer, larger copies cost less. Every
// pixel of rgba_ is the raster's as last reported, so a merged rectangle
// copies the right pixels between its parts too.
void Session::WriteRaster(const std::vector<PixelRect>& rects) {
  const Raster& raster = lesson_.raster();
  merged_.clear();
  for (const PixelRect& r : rects) {
    for (int y = r.top; y < r.top + r.height; ++y) {
      const std::uint8_t* src = raster.Row(y) + r.left;
      std::uint32_t* dst = rgba_.data() + static_cast<std::size_t>(y) * raster.Width() + r.left;
      for (int x = 0; x < r.width; ++x) dst[x] = palette_[src[x]];
    }
    // The lesson's rectangles do not overlap, and a merged one stands for
    // the area of its parts; one that grows is tried against the rest again.
    std::pair<PixelRect, long> next{r, Area(r)};
    for (std::size_t k = merged_.size(); k-- > 0;) {
      const PixelRect u = Bounding(merged_[k].first, next.first);
      if (Area(u) - merged_[k].second - next.second < kPixelsPerCopy) {
        next = {u, merged_[k].second + next.second};
        merged_.erase(merged_.begin() + static_cast<std::ptrdiff_t>(k));
        k = merged_.size();
      }
    }
    merged_.push_back(next);
  }
  for (const auto& [m, area] : merged_) rectRecords_.insert(rectRecords_.end(), {m.left, m.top, m.width, m.height});
}

void Session::WriteRequests(bool title) {
  Requests& rq = platform_.requests;
  if (!title && !rq.askName && !rq.print && rq.messages.empty() && !rq.quit) {
    header_[kRequests] = 0;
    return;
  }
  Json& j = json_;
  j.Clear();
  j.Open('{');
  if (title) {
    j.Key("title");
    j.String(lesson_.title());
  }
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
  header_[kRequests] = AddressOf(j.Text().c_str());
}

const std::int32_t* Session::Changes() {
  const lesson::Changes ch = lesson_.TakeChanges();
  controlRecords_.clear();
  lineRecords_.clear();
  labelRecords_.clear();
  pictureRecords_.clear();
  rectRecords_.clear();
  captions_.clear();
  captionSlots_.clear();

  for (std::size_t k = 0; k < ch.controls.size(); ++k)
    WriteControl(ch.controls[k], ch.everything ? nullptr : &ch.controlsBefore[k]);

  const Overlay& o = lesson_.overlay();
  bool shape = false, ring = false;
  // The set of lines and labels is fixed once the lesson has loaded (the
  // page's elements are made for it), so only the first report holds
  // objects the page was never told of.
  for (std::size_t n = 0; n < ch.overlay.size(); ++n) {
    const OverlayId id = ch.overlay[n];
    const OverlayObject* before = ch.everything ? nullptr : &ch.before[n];
    const auto kind = static_cast<std::size_t>(id.kind);
    switch (id.kind) {
      case OverlayKind::VertexLetter:
      case OverlayKind::MarkLetter:
      case OverlayKind::NameLabel: WriteLabel(labelStart_[kind] + id.index, before); break;
      case OverlayKind::PictureL: WritePicture(0, o.pictureL, before); break;
      case OverlayKind::PictureM: WritePicture(1, o.pictureM, before); break;
      case OverlayKind::EraserCursor: {
        const auto fields = [](const ShapeObject& s) {
          const CursorCircle c = CircleOf(s);
          return std::array<double, kShapeRecord - 1>{Shown(c.cx), Shown(c.cy), Shown(c.radius), double(c.shown)};
        };
        const auto now = fields(o.eraserCursor);
        const std::int32_t changed =
            before ? ChangedFields(now, fields(std::get<ShapeObject>(*before)), 3) : kAllChanged;
        std::copy(now.begin(), now.end(), shapeRecord_.begin());
        shapeRecord_.back() = double(changed);
        shape = true;
        break;
      }
      case OverlayKind::ChoiceRing: {
        const auto fields = [](const RingObject& r) {
          const CursorCircle c = RingOf(r);
          return std::array<double, kRingRecord - 1>{
              Shown(c.cx), Shown(c.cy), Shown(c.radius), double(r.width), double(ColourOf(r.colour)), double(c.shown)};
        };
        const auto now = fields(o.choiceRing);
        const std::int32_t changed =
            before ? ChangedFields(now, fields(std::get<RingObject>(*before)), 5) : kAllChanged;
        std::copy(now.begin(), now.end(), ringRecord_.begin());
        ringRecord_.back() = double(changed);
        ring = true;
        break;
      }
      default: WriteLine(lineStart_[kind] + id.index, before); break;
    }
  }

  WriteRaster(ch.raster);

  // The captions' addresses, now that the text of them all stands still.
  for (const auto& [records, slot] : captionSlots_) {
    std::int32_t& field = (*records)[slot];
    field = AddressOf(captions_.data() + (field - 1));
  }

  const auto count = [](std::size_t n, int size) {
    return static_cast<std::int32_t>(n / static_cast<std::size_t>(size));
  };
  header_[kControls] = count(controlRecords_.size(), kControlRecord);
  header_[kControlsAt] = AddressOf(controlRecords_.data());
  header_[kLines] = count(lineRecords_.size(), kLineRecord);
  header_[kLinesAt] = AddressOf(lineRecords_.data());
  header_[kLabels] = count(labelRecords_.size(), kLabelRecord);
  header_[kLabelsAt] = AddressOf(labelRecords_.data());
  header_[kPictures] = count(pictureRecords_.size(), kPictureRecord);
  header_[kPicturesAt] = AddressOf(pictureRecords_.data());
  header_[kShape] = shape ? 1 : 0;
  header_[kShapeAt] = AddressOf(shapeRecord_.data());
  header_[kRing] = ring ? 1 : 0;
  header_[kRingAt] = AddressOf(ringRecord_.data());
  header_[kRects] = count(rectRecords_.size(), kRectRecord);
  header_[kRectsAt] = AddressOf(rectRecords_.data());
  WriteRequests(ch.title);
  return header_.data();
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

// What changed since the last call, as the frame's header (Session's
// fields); it and the records it names stay valid until the next call. The
// first call reports everything.
EMSCRIPTEN_KEEPALIVE const std::int32_t* web_changes() { return session->Changes(); }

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
