// The canvas: a sunken 2-pixel frame around the drawing area
// (drawing_area.h), drawn in the focus mark while the area has the focus.
// In a window of its own the frame and the area are painted together into
// a surface of their own above them (canvas_surface.h), placed over the
// frame, whose corner lies on a whole device pixel at the usual scales.
#pragma once

#include <QFrame>
#include <functional>

#include "lesson/lesson.h"
#include "ui/canvas/drawing_area.h"

namespace lesson::ui {

class CanvasSurface;

class CanvasWidget : public QFrame {
 public:
  CanvasWidget(Lesson& lesson, std::function<void(bool move)> afterEvent, QWidget* parent);
  DrawingArea* area() const { return area_; }
  void Show(const Changes& changes) { area_->Show(changes); }
  // The canvas's own surface, once the window has shown it (null in a
  // window that is not its own, the reduced one).
  CanvasSurface* surface() const { return surface_; }

 protected:
  // While the area has the focus the frame is the focus mark.
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PaintFocusMark(QPainter& p) const;
  void MakeSurface();
  // Whether the canvas's corner lies on a whole device pixel of its window.
  bool OnWholeDevicePixels() const;
  void PaintSurface(QPainter& p, QImage* buffer, const QRegion& region);
  static bool Keeps(QPainter& p, const QImage& buffer, const QRegion& region);
  void Input(QEvent* e);

  DrawingArea* area_;
  CanvasSurface* surface_ = nullptr;
  QWidget* container_ = nullptr;
};

}  // namespace lesson::ui
