// A record of when pointer input reaches a window and when its frames are
// handed to the window system, for the end-to-end measurement (bench/e2e).
// Off unless the environment variable LESSON_FRAME_TRACE names a file; then
// every line is "<kind> <ns>", the kind one of M (move), P (press),
// R (release), Y (the window brought up to date with the model) and F (a
// frame flushed), the time on the monotonic clock; the first line is
// "S <hz>", the refresh rate the window's screen reports. A Y with no F
// after it found nothing to repaint.
#pragma once

#include <QObject>
#include <cstdio>

class QWidget;

namespace lesson::ui {

class FrameTrace : public QObject {
 public:
  // Starts tracing the top-level widget when the variable is set; the trace
  // lives as long as the widget. The widget must have its native window.
  static void InstallFromEnvironment(QWidget* window);
  // Notes an event of the given kind in the trace, if there is one.
  static void Note(char kind);
  ~FrameTrace() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FrameTrace(QWidget* window, std::FILE* out);
  void Write(char kind);

  QWidget* window_;
  std::FILE* out_;
  static FrameTrace* current_;
};

}  // namespace lesson::ui
