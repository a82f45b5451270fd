// The raster clears only the tiles it has recorded as differing from the base,
// and the window repaints only the rectangles of TakeDamage. Both shortcuts
// must be invisible: after any sequence of user events the raster equals one
// whose every clear restores the whole area, and every pixel an event changes
// lies inside the rectangles handed out after that event.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "lesson/lesson.h"
#include "support/arrange.h"
#include "support/lesson_helpers.h"

namespace lesson {
namespace {

// The first pixel where two rasters differ, as text; "" when they are equal.
std::string FirstDifference(const Raster& got, const Raster& want) {
  if (got.Pixels() == want.Pixels()) return "";
  for (int y = 0; y < got.Height(); ++y) {
    for (int x = 0; x < got.Width(); ++x) {
      if (got.At(x, y) != want.At(x, y)) {
        std::ostringstream text;
        text << "(" << x << ", " << y << ") is " << int{got.At(x, y)} << ", want " << int{want.At(x, y)};
        return text.str();
      }
    }
  }
  return "";
}

bool Covered(const std::vector<PixelRect>& rects, int x, int y) {
  for (const PixelRect& r : rects) {
    if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height) return true;
  }
  return false;
}

// The first pixel changed since `before` that no damage rectangle covers.
std::string FirstUncovered(const std::vector<std::uint8_t>& before, const Raster& now,
                           const std::vector<PixelRect>& damage) {
  const std::uint8_t* old = before.data();
  for (int y = 0; y < now.Height(); ++y, old += now.Width()) {
    const std::uint8_t* row = now.Row(y);
    if (std::equal(row, row + now.Width(), old)) continue;
    for (int x = 0; x < now.Width(); ++x) {
      if (row[x] != old[x] && !Covered(damage, x, y)) {
        std::ostringstream text;
        text << "(" << x << ", " << y << ") changed outside the damage";
        return text.str();
      }
    }
  }
  return "";
}

// Two forms fed the same events: `fast` as the program runs, `reference`
// with every clear restoring the whole raster.
class Pair {
 public:
  Pair() {
    support::CanvasOf(reference_).raster.SetFullClear(true);
    for (Lesson* f : {&fast_, &reference_}) f->Load();
    fast_.TakeChanges();
  }

  Lesson& fast() { return fast_; }

  // Runs one event on both and checks the two promises.
  template <class Event>
  void Run(const std::string& what, Event event) {
    if (HasFailure()) return;
    before_ = fast_.raster().Pixels();
    event(fast_);
    event(reference_);
    const std::vector<PixelRect> damage = fast_.TakeChanges().raster;
    reference_.TakeChanges();
    ++events_;
    const std::string diff = FirstDifference(fast_.raster(), reference_.raster());
    ASSERT_EQ(diff, "") << "after event " << events_ << " (" << what << ")";
    const std::string uncovered = FirstUncovered(before_, fast_.raster(), damage);
    ASSERT_EQ(uncovered, "") << "after event " << events_ << " (" << what << ")";
  }

 private:
  static bool HasFailure() { return ::testing::Test::HasFatalFailure(); }

  Lesson fast_, reference_;
  std::vector<std::uint8_t> before_;
  int events_ = 0;
};

struct Session {
  const char* name;
  std::uint32_t seed;
  bool background;  // a background picture is set early and replaced now and then
};

void PrintTo(const Session& s, std::ostream* os) { *os << s.name; }

class RasterEquivalence : public ::testing::TestWithParam<Session> {};

TEST_P(RasterEquivalence, TileClearsAndDamageMatchAFullRepaint) {
  const Session session = GetParam();
  std::mt19937 random(session.seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Pair pair;

  // A pointer position near a vertex, or anywhere, sometimes off the canvas.
  auto pressPoint = [&](const Lesson& f, double& x, double& y) {
    switch (uniform(0, 4)) {
      case 0:
        x = f.figure().a.x;
        y = f.figure().a.y;
        break;
      case 1:
        x = f.figure().b.x;
        y = f.figure().b.y;
        break;
      case 2:
        x = f.figure().c.x;
        y = f.figure().c.y;
        break;
      default:
        x = uniform(-40, 840);
        y = uniform(-40, 660);
        break;
    }
    x += uniform(-45, 45);
    y += uniform(-45, 45);
  };
  // Small steps as a hand moves, now and then a jump.
  auto step = [&]() { return uniform(0, 19) == 0 ? uniform(-120, 120) : uniform(-6, 6); };

  auto gesture = [&](MouseButton button) {
    double x = 0, y = 0;
    pressPoint(pair.fast(), x, y);
    pair.Run("press", [=](Lesson& f) { f.Press(button, x, y); });
    for (int n = uniform(1, 25); n > 0; --n) {
      x += step();
      y += step();
      pair.Run("move", [=](Lesson& f) { f.Move(x, y); });
    }
    pair.Run("release", [=](Lesson& f) { f.Release(button, x, y); });
  };

  if (session.background) {
    // Something on the raster first, so the picture is not plain white.
    pair.Run("memo on", [](Lesson& f) { f.Click(Ctl::MemoButton); });
    gesture(MouseButton::Left);
    pair.Run("background", [](Lesson& f) { support::CanvasOf(f).raster.SetBackgroundFromRaster(); });
  }

  for (int round = 0; round < 600; ++round) {
    switch (uniform(0, 11)) {
      case 0:
      case 1:
      case 2:
      case 3:
        gesture(MouseButton::Left);  // a drag in figure mode, a stroke in memo mode
        break;
      case 4: pair.Run("memo button", [](Lesson& f) { f.Click(Ctl::MemoButton); }); break;
      case 5: {
        // Every pen, erasers included; ignored while memo mode is off.
        const int pen = uniform(0, 7);
        pair.Run("pen", [=](Lesson& f) { f.Click(PenOption(pen)); });
        break;
      }
      case 6: gesture(MouseButton::Right); break;
      case 7: pair.Run("nonClear", [](Lesson& f) { f.Click(Ctl::NonClearBox); }); break;
      case 8:
        if (uniform(0, 3) == 0) pair.Run("reset", [](Lesson& f) { f.Click(Ctl::ResetButton); });
        break;
      case 9:
        if (session.background && uniform(0, 3) == 0) {
          pair.Run("background", [](Lesson& f) { support::CanvasOf(f).raster.SetBackgroundFromRaster(); });
        }
        break;
      case 10: pair.Run("line tool", [](Lesson& f) { f.Click(Ctl::LineToolButton); }); break;
      default: gesture(MouseButton::Middle); break;
    }
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RasterEquivalence,
                         ::testing::Values(Session{"White", 20240611u, false},
                                           Session{"WithBackgroundPicture", 7u, true},
                                           Session{"AnotherWhite", 99991u, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same promise at the level of the raster itself, span by span, where a
// missed tile would show at once: arbitrary spans, clears and background
// pictures against a copy cleared in full; on the lesson's size and on small
// rasters whose last piece of a row is short or whole.
class SpansAndClears : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(SpansAndClears, MatchAFullClear) {
  const auto [width, height] = GetParam();
  std::mt19937 random(4242u);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Raster fast(width, height), reference(width, height);
  reference.SetFullClear(true);
  for (int n = 0; n < 3000; ++n) {
    const int what = uniform(0, 40);
    const std::vector<std::uint8_t> before = fast.Pixels();
    if (what == 0) {
      fast.Clear();
      reference.Clear();
    } else if (what == 1) {
      fast.SetBackgroundFromRaster();
      reference.SetBackgroundFromRaster();
    } else {
      // Spans reaching past every edge, single pixels and whole rows.
      const int y = uniform(-3, height + 2);
      const int x0 = uniform(-20, width + 20);
      const int x1 = uniform(0, 3) == 0 ? x0 : uniform(-20, width + 20);
      const auto colour = static_cast<std::uint8_t>(uniform(0, 1) == 0 ? 15 : uniform(0, 15));
      fast.FillSpan(y, x0, x1, colour);
      reference.FillSpan(y, x0, x1, colour);
    }
    ASSERT_EQ(FirstDifference(fast, reference), "") << "after operation " << n;
    ASSERT_EQ(FirstUncovered(before, fast, fast.TakeDamage()), "") << "after operation " << n;
  }
}
// A drag step without "nonClear" leaves its clear and marks to the next
// frame: a read of the raster between frames paints nothing (a shell that
// reads at any time sees the frame it was last given), and asking for the
// frame paints the step and reports where.
TEST(DeferredMarks, AReadPaintsNothingAndTheFrameAskedForPaintsTheStep) {
  Lesson f;
  f.Load();
  f.TakeChanges();
  f.Press(MouseButton::Left, 300, 350);
  f.Move(420, 350);  // C far from where its mark is
  ASSERT_EQ(f.figure().c.x, 420);
  const std::vector<std::uint8_t> before = f.raster().Pixels();
  EXPECT_GT(support::AroundVertex(f.raster(), 300, 350, kRed), support::kMarkShown) << "read once";
  EXPECT_EQ(f.raster().Pixels(), before) << "read twice";

  const Changes frame = f.TakeChanges();
  EXPECT_EQ(support::AroundVertex(f.raster(), 300, 350, kRed), 0);
  EXPECT_GT(support::AroundVertex(f.raster(), 420, 350, kRed), support::kMarkShown);
  EXPECT_EQ(FirstUncovered(before, f.raster(), frame.raster), "");
  EXPECT_FALSE(frame.raster.empty());
}

// A shell repaints an object's old place from the record alone: each
// reported object comes with what was last reported of it, and what the
// lesson says was shown stays as reported until the next frame is asked for,
// whatever moved in between.
TEST(ChangeRecord, EachObjectComesWithWhatWasShownAndTheShownStaysUntilTheNextFrame) {
  Lesson f;
  f.Load();
  EXPECT_TRUE(f.TakeChanges().everything);
  const Changes none = f.TakeChanges();
  EXPECT_FALSE(none.everything);
  EXPECT_TRUE(none.overlay.empty());
  EXPECT_TRUE(none.before.empty());

  const Overlay start = f.overlay();
  f.Press(MouseButton::Left, 300, 350);
  f.Move(420, 350);
  ASSERT_EQ(f.figure().c.x, 420);
  const ShownOverlay& shown = f.shown();
  EXPECT_EQ(shown.lines[shown.LineIndex(OverlayId{OverlayKind::SegmentAC})], start.segmentAC) << "before the frame";
  EXPECT_EQ(shown.labels[ShownOverlay::LabelIndex(OverlayId{OverlayKind::VertexLetter, 2})], start.letterC);

  const Changes frame = f.TakeChanges();
  ASSERT_EQ(frame.before.size(), frame.overlay.size());
  bool segment = false, letter = false;
  for (std::size_t k = 0; k < frame.overlay.size(); ++k) {
    const OverlayId id = frame.overlay[k];
    if (id == OverlayId{OverlayKind::SegmentAC}) {
      segment = true;
      EXPECT_EQ(std::get<LineObject>(frame.before[k]), start.segmentAC);
      EXPECT_EQ(shown.lines[shown.LineIndex(id)], f.overlay().segmentAC);
    }
    if (id == OverlayId{OverlayKind::VertexLetter, 2}) {
      letter = true;
      EXPECT_EQ(std::get<LabelObject>(frame.before[k]), start.letterC);
      EXPECT_EQ(shown.labels[ShownOverlay::LabelIndex(id)], f.overlay().letterC);
    }
  }
  EXPECT_TRUE(segment && letter);
  // Every line in the order the shells paint them.
  std::size_t i = 0;
  f.overlay().ForEachLine([&](OverlayId id, const LineObject& l) {
    EXPECT_EQ(shown.LineIndex(id), i);
    EXPECT_EQ(shown.lines[i++], l);
  });
}

// Every overlay object with its state, in the record's order.
std::vector<std::pair<OverlayId, OverlayObject>> ObjectsOf(const Overlay& o) {
  std::vector<std::pair<OverlayId, OverlayObject>> all;
  o.ForEachLine([&](OverlayId id, const LineObject& l) { all.emplace_back(id, l); });
  o.ForEachLabel([&](OverlayId id, const LabelObject& l) { all.emplace_back(id, l); });
  all.emplace_back(OverlayId{OverlayKind::PictureL}, o.pictureL);
  all.emplace_back(OverlayId{OverlayKind::PictureM}, o.pictureM);
  all.emplace_back(OverlayId{OverlayKind::EraserCursor}, o.eraserCursor);
  all.emplace_back(OverlayId{OverlayKind::ChoiceRing}, o.choiceRing);
  return all;
}
std::string Name(OverlayId id) { return std::to_string(static_cast<int>(id.kind)) + "/" + std::to_string(id.index); }

// A shell repaints what the record names and nothing else, so it must name
// exactly what changed: after each event of a session that writes in every
// way the lesson does (clicks, an option deselected by another's selection,
// boxes and options set from code, the grid on and off, a memo stroke, a
// straight line, a drag of C, the keys), the controls and overlay objects
// reported are those whose state differs from the last frame's, in order,
// each object with its state as it was then.
TEST(ChangeRecord, NamesExactlyWhatDiffersFromTheLastFrame) {
  struct Step {
    const char* what;
    void (*act)(Lesson&);
  };
  const Step steps[] = {
      {"nothing", [](Lesson&) {}},
      {"the grid on", [](Lesson& l) { l.Click(Ctl::GridButton); }},
      {"memo mode", [](Lesson& l) { l.Click(Ctl::MemoButton); }},
      {"another pen", [](Lesson& l) { l.Click(PenOption(5)); }},
      {"the eraser",
       [](Lesson& l) {
         l.Click(PenOption(7));
         l.Move(300, 200);
       }},
      {"a stroke",
       [](Lesson& l) {
         l.Click(PenOption(4));
         support::Gesture(l, 200, 250, support::Path{{240, 260}});
       }},
      {"the line tool", [](Lesson& l) { l.Click(Ctl::LineToolButton); }},
      {"a colour from code", [](Lesson& l) { l.SelectOption(LineColourOption(1)); }},
      {"a straight line",
       [](Lesson& l) {
         support::Gesture(l, 100, 100, support::Path{{200, 150}});
       }},
      {"its box unchecked from code", [](Lesson& l) { l.SetChecked(SlotBox(0), false); }},
      {"the line tool off", [](Lesson& l) { l.Click(Ctl::LineToolButton); }},
      {"the measures", [](Lesson& l) { l.Click(Ctl::MeasuresBox); }},
      {"a construction", [](Lesson& l) { l.Click(Ctl::ConstructionD); }},
      {"a drag of C",
       [](Lesson& l) {
         const double x = l.figure().c.x, y = l.figure().c.y;
         support::Gesture(l, x, y, support::Path{{x + 20, y}, {x + 40, y}});
       }},
      {"a vertex chosen and stepped by the keys",
       [](Lesson& l) {
         l.KeyPressed(Lesson::Key::A, false);
         l.KeyPressed(Lesson::Key::Right, true);
       }},
      {"the grid off", [](Lesson& l) { l.Click(Ctl::GridButton); }},
      {"the initial screen", [](Lesson& l) { l.Click(Ctl::ResetButton); }},
  };
  Lesson f;
  f.Load();
  f.TakeChanges();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::array<ControlState, kControlCount> controls = f.controls().States();
    const auto objects = ObjectsOf(f.overlay());
    step.act(f);
    const Changes c = f.TakeChanges();

    std::vector<Ctl> changedControls;
    for (int i = 0; i < kControlCount; ++i)
      if (!(controls[static_cast<std::size_t>(i)] == f.ctl(static_cast<Ctl>(i))))
        changedControls.push_back(static_cast<Ctl>(i));
    EXPECT_EQ(c.controls, changedControls);
    ASSERT_EQ(c.controlsBefore.size(), c.controls.size());
    for (std::size_t k = 0; k < c.controls.size(); ++k)
      EXPECT_EQ(c.controlsBefore[k], controls[static_cast<std::size_t>(c.controls[k])])
          << "control " << static_cast<int>(c.controls[k]);

    std::vector<std::string> changed, reported;
    const auto now = ObjectsOf(f.overlay());
    ASSERT_EQ(now.size(), objects.size());
    for (std::size_t k = 0; k < now.size(); ++k)
      if (!(now[k].second == objects[k].second)) changed.push_back(Name(now[k].first));
    for (const OverlayId id : c.overlay) reported.push_back(Name(id));
    EXPECT_EQ(reported, changed);
    ASSERT_EQ(c.before.size(), c.overlay.size());
    for (std::size_t k = 0; k < c.overlay.size(); ++k) {
      const auto was =
          std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.first == c.overlay[k]; });
      ASSERT_NE(was, objects.end());
      EXPECT_EQ(c.before[k], was->second) << Name(c.overlay[k]);
    }
    // Each step but the first does something a shell must show.
    EXPECT_EQ(changed.empty() && changedControls.empty(), std::string(step.what) == "nothing");
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpansAndClears,
                         ::testing::Values(std::pair{fig::kCanvasWidth, fig::kCanvasHeight}, std::pair{40, 30},
                                           std::pair{64, 17}, std::pair{1, 1}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace lesson
