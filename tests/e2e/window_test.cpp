// The real window under Xvfb: what a pupil sees at start and after real
// pointer input. Coordinates are canvas pixels unless a name says "client".
#include <gtest/gtest.h>

#include <memory>

#include "harness/lesson.h"
#include "lesson/texts.h"

namespace e2e {
namespace {

// Client-area centres of the buttons the tests press.
constexpr QPoint kInitialScreen{824 + 40, 8 + 16};  // "初期画面"
constexpr QPoint kMemo{464 + 28, 8 + 16};           // "メモ"
constexpr QPoint kLine{232 + 28, 8 + 16};           // "直線"
constexpr QPoint kGrid{840 + 32, 64 + 16};          // "方眼"

// The twelve option buttons, client boxes.
struct Box {
  const char* name;
  QRect rect;
};
const Box kPenButtons[] = {
    {"Option1(0)", {560, 24, 57, 17}}, {"Option1(1)", {600, 24, 57, 17}}, {"Option1(2)", {640, 24, 57, 17}},
    {"Option1(3)", {680, 24, 81, 17}}, {"Option1(4)", {560, 8, 57, 17}},  {"Option1(5)", {600, 8, 57, 17}},
    {"Option1(6)", {640, 8, 57, 17}},  {"Option1(7)", {680, 8, 81, 17}},
};
const Box kColourButtons[] = {
    {"Option2(0)", {296, 8, 33, 17}},
    {"Option2(1)", {336, 8, 33, 17}},
    {"Option2(2)", {376, 8, 33, 17}},
    {"Option2(3)", {416, 8, 33, 17}},
};
const QRect kNonClearMark{832, 546, 16, 21};  // the indicator of "nonClear"
const QRect kSlotBox1{296, 24, 25, 17};       // "1"
// The square indicators of the boxes "1" and "2", without their captions.
const QRect kSlotMark1{296, 24, 15, 17};
const QRect kSlotMark2{328, 24, 15, 17};

// Each process gets one X server and one program; every case starts from
// the initial screen ("初期画面"), so cases do not depend on one another.
class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("lesson-e2e");
    x_ = new XServer(dir_->path());
    // A socket nobody listens on: no print server of the machine is ever asked.
    lesson_ = new Lesson(*x_, dir_->path(), dir_->path() + "/no-cups.sock");
  }
  static void TearDownTestSuite() {
    delete lesson_;
    delete x_;
    delete dir_;
    lesson_ = nullptr;
    x_ = nullptr;
    dir_ = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(lesson_, nullptr);
    ASSERT_TRUE(lesson_->Running()) << "the program has ended";
    if (lesson_->NonClearChecked(lesson_->Shot())) {  // a failed case may have left it checked
      lesson_->ClickClient(kNonClearMark.left() + 7, kNonClearMark.center().y());
      ASSERT_TRUE(app().WaitFor([](const QImage& s) { return !lesson_->NonClearChecked(s); }));
    }
    lesson_->ClickClient(kInitialScreen.x(), kInitialScreen.y());
    ASSERT_TRUE(app().WaitFor(
        [](const QImage& s) {
          // The figure, and none of what the cases draw: grid, strokes, lines.
          return InitialFigureShown(s) && IsWhite(CanvasPixel(s, 125, 62)) && IsWhite(CanvasPixel(s, 200, 250)) &&
                 IsWhite(CanvasPixel(s, 200, 580)) && IsWhite(CanvasPixel(s, 710, 352));
        },
        nullptr, "initial-screen"))
        << "no initial screen";
  }

  // Points inside the three sectors of the initial figure, 20 px out along
  // the bisectors of a and b (the seeds themselves lie under the thick lines
  // ℓ, m and AC) and 2 px from the seed of c (off the grid lines).
  void Settle() { ASSERT_TRUE(app().Settle()) << "the program does not take clicks"; }

  void TearDown() override {
    if (HasFailure() && lesson_ != nullptr) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      SaveArtefact(lesson_->Shot(), std::string(info->test_suite_name()) + "." + info->name() + "-end");
    }
  }

  static bool InitialFigureShown(const QImage& s) {
    return IsRed(CanvasPixel(s, 312, 352)) && IsBlue(CanvasPixel(s, 581, 156)) && IsBlue(CanvasPixel(s, 481, 494));
  }

  Lesson& app() { return *lesson_; }

  static TempDir* dir_;
  static XServer* x_;
  static Lesson* lesson_;
};
TempDir* WindowTest::dir_ = nullptr;
XServer* WindowTest::x_ = nullptr;
Lesson* WindowTest::lesson_ = nullptr;

// Dark ink of a letter inside its box (canvas coordinates).
int InkIn(const QImage& s, int left, int top, int w, int h) { return CountIn(s, CanvasBox(left, top, w, h), IsDark); }

TEST_F(WindowTest, InitialScreenShowsFigureMarksAndLetters) {
  const QImage s = app().Shot();
  SaveArtefact(s, "initial-screen");

  // The window's own colour where no control lies: the gap right of the
  // canvas and the strip under it.
  for (QPoint p : {QPoint(819, 400), QPoint(400, 683), QPoint(818, 60)})
    EXPECT_TRUE(Is(s.pixel(p), 192, 255, 192)) << "client " << p.x() << "," << p.y() << " is " << Describe(s.pixel(p));

  struct Case {
    const char* what;
    QPoint at;
    bool (*colour)(QRgb);
  };
  const Case cases[] = {
      {"line l", {100, 150}, IsDark},
      {"line l near its right end", {770, 150}, IsDark},
      {"line m", {100, 500}, IsDark},
      {"segment AC half-way", {450, 250}, IsDark},
      {"segment CB half-way", {400, 425}, IsDark},
      {"mark of a", {581, 156}, IsBlue},
      {"mark of a near its arc", {573, 158}, IsBlue},
      {"mark of b", {481, 494}, IsBlue},
      {"mark of b near its arc", {473, 496}, IsBlue},
      {"no mark of a below AC, inside the disc", {590, 165}, IsWhite},
      {"no mark of b above BC, inside the disc", {485, 480}, IsWhite},
      {"mark of c at its seed", {310, 350}, IsRed},
      {"mark of c inside its arc", {325, 350}, IsRed},
      {"empty canvas", {150, 300}, IsWhite},
      {"no mark outside the arc of c", {336, 350}, IsWhite},
      {"left of the lines' start", {15, 150}, IsWhite},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(c.colour(CanvasPixel(s, c.at.x(), c.at.y())))
        << c.what << " at " << c.at.x() << "," << c.at.y() << " is " << Describe(CanvasPixel(s, c.at.x(), c.at.y()));

  // Letters: ink inside their boxes, none in an empty box of the same size.
  EXPECT_GT(InkIn(s, 590, 115, 24, 29), 20) << "no letter Ａ at 590,115";
  EXPECT_GT(InkIn(s, 490, 505, 22, 29), 20) << "no letter Ｂ at 490,505";
  EXPECT_GT(InkIn(s, 250, 335, 23, 29), 20) << "no letter Ｃ at 250,335";
  EXPECT_EQ(InkIn(s, 150, 300, 24, 29), 0) << "ink in an empty part of the canvas";
  // The small letters in their colours near their places on the bisectors.
  EXPECT_GT(CountIn(s, CanvasBox(553, 146, 18, 30), IsBlue), 10) << "no letter ａ near 555,148";
  EXPECT_GT(CountIn(s, CanvasBox(453, 472, 18, 30), IsBlue), 10) << "no letter ｂ near 455,473";
  EXPECT_GT(CountIn(s, CanvasBox(331, 336, 17, 30), IsRed), 10) << "no letter ｃ near 333,337";
  // The pictures of ℓ and m at the right ends of the lines, ink on white.
  EXPECT_GT(InkIn(s, 750, 114, 24, 34), 10) << "no picture of l at 750,114";
  EXPECT_GT(InkIn(s, 750, 474, 35, 24), 10) << "no picture of m at 750,474";
  // The parallel marks: blue arrowheads with their tips at x = 715.
  EXPECT_GT(CountIn(s, CanvasBox(698, 138, 18, 10), IsBlue), 5) << "no parallel mark on l";
  EXPECT_GT(CountIn(s, CanvasBox(698, 488, 18, 10), IsBlue), 5) << "no parallel mark on m";
}

// Whether an option button shows its dot: grey or dark pixels in the middle
// of its round indicator (left end of its box), which is light when empty.
bool ShowsDot(const QImage& s, QRect box) {
  return CountIn(s, QRect(box.left() + 4, box.top() + 5, 6, 6), [](QRgb c) {
           return qRed(c) < 215 && std::abs(qRed(c) - qGreen(c)) < 10 && std::abs(qRed(c) - qBlue(c)) < 10;
         }) > 10;
}

// Greyed captions are lighter than the darkest ink of an enabled control's
// caption; after "メモ" the eight pen buttons are enabled and their captions dark.
TEST_F(WindowTest, OptionButtonsAreGreyedUntilMemoModeEnablesThePens) {
  const QImage before = app().Shot();
  const int enabled_ink = DarkestIn(before, kSlotBox1);  // "1" is always enabled
  ASSERT_LT(enabled_ink, 150) << "the caption of the box 1 is not dark";
  // Captions sit right of the round indicator.
  auto caption = [](QRect r) { return r.adjusted(18, 0, 0, 0); };
  for (const auto& b : kPenButtons)
    EXPECT_GT(DarkestIn(before, caption(b.rect)), enabled_ink + 100) << b.name << " is not greyed at start";
  for (const auto& b : kColourButtons)
    EXPECT_GT(DarkestIn(before, caption(b.rect)), enabled_ink + 100) << b.name << " is not greyed at start";

  // One group of twelve: after start-up only "黒" shows its dot.
  for (const auto& b : kPenButtons) EXPECT_FALSE(ShowsDot(before, b.rect)) << b.name << " is selected at start";
  for (const auto& b : kColourButtons)
    EXPECT_EQ(ShowsDot(before, b.rect), b.rect.left() == 416)
        << b.name << (b.rect.left() == 416 ? " not" : "") << " selected at start";

  app().ClickClient(kMemo.x(), kMemo.y());
  QImage after;
  EXPECT_TRUE(app().WaitFor(
      [&](const QImage& s) {
        for (const auto& b : kPenButtons)
          if (DarkestIn(s, caption(b.rect)) > enabled_ink + 60) return false;
        return ShowsDot(s, kPenButtons[0].rect) && !ShowsDot(s, kColourButtons[3].rect);
      },
      &after, "pen-buttons-enabled"))
      << "the pen buttons did not turn dark, or the dot did not move to the thin red pen, after メモ";
  for (const auto& b : kColourButtons)
    EXPECT_GT(DarkestIn(after, caption(b.rect)), enabled_ink + 100) << b.name << " is not greyed in memo mode";
  // Memo mode starts with the thin red pen, which takes the dot from "黒".
  EXPECT_TRUE(ShowsDot(after, kPenButtons[0].rect)) << "the thin red pen is not selected in memo mode";
  for (const auto& b : kColourButtons) EXPECT_FALSE(ShowsDot(after, b.rect)) << b.name << " kept its dot";
  for (int i = 1; i < 8; ++i) EXPECT_FALSE(ShowsDot(after, kPenButtons[i].rect)) << kPenButtons[i].name;
}

// The drag crosses the letter "Ｂ" with the button held: the canvas keeps
// every move, so C ends exactly where the pointer says, and the release
// reaches it too (a later move without a button moves nothing).
TEST_F(WindowTest, DragAcrossALetterIsReceivedWholeByTheCanvas) {
  app().PressCanvas(300, 390);  // 40 px below C: picks C, which keeps that offset
  app().GlideCanvas(480, 520);  // pointer enters the box of "Ｂ" (490..512, 505..534)
  app().GlideCanvas(505, 520);
  app().GlideCanvas(400, 340);  // C at (400, 300)
  app().ReleaseCanvas();
  app().GlideCanvas(200, 450);  // no button: nothing may follow
  Settle();

  QImage s;
  EXPECT_TRUE(app().WaitFor(
      [](const QImage& s) { return IsRed(CanvasPixel(s, 412, 302)) && IsWhite(CanvasPixel(s, 310, 350)); }, &s,
      "c-at-400-300"))
      << "the mark of c is not at C = (400, 300)";
  EXPECT_TRUE(IsRed(CanvasPixel(s, 412, 302))) << Describe(CanvasPixel(s, 412, 302));
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 310, 350))) << "old mark of c still there";
  EXPECT_GT(InkIn(s, 350, 285, 23, 29), 20) << "letter Ｃ did not move to 350,285";
  EXPECT_EQ(InkIn(s, 250, 335, 23, 29), 0) << "letter Ｃ still at its old place";
  EXPECT_GT(InkIn(s, 490, 505, 22, 29), 20) << "letter Ｂ is gone";
  // AC and CB end at the new C.
  EXPECT_TRUE(IsDark(CanvasPixel(s, 500, 225))) << "AC does not run to (400, 300)";
  EXPECT_TRUE(IsDark(CanvasPixel(s, 450, 400))) << "CB does not run to (400, 300)";
  // Marks of a and b follow C.
  EXPECT_TRUE(IsBlue(CanvasPixel(s, 581, 156)));
  EXPECT_TRUE(IsBlue(CanvasPixel(s, 476, 496)));
}

// The pointer leaves the window with the button held and is released
// there: the drag ends all the same, so coming back without a button moves
// nothing. (Where C stops short of its limit x < 740 depends on how the
// moves were merged on their way, so the test compares before and after.)
TEST_F(WindowTest, ReleaseOutsideTheWindowEndsTheDrag) {
  app().PressCanvas(300, 350);
  app().GlideCanvas(600, 350);
  // C has followed before the pointer leaves: a burst of moves may reach the
  // program merged into its last, which out there C does not follow.
  ASSERT_TRUE(app().WaitFor([](const QImage& s) { return CountIn(s, CanvasBox(290, 330, 60, 60), IsRed) == 0; },
                            nullptr, "c-followed"));
  app().GlideCanvas(990, 350);  // client x 1000: beyond the window's right edge
  ASSERT_GT(app().client().x() + 1000, app().client().right()) << "the pointer did not leave the window";
  app().ReleaseCanvas();
  // Clicks on "方眼" queue behind the pointer events: once the grid has
  // changed, the events before the click have been handled.
  auto grid = [](const QImage& s) { return Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8); };
  app().ClickClient(kGrid.x(), kGrid.y());
  QImage out;
  ASSERT_TRUE(app().WaitFor(grid, &out, "grid-on"));
  app().MoveCanvas(990, 350);
  app().GlideCanvas(300, 350);
  app().ClickClient(kGrid.x(), kGrid.y());
  QImage back;
  ASSERT_TRUE(app().WaitFor([&](const QImage& s) { return !grid(s); }, &back, "grid-off"));

  EXPECT_EQ(CountIn(out, CanvasBox(290, 330, 60, 60), IsRed), 0) << "C did not follow the pointer to the right";
  EXPECT_GT(CountIn(out, CanvasBox(400, 300, 400, 100), IsRed), 500) << "no mark of c right of its start";
  // Off the grid lines, the canvas is the same before and after the way back.
  int changed = 0;
  for (int y = 0; y < 626; ++y)
    for (int x = 0; x < 802; ++x)
      if (x % 25 != 0 && y % 25 != 0 && CanvasPixel(out, x, y) != CanvasPixel(back, x, y)) ++changed;
  EXPECT_EQ(changed, 0) << "the figure moved after the release outside the window";
}

// A press on a letter belongs to the letter: dragging from it moves nothing.
TEST_F(WindowTest, PressOnALetterPicksNoVertex) {
  app().DragCanvas({600, 130}, {650, 130});  // inside "Ａ", within 50 px of A
  app().DragCanvas({262, 350}, {362, 350});  // inside "Ｃ", within 50 px of C
  app().MoveCanvas(100, 600);
  // Nothing to wait for but the absence of change: make sure the program
  // has handled the drags by making one visible change after them.
  app().ClickClient(kGrid.x(), kGrid.y());
  QImage s;
  ASSERT_TRUE(
      app().WaitFor([](const QImage& s) { return Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8); }, &s, "grid-shown"));
  EXPECT_TRUE(InitialFigureShown(s)) << "a vertex moved";
  EXPECT_GT(InkIn(s, 590, 115, 24, 29), 20) << "letter Ａ moved";
  EXPECT_GT(InkIn(s, 250, 335, 23, 29), 20) << "letter Ｃ moved";
}

// C dragged right of A and B: the mark of c is the reflex sector, red on the
// side away from A and B.
TEST_F(WindowTest, DragCRightOfAAndBShowsTheReflexMark) {
  app().DragCanvas({300, 350}, {700, 350}, 1, 3);
  Settle();
  QImage s;
  EXPECT_TRUE(app().WaitFor([](const QImage& s) { return IsRed(CanvasPixel(s, 710, 352)); }, &s, "reflex-mark"))
      << "no red at (710, 352)";
  EXPECT_FALSE(IsRed(CanvasPixel(s, 690, 350))) << "red on the side of A and B: " << Describe(CanvasPixel(s, 690, 350));
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 310, 350))) << "old mark of c is still there";
  EXPECT_GT(InkIn(s, 650, 335, 23, 29), 20) << "letter Ｃ is not at 650,335";
  EXPECT_EQ(InkIn(s, 250, 335, 23, 29), 0) << "letter Ｃ still at its old place";
  // The reflex mark reaches round behind C: below and above its far side.
  EXPECT_TRUE(IsRed(CanvasPixel(s, 700, 370))) << Describe(CanvasPixel(s, 700, 370));
  EXPECT_TRUE(IsRed(CanvasPixel(s, 720, 345))) << Describe(CanvasPixel(s, 720, 345));
}

// The memo pen writes red 3 px wide; the straight line is black over the
// canvas and checks box "1"; the grid is grey and survives a right press,
// which wipes the memo strokes.
TEST_F(WindowTest, MemoPenStraightLineAndGrid) {
  app().ClickClient(kMemo.x(), kMemo.y());
  ASSERT_TRUE(
      app().WaitFor([](const QImage& s) { return DarkestIn(s, kPenButtons[0].rect.adjusted(18, 0, 0, 0)) < 200; },
                    nullptr, "memo-on"));
  app().DragCanvas({100, 250}, {300, 250});
  Settle();
  QImage s;
  ASSERT_TRUE(app().WaitFor([](const QImage& s) { return IsRed(CanvasPixel(s, 290, 250)); }, &s, "memo-stroke"))
      << "no red stroke";
  for (int x : {110, 150, 200, 250, 290}) {
    for (int y : {249, 250, 251}) EXPECT_TRUE(IsRed(CanvasPixel(s, x, y))) << x << "," << y;
    for (int y : {246, 254})
      EXPECT_TRUE(IsWhite(CanvasPixel(s, x, y))) << "stroke wider than 3 px at " << x << "," << y;
  }

  app().ClickClient(kLine.x(), kLine.y());
  app().DragCanvas({100, 580}, {400, 580});
  Settle();
  ASSERT_TRUE(app().WaitFor([](const QImage& s) { return IsDark(CanvasPixel(s, 390, 580)); }, &s, "straight-line"))
      << "no black straight line";
  for (int x : {110, 200, 300, 390}) EXPECT_TRUE(IsDark(CanvasPixel(s, x, 580))) << x;
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 410, 580))) << "the line runs past its release point";
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 90, 580))) << "the line starts before its press point";
  // The checkmark adds ink to box "1" that box "2" does not have.
  EXPECT_TRUE(
      app().WaitFor([](const QImage& s) { return CountIn(s, kSlotMark1, IsDark) > CountIn(s, kSlotMark2, IsDark) + 5; },
                    nullptr, "box-1-checked"))
      << "box 1 not checked";
  EXPECT_TRUE(IsRed(CanvasPixel(s, 200, 250))) << "the memo stroke did not stay";

  app().ClickClient(kGrid.x(), kGrid.y());
  ASSERT_TRUE(app().WaitFor([](const QImage& s) { return Is(CanvasPixel(s, 125, 62), 192, 192, 192, 8); }, &s, "grid"))
      << "no grid";
  auto grid_shown = [](const QImage& s) {
    // Vertical and horizontal lines every 25 px where nothing else lies; the
    // squares between them stay white.
    for (int k : {1, 5, 13, 24})
      if (!Is(CanvasPixel(s, 25 * k, 37), 192, 192, 192, 8) || !Is(CanvasPixel(s, 12, 25 * k), 192, 192, 192, 8))
        return false;
    if (!Is(CanvasPixel(s, 775, 37), 192, 192, 192, 8)) return false;
    return IsWhite(CanvasPixel(s, 37, 37)) && IsWhite(CanvasPixel(s, 112, 312));
  };
  EXPECT_TRUE(grid_shown(s));

  app().PressCanvas(600, 400, 3);
  app().ReleaseCanvas(3);
  ASSERT_TRUE(app().WaitFor([](const QImage& s) { return IsWhite(CanvasPixel(s, 110, 251)); }, &s, "right-press"))
      << "the right press did not wipe the memo stroke";
  EXPECT_TRUE(grid_shown(s)) << "the grid went with the right press";
  EXPECT_TRUE(IsDark(CanvasPixel(s, 310, 580))) << "the straight line went with the right press";
  EXPECT_TRUE(InitialFigureShown(s)) << "the marks were not drawn again";
}

// While the button is held the new straight line follows the pointer like
// a rubber band, from its press point; the release fixes it there.
TEST_F(WindowTest, StraightLineFollowsThePointerUntilTheRelease) {
  app().ClickClient(kLine.x(), kLine.y());
  app().PressCanvas(100, 587);
  app().GlideCanvas(300, 587);
  QImage s;
  EXPECT_TRUE(app().WaitFor([](const QImage& s) { return IsDark(CanvasPixel(s, 290, 587)); }, &s, "band-1"))
      << "no line to the pointer while the button is held";
  app().GlideCanvas(300, 450);  // button still held
  // The band now runs from (100, 587) to (300, 450): through (200, 518.5).
  EXPECT_TRUE(app().WaitFor(
      [](const QImage& s) {
        return !IsDark(CanvasPixel(s, 290, 587)) &&
               (IsDark(CanvasPixel(s, 200, 518)) || IsDark(CanvasPixel(s, 200, 519)));
      },
      &s, "band-2"))
      << "the line did not follow the pointer";
  app().ReleaseCanvas();
  app().MoveCanvas(600, 600);  // moves after the release change nothing
  Settle();
  s = app().Shot();
  EXPECT_TRUE(IsDark(CanvasPixel(s, 200, 518)) || IsDark(CanvasPixel(s, 200, 519))) << "the line went at the release";
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 450, 596))) << "the line followed the pointer after the release";
  EXPECT_GT(CountIn(s, kSlotMark1, IsDark), CountIn(s, kSlotMark2, IsDark) + 5) << "box 1 not checked";
}

// The eraser: its grey circle follows the pointer, it whitens the mark of c
// under its path, and the right button paints the mark again.
TEST_F(WindowTest, EraserWhitensTheMarkAndShowsItsCursor) {
  app().ClickClient(kMemo.x(), kMemo.y());
  ASSERT_TRUE(
      app().WaitFor([](const QImage& s) { return DarkestIn(s, kPenButtons[3].rect.adjusted(18, 0, 0, 0)) < 200; },
                    nullptr, "memo-on"));
  app().ClickClient(kPenButtons[3].rect.left() + 7, kPenButtons[3].rect.top() + 8);  // thin "消しゴム"
  app().DragCanvas({316, 300}, {316, 400});
  Settle();
  QImage s;
  ASSERT_TRUE(app().WaitFor([](const QImage& s) { return IsWhite(CanvasPixel(s, 316, 350)); }, &s, "erased"))
      << "the eraser left the mark of c";
  EXPECT_TRUE(IsWhite(CanvasPixel(s, 311, 352))) << "the eraser band is narrower than 15 px";
  EXPECT_TRUE(IsRed(CanvasPixel(s, 326, 350))) << "the eraser band is wider than 15 px";
  // The cursor: a grey ring of diameter 15 around the pointer at (316, 400).
  auto grey = [](QRgb c) { return Is(c, 192, 192, 192, 24); };
  EXPECT_GT(CountIn(s, CanvasBox(308, 392, 17, 17), grey), 12) << "no eraser cursor at the pointer";
  EXPECT_EQ(CountIn(s, CanvasBox(312, 396, 9, 9), grey), 0) << "the eraser cursor is not a ring";

  app().PressCanvas(600, 400, 3);
  app().ReleaseCanvas(3);
  EXPECT_TRUE(app().WaitFor([](const QImage& s) { return IsRed(CanvasPixel(s, 316, 350)); }, nullptr, "mark-back"))
      << "the right press did not paint the mark of c again";
}

// "angle" shows the measures beside the canvas; "Ｙ" and "Ｔ" show the
// constructions D and F in green; the initial screen hides the constructions
// but not the measures.
TEST_F(WindowTest, BoxesShowTheMeasuresAndTheConstructions) {
  const QRect value_a(846, 144, 48, 48), value_c(846, 304, 48, 48);
  auto green = [](QRgb c) { return Is(c, 0, 128, 0, 40); };
  const QImage before = app().Shot();
  ASSERT_EQ(CountIn(before, value_a, IsDark), 0) << "the measure of a shows at start";

  app().ClickClient(832 + 8, 368 + 12);  // "angle"
  app().ClickClient(840 + 8, 424 + 12);  // "Ｙ": AC produced to D = (75, 500) on m
  app().ClickClient(840 + 8, 488 + 12);  // "Ｔ": the parallel through C, y = 350
  QImage s;
  EXPECT_TRUE(app().WaitFor(
      [&](const QImage& s) {
        return CountIn(s, value_a, IsDark) > 20 && CountIn(s, value_c, IsRed) > 20 && green(CanvasPixel(s, 187, 425)) &&
               green(CanvasPixel(s, 150, 350)) && green(CanvasPixel(s, 700, 350));
      },
      &s, "measures-and-constructions"))
      << "the measures or the constructions did not show";
  EXPECT_GT(CountIn(s, CanvasBox(65, 505, 25, 29), IsDark), 20) << "no letter Ｄ at 65,505";
  EXPECT_GT(CountIn(s, CanvasBox(750, 320, 21, 29), IsDark), 20) << "no letter Ｆ at 750,320";

  app().ClickClient(kInitialScreen.x(), kInitialScreen.y());
  EXPECT_TRUE(app().WaitFor(
      [&](const QImage& s) { return !green(CanvasPixel(s, 187, 425)) && !green(CanvasPixel(s, 150, 350)); }, &s,
      "constructions-hidden"))
      << "the initial screen left a construction shown";
  EXPECT_GT(CountIn(s, value_a, IsDark), 20) << "the initial screen hid the measures";

  // Leave the boxes as the other cases expect them.
  app().ClickClient(832 + 8, 368 + 12);
  app().ClickClient(840 + 8, 424 + 12);
  app().ClickClient(840 + 8, 488 + 12);
  EXPECT_TRUE(
      app().WaitFor([&](const QImage& s) { return CountIn(s, value_a, IsDark) == 0; }, nullptr, "measures-off"));
}

// Ending the program: "終了" and the close box both end the process at once,
// with nothing asked. Each case has a program of its own to end.
struct ExitCase {
  const char* what;
  bool close_box;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.what; }

class ExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitTest, TheProgramEndsAtOnce) {
  TempDir dir("lesson-e2e-exit");
  XServer x(dir.path());
  Lesson app(x, dir.path(), dir.path() + "/no-cups.sock");
  EXPECT_EQ(x.WindowsOf(app.pid()).front().title, std::string(lesson::kWindowTitle));
  app.ExpectExit();
  if (GetParam().close_box)
    x.AskToClose(app.window());
  else
    app.ClickClient(824 + 40, 640 + 16);  // "終了"
  EXPECT_TRUE(WaitUntil([&] { return !app.Running(); })) << "the program is still running";
  EXPECT_TRUE(x.WindowsOf(app.pid()).empty()) << "a window is still mapped";
}

INSTANTIATE_TEST_SUITE_P(Ways, ExitTest, ::testing::Values(ExitCase{"ExitButton", false}, ExitCase{"CloseBox", true}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace e2e
