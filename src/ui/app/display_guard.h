// Starting without a display. Qt's platform plugin tries to connect while
// QApplication is constructed and, when it cannot, reports a fatal error and
// aborts with advice about reinstalling; on the way the Wayland library and
// Qt's Wayland plugin write lines of their own straight to standard error.
// The guard, alive around that construction, holds back all of it (Qt's
// messages and whatever reaches standard error) and turns the fatal one into
// a single line that names the cause for each kind of display Qt tried (no
// compositor at the Wayland socket, no X server at DISPLAY), and exit status
// 1. The connection attempts stay Qt's own, so every platform and every way
// to fail (nothing set, a server that is gone) is covered.
#pragma once

namespace lesson::ui {

class DisplayGuard {
 public:
  DisplayGuard();
  // The application started: what was held back goes out as it would have.
  ~DisplayGuard();
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace lesson::ui
