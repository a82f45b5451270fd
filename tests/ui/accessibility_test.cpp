// What a screen reader hears from the window: the accessible name and
// description of each control, read back through Qt's accessibility
// interface of the real widgets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_platform.h"
#include "ui/canvas/canvas_widget.h"
#include "ui/window/main_window.h"

namespace lesson::ui {
namespace {

class Accessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<MainWindow>(platform);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  QString Text(Ctl c, QAccessible::Text which) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window->widget(c));
    if (iface == nullptr) {
      ADD_FAILURE() << "no accessible interface for control " << static_cast<int>(c);
      return {};
    }
    return iface->text(which);
  }
  QString Name(Ctl c) { return Text(c, QAccessible::Name); }
  QString Description(Ctl c) { return Text(c, QAccessible::Description); }

  // A click, then its frame (at once, or with the next refresh after another frame).
  void ClickWidget(Ctl c) {
    QWidget* w = window->widget(c);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, w->mapTo(window.get(), w->rect().center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->framePending(); }, 5000)) << "no frame for the click";
  }
  // Window coordinates of a point of the drawing area (inside the frame at 8, 48).
  static QPoint At(int x, int y) { return QPoint(x + 10, y + 50); }

  support::FakePlatform platform;
  std::unique_ptr<MainWindow> window;
};

struct Heard {
  Ctl ctl;
  const char* name;
  const char* description;
};

// The terse and the English captions, and the canvas, which has none.
const Heard kHeard[] = {
    {ConstructionBox(0), "補助線 Ｙ", "直線ACを延長して直線mとの交点Dを表示"},
    {ConstructionBox(1), "補助線 Ｋ", "直線BCを延長して直線ℓとの交点Eを表示"},
    {ConstructionBox(2), "補助線 Ｔ", "点Cを通り直線ℓに平行な直線Fを表示"},
    {SlotBox(0), "直線 1", "1本目の直線。チェックを外すとその直線を消す"},
    {SlotBox(4), "直線 5", "5本目の直線。チェックを外すとその直線を消す"},
    {Ctl::MeasuresBox, "角の大きさを表示", "∠ａ、∠ｂ、∠ｃ の大きさを度で表示する・隠す"},
    {Ctl::NonClearBox, "跡を残す", "点をドラッグしても前の位置の色付けやメモを消さずに残す"},
    {PenOption(3), "細字 消しゴム", "メモを細い消しゴムで消す"},
    {PenOption(7), "太字 消しゴム", "メモを太い消しゴムで消す"},
    {LineColourOption(3), "直線の色 黒", "次に引く直線の色を黒にする"},
    {Ctl::PrintButton, "印刷", "名前を入力して、画面を横向きの用紙1枚に印刷する"},
    {Ctl::Canvas, "図",
     "平行な2直線ℓとm、ℓ上の点A、m上の点B、その間の点C。点をドラッグすると角が変わる。右クリックで書き込みを消す"},
};

TEST_F(Accessibility, TerseCaptionsAreNamedAndDescribedInJapanese) {
  for (const Heard& h : kHeard) {
    SCOPED_TRACE(h.name);
    EXPECT_EQ(Name(h.ctl), QString::fromUtf8(h.name));
    EXPECT_EQ(Description(h.ctl), QString::fromUtf8(h.description));
  }
}

// Twelve option buttons read "赤", "緑", "青"... on screen; heard alone they
// must still say which tool and which width they belong to.
TEST_F(Accessibility, EveryControlThatTakesClicksHasItsOwnJapaneseName) {
  QSet<QString> names;
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl c = static_cast<Ctl>(i);
    const Kind kind = LayoutOf(c).kind;
    if (kind == Kind::Label) continue;
    const QString name = Name(c);
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(std::any_of(name.begin(), name.end(), [](QChar ch) { return ch.unicode() > 0x7f; })) << "not Japanese";
    EXPECT_FALSE(names.contains(name)) << "two controls share this name";
    names.insert(name);
    EXPECT_FALSE(Description(c).isEmpty());
  }
}

// The measures keep their text as their name, so the reader says the number
// on the screen, also after a drag changed it.
TEST_F(Accessibility, MeasuresAreHeardAsShownAfterADrag) {
  ClickWidget(Ctl::MeasuresBox);
  ASSERT_EQ(window->lesson().ctl(Ctl::MeasuresBox).checked, 1);
  EXPECT_EQ(Name(MeasureLabel(0)).trimmed(), QStringLiteral("34"));
  EXPECT_EQ(Name(MeasureLabel(2)).trimmed(), QStringLiteral("71"));
  EXPECT_EQ(Description(MeasureLabel(2)), QString::fromUtf8("∠ｃ の大きさ（度）。∠ａ と ∠ｂ の和"));

  // C from (300, 350) to (380, 294).
  QWindow* h = window->windowHandle();
  QTest::mousePress(h, Qt::LeftButton, {}, At(300, 350));
  for (int i = 1; i <= 8; ++i) QTest::mouseMove(h, At(300 + 10 * i, 350 - 7 * i));
  QTest::mouseRelease(h, Qt::LeftButton, {}, At(380, 294));
  const QString c = QString::fromStdString(window->lesson().ctl(MeasureLabel(2)).caption).trimmed();
  ASSERT_NE(c, QStringLiteral("71")) << "the drag did not move C";
  EXPECT_EQ(Name(MeasureLabel(2)).trimmed(), c);
}

// The mode buttons show their state only in bold; the name says it.
TEST_F(Accessibility, ModeButtonsSayWhetherTheirModeIsOn) {
  EXPECT_EQ(Name(Ctl::MemoButton), QString::fromUtf8("メモ（切）"));
  EXPECT_EQ(Name(Ctl::GridButton), QString::fromUtf8("方眼（切）"));
  EXPECT_EQ(Name(Ctl::LineToolButton), QString::fromUtf8("直線（切）"));

  ClickWidget(Ctl::MemoButton);
  ClickWidget(Ctl::GridButton);
  EXPECT_EQ(Name(Ctl::MemoButton), QString::fromUtf8("メモ（入）"));
  EXPECT_EQ(Name(Ctl::GridButton), QString::fromUtf8("方眼（入）"));

  // The line tool ends memo mode.
  ClickWidget(Ctl::LineToolButton);
  EXPECT_EQ(Name(Ctl::LineToolButton), QString::fromUtf8("直線（入）"));
  EXPECT_EQ(Name(Ctl::MemoButton), QString::fromUtf8("メモ（切）"));

  ClickWidget(Ctl::ResetButton);  // 初期画面 switches everything off
  EXPECT_EQ(Name(Ctl::GridButton), QString::fromUtf8("方眼（切）"));
  EXPECT_EQ(Name(Ctl::LineToolButton), QString::fromUtf8("直線（切）"));
}

// Tab goes row by row as the window reads: the upper pen row ("太字") before
// the lower, the drawing area after the top band, then the right column. In
// memo mode, where the pens take clicks (the line's colours do not).
TEST_F(Accessibility, TabFollowsTheReadingOrder) {
  const std::vector<Ctl> expected = {
      Ctl::LineToolButton, Ctl::Slot1,         Ctl::Slot2,        Ctl::Slot3,         Ctl::Slot4,
      Ctl::Slot5,          Ctl::MemoButton,    Ctl::PenThickRed,  Ctl::PenThickGreen, Ctl::PenThickBlue,
      Ctl::EraserThick,    Ctl::PenThinRed,    Ctl::PenThinGreen, Ctl::PenThinBlue,   Ctl::EraserThin,
      Ctl::ResetButton,    Ctl::Canvas,        Ctl::GridButton,   Ctl::MeasuresBox,   Ctl::ConstructionD,
      Ctl::ConstructionE,  Ctl::ConstructionF, Ctl::NonClearBox,  Ctl::PrintButton,   Ctl::ExitButton,
      Ctl::LineToolButton,
  };
  ClickWidget(Ctl::MemoButton);
  ASSERT_TRUE(window->lesson().ctl(Ctl::PenThickRed).enabled);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->widget(Ctl::LineToolButton)->setFocus(Qt::TabFocusReason);
  QWidget* area = window->canvas()->area();
  for (std::size_t i = 1; i < expected.size(); ++i) {
    QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
    QWidget* want = expected[i] == Ctl::Canvas ? area : window->widget(expected[i]);
    QWidget* got = QApplication::focusWidget();
    ASSERT_EQ(got, want) << "Tab " << i << ": " << (got ? got->objectName().toStdString() : "nothing") << " instead of "
                         << (want ? want->objectName().toStdString() : "the drawing area");
  }
}

}  // namespace
}  // namespace lesson::ui
