// What an administrator expects of a desktop program: --help and --version
// that print and end, usage errors that say what is wrong and end with 2, one
// line and status 1 where there is no display, the project's icon on the
// window, and a word on standard error when no Japanese face is installed.
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "harness/lesson.h"

namespace e2e {
namespace {

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n' ? 1 : 0;
  return n;
}

// No DISPLAY at all, and no Wayland either: the program must not need one
// to answer its command line.
Env NoDisplay() {
  return Env{{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=xcb", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}};
}

TEST(CommandLine, HelpListsTheOptionsAndEnds) {
  const RunResult r = e2e::Run({LESSON_PROGRAM, "--help"}, NoDisplay());
  EXPECT_EQ(r.exit_code, 0) << r.output;
  for (const char* option : {"--help", "--version", "--fit", "--scale <FACTOR>"})
    EXPECT_NE(r.output.find(option), std::string::npos) << "--help does not list " << option << ":\n" << r.output;
  EXPECT_EQ(r.output.rfind("Usage: heikousen", 0), 0u) << r.output;
}

TEST(CommandLine, VersionPrintsTheProjectsVersion) {
  const RunResult r = e2e::Run({LESSON_PROGRAM, "--version"}, NoDisplay());
  EXPECT_EQ(r.exit_code, 0) << r.output;
  EXPECT_EQ(r.output, std::string("heikousen ") + LESSON_VERSION + "\n");
}

// Each usage error: status 2, a short message naming what was wrong, and the
// hint to --help; nothing opens (the display is the test's own X server,
// which would show any window).
struct UsageCase {
  const char* what;
  std::vector<std::string> args;
  const char* said;  // part of the message
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.what; }

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, ExitsWithTwoAndSaysWhy) {
  TempDir dir("lesson-e2e-usage");
  XServer x(dir.path());
  std::vector<std::string> argv{LESSON_PROGRAM};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  const RunResult r = e2e::Run(argv, Env{{"DISPLAY=" + x.display_name(), "QT_QPA_PLATFORM=xcb"}});
  EXPECT_EQ(r.exit_code, 2) << r.output;
  EXPECT_NE(r.output.find(GetParam().said), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Try 'heikousen --help'"), std::string::npos) << r.output;
  EXPECT_LE(Lines(r.output), 2) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, UsageErrorTest,
    ::testing::Values(UsageCase{"UnknownOption", {"--frobnicate"}, "Unknown option 'frobnicate'"},
                      UsageCase{"StrayArgument", {"lesson.txt"}, "unexpected argument 'lesson.txt'"},
                      UsageCase{"ScaleMissing", {"--scale"}, "Missing value after '--scale'"},
                      UsageCase{"ScaleNotANumber", {"--scale", "big"}, "not 'big'"},
                      UsageCase{"ScaleTooSmall", {"--scale", "0.1"}, "not '0.1'"},
                      UsageCase{"ScaleTooLarge", {"--scale", "9"}, "not '9'"},
                      UsageCase{"ScaleNotFinite", {"--scale", "inf"}, "not 'inf'"},
                      UsageCase{"FitAndScale", {"--fit", "--scale", "2"}, "--fit and --scale cannot be used together"}),
    [](const auto& info) { return std::string(info.param.what); });

// Without a display of any kind Qt tries: one line that names the cause for
// each, status 1, and no abort; nothing of what Qt or the Wayland library
// would have written on the way.
struct DisplayCase {
  const char* what;
  std::vector<std::string> env;  // on top of NoDisplay()
  const char* cause;             // what the line says
};

void PrintTo(const DisplayCase& c, std::ostream* os) { *os << c.what; }

class NoDisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(NoDisplayTest, OneLineThatNamesTheCauseAndStatusOne) {
  TempDir dir("lesson-e2e-no-display");
  Env env = NoDisplay();
  for (std::string e : GetParam().env) {
    if (const auto at = e.find("$RUNTIME"); at != std::string::npos) e.replace(at, 8, dir.path());
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(env.vars, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
    env.vars.push_back(e);
  }
  const RunResult r = e2e::Run({LESSON_PROGRAM}, env);
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_EQ(r.output.rfind("heikousen: no display to show the window on (", 0), 0u) << r.output;
  EXPECT_NE(r.output.find(GetParam().cause), std::string::npos) << r.output;
  EXPECT_EQ(Lines(r.output), 1) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Displays, NoDisplayTest,
    ::testing::Values(DisplayCase{"Unset", {"DISPLAY="}, "no X display: DISPLAY is not set"},
                      // A display number no server of the machine has.
                      DisplayCase{"Unreachable", {"DISPLAY=:987"}, "no X server at DISPLAY :987"},
                      DisplayCase{"WaylandWithoutRuntimeDir",
                                  {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR="},
                                  "no Wayland compositor: XDG_RUNTIME_DIR is not set"},
                      DisplayCase{
                          "WaylandUnreachable",
                          {"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=nobody-here"},
                          "no Wayland compositor at nobody-here"},
                      // A GNOME session's choice: Wayland first, then X.
                      DisplayCase{"NeitherWaylandNorX",
                                  {"QT_QPA_PLATFORM=wayland;xcb", "XDG_RUNTIME_DIR=$RUNTIME", "DISPLAY=:987"},
                                  "no Wayland compositor at wayland-0 (WAYLAND_DISPLAY is not set); no X server at "
                                  "DISPLAY :987"}),
    [](const auto& info) { return std::string(info.param.what); });

// The window offers the window manager the project's icon, once its first
// frame is out: the largest of its icons is the packaged 256-pixel bitmap.
TEST(Window, ShowsTheProjectsIcon) {
  TempDir dir("lesson-e2e-icon");
  XServer x(dir.path());
  Lesson app(x, dir.path(), dir.path() + "/no-cups.sock");
  // Set once the first frame is out.
  std::vector<QImage> icons;
  for (int i = 0; i < 500 && icons.empty(); ++i) {
    icons = x.WindowIcons(app.window());
    if (icons.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(icons.empty()) << "the window has no _NET_WM_ICON after 5 s";
  const QImage expected =
      QImage(LESSON_SOURCE_DIR "/packaging/icons/heikousen-256.png").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(expected.isNull());
  const QImage& shown = icons.front();
  ASSERT_EQ(shown.size(), expected.size());
  // Qt premultiplies on the way: faint pixels may round their colour.
  int differ = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x) {
      const QRgb a = shown.pixel(x, y), b = expected.pixel(x, y);
      const int margin = qAlpha(b) >= 64 ? 4 : 255;
      if (std::abs(qAlpha(a) - qAlpha(b)) > 1 || !Is(a, qRed(b), qGreen(b), qBlue(b), margin)) ++differ;
    }
  EXPECT_EQ(differ, 0) << "the largest icon is not the project's";
}

// With no Japanese face installed (a font configuration without fonts) the
// program still starts and says on standard error why the captions are
// boxes, in one line.
TEST(Window, WarnsInOneLineWithoutJapaneseFaces) {
  TempDir dir("lesson-e2e-nofonts");
  WriteFile(dir.path() + "/fonts.conf",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>" + dir.path() +
                "/cache</cachedir></fontconfig>\n");
  XServer x(dir.path());
  LessonStart start;
  start.env = {"FONTCONFIG_FILE=" + dir.path() + "/fonts.conf"};
  Lesson app(x, dir.path(), dir.path() + "/no-cups.sock", start);
  EXPECT_TRUE(WaitUntil([&] { return app.Log().find("no Japanese font found") != std::string::npos; })) << app.Log();
  const std::string log = app.Log();
  const auto at = log.find("heikousen: warning: no Japanese font found");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find("fonts-ipafont-gothic", at), std::string::npos) << "the warning does not say what to install";
  EXPECT_EQ(log.find('\n', at), log.find("fonts-klee", at) + std::string("fonts-klee.").size())
      << "the warning is not one line";
}

// And with the faces installed (as the tests' machine has them), not a word.
TEST(Window, SaysNothingAboutFacesWhenTheyAreInstalled) {
  TempDir dir("lesson-e2e-fonts");
  XServer x(dir.path());
  Lesson app(x, dir.path(), dir.path() + "/no-cups.sock");
  app.WaitStable();
  EXPECT_EQ(app.Log().find("no Japanese font"), std::string::npos) << app.Log();
}

}  // namespace
}  // namespace e2e
