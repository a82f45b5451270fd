// The program's command line: --help, --version, --fit and --scale FACTOR,
// read before any window system is asked for, so that --help works where no
// display is.
#pragma once

#include <QString>
#include <QStringList>

namespace lesson::ui {

// How large the window is shown. The lesson itself always works in the
// window's own 917 x 687 pixels; only the picture on the screen is scaled.
struct WindowSize {
  enum class Mode {
    Natural,  // 1:1, shrunk uniformly where the screen is too small for it
    Fit,      // presentation: full screen, scaled up to fill it, aspect kept
    Fixed,    // the factor the user gave with --scale
  };
  Mode mode = Mode::Natural;
  double factor = 1.0;  // Fixed only
};

struct CommandLine {
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  // Help and Version: the text for standard output; Error: the message for
  // standard error (each ends with a line break).
  QString text;
  WindowSize size;
};

// The smallest and largest factor --scale takes: below, the captions are
// unreadable; above, the window is far larger than any screen.
inline constexpr double kMinScale = 0.25;
inline constexpr double kMaxScale = 8.0;

// arguments as main() received them, the program's name first. Options of
// Qt itself (-platform, -display, -style ...) are accepted and left to Qt.
CommandLine ParseCommandLine(const QStringList& arguments);

// Exit statuses: 0 after --help and --version, 2 for a usage error (as most
// command-line programs do), 1 when there is no display.
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoDisplay = 1;

}  // namespace lesson::ui
