/*
 * Runs an Xvfb as a Child and does everything else over one Xlib connection to it. The constructor
 * learns the display number through a pipe, connects, and collects unused key codes, which Type
 * later hands out to characters the keyboard map lacks. Pointer and key events are faked through
 * XTest, and MoveTo records the position from which Glide starts. Window lists, icons and
 * selections are read from window properties. Input calls end in XSync, which means the server has
 * processed them, not that the program has reacted.
 */
#include "harness/xserver.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <unistd.h>

#include <QString>
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace e2e {
namespace {

// The display number Xvfb writes to the -displayfd pipe once it listens.
int ReadDisplayNumber(int fd) {
  // The digits may arrive in pieces, so reading goes on to the newline; "99\n" gives 99. A
  // timeout, an error or a closed pipe gives -1.
  std::string got;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (got.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return -1;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return -1;
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return -1;
    got.append(buf, static_cast<size_t>(n));
  }
  return std::stoi(got);
}

// Xlib's default handler ends the process on a protocol error, yet a window may vanish between
// being listed and being queried. With this handler such calls just report failure through their
// return values.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XServer::XServer(const std::string& work_dir, QSize screen) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  // The pipe's write end is passed as keep_fd too, because Xvfb must find it open under the very
  // number given after -displayfd.
  xvfb_ = std::make_unique<Child>(
      std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                               std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24",
                               "-nolisten", "tcp", "-noreset"},
      Env{}, work_dir + "/xvfb.log", fds[1]);
  // Leaves Xvfb as the holder of the write end, so its early death ends the read at once instead
  // of after the full timeout.
  close(fds[1]);
  const int number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (number < 0) throw std::runtime_error("Xvfb did not start; see " + work_dir + "/xvfb.log");
  display_name_ = std::to_string(number);
  display_name_.insert(display_name_.begin(), ':');
  dpy_ = XOpenDisplay(display_name_.c_str());
  if (dpy_ == nullptr) throw std::runtime_error("cannot connect to Xvfb " + display_name_);
  XSetErrorHandler(IgnoreXErrors);
  int ev, er, maj, min;
  if (!XTestQueryExtension(dpy_, &ev, &er, &maj, &min)) throw std::runtime_error("Xvfb has no XTEST");

  // Key codes without any symbol: room for characters the map lacks.
  int lo = 0, hi = 0;
  XDisplayKeycodes(dpy_, &lo, &hi);
  int per = 0;
  KeySym* map = XGetKeyboardMapping(dpy_, static_cast<KeyCode>(lo), hi - lo + 1, &per);
  // The map is one flat array with per symbols for each code: with per = 7, code lo + 2 starts at
  // index 14. Going downwards puts the lowest free code at the back, where Type takes it first.
  for (int code = hi; code >= lo; --code) {
    bool empty = true;
    for (int j = 0; j < per; ++j) empty = empty && map[(code - lo) * per + j] == NoSymbol;
    if (empty) spare_codes_.push_back(static_cast<unsigned>(code));
  }
  XFree(map);
}

XServer::~XServer() {
  // The connection closes while the server still lives; by default Xlib ends the whole process
  // when it finds the connection broken.
  if (dpy_ != nullptr) XCloseDisplay(dpy_);
  xvfb_.reset();
}

QImage XServer::Screenshot() {
  const Window root = DefaultRootWindow(dpy_);
  XWindowAttributes wa;
  XGetWindowAttributes(dpy_, root, &wa);
  XImage* img = XGetImage(dpy_, root, 0, 0, static_cast<unsigned>(wa.width), static_cast<unsigned>(wa.height),
                          AllPlanes, ZPixmap);
  if (img == nullptr) return {};
  QImage out(wa.width, wa.height, QImage::Format_RGB32);
  for (int y = 0; y < wa.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < wa.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      // Red, green and blue sit in the three low bytes from high to low: 0xff8000 becomes 255,
      // 128, 0.
      line[x] = qRgb(static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff));
    }
  }
  XDestroyImage(img);
  return out;
}

std::vector<TopWindow> XServer::WindowsOf(long pid) {
  std::vector<TopWindow> out;
  const Window root = DefaultRootWindow(dpy_);
  const Atom pid_atom = XInternAtom(dpy_, "_NET_WM_PID", False);
  const Atom name_atom = XInternAtom(dpy_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
  Window r, parent;
  Window* kids = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy_, root, &r, &parent, &kids, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes wa;
    // A window destroyed since XQueryTree fails here and is skipped, as are unmapped ones.
    if (!XGetWindowAttributes(dpy_, kids[i], &wa) || wa.map_state != IsViewable) continue;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long owner = -1;
    // Xlib hands out 32-bit property items as longs, hence the cast to unsigned long. A window
    // without the property keeps owner -1 and matches no real pid.
    if (XGetWindowProperty(dpy_, kids[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && count == 1)
      owner = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr) XFree(data);
    if (owner != pid) continue;
    TopWindow w;
    w.id = kids[i];
    w.rect = QRect(wa.x, wa.y, wa.width, wa.height);
    data = nullptr;
    // The length counts 4-byte units, so up to 4096 bytes of title are read. A window without a
    // UTF-8 name is still listed, with an empty title.
    if (XGetWindowProperty(dpy_, kids[i], name_atom, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr)
      w.title.assign(reinterpret_cast<char*>(data), count);
    if (data != nullptr) XFree(data);
    out.push_back(w);
  }
  if (kids != nullptr) XFree(kids);
  return out;
}

void XServer::Focus(unsigned long window) {
  XRaiseWindow(dpy_, window);
  XSetInputFocus(dpy_, window, RevertToParent, CurrentTime);
  XSync(dpy_, False);
}

void XServer::AskToClose(unsigned long window) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the message goes to the client that created the window. That program
  // decides whether to close, so the window may still be there on return.
  XSendEvent(dpy_, window, False, NoEventMask, &ev);
  XSync(dpy_, False);
}

void XServer::MoveTo(int x, int y) {
  XTestFakeMotionEvent(dpy_, -1, x, y, 0);
  XSync(dpy_, False);
  px_ = x;
  py_ = y;
}

void XServer::Press(int button) {
  XTestFakeButtonEvent(dpy_, static_cast<unsigned>(button), True, 0);
  XSync(dpy_, False);
}

void XServer::Release(int button) {
  XTestFakeButtonEvent(dpy_, static_cast<unsigned>(button), False, 0);
  XSync(dpy_, False);
}

void XServer::Glide(int x, int y, int step) {
  const int dx = x - px_, dy = y - py_;
  const int dist = std::max(std::abs(dx), std::abs(dy));
  // Rounds up so that no step is longer than asked: from (0, 0) to (10, 3) with step 4 the
  // distance is 10 and steps is 3, visiting (3, 1), (6, 2) and (10, 3). A zero distance still
  // sends one motion.
  const int steps = std::max(1, (dist + step - 1) / step);
  // Kept apart because MoveTo overwrites px_ and py_. Computing each point from the start keeps
  // rounding from adding up and makes the last one exact.
  const int x0 = px_, y0 = py_;
  for (int i = 1; i <= steps; ++i) MoveTo(x0 + dx * i / steps, y0 + dy * i / steps);
}

// Without sync the events may wait in Xlib's buffer, so the last call of a series has to pass
// true.
void XServer::KeyCode_(unsigned code, bool shift, bool sync) {
  const unsigned shift_code = XKeysymToKeycode(dpy_, XK_Shift_L);
  if (shift) XTestFakeKeyEvent(dpy_, shift_code, True, 0);
  XTestFakeKeyEvent(dpy_, code, True, 0);
  XTestFakeKeyEvent(dpy_, code, False, 0);
  if (shift) XTestFakeKeyEvent(dpy_, shift_code, False, 0);
  if (sync) XSync(dpy_, False);
}

void XServer::Type(const std::u32string& text) {
  // First give every missing character a spare code of its own, all at once,
  // so that the program's copy of the map is the same whenever it reloads it.
  auto sym_of = [](char32_t c) -> KeySym {
    // Keysyms of printable Latin-1 characters equal their code points; others are the code point
    // with 0x01000000 set, so U+20AC becomes 0x010020ac.
    if (c == U'\n' || c == U'\r') return XK_Return;
    if (c == U'\t') return XK_Tab;
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff)) return c;
    return 0x01000000 | c;
  };
  bool changed = false;
  for (char32_t c : text) {
    const KeySym ks = sym_of(c);
    if (XKeysymToKeycode(dpy_, ks) != 0) continue;
    bool known = false;
    // assigned_ outlives the call, so a character typed earlier keeps its code and uses up no
    // second one.
    for (const auto& a : assigned_) known = known || a.first == ks;
    if (known) continue;
    if (spare_codes_.empty()) throw std::runtime_error("no spare key codes left for typing");
    const unsigned code = spare_codes_.back();
    spare_codes_.pop_back();
    // The same symbol with and without Shift, which is why assigned codes are later sent without
    // it.
    KeySym syms[2] = {ks, ks};
    XChangeKeyboardMapping(dpy_, static_cast<int>(code), 2, syms, 1);
    assigned_.emplace_back(ks, code);
    changed = true;
  }
  if (changed) XSync(dpy_, False);
  // The server keeps the order of the events; a round trip now and then
  // keeps the request buffer small without waiting for every key.
  size_t sent = 0;
  for (char32_t c : text) {
    // 600 characters sync after 256, 512 and 600; the final one ensures that nothing is left in
    // the buffer on return.
    const bool sync = ++sent % 256 == 0 || sent == text.size();
    const KeySym ks = sym_of(c);
    unsigned code = 0;
    for (const auto& a : assigned_)
      if (a.first == ks) code = a.second;
    if (code != 0) {
      KeyCode_(code, false, sync);
      continue;
    }
    code = XKeysymToKeycode(dpy_, ks);
    bool shift = false;
    // Shift is held only if the plain key gives another symbol and the shifted one gives this: "A"
    // shares its key with "a" and needs it.
    if (code != 0 && XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(code), 0, 0) != ks)
      shift = XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(code), 0, 1) == ks;
    if (code != 0) KeyCode_(code, shift, sync);
  }
}

void XServer::TypeUtf8(const std::string& text) {
  // UTF-32 gives one element per character, so one beyond U+FFFF is a single key press and not a
  // surrogate pair.
  const std::u32string u = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU32String();
  Type(u);
}

void XServer::Key(const char* keysym_name) {
  const KeySym ks = XStringToKeysym(keysym_name);
  // Shift is not added, so a symbol on a key's shifted level yields the unshifted one instead.
  KeyCode_(XKeysymToKeycode(dpy_, ks), false, true);
}

void XServer::ControlKey(const char* keysym_name) {
  const unsigned control = XKeysymToKeycode(dpy_, XK_Control_L);
  const unsigned code = XKeysymToKeycode(dpy_, XStringToKeysym(keysym_name));
  XTestFakeKeyEvent(dpy_, control, True, 0);
  XTestFakeKeyEvent(dpy_, code, True, 0);
  XTestFakeKeyEvent(dpy_, code, False, 0);
  XTestFakeKeyEvent(dpy_, control, False, 0);
  XSync(dpy_, False);
}

// The owner is asked to store the converted data as a property on a window made for this call. It
// answers with SelectionNotify, and take reads the property, either once or piece by piece if the
// owner announces an INCR transfer.
QByteArray XServer::ConvertSelection(const char* selection, const char* target, std::chrono::milliseconds timeout) {
  const Atom sel = XInternAtom(dpy_, selection, False);
  const Atom tgt = XInternAtom(dpy_, target, False);
  const Atom prop = XInternAtom(dpy_, "LESSON_E2E_SELECTION", False);
  const Atom incr = XInternAtom(dpy_, "INCR", False);
  const Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
  // Selected before the request, since later pieces are announced only by property changes on this
  // window.
  XSelectInput(dpy_, w, PropertyChangeMask);
  XConvertSelection(dpy_, sel, tgt, prop, w, CurrentTime);
  XFlush(dpy_);
  QByteArray out;
  bool incremental = false, done = false;
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Reads and deletes the property; the owner sends the next piece of an
  // incremental transfer once it is gone, and an empty piece at the end.
  auto take = [&](bool first) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w, prop, 0, 0x1fffffff, True, AnyPropertyType, &type, &format, &count, &after,
                           &data) != Success)
      return false;
    // Size in memory, not on the wire: items of format 32 are longs, so three of them take 24
    // bytes where a long has 8.
    const auto bytes =
        static_cast<qsizetype>(count) * (format == 32 ? static_cast<qsizetype>(sizeof(long)) : format / 8);
    // The first property of an incremental transfer is only an announcement. Its content is not
    // data, and deleting it tells the owner to begin.
    if (first && type == incr) {
      incremental = true;
    } else {
      if (data != nullptr) out.append(reinterpret_cast<const char*>(data), bytes);
      if (!incremental || bytes == 0) done = true;
    }
    if (data != nullptr) XFree(data);
    return true;
  };
  // The owner's first write also raises a PropertyNotify, so these count as pieces only after
  // SelectionNotify has come and INCR was found.
  bool notified = false;
  while (!done && std::chrono::steady_clock::now() < end) {
    while (XPending(dpy_) > 0) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (ev.type == SelectionNotify && ev.xselection.requestor == w) {
        notified = true;
        // The server itself sends this answer when the selection has no owner.
        if (ev.xselection.property == 0) {
          done = true;  // refused
          break;
        }
        take(true);
      } else if (ev.type == PropertyNotify && notified && incremental && ev.xproperty.atom == prop &&
                 ev.xproperty.state == PropertyNewValue) {
        take(false);
      }
      if (done) break;
    }
    if (done) break;
    // Events already in Xlib's queue do not make the socket readable, so the queue is emptied
    // before polling. The short wait lets the loop look at its deadline again.
    pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&p, 1, 50);
  }
  XDestroyWindow(dpy_, w);
  XSync(dpy_, False);
  // If time runs out during an incremental transfer, this holds the pieces received so far.
  return out;
}

std::vector<QImage> XServer::WindowIcons(unsigned long window) {
  std::vector<QImage> out;
  const Atom icon = XInternAtom(dpy_, "_NET_WM_ICON", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy_, window, icon, 0, 0x1fffffff, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) != Success ||
      data == nullptr)
    return out;
  // Width, height, then width x height ARGB values, each in a long.
  const auto* v = reinterpret_cast<const unsigned long*>(data);
  unsigned long i = 0;
  while (i + 2 <= count) {
    const auto w = static_cast<int>(v[i]), h = static_cast<int>(v[i + 1]);
    i += 2;
    // Checked before any pixel is read: a 2 x 2 icon needs i + 4 = 6 values, so with count 5 the
    // loop stops and keeps the icons before it.
    if (w <= 0 || h <= 0 || i + static_cast<unsigned long>(w) * static_cast<unsigned long>(h) > count) break;
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, static_cast<QRgb>(v[i + static_cast<unsigned long>(y * w + x)]));
    i += static_cast<unsigned long>(w) * static_cast<unsigned long>(h);
    out.push_back(img);
  }
  XFree(data);
  std::sort(out.begin(), out.end(), [](const QImage& a, const QImage& b) { return a.width() > b.width(); });
  return out;
}

}  // namespace e2e
