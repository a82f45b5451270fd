// The frame trace; see frame_trace.h.
#include "ui/canvas/frame_trace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <chrono>

namespace lesson::ui {

void FrameTrace::InstallFromEnvironment(QWidget* window) {
  const QByteArray path = qgetenv("LESSON_FRAME_TRACE");
  if (path.isEmpty() || window == nullptr || window->windowHandle() == nullptr) return;
  std::FILE* out = std::fopen(path.constData(), "w");
  if (out == nullptr) return;
  new FrameTrace(window, out);
}

FrameTrace* FrameTrace::current_ = nullptr;

void FrameTrace::Note(char kind) {
  if (current_ == nullptr) return;
  current_->Write(kind);
  // A frame that finds nothing to repaint has no flush to follow it, and
  // it may be the last before the program is ended.
  std::fflush(current_->out_);
}

FrameTrace::FrameTrace(QWidget* window, std::FILE* out) : QObject(window), window_(window), out_(out) {
  current_ = this;
  // Pointer events reach the native window before Qt hands them to a child;
  // repaints run when the top-level widget takes its update request.
  window->windowHandle()->installEventFilter(this);
  // So do they the canvas's own surface, a native window inside it.
  for (QWindow* w : QGuiApplication::allWindows())
    if (window->windowHandle()->isAncestorOf(w)) w->installEventFilter(this);
  window->installEventFilter(this);
  QScreen* screen = window->windowHandle()->screen();
  std::fprintf(out_, "S %.3f\n", screen != nullptr ? screen->refreshRate() : 0.0);
}

FrameTrace::~FrameTrace() {
  if (current_ == this) current_ = nullptr;
  std::fclose(out_);
}

void FrameTrace::Write(char kind) {
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::fprintf(out_, "%c %lld\n", kind, static_cast<long long>(ns));
}

bool FrameTrace::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: Write('M'); break;
    case QEvent::MouseButtonPress: Write('P'); break;
    case QEvent::MouseButtonRelease: Write('R'); break;
    case QEvent::UpdateRequest:
      if (watched != window_) break;
      // Paint and flush now, then note the time the frame left.
      static_cast<QObject*>(window_)->event(event);
      Write('F');
      // The program may be ended by a signal: nothing stays in the buffer
      // beyond the next frame.
      std::fflush(out_);
      return true;
    default: break;
  }
  return false;
}

}  // namespace lesson::ui
