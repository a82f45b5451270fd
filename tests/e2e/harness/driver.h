// A second client of the private X server for long runs and window faults:
// pointer events through XTest on a connection of its own, a round trip
// through the program (_NET_WM_PING) that returns once the program has taken
// every event sent before it, and the X calls a window manager would make
// (unmap, map, resize, a window laid on top). Header only; include it after
// the Qt and GoogleTest headers, since Xlib defines short macro names.
#pragma once

#include <poll.h>

#include <QRect>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace e2e {

class Driver {
 public:
  explicit Driver(const std::string& display_name) {
    dpy_ = XOpenDisplay(display_name.c_str());
    if (dpy_ == nullptr) throw std::runtime_error("cannot connect to " + display_name);
    root_ = DefaultRootWindow(dpy_);
    // The program answers a ping by sending it back to the root window, to the clients that watch its structure.
    XSelectInput(dpy_, root_, StructureNotifyMask);
    protocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    ping_ = XInternAtom(dpy_, "_NET_WM_PING", False);
    XSync(dpy_, False);
  }
  ~Driver() {
    if (dpy_ != nullptr) XCloseDisplay(dpy_);
  }
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  // Pointer in screen coordinates. Sent without a round trip: Ping() orders them.
  void Move(int x, int y) { XTestFakeMotionEvent(dpy_, -1, x, y, 0); }
  void Button(int button, bool down) {
    XTestFakeButtonEvent(dpy_, static_cast<unsigned>(button), down ? True : False, 0);
  }

  // Sends _NET_WM_PING to window and waits for the answer. The program reads
  // its events in order, so an answer means it has taken every event sent
  // before the ping from its queue: none of them can be merged with a later one.
  bool Ping(unsigned long window, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const long stamp = ++serial_;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = protocols_;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(ping_);
    ev.xclient.data.l[1] = stamp;
    ev.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(dpy_, window, False, NoEventMask, &ev);
    XFlush(dpy_);
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      while (XPending(dpy_) > 0) {
        XEvent got;
        XNextEvent(dpy_, &got);
        if (got.type == ClientMessage && got.xclient.message_type == protocols_ &&
            static_cast<Atom>(got.xclient.data.l[0]) == ping_ && got.xclient.data.l[1] == stamp)
          return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&p, 1, static_cast<int>(left.count()));
    }
  }

  // What a window manager does to minimise and restore a window.
  void Unmap(unsigned long window) {
    XUnmapWindow(dpy_, window);
    XSync(dpy_, False);
  }
  // Restoring also gives the window the keyboard back, as a window manager
  // does. Without that the focus stays on the root after the unmap, and Qt
  // deactivates the window some 400 ms after the FocusOut (it waits that long for
  // a FocusIn); a button pressed at that moment loses its press and the
  // release then clicks nothing, which no ping can order. The FocusIn this
  // sends reaches the program before any later ping and cancels that.
  void Map(unsigned long window) {
    XMapRaised(dpy_, window);
    XSetInputFocus(dpy_, window, RevertToParent, CurrentTime);
    XSync(dpy_, False);
  }
  // What a window manager does when the frame is dragged to a new size.
  void Resize(unsigned long window, int width, int height) {
    XResizeWindow(dpy_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(dpy_, False);
  }
  bool Viewable(unsigned long window) {
    XWindowAttributes wa;
    return XGetWindowAttributes(dpy_, window, &wa) && wa.map_state == IsViewable;
  }
  QRect Geometry(unsigned long window) {
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy_, window, &wa)) return {};
    Window child;
    int x = 0, y = 0;
    XTranslateCoordinates(dpy_, window, root_, 0, 0, &x, &y, &child);
    return {x, y, wa.width, wa.height};
  }

  // Another program's window laid over rect, filled with a colour the lesson
  // never shows, and taken away again.
  unsigned long Cover(const QRect& rect, unsigned long pixel = 0x804020) {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = pixel;
    const Window w = XCreateWindow(dpy_, root_, rect.x(), rect.y(), static_cast<unsigned>(rect.width()),
                                   static_cast<unsigned>(rect.height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(dpy_, w);
    XSync(dpy_, False);
    return w;
  }
  void Uncover(unsigned long cover) {
    XDestroyWindow(dpy_, cover);
    XSync(dpy_, False);
  }

 private:
  Display* dpy_ = nullptr;
  Window root_ = 0;
  Atom protocols_ = 0, ping_ = 0;
  long serial_ = 0;
};

// Resident memory of a process in KiB (VmRSS of /proc/PID/status); -1 if unknown.
inline long ResidentKiB(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

}  // namespace e2e

// Xlib's short macro names would clash with later headers.
#undef Bool
#undef Status
#undef None
#undef Always
#undef Success
#undef CursorShape
#undef FocusIn
#undef FocusOut
#undef KeyPress
#undef KeyRelease
#undef Expose
#undef Unsorted
