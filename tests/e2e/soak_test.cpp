// A long session on the real window: thousands of pointer events of every
// kind a lesson sees, drawn from a fixed seed and sent through the X server.
// The same events go to a Lesson in this process, which paints the picture the
// window must show. At the end (and at checkpoints on the way) the canvas on
// the screen must equal that raster wherever no overlay object lies; the
// program must answer the last event; its resident memory must not creep up.
//
// Exact replay: after every event the driver pings the program and waits for
// the answer, so the program never has two of our motions queued at once and
// cannot merge them. Every drag step, refused steps near the limits included,
// and every memo segment therefore reach the program as they reach the model.
//
// Between the gestures, now and then, what a window manager does: minimise
// and restore, or another window laid over part of this one and taken away.
//
// LESSON_SOAK_EVENTS sets the number of events (scripts/soak runs a long one);
// LESSON_SOAK_SEED another fixed seed; LESSON_SOAK_FAULTS=0 leaves the window
// faults out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "harness/driver.h"
#include "harness/lesson.h"
#include "lesson/lesson.h"
#include "raster/palette.h"

namespace e2e {
namespace {

using lesson::Ctl;
using lesson::Mode;
using lesson::Vertex;
// The model in this process; Lesson is the program under test.
using Model = lesson::Lesson;
using lesson::MouseButton;

long EnvLong(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::atol(v) : fallback;
}

// The box a label may ink: the shell sizes labels to the installed face,
// which may be a little wider or taller than the layout's.
double LabelWidth(const lesson::LabelObject& l) { return l.layoutWidth + 4; }
double LabelHeight(const lesson::LabelObject& l) { return l.layoutHeight + 4; }

double DistanceToSegment(double px, double py, const lesson::LineObject& l) {
  const double dx = l.x2 - l.x1, dy = l.y2 - l.y1, len2 = dx * dx + dy * dy;
  const double t = len2 > 0 ? std::clamp(((px - l.x1) * dx + (py - l.y1) * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(l.x1 + t * dx - px, l.y1 + t * dy - py);
}

// Canvas pixels that some overlay object may cover on the screen: lines with
// their width, labels and pictures with their box, the eraser cursor, each
// with a safety margin. The raster is compared everywhere else.
class OverlayMask {
 public:
  static constexpr int W = lesson::fig::kCanvasWidth, H = lesson::fig::kCanvasHeight;
  explicit OverlayMask(const Model& f, int margin = 4) : bits_(static_cast<size_t>(W * H), 0), margin_(margin) {
    f.overlay().ForEachLine([&](lesson::OverlayId, const lesson::LineObject& l) {
      if (l.visible) Line(l);
    });
    f.overlay().ForEachLabel([&](lesson::OverlayId, const lesson::LabelObject& l) { Label(l); });
    Box(f.overlay().pictureL.left, f.overlay().pictureL.top, f.overlay().pictureL.width, f.overlay().pictureL.height);
    Box(f.overlay().pictureM.left, f.overlay().pictureM.top, f.overlay().pictureM.width, f.overlay().pictureM.height);
    if (f.overlay().eraserCursor.visible)
      Box(f.overlay().eraserCursor.left, f.overlay().eraserCursor.top, f.overlay().eraserCursor.width,
          f.overlay().eraserCursor.height);
  }
  bool Covered(int x, int y) const { return bits_[static_cast<size_t>(y * W + x)] != 0; }

 private:
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < W && y < H) bits_[static_cast<size_t>(y * W + x)] = 1;
  }
  void Box(double left, double top, double w, double h) {
    const int x0 = static_cast<int>(std::floor(left)) - margin_, y0 = static_cast<int>(std::floor(top)) - margin_;
    const int x1 = static_cast<int>(std::ceil(left + w)) + margin_, y1 = static_cast<int>(std::ceil(top + h)) + margin_;
    for (int y = std::max(y0, 0); y <= std::min(y1, H - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, W - 1); ++x) Set(x, y);
  }
  void Label(const lesson::LabelObject& l) {
    if (l.visible) Box(l.left, l.top, LabelWidth(l), LabelHeight(l));
  }
  void Line(const lesson::LineObject& l) {
    const double reach = l.width / 2.0 + 1 + margin_;
    const double x0 = std::clamp(std::min(l.x1, l.x2), -10.0, W + 10.0) - reach;
    const double x1 = std::clamp(std::max(l.x1, l.x2), -10.0, W + 10.0) + reach;
    const double y0 = std::clamp(std::min(l.y1, l.y2), -10.0, H + 10.0) - reach;
    const double y1 = std::clamp(std::max(l.y1, l.y2), -10.0, H + 10.0) + reach;
    const double dx = l.x2 - l.x1, dy = l.y2 - l.y1, len2 = dx * dx + dy * dy;
    for (int y = std::max(0, static_cast<int>(y0)); y <= std::min(H - 1, static_cast<int>(y1)); ++y)
      for (int x = std::max(0, static_cast<int>(x0)); x <= std::min(W - 1, static_cast<int>(x1)); ++x) {
        double t = len2 > 0 ? ((x - l.x1) * dx + (y - l.y1) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = l.x1 + t * dx - x, ey = l.y1 + t * dy - y;
        if (ex * ex + ey * ey <= reach * reach) Set(x, y);
      }
  }
  std::vector<unsigned char> bits_;
  int margin_;
};

struct Comparison {
  long compared = 0;   // uncovered pixels looked at
  long inked = 0;      // of them, pixels the model paints in a colour other than white
  long different = 0;  // of them, pixels the screen shows otherwise
  int first_x = -1, first_y = -1;
};

Comparison CompareRaster(const Model& model, const QImage& shot) {
  const OverlayMask mask(model);
  Comparison c;
  for (int y = 0; y < OverlayMask::H; ++y)
    for (int x = 0; x < OverlayMask::W; ++x) {
      if (mask.Covered(x, y)) continue;
      const int index = model.raster().At(x, y);
      const lesson::Rgb want = lesson::PaletteRgb(index);
      const QRgb got = CanvasPixel(shot, x, y);
      ++c.compared;
      if (index != lesson::kWhite) ++c.inked;
      if (qRed(got) != want.r || qGreen(got) != want.g || qBlue(got) != want.b) {
        if (c.different++ == 0) c.first_x = x, c.first_y = y;
      }
    }
  return c;
}

// The figure's places on the screen: points along AC and CB, the visible
// constructions and the straight-line segments must show in their colours
// wherever nothing painted above them (a later line, a letter, a picture,
// the eraser cursor) lies near. Returns a description of the first miss.
std::string CheckLines(const Model& f, const QImage& shot, int* checked) {
  std::vector<const lesson::LineObject*> order;  // bottom to top, as the canvas paints them
  f.overlay().ForEachLine([&](lesson::OverlayId, const lesson::LineObject& l) { order.push_back(&l); });
  auto in_box = [](double x, double y, double left, double top, double w, double h) {
    const int m = 3;
    return x >= left - m && x <= left + w + m && y >= top - m && y <= top + h + m;
  };
  auto under_something = [&](size_t below, double x, double y) {
    const lesson::LineObject& me = *order[below];
    for (size_t j = below + 1; j < order.size(); ++j) {
      const lesson::LineObject& o = *order[j];
      if (o.visible && !(o.color == me.color) && DistanceToSegment(x, y, o) <= o.width / 2.0 + 2) return true;
    }
    auto on_label = [&](const lesson::LabelObject& l) {
      return l.visible && in_box(x, y, l.left, l.top, LabelWidth(l), LabelHeight(l));
    };
    bool covered = false;
    f.overlay().ForEachLabel(
        [&](lesson::OverlayId, const lesson::LabelObject& l) { covered = covered || on_label(l); });
    if (covered) return true;
    for (const auto* p : {&f.overlay().pictureL, &f.overlay().pictureM})
      if (in_box(x, y, p->left, p->top, p->width, p->height)) return true;
    return f.overlay().eraserCursor.visible && in_box(x, y, f.overlay().eraserCursor.left, f.overlay().eraserCursor.top,
                                                      f.overlay().eraserCursor.width, f.overlay().eraserCursor.height);
  };
  *checked = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const lesson::LineObject& l = *order[i];
    const bool figure = &l == &f.overlay().segmentAC || &l == &f.overlay().segmentCB;
    const bool tool = (&l >= &f.overlay().lineSlots[0] && &l <= &f.overlay().lineSlots[4]) ||
                      (&l >= &f.overlay().constructionD && &l <= &f.overlay().constructionF);
    if (!l.visible || !(figure || tool)) continue;
    if (std::hypot(l.x2 - l.x1, l.y2 - l.y1) < 16) continue;
    for (double t = 0.15; t < 0.95; t += 0.15) {
      const int x = static_cast<int>(std::lround(l.x1 + t * (l.x2 - l.x1)));
      const int y = static_cast<int>(std::lround(l.y1 + t * (l.y2 - l.y1)));
      if (x < 2 || y < 2 || x >= OverlayMask::W - 2 || y >= OverlayMask::H - 2 || under_something(i, x, y)) continue;
      ++*checked;
      const QRgb got = CanvasPixel(shot, x, y);
      if (qRed(got) != l.color.r || qGreen(got) != l.color.g || qBlue(got) != l.color.b) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "the line from (%.0f, %.0f) to (%.0f, %.0f) is not at (%d, %d): %s there", l.x1,
                      l.y1, l.x2, l.y2, x, y, Describe(got).c_str());
        return buf;
      }
    }
  }
  return {};
}

// The controls whose state the session changes: every check box's mark and
// the value display ("∠ｃ =" in red) must show what the model holds.
std::string CheckControls(const Model& f, const QImage& shot) {
  std::string out;
  for (int i = 0; i < lesson::kControlCount; ++i) {
    const lesson::Ctl id = static_cast<lesson::Ctl>(i);
    const lesson::ControlLayout& k = lesson::LayoutOf(id);
    if (k.kind != lesson::Kind::CheckBox) continue;
    const bool checked = CountIn(shot, QRect(k.left, k.top + (k.height - 17) / 2, 15, 17), IsDark) > 8;
    const bool held = f.ctl(id).checked;
    if (checked != held) out += std::string(k.name) + (held ? " shows unchecked; " : " shows checked; ");
  }
  const lesson::ControlLayout& c = lesson::LayoutOf(lesson::AngleName(2));
  const bool shown = CountIn(shot, QRect(c.left, c.top, c.width, c.height), IsRed) > 20;
  if (shown != f.measuresShown()) out += f.measuresShown() ? "the measures are hidden; " : "the measures show; ";
  return out;
}

QImage ModelPicture(const Model& model) {
  QImage img(OverlayMask::W, OverlayMask::H, QImage::Format_RGB32);
  const OverlayMask mask(model);
  for (int y = 0; y < OverlayMask::H; ++y)
    for (int x = 0; x < OverlayMask::W; ++x) {
      const lesson::Rgb c = lesson::PaletteRgb(model.raster().At(x, y));
      img.setPixel(x, y, mask.Covered(x, y) ? qRgb(255, 0, 255) : qRgb(c.r, c.g, c.b));
    }
  return img;
}

// One scripted session: every event goes to the real window and to the model.
class Session {
 public:
  Session(Lesson& app, Driver& driver, unsigned seed, bool faults)
      : app_(app), drv_(driver), rng_(seed), faults_(faults) {
    model_.Load();
  }

  Model& model() { return model_; }
  // Compares the screen with the model; called before an event wipes what
  // the memo pen drew, so that every stroke is looked at before it goes.
  std::function<void()> compare;
  long events() const { return events_; }
  bool answered() const { return answered_; }

  // What the session went through, for the figures it prints.
  struct Seen {
    long drag_steps = 0, refused_steps = 0, strokes[16] = {}, thick_strokes = 0, segments = 0, tool_full = 0;
    long resets = 0, right_presses = 0, minimised = 0, covered = 0;
  };
  const Seen& seen() const { return seen_; }

  // One gesture or click, chosen by the mode the model is in; with faults on,
  // now and then instead what a window manager does between them, which must
  // change nothing.
  void Step() {
    if (faults_ && Uniform(0, 99) == 0) return WindowFault();
    const bool figure = model_.tools().mode != Mode::Memo && model_.tools().mode != Mode::Line;
    const int r = Uniform(0, 99);
    if (figure) {
      if (r < 45) return DragVertex();
      if (r < 53) return ClickControl(Ctl::MemoButton);      // memo on
      if (r < 63) return ClickControl(Ctl::LineToolButton);  // line tool on
    } else if (model_.tools().mode == Mode::Memo) {
      if (r < 45) return Stroke();
      if (r < 60) return ClickControl(lesson::PenOption(Uniform(0, 7)));
      if (r < 63) return ClickControl(Ctl::MemoButton);  // memo off
    } else {
      if (r < 40) return Stroke();
      if (r < 48) return ClickControl(lesson::LineColourOption(Uniform(0, 3)));
      if (r < 52) return ClickControl(lesson::SlotBox(Uniform(0, 4)));
      if (r < 56) return ClickControl(Ctl::LineToolButton);  // line tool off
      if (r < 60) return ClickControl(Ctl::MemoButton);      // memo on instead
      if (r < 63) return Stroke();
    }
    if (r < 70) {  // middle or right press; the right one clears the raster
      const int button = Uniform(0, 3) == 0 ? 2 : 3;
      if (button == 3 && inked_) Compare();
      return Tap(button);
    }
    if (r < 74) return ClickControl(Ctl::GridButton);   // grid
    if (r < 78) return ClickControl(Ctl::MeasuresBox);  // "angle"
    if (r < 84) return ClickControl(Ctl::NonClearBox);  // "nonClear"
    if (r < 92) return ClickControl(lesson::ConstructionBox(Uniform(0, 2)));
    if (r < 95) return ClickControl(lesson::SlotBox(Uniform(0, 4)));
    if (r < 97) {  // "初期画面": what it wipes is compared first
      Compare();
      ++seen_.resets;
      return ClickControl(Ctl::ResetButton);
    }
    return Tap(1);  // a left click somewhere
  }

  // A click on a control, by its place in the layout.
  void ClickControl(Ctl c) {
    const lesson::ControlLayout& k = lesson::LayoutOf(c);
    Jump(QPoint(k.left + k.width / 2, k.top + k.height / 2), false);
    Send([&] { drv_.Button(1, true); }, [] {});
    Send([&] { drv_.Button(1, false); }, [&] { model_.Click(c); });
  }

  // Where the press of a gesture may go: inside the drawing area and off every
  // label and picture, which would take the press themselves.
  bool Pressable(QPoint p) const {
    if (p.x() < 4 || p.y() < 4 || p.x() > OverlayMask::W - 5 || p.y() > OverlayMask::H - 5) return false;
    auto off = [&](double left, double top, double w, double h) {
      const int m = 8;
      return p.x() < left - m || p.x() > left + w + m || p.y() < top - m || p.y() > top + h + m;
    };
    auto off_label = [&](const lesson::LabelObject& l) {
      return !l.visible || off(l.left, l.top, LabelWidth(l), LabelHeight(l));
    };
    bool off_labels = true;
    model_.overlay().ForEachLabel(
        [&](lesson::OverlayId, const lesson::LabelObject& l) { off_labels = off_labels && off_label(l); });
    if (!off_labels) return false;
    return off(model_.overlay().pictureL.left, model_.overlay().pictureL.top, model_.overlay().pictureL.width,
               model_.overlay().pictureL.height) &&
           off(model_.overlay().pictureM.left, model_.overlay().pictureM.top, model_.overlay().pictureM.width,
               model_.overlay().pictureM.height);
  }

  // Every event so far has been taken by the program: one more round trip.
  bool Ping() { return drv_.Ping(app_.window()); }

 private:
  void Compare() {
    if (compare) compare();
    inked_ = false;
  }
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  // Sends one X event, waits until the program has taken it, then lets the model see it.
  template <class ToX, class ToModel>
  void Send(ToX to_x, ToModel to_model) {
    to_x();
    ++events_;
    if (!drv_.Ping(app_.window())) answered_ = false;
    to_model();
  }

  // The pointer to a client point with no button held: the canvas sees the
  // move only where no label or picture lies over it.
  void Jump(QPoint client, bool on_canvas) {
    Send([&] { drv_.Move(app_.client().x() + client.x(), app_.client().y() + client.y()); },
         [&] {
           if (on_canvas) model_.Move(client.x() - Lesson::kCanvasOrigin.x(), client.y() - Lesson::kCanvasOrigin.y());
         });
    pointer_ = client - Lesson::kCanvasOrigin;
  }
  void MoveHeld(QPoint canvas) {
    canvas.setX(std::clamp(canvas.x(), 0, OverlayMask::W - 1));
    canvas.setY(std::clamp(canvas.y(), 0, OverlayMask::H - 1));
    const QPoint c = canvas + Lesson::kCanvasOrigin;
    Send([&] { drv_.Move(app_.client().x() + c.x(), app_.client().y() + c.y()); },
         [&] {
           const double ax = model_.figure().a.x, bx = model_.figure().b.x, cx = model_.figure().c.x;
           const float cy = model_.figure().c.y;
           const bool dragging = model_.tools().dragTarget != Vertex::None && model_.tools().mode != Mode::Memo &&
                                 model_.tools().mode != Mode::Line;
           const bool moved = canvas.x() != model_.pointer().x || canvas.y() != model_.pointer().y;
           model_.Move(canvas.x(), canvas.y());
           if (dragging && moved) {
             ++seen_.drag_steps;
             if (model_.figure().a.x == ax && model_.figure().b.x == bx && model_.figure().c.x == cx &&
                 model_.figure().c.y == cy)
               ++seen_.refused_steps;
           }
         });
    pointer_ = canvas;
  }
  void Press(int button) {
    Send([&] { drv_.Button(button, true); },
         [&] {
           if (button == 1 && model_.tools().mode == Mode::Memo) {
             ++seen_.strokes[model_.tools().penColour & 15];
             if (model_.tools().penWidth > 3 && model_.tools().penColour != lesson::kWhite) ++seen_.thick_strokes;
           }
           if (button == 3) ++seen_.right_presses;
           model_.Press(ToModel(button), pointer_.x(), pointer_.y());
         });
  }
  void Release(int button) {
    Send([&] { drv_.Button(button, false); },
         [&] {
           const bool drawing = model_.tools().mode == Mode::Line && model_.tools().lineDrawing == 1;
           model_.Release(ToModel(button), pointer_.x(), pointer_.y());
           if (drawing) ++seen_.segments;
           if (drawing && model_.tools().mode != Mode::Line) ++seen_.tool_full;
         });
  }
  static MouseButton ToModel(int button) {
    return button == 1 ? MouseButton::Left : button == 2 ? MouseButton::Middle : MouseButton::Right;
  }

  bool PressPoint(QPoint around, int reach, QPoint* out) {
    for (int tries = 0; tries < 30; ++tries) {
      const QPoint p = around + QPoint(Uniform(-reach, reach), Uniform(-reach, reach));
      if (Pressable(p)) {
        *out = p;
        return true;
      }
    }
    return false;
  }

  // Minimise and restore, or lay another window over part of this one and
  // take it away; the next comparison sees whether anything was lost. The
  // restore hands the window the keyboard back (Driver::Map), as a window
  // manager does: left without it, Qt deactivates the window a moment later
  // and a click in progress then is lost by the program but not by the model.
  void WindowFault() {
    const unsigned long w = app_.window();
    if (Uniform(0, 1) == 0) {
      ++seen_.minimised;
      drv_.Unmap(w);
      WaitUntil([&] { return !drv_.Viewable(w); });
      drv_.Map(w);
      WaitUntil([&] { return drv_.Viewable(w); });
    } else {
      ++seen_.covered;
      const QRect c = app_.client();
      const QRect r(c.x() + Uniform(-50, 850), c.y() + Uniform(-50, 600), Uniform(20, 400), Uniform(20, 300));
      const unsigned long cover = drv_.Cover(r);
      drv_.Ping(w);
      drv_.Uncover(cover);
    }
    if (!drv_.Ping(w)) answered_ = false;
  }

  // A press near A, B or C (or anywhere), a walk of small steps, a release.
  // Steps may run into the limits: the program must refuse them as the model does.
  void DragVertex() {
    if (inked_ && model_.ctl(Ctl::NonClearBox).checked == 0) Compare();
    const int v = Uniform(0, 3);
    const QPoint around = v == 0   ? QPoint(static_cast<int>(model_.figure().a.x), 150)
                          : v == 1 ? QPoint(static_cast<int>(model_.figure().b.x), 500)
                          : v == 2
                              ? QPoint(static_cast<int>(model_.figure().c.x), static_cast<int>(model_.figure().c.y))
                              : QPoint(401, 313);
    QPoint p;
    if (!PressPoint(around, v == 3 ? 380 : 45, &p)) return;
    // Now and then a long sweep one way, which runs the vertex into its limits.
    const bool sweep = Uniform(0, 3) == 0;
    Gesture(p, 1, Uniform(2, 14), 14, sweep ? QPoint(Uniform(-50, 50), Uniform(-40, 40)) : QPoint());
  }
  void Stroke() {
    QPoint p;
    if (!PressPoint(QPoint(401, 313), 390, &p)) return;
    inked_ = inked_ || model_.tools().mode == Mode::Memo;
    Gesture(p, Uniform(0, 9) == 0 ? 3 : 1, Uniform(1, 12), 25);
  }
  void Gesture(QPoint start, int button, int moves, int step, QPoint drift = {}) {
    Jump(start + Lesson::kCanvasOrigin, true);
    Press(button);
    QPoint at = start;
    for (int i = 0; i < moves; ++i) {
      at += drift + QPoint(Uniform(-step, step), Uniform(-step, step));
      MoveHeld(at);
      at = pointer_;
    }
    Release(button);
  }
  void Tap(int button) {
    QPoint p;
    if (!PressPoint(QPoint(401, 313), 390, &p)) return;
    Jump(p + Lesson::kCanvasOrigin, true);
    Press(button);
    Release(button);
  }

  Lesson& app_;
  Driver& drv_;
  Model model_;
  std::mt19937 rng_;
  QPoint pointer_;  // canvas coordinates
  long events_ = 0;
  bool answered_ = true;
  bool faults_;
  bool inked_ = false;  // memo strokes drawn since the last comparison
  Seen seen_;
};

class SoakTest : public ::testing::Test {
 protected:
  SoakTest()
      : dir_("lesson-soak"),
        x_(dir_.path()),
        app_(x_, dir_.path(), dir_.path() + "/no-cups.sock"),
        drv_(x_.display_name()) {}

  // Waits until the screen's canvas equals the model's raster off the overlay
  // objects and the figure's lines lie where the model has them; on failure
  // keeps both pictures.
  ::testing::AssertionResult ScreenMatches(Session& s, const std::string& what) {
    Comparison last;
    std::string line_miss;
    int line_points = 0;
    QImage shot;
    const bool same = WaitUntil([&] {
      shot = app_.Shot();
      last = CompareRaster(s.model(), shot);
      line_miss = CheckLines(s.model(), shot, &line_points) + CheckControls(s.model(), shot);
      return last.different == 0 && line_miss.empty();
    });
    ++checks_;
    inked_max_ = std::max(inked_max_, last.inked);
    line_points_ += line_points;
    last_ = last;
    if (same) return ::testing::AssertionSuccess();
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string a = SaveArtefact(shot, "SoakTest." + name + "-" + what + "-screen");
    const std::string b = SaveArtefact(ModelPicture(s.model()), "SoakTest." + name + "-" + what + "-model");
    auto failure = ::testing::AssertionFailure() << what << " after " << s.events() << " events: ";
    if (last.different != 0)
      failure << last.different << " of " << last.compared
              << " uncovered canvas pixels differ from the model (first at " << last.first_x << ", " << last.first_y
              << "); ";
    if (!line_miss.empty()) failure << line_miss << "; ";
    return failure << "screen " << a << ", model " << b;
  }

  TempDir dir_;
  XServer x_;
  Lesson app_;
  Driver drv_;
  long checks_ = 0, inked_max_ = 0, line_points_ = 0;
  Comparison last_;
};

TEST_F(SoakTest, ScriptedSessionMatchesTheModelAndKeepsItsMemory) {
  const long total = std::max(200L, EnvLong("LESSON_SOAK_EVENTS", 3000));
  const long warm_up = std::max(1000L, total / 10);
  const long checkpoint = std::max(250L, std::min(2000L, total / 40));
  const unsigned seed = static_cast<unsigned>(EnvLong("LESSON_SOAK_SEED", 20261222));
  Session s(app_, drv_, seed, EnvLong("LESSON_SOAK_FAULTS", 1) != 0);
  ASSERT_TRUE(s.Ping()) << "the program does not answer a ping";
  ASSERT_TRUE(ScreenMatches(s, "start"));
  s.compare = [&] { EXPECT_TRUE(ScreenMatches(s, "before-wipe")); };

  const auto t0 = std::chrono::steady_clock::now();
  long rss_warm = -1, rss_min = -1, rss_max = -1, next_check = checkpoint;
  std::vector<std::pair<long, long>> rss_series;  // events, KiB
  while (s.events() < total && !HasFailure()) {
    s.Step();
    ASSERT_TRUE(s.answered()) << "the program stopped answering after " << s.events() << " events";
    if (s.events() >= next_check) {
      ASSERT_TRUE(ScreenMatches(s, "checkpoint"));
      next_check += checkpoint;
      if (s.events() >= warm_up) {
        const long rss = ResidentKiB(app_.pid());
        if (rss_warm < 0) rss_warm = rss_min = rss_max = rss;
        rss_min = std::min(rss_min, rss);
        rss_series.emplace_back(s.events(), rss);
        rss_max = std::max(rss_max, rss);
      }
    }
  }
  ASSERT_FALSE(HasFailure());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  ASSERT_TRUE(ScreenMatches(s, "end"));
  const long rss_end = ResidentKiB(app_.pid());
  SaveArtefact(app_.Shot(), "soak-end-screen");
  SaveArtefact(ModelPicture(s.model()), "soak-end-model");
  const Comparison end = last_;

  // The last event is answered: a click on "方眼" changes the grid on the next screenshot.
  const int grid_before = s.model().tools().gridOn;
  s.ClickControl(Ctl::GridButton);
  ASSERT_EQ(s.model().tools().gridOn, 1 - grid_before);
  // The grid row at y = 600 across the canvas: straight segments may cross it, not hide it.
  const bool grid_changed = app_.WaitFor(
      [&](const QImage& shot) {
        const int grey = CountIn(shot, CanvasBox(0, 600, 801, 1), [](QRgb c) { return Is(c, 192, 192, 192); });
        return s.model().tools().gridOn == 1 ? grey >= 600 : grey < 60;
      },
      nullptr, "grid-after-soak");
  EXPECT_TRUE(grid_changed) << "the click on 方眼 after " << s.events() << " events did not change the grid";
  ASSERT_TRUE(ScreenMatches(s, "after-grid"));

  std::printf(
      "soak: %ld events (seed %u) in %.1f s, %.0f events/s\n"
      "soak: RSS %ld KiB after warm-up (%ld events), %ld KiB at the end, growth %ld KiB (min %ld, max %ld KiB)\n"
      "soak: %ld screen comparisons, each of about %ld uncovered canvas pixels; up to %ld of them inked (%ld at the "
      "end); %ld points on the figure's and the tools' lines\n",
      s.events(), seed, seconds, s.events() / std::max(seconds, 1e-9), rss_warm, warm_up, rss_end, rss_end - rss_warm,
      rss_min, rss_max, checks_, end.compared, inked_max_, end.inked, line_points_);
  const Session::Seen& k = s.seen();
  std::printf(
      "soak: %ld drag steps (%ld refused at a limit), memo strokes red %ld green %ld blue %ld eraser %ld (%ld thick), "
      "%ld straight lines (%ld filled the fifth slot), %ld right presses, %ld resets; minimised %ld and covered %ld "
      "times\n",
      k.drag_steps, k.refused_steps, k.strokes[lesson::kRed], k.strokes[lesson::kGreen], k.strokes[lesson::kBlue],
      k.strokes[lesson::kWhite], k.thick_strokes, k.segments, k.tool_full, k.right_presses, k.resets, k.minimised,
      k.covered);
  std::printf("soak: RSS in KiB by events:");
  for (size_t i = 0; i < rss_series.size(); i += std::max<size_t>(1, rss_series.size() / 10))
    std::printf(" %ld: %ld", rss_series[i].first, rss_series[i].second);
  std::printf(" %ld: %ld\n", s.events(), rss_end);
  RecordProperty("events", static_cast<int>(s.events()));
  RecordProperty("rss_warm_kib", static_cast<int>(rss_warm));
  RecordProperty("rss_end_kib", static_cast<int>(rss_end));

  ASSERT_GT(rss_warm, 0) << "no VmRSS for the program";
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's allocator keeps freed memory in quarantine: its resident
  // figure says nothing about the program's own.
  GTEST_SKIP() << "resident memory is not judged under AddressSanitizer";
#endif
  EXPECT_LT(rss_end - rss_warm, 1024) << "resident memory grew from " << rss_warm << " KiB to " << rss_end << " KiB";
}

}  // namespace
}  // namespace e2e
