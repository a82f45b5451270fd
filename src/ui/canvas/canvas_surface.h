// The canvas's own window surface: a native child window with a backing
// store of its own, embedded in the main window at the canvas's place. A
// frame is painted into its buffer and flushed at once, when the pacer shows
// it, rather than left for the widgets' repaint of the whole window, which
// sums the window's opaque areas, clips every child and copies through a
// buffer of the whole window. The buffer keeps the last frame: an exposure
// shows it again as it was.
//
// It takes no keyboard focus: the drawing area widget keeps it, with the
// tab order and the accessibility. Pointer events it gets from the window
// system, and keys that reach it, are handed on (the canvas routes them).
#pragma once

#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QWindow>
#include <functional>

class QPainter;
class QWidget;

namespace lesson::ui {

class CanvasSurface : public QWindow {
 public:
  // paint draws the given region (surface coordinates) with the painter;
  // `buffer` is the backing store's image when the painter draws into it
  // pixel for pixel (null otherwise: scaled, or another kind of device).
  using Paint = std::function<void(QPainter& p, QImage* buffer, const QRegion& region)>;
  CanvasSurface(Paint paint, std::function<void(QEvent*)> input);

  // Paints the region into the buffer and flushes it to the window system
  // now; everything when the buffer does not hold a frame yet. Nothing while
  // the window is not exposed: the first exposure paints it all.
  void Repaint(const QRegion& region);
  // The last frame as the buffer holds it (device pixels), for tests.
  QImage image() const;

  // Whether `p`, begun on `w`, paints into the image of w's window, where
  // what lies under the surface is never seen (rather than a grab, paper or
  // the surface itself).
  static bool IntoWindowImage(QWidget& w, QPainter& p);

 protected:
  bool event(QEvent* e) override;
  void exposeEvent(QExposeEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void MatchParent(QPainter& p, qreal ratio) const;

  Paint paint_;
  std::function<void(QEvent*)> input_;
  QBackingStore store_;
  // The buffer holds a whole frame at the window's present size.
  bool painted_ = false;
};

}  // namespace lesson::ui
