// What the shell decides before the window opens: the command line, the
// factor the window is drawn at on a given screen, Qt's own texts in
// Japanese, and a face for the measures in which three digits fit.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>

#include <string>
#include <vector>

#include "ui/app/app_setup.h"
#include "ui/app/command_line.h"
#include "ui/app/window_scale.h"
#include "ui/window/fonts.h"

namespace lesson::ui {
namespace {

CommandLine Parse(std::vector<const char*> args) {
  QStringList list{QStringLiteral("heikousen")};
  for (const char* a : args) list << QString::fromUtf8(a);
  return ParseCommandLine(list);
}

struct RunCase {
  const char* what;
  std::vector<const char*> args;
  WindowSize::Mode mode;
  double factor;
};

TEST(CommandLine, OptionsThatRunTheLessonChooseItsSize) {
  const RunCase cases[] = {
      {"nothing", {}, WindowSize::Mode::Natural, 1.0},
      {"--fit", {"--fit"}, WindowSize::Mode::Fit, 1.0},
      {"--scale 1.5", {"--scale", "1.5"}, WindowSize::Mode::Fixed, 1.5},
      {"--scale=2", {"--scale=2"}, WindowSize::Mode::Fixed, 2.0},
      {"the smallest", {"--scale", "0.25"}, WindowSize::Mode::Fixed, 0.25},
      {"the largest", {"--scale", "8"}, WindowSize::Mode::Fixed, 8.0},
      // Qt's own options are left to Qt, with their values.
      {"-platform xcb", {"-platform", "xcb", "--fit"}, WindowSize::Mode::Fit, 1.0},
      {"-style", {"-style", "fusion"}, WindowSize::Mode::Natural, 1.0},
      {"-reverse", {"-reverse"}, WindowSize::Mode::Natural, 1.0},
  };
  for (const RunCase& c : cases) {
    const CommandLine cl = Parse(c.args);
    EXPECT_EQ(cl.action, CommandLine::Action::Run) << c.what << ": " << cl.text.toStdString();
    EXPECT_EQ(cl.size.mode, c.mode) << c.what;
    if (c.mode == WindowSize::Mode::Fixed) {
      EXPECT_DOUBLE_EQ(cl.size.factor, c.factor) << c.what;
    }
  }
}

TEST(CommandLine, HelpAndVersionAreAnsweredWithoutRunning) {
  const CommandLine help = Parse({"--help"});
  EXPECT_EQ(help.action, CommandLine::Action::Help);
  EXPECT_TRUE(help.text.startsWith(QStringLiteral("Usage: heikousen"))) << help.text.toStdString();
  EXPECT_FALSE(help.text.contains(QStringLiteral("platformtheme"))) << "Qt's own options are listed";
  EXPECT_EQ(Parse({"-h"}).action, CommandLine::Action::Help);
  EXPECT_EQ(Parse({"--help-all"}).action, CommandLine::Action::Error) << "Qt's own help is offered";
  const CommandLine version = Parse({"--version"});
  EXPECT_EQ(version.action, CommandLine::Action::Version);
  // The number itself is compared with the project's by the real-window test.
  EXPECT_TRUE(version.text.contains(QRegularExpression(QStringLiteral("^heikousen [0-9]+\\.[0-9]+\\.[0-9]+\n$"))))
      << version.text.toStdString();
  // --help wins over a wrong value elsewhere only when the line parses.
  EXPECT_EQ(Parse({"--help", "--scale", "x"}).action, CommandLine::Action::Help);
}

// The factor on screens of a classroom: (available area, whole screen).
struct ScreenCase {
  const char* what;
  WindowSize size;
  QRect available, screen;
  double factor;
};

TEST(WindowScale, TheWindowFitsTheScreenItOpensOn) {
  const QSize client(917, 687);
  const ScreenCase cases[] = {
      // Large enough: 1:1.
      {"1280 x 1024", {}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 1.0},
      {"1920 x 1080 with a panel", {}, {0, 27, 1920, 1053}, {0, 0, 1920, 1080}, 1.0},
      // Too small: the window and its frame fit the available area.
      {"800 x 600", {}, {0, 0, 800, 600}, {0, 0, 800, 600}, (600.0 - 36) / 687},
      {"1024 x 768 at 125 %, a panel", {}, {0, 0, 819, 590}, {0, 0, 819, 614}, (590.0 - 36) / 687},
      {"a narrow one", {}, {0, 0, 640, 1024}, {0, 0, 640, 1024}, (640.0 - 8) / 917},
      // Presentation: the whole screen, the aspect kept, at a factor at which
      // the screen is a whole number of window pixels each way that comes
      // back to it exactly (1223 x 688 here, just under 1080 / 687).
      {"--fit 1920 x 1080", {WindowSize::Mode::Fit, 1.0}, {0, 27, 1920, 1053}, {0, 0, 1920, 1080}, 1920.0 / 1223},
      {"--fit 1024 x 768", {WindowSize::Mode::Fit, 1.0}, {0, 0, 1024, 768}, {0, 0, 1024, 768}, 1024.0 / 917},
      {"--fit 800 x 600", {WindowSize::Mode::Fit, 1.0}, {0, 0, 800, 600}, {0, 0, 800, 600}, 800.0 / 917},
      // --scale: as given, whatever the screen.
      {"--scale 2", {WindowSize::Mode::Fixed, 2.0}, {0, 0, 800, 600}, {0, 0, 800, 600}, 2.0},
      // Never unreadably small.
      {"a tiny screen", {}, {0, 0, 160, 120}, {0, 0, 160, 120}, kMinScale},
      {"no screen size", {}, {}, {}, 1.0},
  };
  for (const ScreenCase& c : cases)
    EXPECT_NEAR(ChooseFactor(c.size, client, c.available, c.screen), c.factor, 1e-9) << c.what;
}

// Under Wayland the available area is the whole screen, panels included,
// and the title bar is the window's own: the window keeps room for both.
TEST(WindowScale, UnderWaylandTheTitleBarAndAPanelFitToo) {
  const QSize client(917, 687);
  const QSize wayland = FrameAllowanceFor(QStringLiteral("wayland"));
  EXPECT_EQ(FrameAllowanceFor(QStringLiteral("xcb")), kFrameAllowance);
  EXPECT_EQ(FrameAllowanceFor(QStringLiteral("wayland-egl")), wayland);
  // A panel and a title bar of 32 px each and borders of 5 px about the
  // window, as Weston and GNOME draw them.
  for (const QSize screen : {QSize(800, 600), QSize(1280, 720), QSize(1024, 768)}) {
    const QRect whole(QPoint(0, 0), screen);
    const double f = ChooseFactor({}, client, whole, whole, wayland);
    EXPECT_LE(std::ceil(client.height() * f) + 32 + 32 + 5, screen.height())
        << screen.width() << " x " << screen.height();
    EXPECT_LE(std::ceil(client.width() * f) + 2 * 5, screen.width()) << screen.width() << " x " << screen.height();
  }
}

TEST(QtTexts, QtsOwnTextsAreJapanese) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  ASSERT_TRUE(LoadQtJapanese(*app)) << "qtbase_ja.qm not found (qt6-translations-l10n)";
  // The line edit's context menu and a standard button.
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo").toStdString(), "元に戻す(&U)");
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "キャンセル");
}

// The measures, right-aligned beside "°": any three digits fit the 72
// pixels between the canvas's edge and the "°", in whichever face is found.
TEST(MeasureFace, ThreeDigitsFitBesideTheDegreeSign) {
  const QFont font = MeasureFont(TextStyle{Face::PGothic, 36, false, false});
  const QFontMetricsF fm(font);
  for (const char* digits : {"000", "111", "188", "259", "360", "999"})
    EXPECT_LE(fm.horizontalAdvance(QString::fromLatin1(digits)), 72.0)
        << digits << " in " << font.family().toStdString();
  // Not condensed further than it must be: the digits stay close to half an em.
  EXPECT_GE(fm.horizontalAdvance(QStringLiteral("000")), 60.0);
}

}  // namespace
}  // namespace lesson::ui
