// The figure by keys only, on the real widgets: Tab reaches the drawing area
// in reading order, its frame shows the focus, A, B, C and the arrows move a
// vertex with a ring around it, the measures on the screen follow, and a
// screen reader is told what changed once the keys rest: the area's
// accessible description, read back through Qt's accessibility interface in
// this process (Qt sends no accessibility events on the offscreen platform,
// so the change event itself is not seen here).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lesson/texts.h"
#include "support/fake_platform.h"
#include "support/window_screen.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/window/main_window.h"

namespace lesson::ui {
namespace {

class Keys : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(platform);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    area = window->canvas()->area();
  }

  QWindow* handle() { return window->windowHandle(); }
  void Key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(handle(), k, m); }
  // A key held down: its repeats, then the one release that is not a repeat.
  void Hold(Qt::Key k, int repeats, const std::function<void()>& meanwhile) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &down);
    for (int i = 0; i < repeats; ++i) {
      QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier, QString(), true);
      QApplication::sendEvent(QApplication::focusWidget(), &up);
      QKeyEvent again(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
      QApplication::sendEvent(QApplication::focusWidget(), &again);
      meanwhile();
    }
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &up);
  }
  // What a screen reader reads of the area when told it changed.
  std::string Told() {
    return QAccessible::queryAccessibleInterface(area)->text(QAccessible::Description).toStdString();
  }
  QString Shown(Ctl c) { return static_cast<QLabel*>(window->widget(c))->text().trimmed(); }
  QImage Screen() {
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->framePending(); }, 5000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return support::WindowScreen(*window);
  }
  // Pixels of the focus colour in a window rectangle.
  static int Marked(const QImage& s, QRect r) {
    const QRgb mark = qRgb(kFocusMark.r, kFocusMark.g, kFocusMark.b);
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) n += s.pixel(x, y) == mark;
    return n;
  }
  // Tabs until the drawing area has the focus; the widgets passed on the way.
  std::vector<QWidget*> TabToArea() {
    std::vector<QWidget*> passed;
    for (int i = 0; i < 60 && QApplication::focusWidget() != area; ++i) {
      passed.push_back(QApplication::focusWidget());
      Key(Qt::Key_Tab);
    }
    return passed;
  }

  support::FakePlatform platform;
  std::unique_ptr<MainWindow> window;
  DrawingArea* area = nullptr;
};

// Window coordinates of a drawing-area point, and the canvas frame's box.
QPoint At(int x, int y) { return QPoint(x + 10, y + 50); }
const QRect kFrameBox(8, 48, 806, 630);

TEST_F(Keys, TabReachesTheAreaAfterTheTopRowAndItsFrameShowsTheFocus) {
  const std::vector<QWidget*> passed = TabToArea();
  ASSERT_EQ(QApplication::focusWidget(), area);
  ASSERT_FALSE(passed.empty());
  EXPECT_EQ(passed.back(), window->widget(Ctl::ResetButton));
  const QImage focused = Screen();
  // The whole 2-pixel frame, nothing inside it.
  EXPECT_EQ(Marked(focused, QRect(8, 48, 806, 2)), 806 * 2);
  EXPECT_EQ(Marked(focused, QRect(8, 48, 2, 630)), 630 * 2);
  EXPECT_EQ(Marked(focused, QRect(812, 48, 2, 630)), 630 * 2);
  EXPECT_EQ(Marked(focused, QRect(10, 50, 802, 626)), 0);
  Key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->widget(Ctl::GridButton));
  EXPECT_EQ(Marked(Screen(), kFrameBox), 0) << "the focus mark stayed";
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), area);
}

// A click or a drag on the area gives it the focus, so a Space afterwards
// clicks no button.
TEST_F(Keys, AClickOnTheAreaTakesTheFocus) {
  ASSERT_NE(QApplication::focusWidget(), area);
  QTest::mousePress(handle(), Qt::LeftButton, {}, At(300, 350));
  QTest::mouseMove(handle(), At(320, 350));
  EXPECT_EQ(QApplication::focusWidget(), area);
  Key(Qt::Key_Space);
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, At(320, 350));
  EXPECT_FALSE(window->lesson().ctl(Ctl::LineToolButton).bold) << "the Space turned the line tool on";
  EXPECT_EQ(window->lesson().figure().c.x, 320);
}

TEST_F(Keys, CMovedByKeysOnlyWithTheMeasuresOnTheScreenAndTold) {
  TabToArea();
  Key(Qt::Key_Tab);  // 方眼
  Key(Qt::Key_Tab);  // angle
  ASSERT_EQ(QApplication::focusWidget(), window->widget(Ctl::MeasuresBox));
  Key(Qt::Key_Space);
  ASSERT_EQ(Shown(MeasureLabel(2)), QStringLiteral("71"));
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), area);
  EXPECT_EQ(Told(), kDrawingAreaHelp);

  Key(Qt::Key_C);
  const std::string chose = "点Ｃを選びました。矢印キーで動かします。左から300、上から350。";
  EXPECT_EQ(Told(), chose);
  // The ring around C, drawn above the raster.
  const QImage chosen = Screen();
  EXPECT_GT(Marked(chosen, QRect(At(300, 350) - QPoint(16, 16), QSize(33, 33))), 40);

  Hold(Qt::Key_Right, 4, [&] { EXPECT_EQ(Told(), chose) << "told before the key was let up"; });
  EXPECT_EQ(Told(), "点Ｃを動かしました。左から305、上から350。∠ａ " + Shown(MeasureLabel(0)).toStdString() +
                        "度、∠ｂ " + Shown(MeasureLabel(1)).toStdString() + "度、∠ｃ " +
                        Shown(MeasureLabel(2)).toStdString() + "度。");
  for (int i = 0; i < 3; ++i) Key(Qt::Key_Up, Qt::ShiftModifier);
  Lesson reference;  // the same steps by the mouse
  reference.Load();
  reference.Click(Ctl::MeasuresBox);
  reference.Press(MouseButton::Left, 300, 350);
  reference.Move(305, 350);
  for (int y = 340; y >= 320; y -= 10) reference.Move(305, y);
  const QImage moved = Screen();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Shown(MeasureLabel(i)).toStdString(), reference.ctl(MeasureLabel(i)).caption.substr(1));
  }
  EXPECT_NE(Shown(MeasureLabel(2)), QStringLiteral("71"));
  EXPECT_GT(Marked(moved, QRect(At(305, 320) - QPoint(16, 16), QSize(33, 33))), 40) << "the ring did not follow";
  const QString expected = QStringLiteral("点Ｃを動かしました。左から305、上から320。∠ａ %1度、∠ｂ %2度、∠ｃ %3度。")
                               .arg(Shown(MeasureLabel(0)), Shown(MeasureLabel(1)), Shown(MeasureLabel(2)));
  EXPECT_EQ(QString::fromStdString(Told()), expected);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(area)->text(QAccessible::Name).toStdString(), kDrawingAreaName);

  // Escape lets C go: the ring is gone, the arrows move nothing.
  Key(Qt::Key_Escape);
  Key(Qt::Key_Left);
  EXPECT_EQ(window->lesson().figure().c.x, 305);
  EXPECT_EQ(Marked(Screen(), QRect(At(305, 320) - QPoint(16, 16), QSize(33, 33))), 0);
  EXPECT_EQ(Told(), kKeyNoChoice);
}

// Without "angle" the words say where the vertex went and nothing of the measures.
TEST_F(Keys, TheMeasuresAreNotToldWhileHidden) {
  TabToArea();
  Key(Qt::Key_A);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Told(), "点Ａを動かしました。左から590。");
  // Leaving the area lets A go and puts the help back in place of the words.
  Key(Qt::Key_Tab);
  EXPECT_EQ(Told(), kDrawingAreaHelp);
  Key(Qt::Key_Tab, Qt::ShiftModifier);
  Key(Qt::Key_Left);
  EXPECT_EQ(window->lesson().figure().a.x, 590);
}

}  // namespace
}  // namespace lesson::ui
