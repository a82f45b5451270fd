// A private Xvfb for one test process, with the client side a test needs:
// screenshots of the whole screen, real pointer and key events through XTest,
// and the list of top-level windows a process has mapped.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "harness/process.h"

struct _XDisplay;

namespace e2e {

struct TopWindow {
  unsigned long id = 0;
  QRect rect;  // on the screen; without a window manager this is the client area
  std::string title;
};

class XServer {
 public:
  // Starts Xvfb on a free display (chosen by the server itself), with one
  // screen of the given size, and connects.
  explicit XServer(const std::string& work_dir, QSize screen = QSize(1280, 1024));
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& display_name() const { return display_name_; }

  // The whole screen as it is now.
  QImage Screenshot();

  // Viewable top-level windows whose _NET_WM_PID is pid.
  std::vector<TopWindow> WindowsOf(long pid);
  // What a window manager would do on a click: give the window the keyboard.
  void Focus(unsigned long window);
  // What a window manager does for the close box: WM_DELETE_WINDOW.
  void AskToClose(unsigned long window);

  // Pointer, in screen coordinates; each call reaches the server before it returns.
  void MoveTo(int x, int y);
  void Press(int button);
  void Release(int button);
  // Moves from the current place to (x, y) in steps of at most step pixels.
  void Glide(int x, int y, int step = 4);

  // Types text into the window that has the keyboard; characters missing
  // from the keyboard map get spare key codes of their own.
  void Type(const std::u32string& text);
  void TypeUtf8(const std::string& text);
  // A named key: "Return", "Escape", "Tab"...
  void Key(const char* keysym_name);
  // A key held with Control: "c" for Ctrl+C.
  void ControlKey(const char* keysym_name);

  // The contents of a selection ("CLIPBOARD") converted to target
  // ("image/png"), as its owner sends it; empty when nobody owns it or the
  // owner refuses the target (within the timeout).
  QByteArray ConvertSelection(const char* selection, const char* target,
                              std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The icons a window offers the window manager (_NET_WM_ICON), largest first.
  std::vector<QImage> WindowIcons(unsigned long window);

 private:
  void KeyCode_(unsigned code, bool shift, bool sync);

  std::unique_ptr<Child> xvfb_;
  std::string display_name_;
  _XDisplay* dpy_ = nullptr;
  int px_ = 0, py_ = 0;
  std::vector<unsigned> spare_codes_;
  std::vector<std::pair<unsigned long, unsigned>> assigned_;  // keysym -> code
};

}  // namespace e2e
