// Starting without a display. Qt's platform plugin tries to connect while
// QApplication is constructed and, when it cannot, reports a fatal error and
// aborts with advice about reinstalling. The guard, alive around that
// construction, holds back Qt's platform messages and turns the fatal one
// into a single line that says what is wrong, and exit status 1. The
// connection attempt stays Qt's own, so every platform (X11, Wayland) and
// every way to fail (no DISPLAY, a server that is gone) is covered.
#pragma once

namespace lesson::ui {

class DisplayGuard {
 public:
  DisplayGuard();
  // The application started: the messages held back go out as Qt would
  // have written them.
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace lesson::ui
