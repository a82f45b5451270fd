// The window on Qt's offscreen platform: places and captions of the
// controls, what clicks and pointer events reach, and what the canvas shows.
// Input goes through the window (QTest on the QWindow), so Qt picks the
// receiving child and keeps the implicit pointer grab as on a real screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QExposeEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <iostream>
#include <memory>
#include <string>

#include "lesson/texts.h"
#include "support/arrange.h"
#include "support/fake_platform.h"
#include "support/initial_screen.h"
#include "support/window_screen.h"
#include "ui/canvas/canvas_surface.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/print/page_renderer.h"
#include "ui/print/qt_platform.h"
#include "ui/window/fonts.h"
#include "ui/window/main_window.h"

namespace lesson::ui {
namespace {

constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kWindowGreen = qRgb(192, 255, 192);

QRgb PaletteQRgb(int index) {
  const Rgb c = PaletteRgb(index);
  return qRgb(c.r, c.g, c.b);
}

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(platform);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  Lesson& form() { return window->lesson(); }
  QWindow* handle() { return window->windowHandle(); }
  QWidget* Child(const char* name) { return window->findChild<QWidget*>(QString::fromLatin1(name)); }

  // Window coordinates of a point of the drawing area (inside the 2-px frame at 8, 48).
  static QPoint At(double x, double y) { return QPoint(static_cast<int>(x) + 10, static_cast<int>(y) + 50); }
  static QPoint CentreOf(QWidget* w) { return w->mapTo(w->window(), w->rect().center()); }

  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(handle(), b, {}, p); }
  void Move(QPoint p) { QTest::mouseMove(handle(), p); }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(handle(), b, {}, p); }
  // A click, then its frame (at once, or with the next refresh after another frame).
  void ClickOn(Ctl c) {
    QTest::mouseClick(handle(), Qt::LeftButton, {}, CentreOf(window->widget(c)));
    AwaitFrame();
  }

  bool Bold(Ctl c) { return window->widget(c)->font().bold(); }
  bool Shown(Ctl c) { return window->widget(c)->isVisible(); }

  // Pointer moves are shown with the next display refresh: waits for that frame.
  void AwaitFrame() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->framePending(); }, 5000)) << "no frame for the last moves";
  }
  // The canvas as the screen shows it now (its own surface), at the window's pixel ratio.
  QImage CanvasImage() {
    AwaitFrame();
    return CanvasShown();
  }
  // The same without waiting for moves.
  // The same without waiting for moves: what the surface, which covers the
  // canvas, holds (device pixels).
  QImage CanvasShown() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(window->canvas()->surface(), nullptr);
    if (window->canvas()->surface() == nullptr) return {};
    return window->canvas()->surface()->image().convertToFormat(QImage::Format_RGB32);
  }
  // The canvas as the widget paints itself anew (a grab; the printed page
  // and the copied figure paint it so).
  QImage CanvasGrab() { return window->canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // What the window's backing store holds: only what repaints have reached it.
  QImage OnScreen() {
    AwaitFrame();
    return Painted();
  }
  // The same without waiting for moves: what the last repaint left.
  QImage Painted() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return support::WindowScreen(*window);
  }

  // Everything above the raster out of the way, so the canvas shows the raster alone.
  void HideOverlays() {
    Overlay& o = support::OverlayOf(form());
    for (auto* lines : {&o.gridRows, &o.gridColumns})
      for (LineObject& l : *lines) l.visible = false;
    for (int i = 0; i < 4; ++i) o.FigureLine(i).visible = false;
    for (LineObject& l : o.lineSlots) l.visible = false;
    for (int i = 0; i < 3; ++i) o.Construction(i).visible = false;
    for (LineObject& l : o.parallelMarks) l.visible = false;
    for (int i = 0; i < 6; ++i) o.VertexLetter(i).visible = false;
    for (int i = 0; i < 3; ++i) o.MarkLetter(i).visible = false;
    o.nameLabel.visible = false;
    o.eraserCursor.visible = false;
    o.pictureL.left = o.pictureM.left = 5000;
    window->Refresh();
  }

  support::FakePlatform platform;  // outlives the window
  std::unique_ptr<MainWindow> window;
};

// --- Layout ---------------------------------------------------------------

TEST_F(Window, EveryControlStandsWhereTheLayoutPutsIt) {
  EXPECT_EQ(window->size(), QSize(917, 687));
  EXPECT_EQ(window->windowTitle().toStdString(), std::string(kWindowTitle));
  EXPECT_EQ(window->palette().color(QPalette::Window).rgb(), kWindowGreen);

  for (int i = 0; i < kControlCount; ++i) {
    const ControlLayout& c = Inventory()[static_cast<std::size_t>(i)];
    const QRect g = window->widget(static_cast<Ctl>(i))->geometry();
    SCOPED_TRACE(std::string(c.name));
    if (!c.sizedToText) {
      EXPECT_EQ(g, QRect(c.left, c.top, c.width, c.height));
    } else if (c.alignRight) {
      EXPECT_EQ(g.top(), c.top);
      EXPECT_EQ(g.x() + g.width(), c.left + c.width);  // measures align on the right
    } else {
      EXPECT_EQ(g.topLeft(), QPoint(c.left, c.top));
    }
    if (c.kind != Kind::Canvas && c.kind != Kind::Label) {
      auto* b = static_cast<QAbstractButton*>(window->widget(static_cast<Ctl>(i)));
      EXPECT_EQ(b->text().toStdString(), c.caption);
      // The caption fits its box ("消しゴム" in 81 px, "1" in 25 px), in bold too.
      QFont bold = b->font();
      bold.setBold(true);
      const int text = QFontMetrics(bold).horizontalAdvance(b->text());
      if (c.kind == Kind::Button) {
        EXPECT_LE(text + 8, c.width);
      } else {
        // The caption starts where the style puts it, right of the mark.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const auto where = c.kind == Kind::OptionButton ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents;
        EXPECT_LE(b->style()->subElementRect(where, &opt, b).left() + text, c.width);
      }
    }
  }
  // The drawing area lies inside the 2-pixel frame.
  QWidget* area = window->canvas()->area();
  EXPECT_EQ(area->mapTo(window.get(), QPoint(0, 0)), QPoint(10, 50));
  EXPECT_EQ(area->size(), QSize(802, 626));
}

TEST_F(Window, SizedLabelsTakeTheirCaptionsSize) {
  // Reported, not asserted: the sizes follow the installed faces.
  std::cout << "faces: gothic=" << QFontInfo(FontFor({Face::PGothic, 12}, false)).family().toStdString()
            << " mincho=" << QFontInfo(FontFor({Face::PMincho, 21.75, true}, true)).family().toStdString()
            << " kyokasho=" << QFontInfo(FontFor({Face::Kyokasho, 24, true, true}, true)).family().toStdString()
            << " default=" << QFontInfo(DefaultUiFont()).family().toStdString() << "\n";
  form().SetChecked(Ctl::MeasuresBox, 1);  // shows the measures, so their captions are real
  support::SetNameCaption(form(), "名前：山田");
  window->Refresh();
  for (int i = 0; i < kControlCount; ++i) {
    const ControlLayout& c = Inventory()[static_cast<std::size_t>(i)];
    if (!c.sizedToText) continue;
    QLabel* l = static_cast<QLabel*>(window->widget(static_cast<Ctl>(i)));
    std::cout << c.name << " \"" << l->text().toStdString() << "\": " << l->width() << "x" << l->height() << " (layout "
              << c.width << "x" << c.height << ")\n";
    EXPECT_EQ(l->size(), TextBoxSize(l->font(), l->text(), c.width)) << c.name;
  }
  const auto report = [](const char* name, QWidget* w, int lw, int lh) {
    std::cout << name << ": " << w->width() << "x" << w->height() << " (layout " << lw << "x" << lh << ")\n";
  };
  for (int i = 0; i < 6; ++i) {
    const LabelObject& l = form().overlay().VertexLetter(i);
    report(l.caption.c_str(), Child(("vertexLetter" + std::to_string(i)).c_str()), l.layoutWidth, l.layoutHeight);
  }
  for (int i = 0; i < 3; ++i) {
    const LabelObject& l = form().overlay().MarkLetter(i);
    report(l.caption.c_str(), Child(("markLetter" + std::to_string(i)).c_str()), l.layoutWidth, l.layoutHeight);
  }
  report("nameLabel", Child("nameLabel"), form().overlay().nameLabel.layoutWidth,
         form().overlay().nameLabel.layoutHeight);
}

TEST_F(Window, StartUpLeavesOnlyBlackSelectedAndEveryOptionGreyed) {
  for (int i = 0; i < 8; ++i) {
    auto* b = static_cast<QAbstractButton*>(window->widget(PenOption(i)));
    EXPECT_FALSE(b->isEnabled()) << i;
    EXPECT_FALSE(b->isChecked()) << i;
  }
  for (int i = 0; i < 4; ++i) {
    auto* b = static_cast<QAbstractButton*>(window->widget(LineColourOption(i)));
    EXPECT_FALSE(b->isEnabled()) << i;
    EXPECT_EQ(b->isChecked(), i == 3) << i;
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Shown(AngleName(i)));
    EXPECT_FALSE(Shown(MeasureLabel(i)));
    EXPECT_FALSE(Shown(DegreeLabel(i)));
  }
}

// --- Clicks ---------------------------------------------------------------

TEST_F(Window, ModeButtonsShowTheirModeInBold) {
  struct Step {
    Ctl click;
    bool memo, grid, line;
  };
  const Step steps[] = {
      {Ctl::MemoButton, true, false, false},     // memo on
      {Ctl::GridButton, true, true, false},      // grid is independent
      {Ctl::LineToolButton, false, true, true},  // line mode ends memo mode
      {Ctl::MemoButton, true, true, false},      // and memo mode ends line mode
      {Ctl::MemoButton, false, true, false},     // memo off
      {Ctl::ResetButton, false, false, false},   // the initial screen ends everything
  };
  for (const Step& s : steps) {
    ClickOn(s.click);
    SCOPED_TRACE(std::string(LayoutOf(s.click).name));
    EXPECT_EQ(Bold(Ctl::MemoButton), s.memo);
    EXPECT_EQ(Bold(Ctl::GridButton), s.grid);
    EXPECT_EQ(Bold(Ctl::LineToolButton), s.line);
    EXPECT_FALSE(Bold(Ctl::ResetButton));
  }
}

TEST_F(Window, OneClickOnAButtonReachesTheCoreOnce) {
  ClickOn(Ctl::MemoButton);
  EXPECT_EQ(form().tools().mode, Mode::Memo);  // twice would have switched it off again
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(window->widget(PenOption(i))->isEnabled()) << i;
  EXPECT_TRUE(static_cast<QAbstractButton*>(window->widget(PenOption(0)))->isChecked());
  EXPECT_FALSE(static_cast<QAbstractButton*>(window->widget(LineColourOption(3)))->isChecked());
}

TEST_F(Window, OneClickOnTheAngleBoxShowsTheMeasures) {
  ClickOn(Ctl::MeasuresBox);
  EXPECT_EQ(form().ctl(Ctl::MeasuresBox).checked, 1);
  EXPECT_TRUE(static_cast<QAbstractButton*>(window->widget(Ctl::MeasuresBox))->isChecked());
  const auto& measures = support::kInitialScreen.measures;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Shown(AngleName(i)));
    EXPECT_TRUE(Shown(DegreeLabel(i)));
    ASSERT_TRUE(Shown(MeasureLabel(i)));
    EXPECT_EQ(static_cast<QLabel*>(window->widget(MeasureLabel(i)))->text().toStdString(),
              measures[static_cast<std::size_t>(i)]);
  }
  ClickOn(Ctl::MeasuresBox);
  EXPECT_FALSE(static_cast<QAbstractButton*>(window->widget(Ctl::MeasuresBox))->isChecked());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(MeasureLabel(i)));
}

TEST_F(Window, MeasuresStayAlignedOnTheRightWhenTheirDigitsChange) {
  ClickOn(Ctl::MeasuresBox);
  QWidget* a = window->widget(MeasureLabel(0));
  const int right = a->x() + a->width();
  const int wide = a->width();
  Press(At(300, 350));
  Move(At(300, 160));  // C close to ℓ: a is 2 degrees
  Release(At(300, 160));
  ASSERT_EQ(static_cast<QLabel*>(a)->text().toStdString(), " 2");
  EXPECT_LT(a->width(), wide);
  EXPECT_EQ(a->x() + a->width(), right);
  EXPECT_EQ(a->y(), 144);
}

// The angles' names, the measures and their degrees are hidden at start:
// shown later, after their captions changed unseen (before they were first
// shown, and again while hidden since), each has its font and the box of the
// caption it shows.
TEST_F(Window, LabelsHiddenAtStartTakeTheirFontAndBoxWhenShown) {
  const auto shownAsTheyShouldBe = [&](const char* when) {
    for (int i = 0; i < 3; ++i) {
      for (const Ctl c : {AngleName(i), MeasureLabel(i), DegreeLabel(i)}) {
        const ControlLayout& item = LayoutOf(c);
        const auto* l = static_cast<QLabel*>(window->widget(c));
        ASSERT_TRUE(l->isVisible()) << item.name << when;
        EXPECT_EQ(l->text().toStdString(), form().ctl(c).caption) << item.name << when;
        const QFont font = item.alignRight ? MeasureFont(item.style) : FontFor(item.style, form().ctl(c).bold);
        EXPECT_EQ(l->font(), font) << item.name << when;
        if (!item.sizedToText) continue;
        const QSize size = TextBoxSize(font, l->text(), item.width);
        const PixelBox place = LabelPlace(item, CaptionBox{size.width(), size.height()});
        EXPECT_EQ(l->geometry(), QRect(place.left, place.top, place.width, place.height)) << item.name << when;
      }
    }
  };
  Press(At(300, 350));
  Move(At(300, 160));  // a is 2 degrees
  Release(At(300, 160));
  ClickOn(Ctl::MeasuresBox);
  shownAsTheyShouldBe(" first shown");
  ClickOn(Ctl::MeasuresBox);
  Press(At(300, 160));
  Move(At(300, 350));  // back where the measures have two digits each
  Release(At(300, 350));
  ClickOn(Ctl::MeasuresBox);
  shownAsTheyShouldBe(" shown again");
}

TEST_F(Window, OptionButtonsShowOnlyTheModelsSelection) {
  ClickOn(Ctl::MemoButton);
  ClickOn(PenOption(7));  // the thick eraser
  EXPECT_EQ(form().tools().penColour, 15);
  EXPECT_EQ(form().tools().penWidth, 25);
  EXPECT_TRUE(form().overlay().eraserCursor.visible);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(static_cast<QAbstractButton*>(window->widget(PenOption(i)))->isChecked(), i == 7) << i;
  // Clicking the selected one again must not let Qt toggle it off.
  ClickOn(PenOption(7));
  EXPECT_TRUE(static_cast<QAbstractButton*>(window->widget(PenOption(7)))->isChecked());
  // The whole box takes the click, also right of the caption (the boxes
  // overlap their right neighbours, so stay left of x = 40).
  QWidget* thickRed = window->widget(PenOption(4));
  ASSERT_LT(static_cast<QAbstractButton*>(thickRed)->sizeHint().width(), 37);
  QTest::mouseClick(handle(), Qt::LeftButton, {}, thickRed->mapTo(window.get(), QPoint(37, 8)));
  AwaitFrame();
  EXPECT_EQ(form().tools().penWidth, 6);
  EXPECT_TRUE(static_cast<QAbstractButton*>(thickRed)->isChecked());
  // A greyed colour button of the line tool takes no click.
  ClickOn(LineColourOption(0));
  EXPECT_FALSE(static_cast<QAbstractButton*>(window->widget(LineColourOption(0)))->isChecked());
  EXPECT_TRUE(form().ctl(PenOption(4)).selected);
}

// Clicks faster than the display refreshes: a control the click before
// enabled takes the next click even before the frame that shows it enabled.
TEST_F(Window, AClickRightAfterTheClickThatEnabledAControlIsTaken) {
  const auto click = [&](Ctl c) { QTest::mouseClick(handle(), Qt::LeftButton, {}, CentreOf(window->widget(c))); };
  // Within a refresh of the frame before, or the machine stalled: again.
  for (int attempt = 0; attempt < 20 && !window->framePending(); ++attempt) {
    ClickOn(Ctl::ResetButton);
    ClickOn(Ctl::MemoButton);  // a frame just out: the next click's frame waits
    ASSERT_FALSE(window->widget(LineColourOption(0))->isEnabled());
    click(Ctl::LineToolButton);  // enables the line's colours
  }
  ASSERT_TRUE(window->framePending()) << "the click's frame never waited for the refresh";
  click(LineColourOption(0));
  EXPECT_TRUE(form().ctl(LineColourOption(0)).selected) << "the click on the colour was lost";
  AwaitFrame();
  EXPECT_TRUE(static_cast<QAbstractButton*>(window->widget(LineColourOption(0)))->isChecked());
  EXPECT_TRUE(Bold(Ctl::LineToolButton));
}

TEST_F(Window, UncheckingASlotBoxParksItsSegment) {
  ClickOn(Ctl::LineToolButton);
  Press(At(100, 60));
  Move(At(200, 80));
  Release(At(200, 80));
  ASSERT_TRUE(static_cast<QAbstractButton*>(window->widget(SlotBox(0)))->isChecked());
  EXPECT_EQ(form().overlay().lineSlots[0].x2, 200);
  ClickOn(SlotBox(0));
  EXPECT_FALSE(static_cast<QAbstractButton*>(window->widget(SlotBox(0)))->isChecked());
  EXPECT_EQ(form().overlay().lineSlots[0].x1, 1000);
}

// --- Pointer input on the canvas -------------------------------------------

TEST_F(Window, LettersAndPicturesSwallowPressesOverThem) {
  struct Case {
    const char* over;  // a child of the canvas, or nullptr for a free spot
    QPoint freeSpot;   // used when `over` is null
    bool lineMode;
    bool reachesCanvas;
  };
  const Case cases[] = {
      {"vertexLetter2", {}, false, false},   // the letter Ｃ, within C's hit area
      {nullptr, At(290, 350), false, true},  // beside it, the press picks C
      {"pictureL", {}, true, false},         // the picture ℓ starts no segment
      {nullptr, At(700, 100), true, true},   // the canvas does
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over ? c.over : "canvas");
    ClickOn(Ctl::ResetButton);
    if (c.lineMode) ClickOn(Ctl::LineToolButton);
    const QPoint p = c.over ? CentreOf(Child(c.over)) : c.freeSpot;
    Press(p);
    // The press alone picks C or starts a segment when the canvas sees it.
    EXPECT_EQ(form().tools().dragTarget != Vertex::None || form().tools().lineDrawing != 0, c.reachesCanvas);
    Move(p + QPoint(20, 0));
    Release(p + QPoint(20, 0));
    EXPECT_EQ(form().tools().dragTarget, Vertex::None);
    if (c.lineMode) {
      EXPECT_EQ(form().ctl(SlotBox(0)).checked, c.reachesCanvas ? 1 : 0);
    } else {
      EXPECT_EQ(form().figure().c.x, c.reachesCanvas ? 320 : 300);
    }
  }
}

TEST_F(Window, ALetterTakesThePointerWhereADragLeftIt) {
  QWidget* letter = Child("vertexLetter2");  // the letter Ｃ, beside C
  const QPoint oldPlace = CentreOf(letter);
  Press(At(300, 350));
  Move(At(340, 350));
  Move(At(380, 350));
  AwaitFrame();  // the letter is shown at its new place before the release, which moves nothing
  Release(At(380, 350));
  ASSERT_EQ(form().figure().c.x, 380);
  const LabelObject& l = form().overlay().VertexLetter(2);
  EXPECT_EQ(letter->pos(), QPoint(Px(l.left), Px(l.top)));
  // Where the letter was, the canvas has the pointer again; where it is, the letter.
  Move(oldPlace);
  EXPECT_EQ(form().pointer().x, oldPlace.x() - 10);
  Move(CentreOf(letter));
  EXPECT_EQ(form().pointer().x, oldPlace.x() - 10);
  // And it is painted there.
  const QImage shown = OnScreen();
  bool ink = false;
  for (int y = letter->y(); y < letter->y() + letter->height(); ++y)
    for (int x = letter->x(); x < letter->x() + letter->width(); ++x) ink = ink || shown.pixel(At(x, y)) == kBlack;
  EXPECT_TRUE(ink) << "the letter is not painted at its new place";
}

TEST_F(Window, MovesWithoutAButtonOverALetterDoNotReachTheCanvas) {
  Move(At(100, 400));
  ASSERT_EQ(form().pointer().x, 100);
  Move(CentreOf(Child("vertexLetter0")));
  EXPECT_EQ(form().pointer().x, 100);
  EXPECT_EQ(form().overlay().eraserCursor.left, 100 - form().overlay().eraserCursor.width / 2);
}

TEST_F(Window, ADragKeepsThePointerAcrossLettersAndOutsideTheWindow) {
  // Dragging C left puts the pointer over the letter Ｃ (50 px left of C).
  Press(At(300, 350));
  Move(At(262, 350));
  EXPECT_EQ(form().figure().c.x, 262);
  Release(At(262, 350));
  EXPECT_EQ(form().tools().dragTarget, Vertex::None);

  // A memo stroke that leaves the window: moves and the release still come.
  ClickOn(Ctl::MemoButton);
  Press(At(700, 300));
  Move(At(760, 300));
  Move(At(1000, 300));  // beyond the window's right edge
  EXPECT_EQ(form().pointer().x, 1000);
  EXPECT_EQ(form().ctl(Ctl::Slot1).checked, 0);
  Move(At(760, -80));  // above the window: negative drawing-area y
  EXPECT_EQ(form().pointer().y, -80);
  Release(At(760, -80));
  EXPECT_EQ(form().tools().penDown, 0);
  EXPECT_EQ(form().raster().At(790, 300), 12);  // the stroke runs to the area's edge
}

TEST_F(Window, ARightReleaseDuringALeftDragFinishesTheSegment) {
  ClickOn(Ctl::LineToolButton);
  Press(At(100, 100));
  Move(At(150, 120));
  Press(At(150, 120), Qt::RightButton);
  Release(At(160, 130), Qt::RightButton);
  EXPECT_EQ(form().ctl(SlotBox(0)).checked, 1);
  EXPECT_EQ(form().overlay().lineSlots[0].x2, 160);
  EXPECT_EQ(form().overlay().lineSlots[0].y2, 130);
  EXPECT_EQ(form().tools().lineSlot, 2);
  Release(At(170, 140));  // the later left release is ignored
  EXPECT_EQ(form().ctl(SlotBox(1)).checked, 0);
  EXPECT_EQ(form().overlay().lineSlots[0].x2, 160);
}

TEST_F(Window, MiddleAndOtherButtonsReachTheCoreAsSuch) {
  // Neither picks a vertex; the right button repaints the marks after a memo stroke.
  Press(At(300, 350), Qt::MiddleButton);
  Move(At(320, 350));
  Release(At(320, 350), Qt::MiddleButton);
  EXPECT_EQ(form().figure().c.x, 300);
  ClickOn(Ctl::MemoButton);
  Press(At(400, 300));
  Move(At(450, 300));
  Release(At(450, 300));
  ASSERT_EQ(form().raster().At(420, 300), 12);
  Press(At(420, 300), Qt::RightButton);
  Release(At(420, 300), Qt::RightButton);
  EXPECT_EQ(form().raster().At(420, 300), 15);
}

// --- What the canvas shows --------------------------------------------------

TEST_F(Window, TheCanvasShowsTheRasterOfTheModel) {
  const QImage img = CanvasImage();
  ASSERT_EQ(img.size(), QSize(806, 630));
  EXPECT_EQ(img.pixel(590 + 2, 153 + 2), kBlue);  // inside the mark of a
  EXPECT_EQ(img.pixel(310 + 2, 350 + 2), kRed);   // inside the mark of c
  EXPECT_EQ(form().raster().At(472, 499), 9);     // b's seed lies under the line m

  HideOverlays();
  const QImage bare = CanvasImage();
  EXPECT_EQ(bare.pixel(472 + 2, 499 + 2), kBlue);
  int differing = 0;
  for (int y = 0; y < fig::kCanvasHeight; ++y)
    for (int x = 0; x < fig::kCanvasWidth; ++x)
      if (bare.pixel(x + 2, y + 2) != PaletteQRgb(form().raster().At(x, y))) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(Window, LinesCoverTheirRowsAtTheListedPlace) {
  // ℓ is 4 px wide at y = 150: rows 148 to 151, nothing above or below.
  const QImage img = CanvasImage();
  for (int y = 146; y <= 153; ++y) {
    const bool covered = y >= 148 && y <= 151;
    EXPECT_EQ(img.pixel(100 + 2, y + 2) == kBlack, covered) << "row " << y;
  }
  // The grid's last column x = 800 is inside the area.
  ClickOn(Ctl::GridButton);
  const QImage grid = CanvasImage();
  EXPECT_EQ(grid.pixel(800 + 2, 40 + 2), qRgb(192, 192, 192));
  EXPECT_EQ(grid.pixel(801 + 2, 40 + 2), kWhite);
}

TEST_F(Window, RepaintsFollowEveryChangeOnScreen) {
  // Drag C far right: the old segments leave no trace, the new ones show.
  // (The old middle of AC lies outside the new segments' boxes and away from
  // the marks, so only the repaint of the old place can whiten it.)
  const QPoint oldMid = At(450, 250);
  ASSERT_EQ(OnScreen().pixel(oldMid), kBlack);
  Press(At(300, 350));
  Move(At(700, 350));
  Release(At(700, 350));
  ASSERT_EQ(form().figure().c.x, 700);
  const QImage after = OnScreen();
  EXPECT_EQ(after.pixel(oldMid), kWhite);
  EXPECT_EQ(after.pixel(At(650, 250)), kBlack);  // middle of the new AC
  // A rubber band swung away leaves nothing behind; nothing else changes here,
  // so only the repaint of its old place can clear it.
  ClickOn(Ctl::LineToolButton);
  Press(At(100, 60));
  Move(At(700, 80));
  EXPECT_EQ(OnScreen().pixel(At(400, 70)), kBlack);
  Move(At(100, 120));
  EXPECT_EQ(OnScreen().pixel(At(400, 70)), kWhite);
  Release(At(100, 120));
  // A memo stroke shows as soon as it is drawn.
  ClickOn(Ctl::MemoButton);
  Press(At(100, 600));
  Move(At(200, 600));
  EXPECT_EQ(OnScreen().pixel(At(150, 600)), kRed);
  Release(At(200, 600));
  // The eraser circle follows the pointer and leaves no trace.
  ClickOn(PenOption(7));
  Move(At(300, 580));
  EXPECT_EQ(OnScreen().pixel(At(300, 580 - 12)), qRgb(192, 192, 192));
  Move(At(500, 580));
  const QImage moved = OnScreen();
  EXPECT_EQ(moved.pixel(At(300, 580 - 12)), kWhite);
  EXPECT_EQ(moved.pixel(At(500, 580 - 12)), qRgb(192, 192, 192));
}

// A repaint the window system asks for between a move and its frame (an
// exposure) shows the frame last given, not half of the next.
TEST_F(Window, AnExposureBeforeTheFrameShowsTheLastFrame) {
  const QImage before = CanvasImage();
  EXPECT_EQ(CanvasGrab(), before);  // painted anew, the canvas is what the screen shows
  form().Press(MouseButton::Left, 300, 350);
  form().Move(700, 350);
  ASSERT_EQ(form().figure().c.x, 700);
  ASSERT_NE(window->canvas()->surface(), nullptr);
  QExposeEvent expose(QRegion(QRect(QPoint(), window->canvas()->size())));
  QCoreApplication::sendEvent(window->canvas()->surface(), &expose);
  const QImage exposed = CanvasShown();
  EXPECT_EQ(exposed.pixel(650 + 2, 250 + 2), before.pixel(650 + 2, 250 + 2));
  EXPECT_EQ(exposed, before);
  EXPECT_EQ(CanvasGrab(), before);
  window->Refresh();
  EXPECT_EQ(CanvasImage().pixel(650 + 2, 250 + 2), kBlack);  // the new AC, once given
}

// The canvas's surface takes the pointer from the window system itself (a
// native window of its own): it must reach what lies under it as among
// widgets, the letters taking what is over them, a press keeping the
// pointer until its release, and the area taking the focus.
TEST_F(Window, TheCanvasSurfaceHandsThePointerToWhatLiesUnderIt) {
  QWindow* surface = window->canvas()->surface();
  ASSERT_NE(surface, nullptr);
  const QPoint toSurface = -window->canvas()->pos();  // window to surface coordinates
  const auto on = [&](double x, double y) { return At(x, y) + toSurface; };
  QTest::mouseMove(surface, on(100, 400));
  EXPECT_EQ(form().pointer().x, 100);
  EXPECT_EQ(form().pointer().y, 400);
  QTest::mouseMove(surface, CentreOf(Child("vertexLetter0")) + toSurface);
  EXPECT_EQ(form().pointer().x, 100) << "a move over a letter reached the canvas";
  QTest::mouseMove(surface, QPoint(1, 1));  // on the frame
  EXPECT_EQ(form().pointer().x, 100) << "a move over the frame reached the canvas";

  QTest::mousePress(surface, Qt::LeftButton, {}, on(300, 350));
  EXPECT_EQ(QApplication::focusWidget(), window->canvas()->area());
  QTest::mouseMove(surface, on(262, 350));  // over the letter Ｃ, still held
  EXPECT_EQ(form().figure().c.x, 262);
  QTest::mouseMove(surface, on(-30, 350));  // past the canvas's edge
  EXPECT_EQ(form().pointer().x, -30);
  QTest::mouseRelease(surface, Qt::LeftButton, {}, on(-30, 350));
  EXPECT_EQ(form().held(), ButtonSet{0});

  // A press on a letter stays with it: nothing reaches the canvas until its release.
  const QPoint letter = CentreOf(Child("vertexLetter1")) + toSurface;
  QTest::mousePress(surface, Qt::LeftButton, {}, letter);
  QTest::mouseMove(surface, on(400, 300));
  EXPECT_EQ(form().held(), ButtonSet{0});
  QTest::mouseRelease(surface, Qt::LeftButton, {}, on(400, 300));
  QTest::mouseMove(surface, on(410, 300));
  EXPECT_EQ(form().pointer().x, 410);
}

TEST_F(Window, ADragReachesTheScreenWithoutFurtherInputAndItsReleaseAtOnce) {
  // A is at (600, 150): the middle of AC lies at (550, 250) with C at (500, 350)
  // and at (600, 250) with C at (600, 350).
  Press(At(300, 350));
  Move(At(400, 350));
  Move(At(500, 350));  // too soon after the last frame: it waits for the next
  const QImage dragged = OnScreen();
  EXPECT_EQ(dragged.pixel(At(550, 250)), kBlack);
  EXPECT_EQ(dragged.pixel(At(600, 250)), kWhite);
  Move(At(600, 350));
  Release(At(600, 350));
  ASSERT_FALSE(window->framePending());
  const QImage released = Painted();  // no waiting: the release shows every move before it
  EXPECT_EQ(released.pixel(At(550, 250)), kWhite);
  EXPECT_EQ(released.pixel(At(600, 250)), kBlack);
}

TEST_F(Window, TheNameIsShownAsTypedNeverAsMarkup) {
  platform.answer = "<b>x</b>";
  ClickOn(Ctl::PrintButton);
  auto* label = qobject_cast<QLabel*>(Child("nameLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text().toStdString(), "名前：<b>x</b>");
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->size(), TextBoxSize(label->font(), QStringLiteral("名前：<b>x</b>"), 5));
  // The name label is opaque white in the canvas's top-left corner.
  EXPECT_EQ(CanvasImage().pixel(2 + 8 + 1, 2 + 8 + 1), kWhite);
}

TEST_F(Window, AVeryLongNameMovesNoControlAndStaysInTheCanvas) {
  std::array<QRect, kControlCount> before;
  for (int i = 0; i < kControlCount; ++i) before[i] = window->widget(static_cast<Ctl>(i))->geometry();
  std::string name;
  for (int i = 0; i < 10000; ++i) name += "あ";
  platform.answer = name;
  ClickOn(Ctl::PrintButton);
  ASSERT_EQ(form().overlay().nameLabel.caption.size(), name.size() + std::string(kNamePrefix).size());
  for (int i = 0; i < kControlCount; ++i) EXPECT_EQ(window->widget(static_cast<Ctl>(i))->geometry(), before[i]) << i;
  const QImage screen = OnScreen();
  EXPECT_EQ(screen.pixel(820, 62), kWindowGreen);  // right of the canvas, at the label's rows
}

// --- The printed page ------------------------------------------------------

TEST_F(Window, ThePageShowsTheWindowScaledToFitCentredAndUnblurred) {
  platform.answer = "山田";
  ClickOn(Ctl::PrintButton);  // the name label and the background picture are set
  ASSERT_EQ(platform.calls.back(), "PrintWindow");
  QImage page(1754, 1240, QImage::Format_RGB32);  // A4 landscape at 150 dpi
  page.fill(Qt::white);
  {
    QPainter p(&page);
    RenderWindowOnPage(*window, p, page.rect());
  }
  // 1240 / 687: the height fits exactly, the width is centred.
  const double scale = 1240.0 / 687.0;
  const int left = static_cast<int>((1754 - 917 * scale) / 2);
  EXPECT_EQ(page.pixel(left - 3, 600), kWhite);
  EXPECT_EQ(page.pixel(left + 3, 600), kWindowGreen);
  EXPECT_EQ(page.pixel(1754 - left + 3, 600), kWhite);
  EXPECT_EQ(page.pixel(1754 - left - 3, 600), kWindowGreen);
  const auto onPage = [&](double x, double y) {  // a drawing-area point
    return QPoint(static_cast<int>(left + (x + 10.5) * scale), static_cast<int>((y + 50.5) * scale));
  };
  EXPECT_EQ(page.pixel(onPage(310, 350)), kRed);
  EXPECT_EQ(page.pixel(onPage(590, 153)), kBlue);
  EXPECT_EQ(page.pixel(onPage(9, 9)), kWhite);        // the name label's ground
  EXPECT_EQ(page.pixel(onPage(100, 149.5)), kBlack);  // ℓ

  // With nothing above it, every page pixel of the raster is a palette colour.
  HideOverlays();
  page.fill(Qt::white);
  {
    QPainter p(&page);
    RenderWindowOnPage(*window, p, page.rect());
  }
  int blended = 0;
  const QRect raster(onPage(1, 1), onPage(800, 624));
  for (int y = raster.top(); y <= raster.bottom(); ++y)
    for (int x = raster.left(); x <= raster.right(); ++x) {
      const QRgb c = page.pixel(x, y);
      if (c != kWhite && c != kBlack && c != kBlue && c != kRed && c != qRgb(0, 255, 0)) ++blended;
    }
  EXPECT_EQ(blended, 0);
}

// --- The platform's dialogs -------------------------------------------------

TEST_F(Window, TheNameDialogAsksWithTheGivenTextsAndReturnsUtf8) {
  QtPlatform qt;
  qt.SetWindow(window.get());
  struct Seen {
    QString title, label, initial;
    bool plain = false;
    bool askReturned = false;
  } seen;
  bool returned = false;
  const auto answer = [&](bool accept, const QString& typed) {
    QTimer::singleShot(0, [&, accept, typed] {
      auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      seen.askReturned = returned;
      seen.title = d->windowTitle();
      seen.label = d->labelText();
      seen.initial = d->textValue();
      seen.plain = true;
      for (QLabel* l : d->findChildren<QLabel*>()) seen.plain = seen.plain && l->textFormat() == Qt::PlainText;
      d->setTextValue(typed);
      if (accept)
        d->accept();
      else
        d->reject();
    });
  };
  // The answer as the lesson receives it ("unanswered" until the
  // continuation runs), from the window's event loop once AskName has returned.
  const auto ask = [&] {
    std::string got = "unanswered";
    returned = false;
    qt.AskName(kPrintPrompt, kPrintDialogTitle, [&](std::string name) { got = std::move(name); });
    returned = true;
    EXPECT_EQ(got, "unanswered") << "answered inside AskName";
    EXPECT_TRUE(QTest::qWaitFor([&] { return got != "unanswered"; }));
    return got;
  };
  answer(true, QStringLiteral(" 山田 <i>"));
  EXPECT_EQ(ask(), " 山田 <i>");
  EXPECT_TRUE(seen.askReturned) << "the dialog ran inside AskName";
  EXPECT_EQ(seen.title, QStringLiteral("印刷"));
  EXPECT_EQ(seen.label, QStringLiteral("名前を入力してください。\n\n名前を入力しないと印刷できません。"));
  EXPECT_TRUE(seen.initial.isEmpty());
  EXPECT_TRUE(seen.plain);
  answer(false, QStringLiteral("typed, then cancelled"));
  EXPECT_EQ(ask(), "");
  EXPECT_TRUE(seen.askReturned);
}

TEST_F(Window, MessagesAreModalAndPlain) {
  QtPlatform qt;
  qt.SetWindow(window.get());
  QString text;
  bool plain = false, returned = false, shownAfterReturn = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shownAfterReturn = returned;
    text = box->text();
    plain = box->textFormat() == Qt::PlainText;
    box->accept();
  });
  qt.ShowMessage("<b>プリンター</b>");
  returned = true;
  EXPECT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }));
  EXPECT_TRUE(shownAfterReturn) << "the message ran inside ShowMessage";
  EXPECT_EQ(text, QStringLiteral("<b>プリンター</b>"));
  EXPECT_TRUE(plain);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }))
      << "the message stays open";
}

// "印刷" on the window with Qt's own platform: the click ends, and the window
// goes on, while the name dialog is open; cancelling it reaches the lesson
// through its continuation, so "印刷" asks again.
TEST(Dialogs, TheNameDialogIsOpenAfterTheClickOnPrintHasEnded) {
  QtPlatform qt;
  MainWindow window(qt);
  qt.SetWindow(&window);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QWidget* print = window.widget(Ctl::PrintButton);
  const QPoint at = print->mapTo(&window, print->rect().center());
  for (int round = 0; round < 2; ++round) {
    bool clickEnded = false, dialogInsideClick = false;
    // After the window's own handler of the click.
    const QMetaObject::Connection ended =
        QObject::connect(static_cast<QAbstractButton*>(print), &QAbstractButton::clicked, [&] { clickEnded = true; });
    // Run by the next event loop: inside the click only if the dialog runs one there.
    QTimer::singleShot(0, [&] {
      if (clickEnded) return;
      dialogInsideClick = true;
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QObject::disconnect(ended);
    EXPECT_TRUE(clickEnded) << "round " << round;
    EXPECT_FALSE(dialogInsideClick) << "round " << round;
    auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "round " << round;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("印刷"));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }));
  }
}

// --- Device pixel ratio 2 (run with QT_SCALE_FACTOR=2) ----------------------

TEST_F(Window, HighDpiKeepsTheLayoutAndScalesTheRasterPixelByPixel) {
  if (window->devicePixelRatio() != 2) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
  EXPECT_EQ(window->size(), QSize(917, 687));
  EXPECT_EQ(window->widget(Ctl::ExitButton)->geometry(), QRect(824, 640, 81, 33));

  // ℓ: 4 logical rows, 8 device rows, 148 to 151.
  const QImage img = CanvasImage();
  ASSERT_EQ(img.size(), QSize(1612, 1260));
  for (int y = 292; y <= 307; ++y) {
    const bool covered = y >= 296 && y <= 303;
    EXPECT_EQ(img.pixel(2 * (100 + 2), y + 4) == kBlack, covered) << "device row " << y;
  }

  HideOverlays();
  const QImage bare = CanvasImage();
  int differing = 0;
  for (int y = 0; y < 2 * fig::kCanvasHeight; ++y)
    for (int x = 0; x < 2 * fig::kCanvasWidth; ++x)
      if (bare.pixel(x + 4, y + 4) != PaletteQRgb(form().raster().At(x / 2, y / 2))) ++differing;
  EXPECT_EQ(differing, 0);  // no blur: every device pixel is its raster pixel's colour
}

}  // namespace
}  // namespace lesson::ui
